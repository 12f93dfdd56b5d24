/*
 * Runs the co-op level carousel and the character selection behind it. Start calls SetUp, which
 * restores the last level, wires the buttons, adds up the stars, decides whether the end is locked
 * and then hides the panel until StartMenu or ShowPanel brings it back. SelectedLevel is the state
 * the carousel turns on, and ShowLevel redraws the widgets from it after each change. Continue
 * sends the first and last entries straight to the story launch, and hands the others to the
 * character selection, which saves the index and launches the level.
 */
#include "game/menus/VkCoopLevelSelectionPanel.h"

#include <algorithm>

#include "game/core/audio/VkMusicManager.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/saves/VkGameSave.h"
#include "game/core/services/VkServiceManager.h"
#include "game/core/utils/VkFormat.h"
#include "game/menus/VkMainMenu.h"
#include "game/menus/VkMenuCamera.h"
#include "game/menus/VkMenuManager.h"
#include "game/menus/VkMenuPanel.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

// Static, so it outlives the panel: a list set up again later in the same run does not send the
// scores a second time.
bool VkCoopLevelSelectionPanel::_hasSetScores = false;

namespace {
// Being static, the flag would keep its value through a world reset without this hook.
const WorldReset::On kReset([] { VkCoopLevelSelectionPanel::ResetHasSetScores(); });

// A count of zero or less gives an empty string, which the star row relies on when there are no
// stars of one kind to draw.
std::string Repeated(const std::string& pText, int pCount) {
  std::string out;
  for (int i = 0; i < pCount; ++i) out += pText;
  return out;
}
}  // namespace

// ---------------------------------------------------------------- level list

const VkEndlessLevelData* VkCoopLevelSelectionPanel::LevelAt(int pIndex) const {
  // With an empty list LastIndex is -1, so every index fails here. Null also comes back for an
  // entry without level data, so callers need one check for both cases.
  if (pIndex < 0 || pIndex > LastIndex()) return nullptr;
  return _levels[static_cast<size_t>(pIndex)].LevelData().get();
}

std::string VkCoopLevelSelectionPanel::GetLevelName(int pIndex) const {
  const VkEndlessLevelData* level = LevelAt(pIndex);
  return level ? VkSetupPanels::Translate(level->NameKey()) : std::string();
}

bool VkCoopLevelSelectionPanel::CanContinue() const {
  if (SelectedLevel < 0 || SelectedLevel > LastIndex()) return false;
  const VkLevelInfoData& entry = _levels[static_cast<size_t>(SelectedLevel)];
  if (!entry.LevelData() || !entry._isAvailable) return false;
  // The lock holds back the end entry only; levels in the middle can be played in any order. The
  // intro is exempt because in a list of one entry index 0 is also the last.
  return SelectedLevel != LastIndex() || SelectedLevel == INDEX_INTRO || !_isLocked;
}

void VkCoopLevelSelectionPanel::Awake() {
  if (_levels.size() < static_cast<size_t>(NONE_LEVEL_NB))
    Log::Warning("VkCoopLevelSelectionPanel: " + std::to_string(_levels.size()) +
                 " entries; the list needs the intro and the end");
}

void VkCoopLevelSelectionPanel::Start() { SetUp(); }

void VkCoopLevelSelectionPanel::SetUp() {
  SetLevelImage(false);
  int count = static_cast<int>(_levels.size());
  VkGameManager* gm = VkGameManager::Instance();
  // One flag per entry between the intro and the end: 7 entries give 5 flags. The max stops a list
  // of 0 or 1 entries from turning a negative count into a huge size.
  gm->HasOnStarOnLevels.assign(static_cast<size_t>(std::max(0, count - NONE_LEVEL_NB)), false);

  // A stored entry from a longer list, or from elsewhere, falls back on the first level.
  VkGameSave* save = VkGameSave::Instance();
  int stored = save ? save->LastPlayedLevel() : FIRST_LEVEL_INDEX;
  SelectedLevel = VkGameSave::CheckedIndex(stored, count, FIRST_LEVEL_INDEX);
  if (SelectedLevel != stored)
    Log::Warning("VkCoopLevelSelectionPanel: stored last level " + std::to_string(stored) + " is not in the list; " +
                 std::to_string(SelectedLevel) + " is shown");

  if (Button* b = _leftArrow.Get()) b->OnClick.Add(this, &VkCoopLevelSelectionPanel::PreviousLevel);
  if (Button* b = _rightArrow.Get()) b->OnClick.Add(this, &VkCoopLevelSelectionPanel::NextLevel);
  if (VkNavigableButton* b = _continueButton.Get()) b->OnClick.Add(this, &VkCoopLevelSelectionPanel::Continue);
  // The camera stays off until ShowPanel, so it draws no picture for a hidden panel.
  if (Camera* c = _specialCamera.Get()) c->GetGameObject()->SetActive(false);
  VkSetupPanels::SetInput(_graphicRaycaster, false);

  // The end starts open here and the loop closes it as soon as one middle entry has no star or no
  // data.
  _isLocked = false;
  int sum = 0, total = 0;
  VkILeaderboard* leaderboard = VkServiceManager::Instance()->Leaderboard();
  for (int i = 0; i < count; ++i) {
    const VkEndlessLevelData* level = LevelAt(i);
    if (!level) {
      // An empty slot in the middle locks the end, while an intro or end without data locks
      // nothing.
      if (i > INDEX_INTRO && i < count - 1) _isLocked = true;
      continue;
    }
    VkArenaLevelScoreData score(*level);
    int stars = score.Stars();
    if (i > INDEX_INTRO && i < count - 1) {
      // The intro takes index 0 of the list, so entry 1 goes to flag 0. The leaderboard call below
      // shifts its index the same way.
      gm->HasOnStarOnLevels[static_cast<size_t>(i - 1)] = stars > 0;
      if (stars <= 0) _isLocked = true;
      // Only story levels have a leaderboard; an entry with a logic of its own (a tutorial) has none.
      bool story = !_levels[static_cast<size_t>(i)]._logicPrefab;
      if (!_hasSetScores && leaderboard && story) leaderboard->UpdateScore(i - 1, score.HighScore());
    }
    // Outside the test for middle entries, so an intro or end that has level data counts in both
    // totals.
    sum += stars;
    total += level->StarCount();
  }
  // The sum is padded to two digits: 7 stars out of 15 read 07/15, followed by the star text.
  if (Label* l = _totalStarsLabel.Get()) l->SetText(VkFormat::Format("{0:00}/{1}{2}", sum, total, _starText));
  // Set after the loop and not inside it, otherwise only the first story level would be sent.
  _hasSetScores = true;
  // A negative count means it has not been set yet; a count already there is kept.
  if (gm->NbStars() < 0) gm->SetNbStars(sum);
  GetGameObject()->SetActive(false);
}

// Undoes the Add calls of SetUp, so a button that outlives the panel does not call into a
// destroyed object.
void VkCoopLevelSelectionPanel::OnDestroy() {
  if (Button* b = _leftArrow.Get()) b->OnClick.Remove(this, &VkCoopLevelSelectionPanel::PreviousLevel);
  if (Button* b = _rightArrow.Get()) b->OnClick.Remove(this, &VkCoopLevelSelectionPanel::NextLevel);
  if (VkNavigableButton* b = _continueButton.Get()) b->OnClick.Remove(this, &VkCoopLevelSelectionPanel::Continue);
}

void VkCoopLevelSelectionPanel::SetLevelImage(bool pShown) {
  if (Image* i = _levelImage.Get()) i->GetGameObject()->SetActive(pShown);
  if (RawImage* r = _levelPicture.Get()) r->GetGameObject()->SetActive(pShown);
}

void VkCoopLevelSelectionPanel::StartMenu() {
  VkSetupPanels::PlaceCamera(_menuCamera, GetGameObject(), _cameraPosition);
  ShowPanel();
  GainFocus();
  VkGameManager::Instance()->SetMenuState(E_MenuState::Coop);
}

void VkCoopLevelSelectionPanel::GainFocus() {
  VkSetupPanels::SetInput(_graphicRaycaster, true);
  VkSetupPanels::SubscribeBack(this, &VkCoopLevelSelectionPanel::Back);
}

void VkCoopLevelSelectionPanel::LoseFocus() {
  VkSetupPanels::SetInput(_graphicRaycaster, false);
  VkSetupPanels::UnsubscribeBack(this, &VkCoopLevelSelectionPanel::Back);
}

void VkCoopLevelSelectionPanel::ShowPanel() {
  SetLevelImage(true);
  if (Camera* c = _specialCamera.Get()) {
    // The size comes from described data, so it is held between 16 and 2048 pixels a side; the
    // default 512 by 288 passes unchanged.
    int w = std::clamp(static_cast<int>(_levelIconSize.x), 16, 2048);
    int h = std::clamp(static_cast<int>(_levelIconSize.y), 16, 2048);
    // Made at the first showing and reused afterwards, so a later change of _levelIconSize has no
    // effect on this panel.
    if (!_levelIconRT) _levelIconRT = std::make_shared<RenderTexture>(w, h);
    c->TargetTexture = _levelIconRT;
    if (RawImage* r = _levelPicture.Get()) r->Texture = _levelIconRT;
  }
  GetGameObject()->SetActive(true);
  if (Camera* c = _specialCamera.Get()) c->GetGameObject()->SetActive(true);
  ShowLevel(false);
}

// Leaves the input and the back subscription alone; those belong to LoseFocus.
void VkCoopLevelSelectionPanel::HidePanel() {
  SetLevelImage(false);
  if (Camera* c = _specialCamera.Get()) c->GetGameObject()->SetActive(false);
  GetGameObject()->SetActive(false);
}

void VkCoopLevelSelectionPanel::PreviousLevel() {
  if (_levels.empty()) return;
  if (VkMusicManager* m = VkMusicManager::Instance()) m->PlayUIChooseButton();
  // ShowLevel disables the arrow at each end of the list, so the wrap serves calls that do not
  // come from the arrows.
  SelectedLevel = SelectedLevel <= 0 ? LastIndex() : SelectedLevel - 1;
  ShowLevel(true);
}

void VkCoopLevelSelectionPanel::NextLevel() {
  if (_levels.empty()) return;
  if (VkMusicManager* m = VkMusicManager::Instance()) m->PlayUIChooseButton();
  SelectedLevel = SelectedLevel >= LastIndex() ? 0 : SelectedLevel + 1;
  ShowLevel(true);
}

void VkCoopLevelSelectionPanel::ShowLevel(bool pAnimate) {
  // Must come before the clamp: with an empty list its upper bound would be -1, below the lower
  // one, which std::clamp does not allow.
  if (_levels.empty()) return;
  // The leaderboard panel writes it too.
  SelectedLevel = std::clamp(SelectedLevel, 0, LastIndex());
  const VkLevelInfoData& entry = _levels[static_cast<size_t>(SelectedLevel)];
  const VkEndlessLevelData* level = entry.LevelData().get();
  // A lone entry counts as the intro, not the end, as in CanContinue.
  bool isEnd = SelectedLevel == LastIndex() && SelectedLevel != INDEX_INTRO;

  if (Image* i = _levelImage.Get()) i->Sprite = isEnd && _isLocked ? _lockedLevelIcon : entry.Icon();
  _description.Animate = pAnimate;
  _description.Show(_descriptionLabel, level ? level->DescriptionKey() : std::string());
  if (Label* l = _levelNameLabel.Get()) l->SetText(level ? VkSetupPanels::Translate(level->NameKey()) : std::string());
  if (Button* b = _leftArrow.Get()) b->Interactable = SelectedLevel > 0;
  if (Button* b = _rightArrow.Get()) b->Interactable = SelectedLevel < LastIndex();

  // The video text stands for the intro, the end and entries without data; only a real level
  // replaces it with stars and a score.
  std::string scoreText = VkSetupPanels::Translate(_videoText);
  if (SelectedLevel != INDEX_INTRO && !isEnd && level) {
    VkArenaLevelScoreData score(*level);
    // Clamped so the two repeats always add up to three symbols: 2 stars give two full and one
    // empty, and a count of 5 would still give three full.
    int stars = std::clamp(score.Stars(), 0, MAX_STARS_SHOWN);
    scoreText = Repeated(_starText, stars) + Repeated(_noStarText, MAX_STARS_SHOWN - stars) + "\n" +
                VkFormat::Format(VkSetupPanels::Translate(_highScoreKey), score.HighScore()) + "\n";
  }
  if (Label* l = _highScoreLabel.Get()) l->SetText(scoreText);
  if (VkNavigableButton* b = _continueButton.Get()) b->SetInteractable(CanContinue());
}

void VkCoopLevelSelectionPanel::Continue() {
  // Checked again here, although the button follows the same test, because this method is public
  // and indexes the list next.
  if (!CanContinue()) return;
  const VkLevelInfoData& entry = _levels[static_cast<size_t>(SelectedLevel)];
  if (SelectedLevel == INDEX_INTRO || SelectedLevel == LastIndex()) {
    LaunchStory(SelectedLevel);
    return;
  }
  VkCoopCharacterSelectionPanel* selection = _characterSelectionPanel.Get();
  if (!selection)
    if (VkMenuManager* manager = VkSetupPanels::Manager())
      selection = dynamic_cast<VkCoopCharacterSelectionPanel*>(manager->_coopCharacterSelectionPanel.Get());
  if (!selection) {
    Log::Warning("VkCoopLevelSelectionPanel: no co-op character selection to go on to");
    return;
  }
  // The selection is filled before the camera moves to it. The logic is copied even when empty, so
  // that a tutorial's logic does not linger into the next story level.
  selection->LevelData = entry.LevelData();
  selection->LevelIndex = SelectedLevel;
  selection->LogicPrefab = entry._logicPrefab;
  VkSetupPanels::SetInput(_graphicRaycaster, false);
  if (VkMenuCamera* camera = VkSetupPanels::Camera(_menuCamera)) camera->Right(this, selection);
}

void VkCoopLevelSelectionPanel::LaunchStory(int pIndex) {
  // The focus is dropped first so Back is no longer subscribed, and the save is written before the
  // launch leaves this menu.
  LoseFocus();
  if (VkGameSave* save = VkGameSave::Instance()) {
    save->SetLastPlayedLevel(pIndex);
    save->Save(true);
  }
  VkGameManager::Instance()->LaunchStory(_levels[static_cast<size_t>(pIndex)].LevelData());
}

void VkCoopLevelSelectionPanel::Back() {
  VkSetupPanels::SetInput(_graphicRaycaster, false);
  VkIPanel* main = _mainMenu.Get();
  if (!main)
    if (VkMenuManager* manager = VkSetupPanels::Manager()) main = manager->_mainMenu.Get();
  if (VkMenuCamera* camera = VkSetupPanels::Camera(_menuCamera)) camera->Left(this, main);
}

// ---------------------------------------------------------------- character selection

void VkCoopCharacterSelectionPanel::ShowPanel() {
  // A previous panel already set is kept; the manager's list is only the fallback.
  if (!PreviousPanel())
    if (VkMenuManager* manager = VkSetupPanels::Manager()) SetPreviousPanel(MenuPanelOf(manager->_levelSelectionPanel));
  VkCharacterSelectionPanelBase::ShowPanel();
}

// No bot panel in the co-op: validating launches the level at once.
void VkCoopCharacterSelectionPanel::ShowBotPanel() {
  // This override takes the place of a separate validation step: both base steps run first, then
  // the save, and the launch comes last.
  VkCharacterSelectionPanelBase::ShowBotPanel();
  VkCharacterSelectionPanelBase::LaunchGame();
  if (VkGameSave* save = VkGameSave::Instance()) {
    save->SetLastPlayedLevel(LevelIndex);
    save->Save(true);
  }
  // An entry's own logic wins over the panel's default.
  VkGameManager::Instance()->LaunchCoopLevel(LevelData, LogicPrefab ? LogicPrefab : _coopLogicPrefab, LevelIndex);
}

VK_REGISTER_TYPE(VkCoopLevelSelectionPanel);
VK_REGISTER_TYPE(VkCoopCharacterSelectionPanel);
