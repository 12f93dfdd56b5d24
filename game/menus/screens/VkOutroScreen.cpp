/*
 * Plays back the recorded round while its file is being saved, lets the player share it, then
 * moves on. SaveReplay must come before Show, because it stores the recorder and frame count that
 * the playback uses. The save handlers only set atomics, which the routines poll once a frame to
 * draw the progress and to release a waiting share. Skipping leads to NextPanel, which ends the
 * save and deletes the file; the versus form then opens a result panel, and the story form the
 * gold screen followed by the outro menu or the story's end.
 */
#include "game/menus/screens/VkOutroScreen.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "game/characters/look/VkCamera.h"
#include "game/core/audio/VkMusicManager.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/saves/VkGameSave.h"
#include "game/core/settings/VkSettings.h"
#include "game/levels/VkEndlessLevelData.h"
#include "game/menus/screens/VkGoldScreen.h"
#include "game/menus/screens/VkOutroMenus.h"
#include "game/menus/screens/VkResultPanels.h"
#include "game/versus/VkMultiHelper.h"
#include "game/versus/VkMultiPlayerLogic.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/services/FrameRecorder.h"
#include "game/menus/widgets/VkNotice.h"
#include "platform/services/ShareSheet.h"

using MorvinEngine::Design::MnCoroutine;

namespace {
template <typename T> void SetShown(const Ref<T>& pComponent, bool pValue) {
  if (T* c = pComponent.Get()) c->GetGameObject()->SetActive(pValue);
}
void Play(const Ref<AudioSource>& pSound) {
  if (AudioSource* s = pSound.Get()) s->Play();
}
// The error-code overload does not throw: a path that cannot be examined counts as no replay.
bool ReplayExists() {
  std::error_code ec;
  return std::filesystem::exists(VkGameManager::FullReplayPath(), ec);
}
}  // namespace

// ---------------------------------------------------------------- hold button

void VkHoldButton::Awake() { _animator = Ref<Animator>(GetComponent<Animator>()); }

void VkHoldButton::Select() {
  if (_playUISound)
    if (VkMusicManager* m = VkMusicManager::Instance()) m->PlayUIChooseButton();
  // The animator holds the pressed state until Unselect clears the same bool.
  if (Animator* a = _animator.Get()) a->SetBool(BOOL_IS_SLECTED, true);
  VkChestHoldButton::Select();
}

void VkHoldButton::Unselect() {
  if (Animator* a = _animator.Get()) a->SetBool(BOOL_IS_SLECTED, false);
  VkChestHoldButton::Unselect();
}

// ---------------------------------------------------------------- replay screen

VkOutroScreenBase::VkOutroScreenBase() = default;
VkOutroScreenBase::~VkOutroScreenBase() = default;

void VkOutroScreenBase::Awake() {
  SetHitTesting(Enabled());
  if (VkNavigableButton* b = _skipButton.Get()) b->OnClick.Add(this, &VkOutroScreenBase::HandleSkip);
  if (VkHoldButton* b = _slowMotionButton.Get()) {
    // The button callbacks hold a reference instead of the bare pointer, so a press that arrives
    // after the screen is gone does nothing.
    Ref<VkOutroScreenBase> self(this);
    b->OnDown = [self] {
      if (VkOutroScreenBase* s = self.Get()) s->SlowMotionOn();
    };
    b->OnUp = [self] {
      if (VkOutroScreenBase* s = self.Get()) s->SlowMotionOff();
    };
  }
  if (VkNavigableButton* b = _shareButton.Get()) b->OnClick.Add(this, &VkOutroScreenBase::Share);
  if (Button* b = _cancelButton.Get()) b->OnClick.Add(this, &VkOutroScreenBase::CancelShare);
  // The wait overlay takes touches through its own canvas's raycaster while the screen's is off.
  if (Canvas* wait = _waitCanvas.Get()) wait->GetGameObject()->SetActive(false);
}

void VkOutroScreenBase::OnDestroy() { StopListening(); }

void VkOutroScreenBase::SetHitTesting(bool pValue) {
  if (GraphicRaycaster* r = _graphicRaycaster.Get()) r->SetEnabled(pValue);
}

void VkOutroScreenBase::SaveReplay() {
  VkCamera* camera = VkGameManager::Instance()->Camera();
  FrameRecorder* recorder = camera ? camera->Recorder.Get() : nullptr;
  _recorder = Ref<FrameRecorder>(recorder);
  _frameCount = recorder ? recorder->FrameCount() : 0;
  // Both results are cleared before a new save, or WaitToShare could take the outcome of an
  // earlier one for this one.
  _canShare.store(false, std::memory_order_release);
  _saveFailed.store(false, std::memory_order_release);
  if (!recorder || _frameCount == 0) {
    // Nothing recorded: no replay and no file; a share sends the text alone.
    Log::Info("VkOutroScreen: no recorded frame; the replay is empty");
    // Counts as a failed save, so that WaitToShare does not wait for a file that will never come.
    _saveFailed.store(true, std::memory_order_release);
    return;
  }
  // The handlers are added before Save is called, so a report made right at its start is not
  // missed.
  recorder->OnFileSaved.Add(this, &VkOutroScreenBase::HandleFileSaved);
  recorder->OnFileSaveProgressed.Add(this, &VkOutroScreenBase::HandleFileSaveProgressed);
  recorder->OnFileSaveFailed.Add(this, &VkOutroScreenBase::HandleFileSaveFailed);
  _isListening = true;
  // A save that does not start is passed to the failure handler directly, which releases a waiting
  // share just as a later failure does.
  if (!recorder->Save(VkGameManager::FullReplayPath())) HandleFileSaveFailed(recorder->LastSaveId(), "not started");
}

// Reached from both NextPanel and OnDestroy; the flag turns the second call into a no-op.
void VkOutroScreenBase::StopListening() {
  if (!_isListening) return;
  _isListening = false;
  if (FrameRecorder* recorder = _recorder.Get()) {
    recorder->OnFileSaved.Remove(this, &VkOutroScreenBase::HandleFileSaved);
    recorder->OnFileSaveProgressed.Remove(this, &VkOutroScreenBase::HandleFileSaveProgressed);
    recorder->OnFileSaveFailed.Remove(this, &VkOutroScreenBase::HandleFileSaveFailed);
  }
}

void VkOutroScreenBase::HandleFileSaveProgressed(int, float pProgression) {
  // The value is stored before the flag is raised. With the release and acquire pairing, a reader
  // that sees the flag also sees this value or a newer one.
  _progression.store(pProgression, std::memory_order_release);
  _shouldUpdateProgression.store(true, std::memory_order_release);
}

void VkOutroScreenBase::HandleFileSaved(int, const std::string&) { _canShare.store(true, std::memory_order_release); }

// A failed save leaves no file; a waiting share goes on with the text alone.
void VkOutroScreenBase::HandleFileSaveFailed(int, const std::string&) {
  _saveFailed.store(true, std::memory_order_release);
}

void VkOutroScreenBase::EnableLevelCamera(bool pValue) {
  if (VkCamera* camera = VkGameManager::Instance()->Camera())
    if (::Camera* c = camera->GetComponent<::Camera>()) c->SetEnabled(pValue);
}

// Caps the gold, opens the screen and starts its two routines: one for the save progress, one for
// the playback.
void VkOutroScreenBase::Show(int pGoldToAdd) {
  VkSettings* settings = VkSettings::Instance();
  // With a maximum of 500, a reward of 800 becomes 500 and one of 300 stays. Without settings
  // there is no cap.
  _goldToAdd = settings ? std::min(pGoldToAdd, settings->MaxGoldToGive) : pGoldToAdd;
  EnableLevelCamera(false);
  GetGameObject()->SetActive(true);
  Play(_onSfx);
  Play(_loopSfx);
  _updateProgressionAsync.Start(UpdateProgressionAsync());
  FrameRecorder* recorder = _recorder.Get();
  // If the recorder is gone, 0.04 seconds stands in, which is 25 frames a second.
  StartRoutine(Replay(recorder ? recorder->TimePerFrame() : 0.04f));
  SetHitTesting(true);
}

void VkOutroScreenBase::ShowFrame(int pIndex) {
  FrameRecorder* recorder = _recorder.Get();
  RawImage* image = _replayImage.Get();
  if (!recorder || !image) return;
  // Its pixels are copied only if it is drawn.
  std::shared_ptr<Texture> frame = recorder->FrameTexture(pIndex);
  // A frame that cannot be had leaves the previous picture and _shownFrame as they were.
  if (!frame) return;
  image->Texture = std::move(frame);
  _shownFrame = pIndex;
}

Routine VkOutroScreenBase::Replay(float pTimePerFrame) {
  // Also keeps the modulo below from dividing by zero.
  if (_frameCount <= 0) co_return;
  int index = 0;
  ShowFrame(index);
  float t = 0;
  for (;;) {
    co_await NextFrame();
    // Unscaled time keeps the replay running whatever the game's time scale is; only
    // _internalTimeScale slows it down.
    t += Time::UnscaledDeltaTime() * _internalTimeScale;
    if (t < pTimePerFrame) continue;
    // The remainder is dropped, so at most one recorded frame passes per drawn frame. At 0.04
    // seconds a frame and 60 draws a second, the sum reaches 0.05 on the third draw and the replay
    // advances there.
    t = 0;
    // Loops: with 50 frames, index 49 is followed by 0.
    index = (index + 1) % _frameCount;
    ShowFrame(index);
  }
}

Routine VkOutroScreenBase::UpdateProgressionAsync() {
  if (Image* bar = _progressionBar.Get()) bar->FillAmount = 0;
  if (Label* l = _progressionLabel.Get()) l->SetText(std::string("0") + PERCENTAGE);
  for (;;) {
    // Taking and clearing the flag in one step loses no report: one that arrives just after raises
    // it again and is drawn on the next frame.
    if (_shouldUpdateProgression.exchange(false, std::memory_order_acq_rel)) {
      float p = _progression.load(std::memory_order_acquire);
      if (Image* bar = _progressionBar.Get()) bar->FillAmount = p;
      // The whole part: 0.999 reads 99.
      if (Label* l = _progressionLabel.Get())
        l->SetText(std::to_string(static_cast<int>(std::floor(p * 100))) + PERCENTAGE);
    }
    co_await NextFrame();
  }
}

void VkOutroScreenBase::HandleSkip() {
  // The first press wins; a second would run NextPanel again and open the following screen twice.
  if (_hasMovedOn) return;
  _hasMovedOn = true;
  Play(_onSfx);
  if (AudioSource* s = _loopSfx.Get()) s->Stop();
  // The screen's own camera goes off here and the level camera, switched off in Show, comes back
  // below.
  if (::Camera* own = GetComponent<::Camera>()) own->SetEnabled(false);
  if (GameObject* panel = _screenPanel.Get()) panel->SetActive(false);
  SetHitTesting(false);
  EnableLevelCamera(true);
  NextPanel();
}

void VkOutroScreenBase::NextPanel() {
  // Both routines stop first, so a waiting share cannot wake up and offer the file that is about
  // to be deleted.
  _updateProgressionAsync.Stop();
  _shareAsync.Stop();
  if (Canvas* wait = _waitCanvas.Get()) wait->GetGameObject()->SetActive(false);
  // The frame shown goes with its hidden panel, so the recorder need not draw it if nobody did.
  if (RawImage* image = _replayImage.Get()) image->Texture.reset();
  // The save is cancelled and its worker joined first: the file is never removed under it, and a
  // cancelled save leaves no partial file.
  if (FrameRecorder* recorder = _recorder.Get()) recorder->Stop();
  std::error_code ignored;
  // The error is dropped on purpose, since there may be no file after an empty or cancelled save.
  std::filesystem::remove(VkGameManager::FullReplayPath(), ignored);
  // Comes after the recorder has stopped: a report made while it stops still finds its handlers,
  // which only set flags.
  StopListening();
}

void VkOutroScreenBase::Share() {
  // Closes the screen's buttons for the whole wait, so neither skip nor a second share can be
  // pressed; WaitToShare or CancelShare opens them again.
  SetHitTesting(false);
  _shareAsync.Start(WaitToShare());
}

// Waits frame by frame until the save has either succeeded or failed, so it returns at once if the
// outcome is already known. Without a file on disk an empty path is passed, and only the text is
// shared.
Routine VkOutroScreenBase::WaitToShare() {
  if (Canvas* wait = _waitCanvas.Get()) wait->GetGameObject()->SetActive(true);
  while (!CanShare() && !SaveFailed()) co_await NextFrame();
  if (Canvas* wait = _waitCanvas.Get()) wait->GetGameObject()->SetActive(false);
  // The desktop has no share sheet: the player is told where the replay went, or that it failed.
  if (ShareSheet::Share(SHARE_HASHTAG, ReplayExists() ? VkGameManager::FullReplayPath() : std::string()))
    VkNotice::Show("NOTICE_SHARED_TITLE", "NOTICE_SHARED_MESSAGE", ShareSheet::SharedFolder());
  else VkNotice::Show("NOTICE_SHARE_FAILED_TITLE", "NOTICE_SHARE_FAILED_MESSAGE");
  // Reached after success and failure alike, so the player can share again or skip.
  SetHitTesting(true);
}

// Gives up only the waiting. The save itself goes on, so a later share can still use its file.
void VkOutroScreenBase::CancelShare() {
  if (VkMusicManager* m = VkMusicManager::Instance()) m->PlayUICancelButton();
  if (Canvas* wait = _waitCanvas.Get()) wait->GetGameObject()->SetActive(false);
  _shareAsync.Stop();
  SetHitTesting(true);
}

// ---------------------------------------------------------------- versus and story forms

VkMultiPlayerLogic* VkMultiOutroScreen::MultiplayerLogic() const { return _multiplayerLogic.Get(); }
// Must be set before the player skips, because NextPanel hands it to the result panel.
void VkMultiOutroScreen::SetMultiplayerLogic(VkMultiPlayerLogic* pValue) {
  _multiplayerLogic = Ref<VkMultiPlayerLogic>(pValue);
}

void VkMultiOutroScreen::NextPanel() {
  // The base step runs first, so the replay file and the save are finished with before the results
  // appear.
  VkOutroScreenBase::NextPanel();
  if (VkMultiHelper::RoundOptions().IsChampionship) {
    if (VkPointsResultPanel* p = _pointsResultPanel.Get()) p->Show(_multiplayerLogic.Get(), GoldToAdd());
  } else if (VkIntermediateResultPanel* p = _intermediateResultPanel.Get()) {
    p->Show(_multiplayerLogic.Get(), GoldToAdd());
  }
}

void VkCoopOutroScreen::NextPanel() {
  VkOutroScreenBase::NextPanel();
  if (VkMusicManager* m = VkMusicManager::Instance()) m->PlayUIButton();
  VkGoldScreen* gold = VkGoldScreen::Create(_goldScreenPrefab, *this);
  // The gold screen keeps this callback until the player continues; the reference makes it do
  // nothing if this screen has been destroyed by then.
  Ref<VkCoopOutroScreen> self(this);
  auto end = [self] {
    if (VkCoopOutroScreen* s = self.Get()) s->End();
  };
  // Without a gold screen the flow goes straight to End, and the gold is not added here.
  if (gold) gold->Show(end, GoldToAdd());
  else end();
}

void VkCoopOutroScreen::End() {
  VkGameSave* save = VkGameSave::Instance();
  // With no end cinematic to play, the outro menu follows every level.
  if (!_levelData || (save && save->HasWatchedEnd()) || !VkGameManager::Instance()->HasOnStarOnEachLevel()) {
    if (VkCoopOutroMenu* menu = _outroMenu.Get()) menu->ShowPanel();
    return;
  }
  ShowEnd();
}

// The song is stopped before the story launches, so the level's music does not play on into it.
void VkCoopOutroScreen::ShowEnd() {
  if (VkMusicManager* m = VkMusicManager::Instance()) {
    m->ForceUnPause();
    m->StopSong();
  }
  VkGameManager::Instance()->LaunchStory(_levelData, _fadeStoryEndDuration);
}

VK_REGISTER_TYPE(VkHoldButton);
VK_REGISTER_TYPE(VkMultiOutroScreen);
VK_REGISTER_TYPE(VkCoopOutroScreen);
