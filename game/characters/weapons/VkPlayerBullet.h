#pragma once
// A player's recoverable bullet: it hits each other player at most once per shot, then slows
// down, falls, lands with an arrow over it and must be picked up again, normally by its owner.
#include <memory>
#include <optional>
#include <vector>

#include "engine/design/MnCoroutine.h"
#include "game/characters/weapons/VkBullet.h"
#include "game/core/settings/VkArenaGeometry.h"
#include "platform/audio/AudioSource.h"
#include "platform/anim/Animator.h"
#include "platform/core/Event.h"
#include "platform/core/Resources.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"

class VkPlayer;
class VkPooledFx;
class VkSpecialEffect;

class VkPlayerBullet : public VkBullet {
 public:
  // Raising it takes every live player bullet out of play.
  static inline Event<> OnNeedDeactivation;
  // A spent bullet touching anything this far from the middle or farther bounces back.
  static constexpr float SIDE_WALL_X = VkArenaGeometry::SIDE_WALL_X;

  Ref<BoxCollider2D> _playerCollider;  // pickup trigger, off in flight
  Ref<BoxCollider2D> _enemyCollider;   // hit trigger, on in flight
  std::shared_ptr<Template> _pickUpPrefab;
  bool _canBePickedByEveryone = false;
  Ref<Animator> _arrowAnimator;
  Ref<SpriteRenderer> _bulletRenderer;
  Ref<SpriteRenderer> _arrowSprite;
  Ref<SpriteRenderer> _outlineSprite;
  Ref<SpriteRenderer> _shadowSprite;
  float _showArrowDelay = 0;
  bool _canHarmPlayer = true;
  Ref<VkSpecialEffect> _bounceEffect;
  Ref<ParticleSystem> _landVfx;

  Event<VkPlayerBullet*> OnGotBack;
  Event<VkPlayerBullet*> OnForceDeactivate;
  // The versus ghost carrying it, if any.
  Ref<Component> Ghost;

  template <typename F> static void Describe(F& f) {
    VkBullet::Describe(f);
    f.Field("PlayerCollider", &VkPlayerBullet::_playerCollider);
    f.Field("EnemyCollider", &VkPlayerBullet::_enemyCollider);
    f.Field("PickUpPrefab", &VkPlayerBullet::_pickUpPrefab);
    f.Field("CanBePickedByEveryone", &VkPlayerBullet::_canBePickedByEveryone);
    f.Field("ArrowAnimator", &VkPlayerBullet::_arrowAnimator);
    f.Field("BulletRenderer", &VkPlayerBullet::_bulletRenderer);
    f.Field("ArrowSprite", &VkPlayerBullet::_arrowSprite);
    f.Field("OutlineSprite", &VkPlayerBullet::_outlineSprite);
    f.Field("ShadowSprite", &VkPlayerBullet::_shadowSprite);
    f.Field("ShowArrowDelay", &VkPlayerBullet::_showArrowDelay, {0, 60});
    f.Field("CanHarmPlayer", &VkPlayerBullet::_canHarmPlayer);
    f.Field("BounceEffect", &VkPlayerBullet::_bounceEffect);
    f.Field("LandVfx", &VkPlayerBullet::_landVfx);
  }

  void Awake() override;
  void OnDestroy() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(Collider2D* pCollider) override;
  void OnTriggerExit2D(Collider2D* pCollider) override;
  void OnCollisionEnter2D(const Collision2D&) override;

  void SetBulletColor(Color pColor) override;
  void Launch(VkCharacter* pCharacter, Color pAttackColor, int pDamages, float pSpeed, int pDirection, Vec3 pStart,
              const std::string& pOpponent, float pDistance) override;
  void TouchWall(bool pPlayEffects) override;
  void TouchCharacter(VkCharacter* pCharacter) override;
  void SpawnImpactVfx(Vec3 pPosition) override;
  // Never returns the bullet to a pool: it is spent and falls.
  void Deactivate(bool pTouchWall, bool pEnableCollider) override;

  // Both triggers get this height (the pickup trigger keeps its width).
  void SetTriggerHeight(float pHeight);
  // Spent, falling, and not pickable until it is launched again.
  void ForceDeactivate();
  // Hides the bullet; false when it was not shown.
  bool DisableSprite();
  void PickUpByGhost(Component* pGhost);
  void GetBackByPlayer(VkPlayer* pPlayer);

  // The owner when it is a player.
  VkPlayer* Player() const;
  // Hit trigger on, an owner set and the object active.
  bool IsActive() const;
  BoxCollider2D* EnemyCollider() const { return _enemyCollider.Get(); }
  SpriteRenderer* BulletRenderer() const { return _bulletRenderer.Get(); }
  VkPooledFx* OverrideImpactVfx() const;
  void SetOverrideImpactVfx(VkPooledFx* pFx);
  bool HasBeenShot() const { return _hasBeenShot; }
  bool CanBePicked() const { return _canBePicked; }
  bool IsShortRange() const { return _isShortRange; }
  const std::vector<int>& TouchedPlayers() const { return _touchedPlayers; }

 private:
  void HandleNeedDeactivation();
  void SetHitTrigger(bool pOn);
  void SetPickupTrigger(bool pOn);
  void MakePickable();
  void PlayPickUpEffects();
  void HideArrow();
  void ShowArrow(bool pShow);
  void SetShadow(bool pShow);
  void Subscribe();
  void Unsubscribe();
  Routine ActivationAsync();
  Routine SlowDownAsync();
  Routine ArrowAsync();

  Ref<Collider2D> _physicsCollider;
  bool _hasBeenShot = false;
  MorvinEngine::Design::MnCoroutine _activationRoutine{this};
  MorvinEngine::Design::MnCoroutine _slowDownRoutine{this};
  MorvinEngine::Design::MnCoroutine _arrowRoutine{this};
  Ref<ParticleSystem> _pickUpFx;
  Ref<AudioSource> _pickUpSfx;
  Ref<GameObject> _landVfxParent;  // the land effect's holder
  bool _canBePicked = false;
  bool _hasBeenInit = false;
  Ref<VkPooledFx> _overrideImpactVfx;
  bool _hasTouchedCharacter = false;
  std::vector<int> _touchedPlayers;
  bool _isShortRange = false;
  float _traveledDistanceLeft = 0;
  bool _subscribed = false;
};
