#pragma once
// A player's gun controller: holds the bullets in hand, shoots the first one, greys the gun
// when none is left (a shot then only clicks) and re-arms it when a bullet comes back.
#include <optional>
#include <vector>

#include "engine/design/MnCoroutine.h"
#include "game/characters/VkCharacterController.h"
#include "game/characters/weapons/VkIShooterController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Event.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

class VkGun;
class VkPlayer;
class VkPlayerBullet;
namespace MorvinEngine {
class MnTaskManager;
}

class VkManualShooterController : public VkCharacterController, public VkIShooterController {
 public:
  static constexpr float PARTICLE_ANGLE = 90;
  // Raised whenever any gun controller shoots a bullet.
  static inline Event<> OnShoot;

  Ref<VkGun> Gun;
  Ref<ParticleSystem> ShootParticles;
  Ref<ParticleSystem> DetonationParticles;
  bool Inverse = false;  // bullets leave backwards
  Ref<SpriteRenderer> GunSprite;
  Color ShootParticlesColor = Color::White();
  Color DetonationParticlesColor = Color::White();
  std::vector<Ref<VkPlayerBullet>> PlayerBullets;  // in hand
  Ref<AudioSource> EmptySfx;
  Ref<GameObject> EmptyShotGO;
  float EmptyShotDisplayDuration = 1;

  Event<VkCharacter*> OnShootBullet;
  Event<VkManualShooterController*, int> OnNumberOfBulletsChanged;
  Event<VkPlayer*> OnEmptyShot;

  template <typename F> static void Describe(F& f) {
    VkCharacterController::Describe(f);
    f.Field("Gun", &VkManualShooterController::Gun);
    f.Field("ShootParticles", &VkManualShooterController::ShootParticles);
    f.Field("DetonationParticles", &VkManualShooterController::DetonationParticles);
    f.Field("Inverse", &VkManualShooterController::Inverse);
    f.Field("GunSprite", &VkManualShooterController::GunSprite);
    f.Field("ShootParticlesColor", &VkManualShooterController::ShootParticlesColor);
    f.Field("DetonationParticlesColor", &VkManualShooterController::DetonationParticlesColor);
    f.Field("PlayerBullets", &VkManualShooterController::PlayerBullets);
    f.Field("EmptySfx", &VkManualShooterController::EmptySfx);
    f.Field("EmptyShotGO", &VkManualShooterController::EmptyShotGO);
    f.Field("EmptyShotDisplayDuration", &VkManualShooterController::EmptyShotDisplayDuration, {0, 60});
  }

  void Awake() override;
  void OnDestroy() override;
  void Init(VkCharacter* pCharacter) override;
  void Revive() override;
  void Assign(VkPlayer* pPlayer) override;
  void Shoot() override;

  // Called by a bullet that a player took back; a bullet already in hand changes nothing.
  void GetBackPlayerBullet(VkPlayerBullet* pBullet);
  // Copies the first bullet until count bullets are in hand; with a sprite, the fast-bullet look.
  void SetAmunitionsCount(int pCount, std::shared_ptr<::Sprite> pSprite);
  // 0 leaves shots unlimited.
  void SetShotDistance(float pDistance);
  void Activate();
  void Deactivate();

  // The gun is enabled and the character is not dead.
  bool CanTryShooting() const;
  bool CanShoot() const { return _canShoot; }
  int BulletsInHand() const { return static_cast<int>(PlayerBullets.size()); }
  const std::vector<Ref<VkPlayerBullet>>& ShotBullets() const { return _shotBullets; }
  float ShotDistance() const { return _shotDistance; }

 private:
  Routine DetonationAsync(int pDirection);
  Routine EmptyShotAsync();

  Ref<GameObject> _emptySfxParent;
  bool _canShoot = true;
  Vec3 _shotFxLocalPosition{};
  std::optional<MorvinEngine::Design::MnCoroutine> _detonationTask;
  std::optional<MorvinEngine::Design::MnCoroutine> _emptyShotTask;
  float _angle = PARTICLE_ANGLE;
  std::vector<Ref<VkPlayerBullet>> _shotBullets;
  float _shotDistance = 0;
};
