#pragma once
// Cinematics throw things on arcs: a timeline track places a ballistic projectile on its arc as
// the timeline plays (so that a throw scrubs, and lasts exactly its clip), and a launcher fires a
// list of projectiles one after another from animation events.
#include <span>
#include <vector>

#include "engine/physics/MnPredictableProjectile.h"
#include "game/tutorials/cinematics/VkCinematicActors.h"
#include "platform/timeline/Playable.h"

struct VkProjectileInput {
  Vec3 _initialPosition{};
  Vec3 _targetPosition{};
  float _height = 1;

  template <typename F> static void Describe(F& f) {
    f.Field("InitialPosition", &VkProjectileInput::_initialPosition);
    f.Field("TargetPosition", &VkProjectileInput::_targetPosition);
    f.Field("Height", &VkProjectileInput::_height, {0, 100});
  }
  Vec3 InitialPosition() const { return _initialPosition; }
  Vec3 TargetPosition() const { return _targetPosition; }
  float Height() const { return _height; }
};

class VkProjectilePlayableBehaviour : public PlayableBehaviour {
 public:
  VkProjectileInput _projectileInput;
  bool HasComputeParameters = false;
  Ref<MorvinEngine::Physics::MnPredictableProjectile> Projectile;

  template <typename F> static void Describe(F& f) {
    f.Field("ProjectileInput", &VkProjectilePlayableBehaviour::_projectileInput);
    f.Field("Projectile", &VkProjectilePlayableBehaviour::Projectile);
  }
  const VkProjectileInput& ProjectileInput() const { return _projectileInput; }

  // Solves the projectile's arc for a clip of this many seconds.
  void ComputeParameters(double pDuration);
};

class VkProjectilePlayableMixerBehaviour : public PlayableMixerBehaviour {
 public:
  void ProcessMixer(std::span<const MixerInput> pInputs, const PlayableFrame& pFrame) override;

 private:
  Ref<MorvinEngine::Physics::MnPredictableProjectile> _lastProjectile;
};

class VkProjectileLauncher : public Component {
 public:
  std::vector<Ref<MorvinEngine::Physics::MnPredictableProjectile>> _projectiles;
  std::vector<Ref<VkGrenade>> _grenades;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Projectiles", &VkProjectileLauncher::_projectiles);
    f.Field("Grenades", &VkProjectileLauncher::_grenades);
  }

  // Launches the next projectile from where it stands; past the last one, nothing is thrown.
  void Next();
  // Every projectile back where it was last launched from, every grenade ready, the first one next.
  void ResetProjectiles();
  int CurrentProjectile() const { return _currentProjectile; }

 private:
  int _currentProjectile = 0;
};
