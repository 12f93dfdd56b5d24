/*
 * Runs a tutorial from its intro to its outro. Init ends in StartLevel, the intro's hiding calls
 * Launch, and the countdown's end reaches StartLesson through OnGo. From there the lessons form a
 * loop: the lesson at _tutorialIndex slides in and begins, its goal raises the index, and
 * StartLesson runs again until the index passes the list and the last task is announced. Awake
 * must come before the first StartLesson, because it creates the coroutine that plays the
 * instructions.
 */
#include "game/tutorials/VkTutorialLogicBase.h"

#include "engine/game/MnTime.h"
#include "engine/ui/MnLocalization.h"
#include "game/characters/VkJumpController.h"
#include "game/characters/VkPlayer.h"
#include "game/characters/look/VkCamera.h"
#include "game/characters/look/VkDynamicCamera.h"
#include "game/characters/look/VkFighterMarks.h"
#include "game/characters/weapons/VkPlayerBullet.h"
#include "game/core/audio/VkMusicManager.h"
#include "game/core/flow/VkEntryPoint.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/saves/VkGameSave.h"
#include "game/core/services/VkServiceManager.h"
#include "game/core/settings/VkSettings.h"
#include "game/menus/screens/VkIntroScreen.h"
#include "game/menus/screens/VkPauseMenuPanel.h"
#include "game/versus/VkMultiHelper.h"
#include "platform/core/Log.h"

using MorvinEngine::Game::MnTime;

VkTutorialLogicBase::VkTutorialLogicBase() = default;
VkTutorialLogicBase::~VkTutorialLogicBase() = default;

void VkTutorialLogicBase::Awake() {
  _dynamicCamera = Ref<VkDynamicCamera>(GetGameObject()->GetComponent<VkDynamicCamera>());
  // StartLesson dereferences this optional without a test, so it has to be filled here.
  _lessonCoroutine.emplace(this);
  if (_pauseMenuPrefab)
    if (GameObject* made = Instantiate(*_pauseMenuPrefab))
      _pauseMenu = Ref<VkPauseMenuPanel>(made->GetComponentInChildren<VkPauseMenuPanel>(true));
  if (VkPauseMenuPanel* pause = _pauseMenu.Get()) {
    if (VkNavigableButton* quit = pause->QuitButton())
      quit->OnClick.Add(this, [] { VkGameManager::Instance()->GoBackToMenu(); });
  } else {
    Log::Error("Tutorial: no pause panel; the lessons start without their countdown");
  }
  SetText(_topScreenText, Translate(_startKey));
}

void VkTutorialLogicBase::Init(VkEntryPoint* pEntryPoint) {
  // The event is static and outlives a level, so subscribers left from earlier play are dropped
  // before this one starts.
  VkPlayerBullet::OnNeedDeactivation.Clear();
  _entryPoint = Ref<VkEntryPoint>(pEntryPoint);
  if (pEntryPoint) {
    for (const Ref<GameObject>& prop : pEntryPoint->Props())
      if (GameObject* g = prop.Get()) g->SetActive(false);
    if (VkMusicManager* music = VkMusicManager::Instance()) music->PlaySong(pEntryPoint->Song());
  }
  StartLevel();
}

// Empty slots are left out, so a position in the result need not be the slot: with slot 0 gone,
// slot 1's fighter stands at index 0.
std::vector<VkPlayer*> VkTutorialLogicBase::Fighters() {
  std::vector<VkPlayer*> fighters;
  for (const Ref<VkPlayer>& p : VkGameManager::Instance()->Players())
    if (VkPlayer* player = p.Get()) fighters.push_back(player);
  return fighters;
}

void VkTutorialLogicBase::Play(const Ref<AudioSource>& pSfx) {
  if (AudioSource* sfx = pSfx.Get()) sfx->Play();
}

void VkTutorialLogicBase::SetText(const Ref<Label>& pLabel, const std::string& pText) {
  if (Label* label = pLabel.Get()) label->SetText(pText);
}

std::string VkTutorialLogicBase::Translate(const std::string& pKey) {
  return MorvinEngine::UI::MnLocalization::Instance()->Translate(pKey);
}

// Awake looks on this object only; when that found nothing, the parent of the game camera is tried
// and kept for later calls. The result can still be null.
VkDynamicCamera* VkTutorialLogicBase::DynamicCamera() {
  if (!_dynamicCamera.Get())
    if (VkCamera* camera = VkGameManager::Instance()->Camera())
      if (Transform* rig = camera->GetTransform().Parent())
        _dynamicCamera = Ref<VkDynamicCamera>(rig->GetGameObject()->GetComponent<VkDynamicCamera>());
  return _dynamicCamera.Get();
}

void VkTutorialLogicBase::ShowIntro(VkIntroScreenBase* pIntro) {
  if (!pIntro) {
    Log::Error("Tutorial: no intro screen; the countdown starts at once");
    Launch();
    return;
  }
  // Added before Show, so that no hiding is missed. The Ref lets the callback do nothing once this
  // logic is destroyed.
  pIntro->AddOnHide([ref = Ref<VkTutorialLogicBase>(this)] {
    if (VkTutorialLogicBase* logic = ref.Get()) logic->Launch();
  });
  pIntro->Show();
}

void VkTutorialLogicBase::AddOutline(VkPlayer* pPlayer, Color pColor) {
  AddFighterOutline(pPlayer, _playerOutlineSprite, pColor);
}

// Needs a fighter with an input manager, as neither is tested. The authority and its dummy lesson
// are both owned by this object, while the input and the authority hold plain pointers to them.
VkTutorialInputAuthority* VkTutorialLogicBase::InstallAuthority(VkPlayer* pPlayer) {
  auto authority = std::make_unique<VkTutorialInputAuthority>();
  _dummyLessons.push_back(std::make_unique<VkMultiDummyLesson>());
  authority->SetCurrentLesson(_dummyLessons.back().get());
  authority->SetPlayer(pPlayer);
  VkPlayerInputManager* input = pPlayer->PlayerInputManager();
  // The controller registers with the input at its own start, which may come later.
  VkMoveController* move = input->MoveController();
  if (!move) move = pPlayer->GetComponent<VkMoveController>();
  auto* jump = dynamic_cast<VkJumpController*>(move);
  if (!jump) Log::Error("Tutorial: " + pPlayer->GetGameObject()->name + " has no jump controller; it cannot move");
  authority->SetJumpController(jump);
  input->SetInputAuthority(authority.get());
  authority->SetCanDoubleJump(false);
  authority->SetCanGoLeftRight(true);
  authority->SetCanHDash(false);
  authority->SetCanJump(false);
  authority->SetCanShoot(false);
  authority->SetCanVDash(false);
  // Moving the unique_ptr hands over ownership but leaves the authority at its address, so the
  // pointer given to the input stays valid even when the vector grows.
  _tutorialInputs.push_back(std::move(authority));
  return _tutorialInputs.back().get();
}

std::vector<VkTutorialInputAuthority*> VkTutorialLogicBase::Authorities() const {
  std::vector<VkTutorialInputAuthority*> list;
  for (const auto& a : _tutorialInputs) list.push_back(a.get());
  return list;
}

// While the last instruction slides in, _isLastTutorial is still false; the index, by then equal
// to the list's size, is what gives null.
VkMultiTutorialLessonBase* VkTutorialLogicBase::CurrentTutorial() const {
  if (_isLastTutorial || _tutorialIndex < 0 || _tutorialIndex >= static_cast<int>(_tutorials.size())) return nullptr;
  return _tutorials[static_cast<size_t>(_tutorialIndex)].Get();
}

void VkTutorialLogicBase::Launch() {
  VkGameManager* gm = VkGameManager::Instance();
  gm->EnableInputsIfNotDead(true);
  gm->SetFactor(1);
  gm->ShowHeartsAsync();
  VkPauseMenuPanel* pause = _pauseMenu.Get();
  // Without a panel there is no countdown to wait for, so play goes straight to OnGo.
  if (!pause) {
    OnGo();
    return;
  }
  std::string ready, go;
  if (VkSettings* settings = VkSettings::Instance(); settings && settings->Vocabulary) {
    ready = Translate(settings->Vocabulary->ReadyKey());
    go = Translate(settings->Vocabulary->GoKey());
  }
  pause->Launch(
      [ref = Ref<VkTutorialLogicBase>(this)] {
        if (VkTutorialLogicBase* logic = ref.Get()) logic->OnGo();
      },
      ready, go);
}

void VkTutorialLogicBase::StartLesson() {
  // The bound is tested before the entry is read. With three entries and the second one empty,
  // finishing lesson 0 gives index 1, which is logged and skipped, and lesson 2 is taught next.
  while (_tutorialIndex < static_cast<int>(_tutorials.size()) && !_tutorials[static_cast<size_t>(_tutorialIndex)]) {
    Log::Error("Tutorial: lesson " + std::to_string(_tutorialIndex) + " is missing; it is skipped");
    ++_tutorialIndex;
  }
  // Past the lessons (none authored counts as past them) comes the pick-up task.
  if (_tutorialIndex >= static_cast<int>(_tutorials.size())) {
    _lessonCoroutine->Start(LaunchLastTutorialAsync());
    return;
  }
  _lessonCoroutine->Start(LaunchTutorialAsync());
}

// The text is taken by value because the routine outlives the call that started it. The animator
// is fetched again after the wait, since it may be gone by then.
Routine VkTutorialLogicBase::SlideInAsync(std::string pText) {
  SetText(_bottomScreenText, pText);
  Play(_screenMoveSfx);
  if (Animator* screen = _screenAnimator.Get()) screen->SetBool(BOOL_IS_MOVING, true);
  co_await WaitForSeconds(_animationDuration);
  if (Animator* screen = _screenAnimator.Get()) screen->SetBool(BOOL_IS_MOVING, false);
}

void VkTutorialLogicBase::ShowInstruction(const std::string& pText) {
  SetText(_topScreenText, pText);
  Play(_tutoResetSfx);
  ResetSigns();
}

Routine VkTutorialLogicBase::LaunchTutorialAsync() {
  Ref<VkMultiTutorialLessonBase> lesson = _tutorials[static_cast<size_t>(_tutorialIndex)];
  std::string text = Translate(lesson->ScreenMessage());
  co_await SlideInAsync(text);
  // The lesson may have been destroyed during the slide, so it is resolved again before use.
  VkMultiTutorialLessonBase* current = lesson.Get();
  if (!current) co_return;
  current->BeginLesson(Authorities());
  // Subscribed after BeginLesson, so only goals made once the lesson is set up are heard. The
  // handler is virtual, so a subclass's override is the one called.
  current->OnPlayerDoGoal.Add(this, &VkTutorialLogicBase::HandlePlayerDoGoal);
  ShowInstruction(text);
}

// A single goal event ends the lesson here; a subclass that needs more before moving on must
// override this.
void VkTutorialLogicBase::HandlePlayerDoGoal() {
  Play(_doGoalSfx);
  NextTutorial();
}

// The index rises first because StartLesson reads it. With two lessons, 0 becomes 1 and teaches
// the second; 1 becomes 2, the list's size, and brings the last task.
void VkTutorialLogicBase::NextTutorial() {
  ++_tutorialIndex;
  Play(_lessonSucceedSfx);
  StartLesson();
}

Routine VkTutorialLogicBase::LaunchLastTutorialAsync() {
  std::string text = Translate(_lastTutorialKey);
  co_await SlideInAsync(text);
  if (AudioSource* sfx = _screenMoveSfx.Get()) sfx->Stop();
  // Set only after the slide, so IsLastTutorial stays false until the instruction is in place.
  _isLastTutorial = true;
  ShowInstruction(text);
}

void VkTutorialLogicBase::StopPlay() {
  if (VkPauseMenuPanel* pause = _pauseMenu.Get()) pause->EndLevel();
  VkGameManager* gm = VkGameManager::Instance();
  gm->IsInGame = false;
  gm->EnableInputs(false);
}

Routine VkTutorialLogicBase::FinishLevel() {
  VkMultiHelper::PoofPool = {};
  MnTime::SetTimeScale(1);
  // Counted in real time, so a later change of the time scale cannot stretch or shorten the delay.
  co_await WaitForSecondsRealtime(_delayAfterEnd);
  if (VkMusicManager* music = VkMusicManager::Instance()) music->EndRound();
  // Must precede the save below, so that what the subclass writes into the progress is stored with
  // it.
  PrepareOutro();
  VkPlayerBullet::OnNeedDeactivation.Clear();
  if (VkGameSave* save = VkGameSave::Instance()) {
    if (!save->DidTutorial()) save->SetDidTutorial(true);
    save->Save(true);
  }
  if (VkIAchievements* achievements = VkServiceManager::Instance()->Achievements())
    achievements->SetStatValue(E_Achievements::CompleteTutorial, 1);
  if (VkMultiTutorialOutroScreen* outro = _outroScreen.Get()) outro->Show();
  else Log::Error("Tutorial: no outro screen; the tutorial stops here");
}
