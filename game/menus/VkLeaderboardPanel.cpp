/*
 * Lets the player page through scores by kind of list and by level. A selector press changes the
 * choice and calls Refresh, which starts the waiting routine and asks the service for rows; the
 * answer handler only stores the result and drops _isWaiting, and the routine then draws it.
 * ShowPanel has to come before GainFocus, because it subscribes to the answers that GainFocus's
 * request brings. The rank row, item icon and sound bank at the end work independently of the
 * panel.
 */
#include "game/core/utils/VkCycle.h"
#include "game/menus/VkLeaderboardPanel.h"

#include <algorithm>

#include "game/core/flow/VkGameManager.h"
#include "game/core/services/VkServiceManager.h"
#include "game/core/settings/VkSettings.h"
#include "game/core/utils/VkFormat.h"
#include "game/menus/VkCoopLevelSelectionPanel.h"
#include "game/menus/VkMenuCamera.h"
#include "game/menus/VkMenuPanel.h"
#include "game/menus/VkSetupPanels.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"

using MorvinEngine::Design::MnCoroutine;
using VkSetupPanels::Translate;

namespace {
void SetShown(const Ref<GameObject>& pObject, bool pValue) {
  if (GameObject* g = pObject.Get()) g->SetActive(pValue);
}
void EnableCanvas(const Ref<Canvas>& pCanvas, bool pValue) {
  if (Canvas* c = pCanvas.Get()) c->SetEnabled(pValue);
}
VkILeaderboard* Service() {
  VkServiceManager* services = VkServiceManager::Instance();
  return services ? services->Leaderboard() : nullptr;
}
}  // namespace

// ---------------------------------------------------------------- rows

void VkLeaderboardUIItem::SetData(const VkLeaderboardEntry& pEntry) {
  if (Label* l = _rankLabel.Get()) l->SetText(std::to_string(pEntry.Rank));
  if (Label* l = _profileLabel.Get()) l->SetText(pEntry.Profile);
  if (Label* l = _scoreLabel.Get()) l->SetText(std::to_string(pEntry.Score));
}

void VkLeaderboardUIItem::SetEmpty() {
  for (const Ref<Label>* r : {&_rankLabel, &_profileLabel, &_scoreLabel})
    if (Label* l = r->Get()) l->SetText("");
}

// ---------------------------------------------------------------- panel

void VkLeaderboardPanel::SetData(int pNbLevels) {
  // At least one level keeps _nbLevels - 1 from going negative, which std::clamp in ShowPanel
  // needs: its upper bound may not be below its lower one.
  _nbLevels = std::max(1, pNbLevels);
  if (VkArrowNavigableButton* b = _leaderboardTypeButton.Get())
    b->Subscribe([this] { PreviousLeaderboardType(); }, [this] { NextLeaderboardType(); });
  if (VkArrowNavigableButton* b = _leaderboardLevelButton.Get())
    b->Subscribe([this] { PreviousLevel(); }, [this] { NextLevel(); });
}

void VkLeaderboardPanel::ShowPanel() {
  // The flag keeps repeated calls from adding the handler twice, and tells HidePanel and OnDestroy
  // whether there is one to remove.
  if (VkILeaderboard* service = Service(); service && !_subscribed) {
    service->OnGetResult.Add(this, &VkLeaderboardPanel::HandleGetLeaderboardResult);
    _subscribed = true;
  }
  VkCoopLevelSelectionPanel* levels = _levelSelectionPanel.Get();
  // SelectedLevel counts from 1, so 3 becomes index 2; with only two levels the clamp brings that
  // down to 1. Without a selection panel the first level is taken.
  _currentLevelIndex = std::clamp((levels ? levels->SelectedLevel : 1) - 1, 0, _nbLevels - 1);
  GetGameObject()->SetActive(true);
  ShowCanvases(true);
}

void VkLeaderboardPanel::HidePanel() {
  if (VkILeaderboard* service = Service(); service && _subscribed)
    service->OnGetResult.Remove(this, &VkLeaderboardPanel::HandleGetLeaderboardResult);
  _subscribed = false;
  GetGameObject()->SetActive(false);
}

// A panel destroyed while still subscribed would otherwise leave the service holding a handler on
// a dead object.
void VkLeaderboardPanel::OnDestroy() {
  if (VkILeaderboard* service = Service(); service && _subscribed)
    service->OnGetResult.Remove(this, &VkLeaderboardPanel::HandleGetLeaderboardResult);
}

void VkLeaderboardPanel::GainFocus() { Refresh(); }

// Hands the level chosen here back to the selection panel, 1-based again. The camera's move calls
// this before it shows the next panel, so that panel can already read it.
void VkLeaderboardPanel::LoseFocus() {
  if (VkCoopLevelSelectionPanel* levels = _levelSelectionPanel.Get()) levels->SelectedLevel = _currentLevelIndex + 1;
}

void VkLeaderboardPanel::OnBDown(int) {
  if (VkMenuCamera* camera = VkSetupPanels::Camera(_menuCamera)) camera->Down(this, _levelSelectionPanel.Get());
}

// The routine runs up to its first wait inside Start, so an answer given at once by the request
// below lands after the routine has begun waiting for it.
void VkLeaderboardPanel::Refresh() {
  _refreshCoroutine.Start(Refreshing());
  if (VkILeaderboard* service = Service())
    service->GetResult(_currentLevelIndex, _leaderboardType, static_cast<int>(_leaderboardScores.size()));
}

// An answer is held until the delay is over, even if it came at once. With the default 0.5, one
// that takes 0.1 s is drawn at about 0.5 s and this routine never turns the loading canvas on; one
// that takes 2 s has it on from about 0.5 s to 2 s.
Routine VkLeaderboardPanel::Refreshing() {
  _isWaiting = true;
  co_await WaitForSecondsRealtime(_refreshTimeMax);
  if (_isWaiting) ShowCanvases(true);
  while (_isWaiting) co_await NextFrame();
  ShowCanvases(false);
  if (_result.HadNerworkError) DisplayError();
  else DisplayResults(_result);
}

// Copies the result, since the drawing happens later in the routine, and then drops the flag the
// routine polls.
void VkLeaderboardPanel::HandleGetLeaderboardResult(const VkLeaderboardResult& pResult) {
  _result = pResult;
  _isWaiting = false;
}

void VkLeaderboardPanel::ShowCanvases(bool pLoading) {
  EnableCanvas(_loadingCanvas, pLoading);
  EnableCanvas(_mainCanvas, !pLoading);
}

// Entries without a positive rank are skipped and the rest move up: ranks 1, 0, 3 over five rows
// fill rows 0 and 1 and blank rows 2 to 4. row never passes i, so it stays inside the row list.
void VkLeaderboardPanel::DisplayResults(const VkLeaderboardResult& pResult) {
  size_t row = 0;
  size_t n = std::min(pResult.Entries.size(), _leaderboardScores.size());
  for (size_t i = 0; i < n; ++i) {
    if (pResult.Entries[i].Rank <= 0) continue;
    if (VkLeaderboardUIItem* item = _leaderboardScores[row].Get()) item->SetData(pResult.Entries[i]);
    ++row;
  }
  for (size_t i = row; i < _leaderboardScores.size(); ++i)
    if (VkLeaderboardUIItem* item = _leaderboardScores[i].Get()) item->SetEmpty();
  SetShown(_networkErrorGO, false);
  SetShown(_noDataGO, row == 0);
  ShowSelectors();
}

// Rows are blanked so that scores of the previous choice do not stay beside the error.
void VkLeaderboardPanel::DisplayError() {
  for (const Ref<VkLeaderboardUIItem>& r : _leaderboardScores)
    if (VkLeaderboardUIItem* item = r.Get()) item->SetEmpty();
  SetShown(_networkErrorGO, true);
  SetShown(_noDataGO, false);
  ShowSelectors();
}

// Called only when a result or an error is drawn, so the buttons keep their old labels while a
// request is pending.
void VkLeaderboardPanel::ShowSelectors() {
  auto type = static_cast<size_t>(_leaderboardType);
  if (VkArrowNavigableButton* b = _leaderboardTypeButton.Get(); b && type < _leaderboardTypeKeys.size())
    b->Refresh(Translate(_leaderboardTypeKeys[type]));
  if (VkArrowNavigableButton* b = _leaderboardLevelButton.Get())
    if (VkCoopLevelSelectionPanel* levels = _levelSelectionPanel.Get())
      b->Refresh(levels->GetLevelName(_currentLevelIndex + 1));
}

void VkLeaderboardPanel::NextLeaderboardType() {
  _leaderboardType = VkCycle(_leaderboardType, 1, 3);
  Refresh();
}

void VkLeaderboardPanel::PreviousLeaderboardType() {
  _leaderboardType = VkCycle(_leaderboardType, -1, 3);
  Refresh();
}

void VkLeaderboardPanel::PreviousLevel() {
  _currentLevelIndex = VkCycle(_currentLevelIndex, -1, _nbLevels);
  Refresh();
}

void VkLeaderboardPanel::NextLevel() {
  _currentLevelIndex = VkCycle(_currentLevelIndex, 1, _nbLevels);
  Refresh();
}

// ---------------------------------------------------------------- small pieces

void VkPlayerRankUI::Show(int pPlayerIndex, int pRank, int pScore) {
  if (Image* bg = _background.Get()) bg->Color = VkGameManager::Instance()->GetPlayerColor(pPlayerIndex);
  VkSettings* settings = VkSettings::Instance();
  // Ranks and player indices come in counted from 0 and are shown from 1: index 0 reads as Player
  // 1.
  std::string rankKey =
      settings && settings->Vocabulary ? VkFormat::Format(settings->Vocabulary->RankKey(), pRank + 1) : "";
  if (Label* l = _rankLabel.Get())
    l->SetText(VkFormat::Format("{0} - Player {1}", Translate(rankKey), pPlayerIndex + 1));
  if (Label* l = _scoreLabel.Get()) {
    l->SetText(std::to_string(pScore));
    l->GetGameObject()->SetActive(false);
  }
}

void VkItemUI::Awake() {
  if (Image* f = _front.Get()) f->GetGameObject()->SetActive(false);
}

void VkItemUI::Disable() {
  if (auto* back = _back.Get())
    if (Image* i = back->GetComponent<Image>()) i->SetEnabled(false);
}

// The back animates on a loss as well as on a gain.
void VkItemUI::PassItem(bool pOwn) {
  if (Image* f = _front.Get()) f->GetGameObject()->SetActive(pOwn);
  if (auto* back = _back.Get()) back->Animate();
}

// An index outside the bank gives null, which the play, pause and stop methods take as nothing to
// do.
AudioSource* VkMultiSoundPlayer::SoundAt(int pIndex) const {
  return pIndex >= 0 && pIndex < static_cast<int>(Sounds.size()) ? Sounds[static_cast<size_t>(pIndex)].Get() : nullptr;
}

void VkMultiSoundPlayer::PlaySourceSound(AudioSource* pAudioSource) {
  if (!pAudioSource || (pAudioSource->Loop() && pAudioSource->IsPlaying())) return;
  pAudioSource->SetPitch(Random::Range(0.9f, 1.1f));
  pAudioSource->Play();
}

void VkMultiSoundPlayer::PlayIndexedSound(int pIndex) { PlaySourceSound(SoundAt(pIndex)); }

void VkMultiSoundPlayer::PauseIndexedSound(int pIndex) {
  if (AudioSource* s = SoundAt(pIndex)) s->Pause();
}

void VkMultiSoundPlayer::StopIndexedSound(int pIndex) {
  if (AudioSource* s = SoundAt(pIndex)) s->Stop();
}

void VkMultiSoundPlayer::PlayRandomSound(int pIndex) {
  if (pIndex < 0 || pIndex >= static_cast<int>(RandomSounds.size())) return;
  GameObject* group = RandomSounds[static_cast<size_t>(pIndex)].Get();
  // A missing group stands as an empty list. One branch is a temporary, so the conditional yields
  // one too, and the const reference keeps it alive to the end of the method.
  const Transform::ChildList& children = group ? group->GetTransform().Children() : Transform::ChildList{};
  if (children.empty()) return;
  // The draw is used directly as an index, so it relies on the integer Range leaving out its upper
  // bound: three children give 0 to 2.
  Transform* child = children[static_cast<size_t>(Random::Range(0, static_cast<int>(children.size())))];
  if (child) PlaySourceSound(child->GetGameObject()->GetComponent<AudioSource>());
}

VK_REGISTER_TYPE(VkLeaderboardUIItem);
VK_REGISTER_TYPE(VkLeaderboardPanel);
VK_REGISTER_TYPE(VkPlayerRankUI);
VK_REGISTER_TYPE(VkItemUI);
VK_REGISTER_TYPE(VkMultiSoundPlayer);
