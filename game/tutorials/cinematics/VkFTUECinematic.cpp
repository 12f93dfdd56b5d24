/*
 * Carries out the steps of the menu's first-launch animation, each a short action on the menu
 * camera, the listed fighters or a manager. Only the slow-down lasts over several frames. Breath
 * both interrupts it and finishes it, so either way the camera's animator is back at speed 1.
 * Objects that are not set are passed over.
 */
#include "game/tutorials/cinematics/VkFTUECinematic.h"

#include "game/core/audio/VkMusicManager.h"
#include "game/menus/VkMenuManager.h"
#include "platform/core/Methods.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"

Animator* VkFTUECinematic::CameraAnimator() const {
  VkMenuCamera* camera = _menuCamera.Get();
  // Null without a camera, so callers check the result before each use.
  return camera ? camera->GetAnimator() : nullptr;
}

void VkFTUECinematic::Shake() {
  if (VkMenuCamera* c = _menuCamera.Get()) c->Shake();
}

void VkFTUECinematic::Breath() {
  if (VkMenuCamera* c = _menuCamera.Get()) c->Breath();
  // Stopped before the speed is restored; a slow-down still running would lower it again on its
  // next frame.
  _slowDown.Stop();
  if (Animator* a = CameraAnimator()) a->SetSpeed(1);
}

void VkFTUECinematic::SlowDown(float pDuration) { _slowDown.Start(SlowDownAsync(pDuration)); }

Routine VkFTUECinematic::SlowDownAsync(float pDuration) {
  if (Animator* a = CameraAnimator()) a->SetSpeed(1);
  // Speed is the share of time left: with 2 s in total and 0.5 s left it is 0.25. A duration of 0
  // skips the loop and goes straight to Breath.
  for (float t = pDuration; t > 0; t -= Time::DeltaTime()) {
    if (Animator* a = CameraAnimator()) a->SetSpeed(t / pDuration);
    co_await NextFrame();
  }
  Breath();
}

void VkFTUECinematic::ChangePlayersLayer() {
  for (auto& r : _playerRenderers)
    if (RendererComponent* renderer = r.Get()) renderer->SetSortingLayerName(_newLayer);
}

void VkFTUECinematic::PlayMusic() {
  if (VkMusicManager* m = VkMusicManager::Instance()) m->PlayMainThemeFrom(0);
}

void VkFTUECinematic::End() {
  if (VkMenuManager* m = VkMenuManager::Instance()) m->EndFTUE();
}

void VkFTUECinematic::EnableAnimators() {
  for (auto& a : _playerAnimators)
    if (Animator* animator = a.Get()) animator->SetEnabled(true);
}

void VkFTUECinematic::Jump() {
  // Only the flag is set here; unlike Walk, this does not enable the animators.
  for (auto& a : _playerAnimators)
    if (Animator* animator = a.Get()) animator->SetBool(IS_JUMPING, true);
}

void VkFTUECinematic::Walk() {
  for (auto& a : _playerAnimators)
    if (Animator* animator = a.Get()) {
      // Enabled here too, so walking does not depend on an earlier EnableAnimators.
      animator->SetEnabled(true);
      animator->SetBool(IS_JUMPING, false);
    }
}

VK_REGISTER_TYPE(VkFTUECinematic);
VK_REGISTER_METHOD(VkFTUECinematic, Shake);
VK_REGISTER_METHOD(VkFTUECinematic, Breath);
VK_REGISTER_METHOD(VkFTUECinematic, SlowDown);
VK_REGISTER_METHOD(VkFTUECinematic, ChangePlayersLayer);
VK_REGISTER_METHOD(VkFTUECinematic, PlayMusic);
VK_REGISTER_METHOD(VkFTUECinematic, End);
VK_REGISTER_METHOD(VkFTUECinematic, EnableAnimators);
VK_REGISTER_METHOD(VkFTUECinematic, Jump);
VK_REGISTER_METHOD(VkFTUECinematic, Walk);
