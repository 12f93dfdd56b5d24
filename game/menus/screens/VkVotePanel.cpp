/*
 * Runs a vote from Init to the launch of the round: the presets are filled, a coroutine reveals
 * the panel and starts the countdown, and either the select button or the countdown's end reaches
 * Vote. Vote hands the chosen preset to the round provider and starts a second coroutine that sets
 * off the explosions, then launches. Items report a selection through OnSelect, and the panel
 * answers by unselecting the previous item and moving the cursor. _hasVoted lets a single vote
 * through.
 */
#include "game/menus/screens/VkVotePanel.h"

#include "engine/ui/MnLocalization.h"
#include "game/core/audio/VkMusicManager.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/utils/VkFormat.h"
#include "game/menus/screens/VkScreenInput.h"
#include "game/versus/VkMultiHelper.h"
#include "game/versus/VkRoundOptionsProviders.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

using MorvinEngine::Design::MnCoroutine;

namespace {
std::string Translate(const std::string& pKey) { return MorvinEngine::UI::MnLocalization::Instance()->Translate(pKey); }
// Null when the round provider is unset or of another type, so callers test the result.
VkBattleRoundOptionsProvider* VoteProvider() {
  return dynamic_cast<VkBattleRoundOptionsProvider*>(VkMultiHelper::RoundProvider.get());
}
}  // namespace

// ---------------------------------------------------------------- item

void VkVotePresetItem::SetData(VkMultiplayerDataPtr pGameMode) {
  _gameMode = std::move(pGameMode);
  if (Image* i = _gameModeIcon.Get()) i->Sprite = _gameMode ? _gameMode->Icon() : nullptr;
  if (Label* l = _gameModeLabel.Get()) l->SetText(_gameMode ? Translate(_gameMode->KeyName()) : "");
}

void VkVotePresetItem::Select(bool pPlaySound) {
  if (pPlaySound)
    if (VkMusicManager* m = VkMusicManager::Instance()) m->PlayUIChooseButton();
  _isSelected = true;
  // The handler is called through a copy, so replacing OnSelect from inside it cannot destroy the
  // function while it runs.
  if (std::function<void(VkVotePresetItem*)> select = OnSelect) select(this);
}

void VkVotePresetItem::SetCursor(RectTransform* pCursor) {
  Image* icon = _gameModeIcon.Get();
  if (!pCursor || !icon) return;
  pCursor->GetTransform().SetParent(&icon->GetTransform(), false);
  pCursor->AnchoredPosition = {0, 0};
  pCursor->GetTransform().SetLocalPosition({0, 0, 0});
}

void VkVotePresetItem::Choose() {
  if (GameObject* g = _bulletImpactGO.Get()) g->SetActive(true);
}

void VkVotePresetItem::Explode() {
  if (_isSelected) return;
  _hasExploded = true;
  if (GameObject* g = _frontGO.Get()) g->SetActive(true);
  if (ParticleSystem* p = _explosionVfx.Get()) p->Play();
}

void VkVotePresetItem::OnPointerEnter(PointerEventData& e) {
  if (e.PointerId != 0) return;
  // Sound only on a change: touching the item already selected runs the handler again but stays
  // silent.
  Select(!_isSelected);
}

// ---------------------------------------------------------------- panel

void VkVotePanel::Awake() {
  if (Animator* a = _panelAnimator.Get()) a->GetGameObject()->SetActive(false);
  // Input stays off until AppearAsync turns it on. A panel with no raycaster of its own switches
  // the nearest one above it, which affects whatever else that raycaster serves.
  VkSetHitTesting(_graphicRaycaster, this, false);
  if (VkNavigableButton* b = _selectButton.Get()) b->OnClick.Add(this, &VkVotePanel::Vote);
}

VkVotePresetItem* VkVotePanel::Item(int pIndex) const {
  return pIndex >= 0 && pIndex < static_cast<int>(_votePresetItems.size())
             ? _votePresetItems[static_cast<size_t>(pIndex)].Get()
             : nullptr;
}

void VkVotePanel::Init() {
  VkBattleRoundOptionsProvider* provider = VoteProvider();
  if (!provider) {
    Log::Error("VkVotePanel: the round provider offers no vote; the round is launched as it stands");
    // Marked as voted so that a later press of the select button cannot launch a second time.
    _hasVoted = true;
    Launch();
    return;
  }
  // Set before the start item is selected, so HandleVoteSelected sees the same item and does not
  // unselect it. An index outside the list gives null, and with no touch the vote then passes a
  // null preset.
  _currentPresetItem = Ref<VkVotePresetItem>(Item(_startVoteIndex));
  VkGameManager* gm = VkGameManager::Instance();
  int color = gm && !gm->PlayerColorIndexs.empty() ? gm->PlayerColorIndexs.front() : 0;
  if (Image* bg = _backgroundImage.Get(); bg && color >= 0 && color < static_cast<int>(_backgroundSprites.size()))
    bg->Sprite = _backgroundSprites[static_cast<size_t>(color)];
  if (Label* title = _voteTitleLabel.Get()) title->SetText(VkFormat::Format(Translate(_voteTitleKey), 1));

  const auto& modes = provider->GeneratePresets();
  for (size_t i = 0; i < _votePresetItems.size() && i < modes.size(); ++i)
    if (VkVotePresetItem* item = _votePresetItems[i].Get()) item->SetData(modes[i]);

  if (auto* label = _timeLeftLabel.Get()) {
    label->Init();
    ShowTicks(_timeTicksCount, false);
  }
  // Wired before the start item's Select, which needs the handler to place the cursor.
  for (const Ref<VkVotePresetItem>& ref : _votePresetItems)
    if (VkVotePresetItem* item = ref.Get()) item->OnSelect = [this](VkVotePresetItem* p) { HandleVoteSelected(p); };
  if (VkVotePresetItem* start = _currentPresetItem.Get()) start->Select(false);
  StartRoutine(AppearAsync());
}

Routine VkVotePanel::AppearAsync() {
  co_await NextFrame();
  if (Animator* a = _panelAnimator.Get()) {
    a->GetGameObject()->SetActive(true);
    a->SetTrigger(TRIGGER_SHOW);
  }
  if (AudioSource* s = _panelSfx.Get()) s->Play();
  VkSetHitTesting(_graphicRaycaster, this, true);
  _updateTimerCoroutine.Start(UpdateTimeAsync());
}

void VkVotePanel::HandleVoteSelected(VkVotePresetItem* pVoteItem) {
  // The incoming item has already set its own flag, so unselecting is skipped when it is also the
  // current one; otherwise a repeated touch would leave it unselected and Explode would burst it.
  if (VkVotePresetItem* current = _currentPresetItem.Get(); current && current != pVoteItem) current->Unselect();
  _currentPresetItem = Ref<VkVotePresetItem>(pVoteItem);
  pVoteItem->SetCursor(_cursor.Get());
}

void VkVotePanel::ShowTicks(int pTicks, bool pAnimate) {
  auto* label = _timeLeftLabel.Get();
  if (!label) return;
  if (pAnimate) label->UpdateText(std::to_string(pTicks), true);
  else label->UpdateTextMaxScale(std::to_string(pTicks));
}

void VkVotePanel::PlayTick() {
  AudioSource* s = _timeSfx.Get();
  if (!s) return;
  _tickPitches.push_back(s->Pitch());
  s->Play();
}

// With 10 ticks, a pitch of 1 and a step of 0.05, Init shows 10, then 9 to 1 play at 1.00 to 1.40.
// The step is added after each of them and once more before the last, so 0 plays at 1.50.
Routine VkVotePanel::UpdateTimeAsync() {
  int ticks = _timeTicksCount - 1;
  AudioSource* tick = _timeSfx.Get();
  if (tick) tick->SetPitch(_startingPitch);
  co_await WaitForSecondsRealtime(_countDownDelay);
  while (ticks > 0) {
    PlayTick();
    if (AudioSource* s = _timeSfx.Get()) s->SetPitch(s->Pitch() + _pitchToAdd);
    ShowTicks(ticks, true);
    --ticks;
    co_await WaitForSecondsRealtime(1);
  }
  if (AudioSource* s = _timeSfx.Get()) s->SetPitch(s->Pitch() + _pitchToAdd);
  PlayTick();
  ShowTicks(0, true);
  // Kept as the last statement, since Vote stops this very coroutine.
  Vote();
}

void VkVotePanel::Vote() {
  if (_hasVoted) return;
  _hasVoted = true;
  VkSetHitTesting(_graphicRaycaster, this, false);
  if (AudioSource* s = _gunSfx.Get()) s->Play();
  if (RectTransform* c = _cursor.Get()) c->GetGameObject()->SetActive(false);
  _updateTimerCoroutine.Stop();
  VkVotePresetItem* chosen = _currentPresetItem.Get();
  if (VkBattleRoundOptionsProvider* provider = VoteProvider())
    provider->SetPreset(chosen ? chosen->GameMode() : nullptr);
  if (chosen) chosen->Choose();
  _launchCoroutine.Start(LaunchLevelAsync());
}

Routine VkVotePanel::LaunchLevelAsync() {
  co_await WaitForSecondsRealtime(_preDelay);
  if (AudioSource* s = _explosionSfx.Get()) s->Play();
  for (const Ref<VkVotePresetItem>& ref : _votePresetItems)
    if (VkVotePresetItem* item = ref.Get()) item->Explode();
  co_await WaitForSecondsRealtime(_launchMultiDelay);
  Launch();
}

void VkVotePanel::Launch() {
  if (VkGameManager* gm = VkGameManager::Instance()) gm->LaunchMulti(_multiLogic ? _multiLogic : gm->GameLogicPrefab);
}

VK_REGISTER_TYPE(VkVotePresetItem);
VK_REGISTER_TYPE(VkVotePanel);
