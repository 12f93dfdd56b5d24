#pragma once
// Cats hop across the arena: they fall under their own gravity, land, wait and jump again,
// walking only in the air. The hop sits on a child of the cat character and moves its parent.
#include <optional>

#include "engine/design/MnCoroutine.h"
#include "game/characters/VkCharacterController.h"
#include "game/characters/weapons/VkBlastBullet.h"
#include "game/core/settings/VkArenaGeometry.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider2D.h"

class VkCat : public VkCharacterController {
 public:
  static constexpr float GROUND_HEIGHT = VkArenaGeometry::GROUND_Y;

  float GravityScale = 3;
  float JumpForce = 15;
  Ref<AudioSource> JumpSfx;
  bool IsMulti = false;  // a versus cat: the round's AutoJump option skips the wait

  template <typename F> static void Describe(F& f) {
    VkCharacterController::Describe(f);
    f.Field("GravityScale", &VkCat::GravityScale, {0, 10});
    f.Field("JumpForce", &VkCat::JumpForce, {0, 100});
    f.Field("JumpSfx", &VkCat::JumpSfx);
    f.Field("IsMulti", &VkCat::IsMulti);
  }

  float SpeedY() const { return _speedY; }
  bool IsWaiting() const { return _isWaiting; }

  void Awake() override;
  void FixedUpdate() override;
  void Revive() override;
  void OnTriggerEnter2D(Collider2D* pCollider) override { Land(pCollider); }

 protected:
  virtual void Land(Collider2D* pCollider);
  void Jump();

  float _speedY = 0;
  Ref<GameObject> _parent;
  bool _isWaiting = false;
  float _waitingTime = 0;
  bool _wait = true;
};

// Lands on the ground only; anything else makes it vanish.
class VkExplodingCat : public VkCat {
 public:
  void Launch() {}
  void Explode();

 protected:
  void Land(Collider2D* pCollider) override;
};

// A marker with no behaviour.
class VkExplosion : public Component {};

// The blast left where a player killed a cat: a growing hit owned by the killer.
class VkCatExplosion : public VkBlastBullet {
 public:
  template <typename F> static void Describe(F& f) { VkBlastBullet::Describe(f); }

  void Awake() override;
  // Goes off where the cat stands, its hits credited to the assailant; the sprite starts from
  // nothing.
  void Explode(Component* pCat, VkCharacter* pAssailant);

 private:
  MorvinEngine::Design::MnCoroutine _routine{this};
};
