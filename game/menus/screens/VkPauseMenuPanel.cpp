/*
 * Moves a level between paused and running by switching the game clock, character inputs, touch
 * input, music and recorder together. Launch and Resume both run CountdownAsync on the one
 * coroutine handle, and TryPause stops it, so a pause can cut into either countdown. _canPause
 * decides whether a pause request counts, while _isPaused tells whether the clock is already
 * stopped. A resume leaves the game paused until Go, where GiveBackPlay restarts everything.
 */
#include "game/menus/screens/VkPauseMenuPanel.h"

#include "engine/game/MnTime.h"
#include "game/characters/VkTouchInputs.h"
#include "game/characters/look/VkCamera.h"
#include "game/core/audio/VkMusicManager.h"
#include "game/core/flow/VkGameManager.h"
#include "game/menus/screens/VkIntroScreen.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"

using MorvinEngine::Design::MnCoroutine;
using MorvinEngine::Game::MnTime;
using MorvinEngine::UI::MnScreenManager;

namespace {
// Null when there is no camera or the camera has no recorder, so the result is tested before each
// use.
FrameRecorder* LevelRecorder() {
  VkCamera* camera = VkGameManager::Instance()->Camera();
  return camera ? camera->Recorder.Get() : nullptr;
}

void Play(const Ref<AudioSource>& pSound) {
  if (AudioSource* s = pSound.Get()) s->Play();
}

void SetShown(const Ref<GameObject>& pObject, bool pValue) {
  if (GameObject* g = pObject.Get()) g->SetActive(pValue);
}
}  // namespace

void VkPauseMenuPanel::Start() { SetUp(); }

// The first frame's set-up; a Launch in the frame the panel is made runs it first.
void VkPauseMenuPanel::SetUp() {
  // When Launch came first, a second pass from Start would add the click handlers twice and turn
  // off the hit testing that Launch had just turned on.
  if (_isSetUp) return;
  _isSetUp = true;
  _isPaused = false;
  // The flag reads paused while time runs at 1, so the Resume of Launch comes back to 1.
  MnTime::SetIsPaused(true);
  MnTime::SetTimeScale(1);
  VkGameManager::Instance()->PausePanel = Ref<VkPauseMenuPanel>(this);
  if (VkNavigableButton* b = _resumeButton.Get()) b->OnClick.Add(this, &VkPauseMenuPanel::Resume);
  if (VkNavigableButton* b = _quitButton.Get()) b->OnClick.Add(this, &VkPauseMenuPanel::HandleQuit);
  if (Button* b = _pauseButton.Get()) b->OnClick.Add(this, &VkPauseMenuPanel::TryPause);
  SetHitTesting(false);
  SetShown(_pausePanel, false);
}

void VkPauseMenuPanel::OnDestroy() {
  // Before the first Launch the reference is empty and there is no subscription to remove.
  if (MnScreenManager* m = _screenManager.Get()) m->OnSuspend.Remove(this, &VkPauseMenuPanel::HandleScreenSuspended);
  _screenManager.Reset();
}

void VkPauseMenuPanel::Launch(std::function<void()> pCallback, const std::string& pReady, const std::string& pGo) {
  SetUp();
  // Once per panel, even when a logic launches again.
  if (MnScreenManager* m = MnScreenManager::Instance(); m && !_screenManager) {
    m->OnSuspend.Add(this, &VkPauseMenuPanel::HandleScreenSuspended);
    _screenManager = Ref<MnScreenManager>(m);
  }
  _readyText = pReady;
  _goText = pGo;
  // Kept in a field because a pause during Ready stops the launch countdown; the resume countdown
  // then makes the call at its own Go.
  _launchCallback = std::move(pCallback);
  // A countdown still running on the previous handle would call back a second time.
  _resumeCoroutine.Stop();
  SetShown(_pausePanel, false);
  VkGameManager* gm = VkGameManager::Instance();
  gm->IsInGame = true;
  gm->EnableInputsIfNotDead(true);
  MnTime::Resume();
  // Set before the countdown starts, so the level can already be paused during Ready.
  _canPause = true;
  SetHitTesting(true);
  VkTouchInputs::Enable = true;
  _resumeCoroutine.Start(LaunchAsync(), true);
}

void VkPauseMenuPanel::EndLevel() {
  GetGameObject()->SetActive(false);
  SetHitTesting(false);
  VkTouchInputs::Enable = false;
}

void VkPauseMenuPanel::TryPause() {
  if (!_canPause) return;
  _canPause = false;
  StopResume();
  // A pause during a resume countdown finds _isPaused still true, since the clock restarts only at
  // Go, and must not pause it again.
  if (!_isPaused) MnTime::Pause();
  _isPaused = true;
  Pause();
}

void VkPauseMenuPanel::Resume() { _resumeCoroutine.Start(ResumeCounter(), true); }

// Hides the text as well, because the stopped routine no longer reaches its own last line that
// does so.
void VkPauseMenuPanel::StopResume() {
  _resumeCoroutine.Stop();
  if (MorvinEngine::UI::MnScaledAnimatedTextBase* t = _animatedText.Get()) {
    t->Stop();
    t->GetGameObject()->SetActive(false);
  }
}

void VkPauseMenuPanel::Pause() {
  if (VkMusicManager* m = VkMusicManager::Instance()) {
    m->PlayUIButton();
    m->Pause();
  }
  VkGameManager::Instance()->EnableInputsIfNotDead(false);
  SetShown(_pausePanel, true);
  // Keeps the paused stretch out of the recording.
  if (FrameRecorder* r = LevelRecorder()) r->Pause();
  Play(_panelAppearSfx);
  if (Animator* a = _panelAnimator.Get()) a->SetTrigger(VkIntroScreenBase::TRIGGER_SHOW);
  VkTouchInputs::Enable = false;
}

Routine VkPauseMenuPanel::CountdownAsync(bool pResume) {
  if (pResume) {
    Play(_panelDisappearSfx);
    _canPause = true;
    // The panel stays up for one more frame with clicks off, so the resume button cannot start
    // another countdown before it disappears.
    SetHitTesting(false);
    co_await NextFrame();
    SetShown(_pausePanel, false);
    SetHitTesting(true);
  } else {
    _isPaused = false;
  }
  ShowText(_readyText, _ready);
  // Unscaled time is needed because a resume counts down while game time is still paused. A
  // duration of 0 skips the wait.
  for (float t = _readyDuration; t > 0;) {
    t -= Time::UnscaledDeltaTime();
    co_await NextFrame();
  }
  ShowText(_goText, _go);
  // Comes before the callback, so a callback left over from an interrupted launch also finds the
  // clock and inputs running.
  if (pResume) GiveBackPlay();
  // Taken first: the callback may launch again.
  if (std::function<void()> callback = std::move(_launchCallback)) {
    _launchCallback = nullptr;
    callback();
  }
  // A resume has already restarted the recorder in GiveBackPlay.
  if (!pResume)
    if (FrameRecorder* r = LevelRecorder()) r->Record();
  // Go stays up for its whole duration, in two halves.
  for (int half = 0; half < 2; ++half)
    for (float t = _goDuration / 2; t > 0;) {
      t -= Time::UnscaledDeltaTime();
      co_await NextFrame();
    }
  if (MorvinEngine::UI::MnScaledAnimatedTextBase* t = _animatedText.Get()) t->GetGameObject()->SetActive(false);
}

void VkPauseMenuPanel::ShowText(const std::string& pText, const Ref<AudioSource>& pSound) {
  if (MorvinEngine::UI::MnScaledAnimatedTextBase* t = _animatedText.Get()) {
    t->GetGameObject()->SetActive(true);
    t->UpdateText(pText, true);
  }
  Play(pSound);
}

// The counterpart of TryPause and Pause: whatever they halt has to be started again here.
void VkPauseMenuPanel::GiveBackPlay() {
  MnTime::Resume();
  _isPaused = false;
  VkGameManager::Instance()->EnableInputsIfNotDead(true);
  VkTouchInputs::Enable = true;
  if (VkMusicManager* m = VkMusicManager::Instance()) m->UnPause();
  if (FrameRecorder* r = LevelRecorder()) r->Record();
}

void VkPauseMenuPanel::HandleScreenSuspended() {
  // While the panel is up _canPause is false and a suspend changes nothing; during a resume
  // countdown it pauses again.
  if (_canPause && VkGameManager::Instance()->IsInGame) TryPause();
}

// Only blocks further clicks; other code reaches the same button through QuitButton().
void VkPauseMenuPanel::HandleQuit() { SetHitTesting(false); }

void VkPauseMenuPanel::SetHitTesting(bool pValue) {
  if (GraphicRaycaster* r = _graphicRaycaster.Get()) r->SetEnabled(pValue);
}

VK_REGISTER_TYPE(VkPauseMenuPanel);
