#pragma once
// The alien pet of the alien-pet mode: it follows its holder's leash asleep, wakes, grows and
// explodes on the first other fighter it touches, or bursts by itself once fully grown. Bots
// see it as an obstacle. The leash draws the line from the holder's hand and takes the gun's place.
#include <memory>
#include <optional>
#include <vector>

#include "engine/design/MnCoroutine.h"
#include "game/bots/VkBotInterfaces.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

class VkGun;

class VkAlienPet : public Component, public VkIObstacle {
 public:
  float _speed = 3;
  float _maxX = 4.5f;  // it follows no further out than this, inside the arena's walls
  float _inactiveDuration = 2;
  float _fastInactiveDuration = 1;
  float _scaleMin = 0.6f;
  float _scaleMax = 1.6f;
  float _growDuration = 8;
  Ref<SpriteRenderer> _renderer;
  std::vector<std::shared_ptr<Sprite>> _sleepingSprites;  // by colour index
  std::vector<std::shared_ptr<Sprite>> _awakeSprites;
  Ref<SpriteRenderer> _shadow;
  std::vector<Ref<Collider2D>> _colliders;
  Vec2 _obstacleSize{};
  float _radius = 0.5f;
  Vec2 _triggerOffset{};
  Ref<AudioSource> _wakeUpSfx;
  Ref<AudioSource> _loopSfx;
  float _pitchMin = 1;
  float _pitchMax = 2;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Speed", &VkAlienPet::_speed, {0, 100});
    f.Field("MaxX", &VkAlienPet::_maxX);
    f.Field("InactiveDuration", &VkAlienPet::_inactiveDuration, {0, 60});
    f.Field("FastInactiveDuration", &VkAlienPet::_fastInactiveDuration, {0, 60});
    f.Field("ScaleMin", &VkAlienPet::_scaleMin, {0, 10});
    f.Field("ScaleMax", &VkAlienPet::_scaleMax, {0, 10});
    f.Field("GrowDuration", &VkAlienPet::_growDuration, {0, 600});
    f.Field("Renderer", &VkAlienPet::_renderer);
    f.Field("SleepingSprites", &VkAlienPet::_sleepingSprites);
    f.Field("AwakeSprites", &VkAlienPet::_awakeSprites);
    f.Field("Shadow", &VkAlienPet::_shadow);
    f.Field("Colliders", &VkAlienPet::_colliders);
    f.Field("ObstacleSize", &VkAlienPet::_obstacleSize);
    f.Field("Radius", &VkAlienPet::_radius, {0, 10});
    f.Field("TriggerOffset", &VkAlienPet::_triggerOffset);
    f.Field("WakeUpSfx", &VkAlienPet::_wakeUpSfx);
    f.Field("LoopSfx", &VkAlienPet::_loopSfx);
    f.Field("PitchMin", &VkAlienPet::_pitchMin, {0.1, 4});
    f.Field("PitchMax", &VkAlienPet::_pitchMax, {0.1, 4});
  }

  // Raised once per alien: true when it exploded on a fighter, false when it burst by itself.
  Event<bool> OnExplode;

  void Awake() override;
  void Update() override;
  void OnTriggerEnter2D(Collider2D* pCollider) override;

  void Begin(int pPlayerIndex, GameObject* pTarget);
  // A new owner: asleep again (for the first sleep when pInit) and back to its smallest size.
  void SetTarget(int pPlayerIndex, GameObject* pTarget, bool pInit);
  void Explode(bool pTouchedPlayer);
  void EnableColliders(bool pEnable);

  int PlayerIndex() const { return _playerIndex; }
  bool IsAwake() const { return _collidersOn; }
  bool IsFollowing() const { return _following; }
  bool HasExploded() const { return _exploded; }
  float Scale() const { return GetTransform().LocalScale().x; }

  bool IsActive() const override { return GetGameObject()->ActiveInHierarchy(); }
  Vec2 Position() const override { return GetTransform().Position().XY(); }
  Vec2 LookDirection() const override;
  Vec2 Size() const override { return _obstacleSize; }
  float Radius() const override { return _radius; }
  bool Intersects(const VkBot& pBot) const override;

 private:
  Routine ActivateAsync(float pInactivateDuration);
  void SetSprite(const std::vector<std::shared_ptr<Sprite>>& pSprites);
  void Blow(bool pTouchedPlayer, bool pStopRoutine);

  MorvinEngine::Design::MnCoroutine _growCoroutine{this};
  int _playerIndex = -1;
  Ref<GameObject> _target;
  bool _following = false;
  bool _collidersOn = false;
  bool _exploded = true;
};

class VkAlienLeash : public Component {
 public:
  Ref<LineRenderer> _lineRenderer;
  Ref<GameObject> _alienTarget;  // where the alien follows its holder

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("LineRenderer", &VkAlienLeash::_lineRenderer);
    f.Field("AlienTarget", &VkAlienLeash::_alienTarget);
  }

  GameObject* AlienTarget() const { return _alienTarget.Get() ? _alienTarget.Get() : GetGameObject(); }
  bool IsShown() const { return _shown; }

  void Init(VkGun* pGun, SpriteRenderer* pGunRenderer, std::shared_ptr<Sprite> pLeashSprite, GameObject* pAlien,
            Color pColor);
  // Shown, the leash holds the gun: nothing switches it back on until the leash is hidden.
  void Show();
  void Hide();
  void LateUpdate() override;

 private:
  void UpdateLine();

  Ref<VkGun> _gun;
  Ref<SpriteRenderer> _gunRenderer;
  std::shared_ptr<Sprite> _leashSprite;
  std::shared_ptr<Sprite> _gunSprite;
  Ref<GameObject> _alienTransform;
  bool _shown = false;
};
