#pragma once
// The chickens of chicken rain: instead of hurting whom they land on they tell the mode, and the
// side zones that queue an extra chicken over a camping fighter.
#include <optional>
#include <vector>

#include "engine/design/MnCoroutine.h"
#include "game/levels/VkChicken.h"
#include "platform/core/Event.h"

class VkPlayer;

class VkMultiChicken : public VkChicken {
 public:
  Event<VkPlayer*, VkMultiChicken*> OnTouchPlayer;

  void TouchCharacter(VkCharacter* pCharacter) override;
};

// A trigger zone at one side: while fighters stand in it, it asks for a chicken over its column
// every interval.
class VkExtraChickenSpawner : public Component {
 public:
  E_ChickenType _chickenType = E_ChickenType::Center;
  float _waitSpawnDuration = 3;
  Event<E_ChickenType> OnSpawnChicken;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("ChickenType", &VkExtraChickenSpawner::_chickenType);
    f.Field("WaitSpawnDuration", &VkExtraChickenSpawner::_waitSpawnDuration, {0, 60});
  }

  // Fighters in the zone, each counted once however many of its colliders are inside.
  int PlayerCount() const { return static_cast<int>(_players.size()); }

  void OnTriggerEnter2D(Collider2D* pCollider) override;
  void OnTriggerExit2D(Collider2D* pCollider) override;
  void Unsubscribe(VkPlayer* pPlayer, E_DeathType pDeathType, const std::string& pData);

 private:
  struct Inside {
    Ref<VkPlayer> player;
    int contacts = 0;
  };
  Routine SpawnAsync();
  void Leave(VkPlayer* pPlayer);

  std::vector<Inside> _players;
  MorvinEngine::Design::MnCoroutine _routine{this};
};
