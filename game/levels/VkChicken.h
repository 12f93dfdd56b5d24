#pragma once
// A falling hazard: it appears high above one of seven lanes, a shadow and an alert mark the lane
// on the ground, and after the alert it drops. It hurts the first character it meets and bursts,
// or bursts on the ground.
#include <optional>
#include <vector>

#include "engine/design/MnCoroutine.h"
#include "game/core/settings/VkArenaGeometry.h"
#include "game/core/settings/VkEnums.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"

class VkCharacter;

enum class E_StartPosition { Left = 0, Right = 1 };
VK_ENUM_NAMES(E_StartPosition, {"Left", E_StartPosition::Left}, {"Right", E_StartPosition::Right})

class VkChicken : public Component {
 public:
  static constexpr float OFFSET = VkArenaGeometry::LANE_STEP;        // between two lanes
  static constexpr float SHADOW_HEIGHT = VkArenaGeometry::GROUND_Y;  // the arena floor
  // Well under any floor: a chicken that falls this far met no ground and bursts there.
  static constexpr float FALL_LIMIT = VkArenaGeometry::GROUND_Y - 3.5f;
  // Every burst of every chicken, before the chicken's own callback.
  static Event<> OnChickenExplode;

  Vec3 _startPosition{};  // the centre lane at the starting height
  float _speed = 1;       // falling, units per second
  Color _attackColor = Color::White();
  Ref<GameObject> _shadow;
  float _maxScale = 1;
  float Delay = 0;
  // This chicken's bursts, after the shared event.
  Event<VkChicken*> OnExplode;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("StartPosition", &VkChicken::_startPosition);
    f.Field("Speed", &VkChicken::_speed, {0, 100});
    f.Field("AttackColor", &VkChicken::_attackColor);
    f.Field("Shadow", &VkChicken::_shadow);
    f.Field("MaxScale", &VkChicken::_maxScale, {0, 10});
    f.Field("Delay", &VkChicken::Delay, {0, 60});
  }

  Vec3 StartPosition() const { return _startPosition; }
  float Speed() const { return _speed; }

  // Placed over its lane, facing its side, sprites sorted from pSortingIndex; left inactive.
  // Gathers its sprites, with the chicken rather than at its first fall in play.
  void Awake() override;
  void Init(E_StartPosition pSide, E_ChickenType pLane, int& pSortingIndex);
  void LaunchChicken(float pDelay);
  void OnTriggerEnter2D(Collider2D* pCollider) override { Contact(pCollider); }
  void OnTriggerStay2D(Collider2D* pCollider) override { Contact(pCollider); }
  void Touch(Collider2D* pCollider);
  virtual void TouchCharacter(VkCharacter* pCharacter);
  void SpawnAttackFx(VkCharacter* pCharacter);
  // pPlayer: the transform of the one it burst on, none on the ground.
  void Explode(Transform* pPlayer);

 private:
  void Contact(Collider2D* pCollider);
  Routine AlertAndFallAsync(float pDelay);

  MorvinEngine::Design::MnCoroutine _routine{this};
  std::vector<SpriteRenderer*> _sprites;  // found once: a chicken's sprites do not change
  bool _spritesFound = false;
};
