/*
 * Moves projectiles along arcs in two independent ways. On a timeline, the mixer solves an arc
 * when its clip reaches full weight, then places the projectile from the clip's time on each
 * frame. The launcher steps through a list instead, launching one projectile per Next until
 * ResetProjectiles starts the list over.
 */
#include "game/tutorials/cinematics/VkProjectileTrack.h"

#include "platform/core/Methods.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

using MorvinEngine::Physics::MnPredictableProjectile;

void VkProjectilePlayableBehaviour::ComputeParameters(double pDuration) {
  MnPredictableProjectile* p = Projectile.Get();
  if (!p) return;
  p->TargetPosition = _projectileInput.TargetPosition();
  p->Height = _projectileInput.Height();
  // The flight takes the whole clip: one of 1.5 s lands its projectile at 1.5 s.
  p->TimeOfFlight = static_cast<float>(pDuration);
  p->GetTransform().SetLocalPosition(_projectileInput.InitialPosition());
  p->ComputeParameters();
  HasComputeParameters = true;
}

void VkProjectilePlayableMixerBehaviour::ProcessMixer(std::span<const MixerInput> pInputs, const PlayableFrame&) {
  bool moved = false;
  for (const MixerInput& input : pInputs) {
    auto* b = dynamic_cast<VkProjectilePlayableBehaviour*>(input.behaviour);
    if (!b) continue;
    if (input.weight != 1) {
      // Makes the arc be solved again when the clip next reaches full weight.
      b->HasComputeParameters = false;
      continue;
    }
    // The first fully weighted clip with a projectile wins; the loop still goes on so that later
    // clips can be re-armed.
    if (moved) continue;
    MnPredictableProjectile* p = b->Projectile.Get();
    if (!p) continue;
    if (!b->HasComputeParameters) b->ComputeParameters(input.duration);
    p->UpdatePosition(static_cast<float>(input.time));
    _lastProjectile = Ref<MnPredictableProjectile>(p);
    moved = true;
  }
  // The last frame inside a clip usually falls just before its end, so with no clip active the
  // last projectile is held at its landing point. Before any clip has played there is none to
  // hold.
  if (!moved)
    if (MnPredictableProjectile* last = _lastProjectile.Get()) last->UpdatePosition(last->TimeOfFlight);
}

void VkProjectileLauncher::Next() {
  if (_currentProjectile < 0 || static_cast<size_t>(_currentProjectile) >= _projectiles.size()) {
    Log::Warning("VkProjectileLauncher on " + GetGameObject()->Path() + ": every projectile has been launched");
    return;
  }
  if (MnPredictableProjectile* p = _projectiles[_currentProjectile].Get()) p->Launch(true);
  // An empty entry uses up a call as well, which keeps later launches matched to their events.
  ++_currentProjectile;
}

void VkProjectileLauncher::ResetProjectiles() {
  _currentProjectile = 0;
  for (auto& p : _projectiles)
    if (MnPredictableProjectile* projectile = p.Get()) projectile->ResetPosition();
  for (auto& g : _grenades)
    if (VkGrenade* grenade = g.Get()) grenade->Reset();
}

VK_REGISTER_PLAYABLE(VkProjectilePlayableBehaviour);
VK_REGISTER_PLAYABLE(VkProjectilePlayableMixerBehaviour);
VK_REGISTER_TYPE(VkProjectileLauncher);
VK_REGISTER_METHOD(VkProjectileLauncher, Next);
VK_REGISTER_METHOD(VkProjectileLauncher, ResetProjectiles);
