/*
 * Drives a cinematic scene from animation events and button clicks. Awake prepares the skip hint
 * and decides whether the scene takes clicks. Begin starts the song, and both End and a confirmed
 * Skip lead to the menu through the one-shot _canEnd. The hint label's own active state tells a
 * first tap from a second. The cutscene and the two trigger components work on their own and share
 * no state with the director.
 */
#include "game/tutorials/cinematics/VkCinematicDirector.h"

#include "game/core/audio/VkMusicManager.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/saves/VkGameSave.h"
#include "platform/core/Methods.h"
#include "platform/core/Reflect.h"

// ---------------------------------------------------------------- skip hint

void VkSkipHint::Init(Label* pLabel) {
  _label = Ref<Label>(pLabel);
  Show(false);
}

bool VkSkipHint::IsShowing() const {
  Label* l = _label.Get();
  // A missing label counts as not showing, so without one Tap never confirms a skip.
  return l && l->GetGameObject()->ActiveSelf();
}

void VkSkipHint::Show(bool pShow) {
  if (Label* l = _label.Get()) l->GetGameObject()->SetActive(pShow);
}

bool VkSkipHint::Tap(float pShowDuration) {
  VkMusicManager* music = VkMusicManager::Instance();
  if (IsShowing()) {
    if (music) music->PlayUIButton();
    // Stopping the routine keeps ShowAsync from reaching its Show(false), which is why the label
    // stays up after a confirmed skip.
    _routine.Stop();
    return true;
  }
  if (music) music->PlayUIChooseButton();
  // With a duration of 2, a second tap after 1.5 s confirms, while one after 2.5 s only shows the
  // hint again.
  _routine.Start(ShowAsync(pShowDuration));
  return false;
}

Routine VkSkipHint::ShowAsync(float pDuration) {
  Show(true);
  co_await WaitForSeconds(pDuration);
  Show(false);
}

// ---------------------------------------------------------------- director

void VkCinematicDirector::Awake() {
  _hint.Init(_skipLabel.Get());
  if (Button* b = _skipButton.Get()) b->OnClick.Add(this, &VkCinematicDirector::Skip);
  // The very first launch's intro cannot be skipped.
  VkGameSave* save = VkGameSave::Instance();
  // Without a save the scene counts as unseen, so clicks stay off.
  bool seen = save && !save->FirstLaunch();
  if (GraphicRaycaster* r = _graphicRaycaster.Get()) r->SetEnabled(seen);
}

void VkCinematicDirector::Begin() {
  VkMusicManager* music = VkMusicManager::Instance();
  if (music && _music) music->PlaySongFrom(_music.Get(), 0);
}

void VkCinematicDirector::End() {
  // Once the scene has ended, a later End event or skip stops here.
  if (!_canEnd) return;
  if (GraphicRaycaster* r = _graphicRaycaster.Get()) r->SetEnabled(false);
  VkGameManager::Instance()->GoBackToMenu();
  _canEnd = false;
}

void VkCinematicDirector::Skip() {
  if (!_hint.Tap(_showSkipDuration)) return;
  // The frozen animation reaches no further events, its own End included.
  if (Animator* a = _animator.Get()) a->SetSpeed(0);
  End();
}

// ---------------------------------------------------------------- cutscene

void VkCutScene::Start() { StartRoutine(WaitAsync()); }

Routine VkCutScene::WaitAsync() {
  co_await WaitForSeconds(TimeToWait);
  LoadLevel();
}

void VkCutScene::LoadLevel() {
  if (auto* screen = LoadingScreen.Get()) screen->Load();
}

// ---------------------------------------------------------------- triggers

void VkCinematicAnimatorControllers::SetTrigger(const std::string& pTrigger) {
  // Empty entries are passed over and the other animators still get the trigger.
  for (auto& a : _animators)
    if (Animator* animator = a.Get()) animator->SetTrigger(pTrigger);
}

void VkAnimatorController::SetTrigger(const std::string& pTrigger) {
  if (Animator* a = _animator.Get()) a->SetTrigger(pTrigger);
}

VK_REGISTER_TYPE(VkCinematicDirector);
VK_REGISTER_METHOD(VkCinematicDirector, Begin);
VK_REGISTER_METHOD(VkCinematicDirector, End);
VK_REGISTER_METHOD(VkCinematicDirector, Skip);
VK_REGISTER_TYPE(VkCutScene);
VK_REGISTER_METHOD(VkCutScene, LoadLevel);
VK_REGISTER_TYPE(VkCinematicAnimatorControllers);
VK_REGISTER_METHOD(VkCinematicAnimatorControllers, SetTrigger);
VK_REGISTER_TYPE(VkAnimatorController);
VK_REGISTER_METHOD(VkAnimatorController, SetTrigger);
