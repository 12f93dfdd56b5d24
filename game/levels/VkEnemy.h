#pragma once
// The story levels' enemies: characters that come in through one side wall, cross the arena and
// leave through the other; any hit kills one. The versus cat is one too.
#include <string>

#include "game/characters/VkCharacter.h"
#include "platform/core/Event.h"

class VkEnemy : public VkCharacter {
 public:
  // (enemy, killed by a player, assailant): every kill of every enemy, then the enemy's own.
  static Event<VkEnemy*, bool, VkCharacter*> OnBeKilled;
  Event<VkEnemy*, bool, VkCharacter*> OnKilled;

  float Delay = 0;  // seconds after its pattern starts
  bool IsACat = false;
  E_EnemyType EnemyType = E_EnemyType::CqcSmall;
  bool IsFying = false;
  // The sorting-order offset the level gave its sprites for this life.
  int SortingOffset = 0;

  template <typename F> static void Describe(F& f) {
    VkCharacter::Describe(f);
    f.Field("Delay", &VkEnemy::Delay, {0, 60});
    f.Field("IsACat", &VkEnemy::IsACat);
    f.Field("EnemyType", &VkEnemy::EnemyType);
    f.Field("IsFying", &VkEnemy::IsFying);
  }

  bool IsIn() const { return _isIn; }
  void SetIsIn(bool pValue) { _isIn = pValue; }

  void Kill(VkCharacter* pAssailant, bool pKilledByPlayer);
  void Touch(VkCharacter* pAssailant, int pDamages, bool pForce, E_DeathType pDeathType,
             const std::string& pData) override {
    VkCharacter::Touch(pAssailant, pDamages, pForce, pDeathType, pData);
  }
  // A hit that leaves life kills as well: the enemy is reported once and goes.
  void Touch(VkCharacter* pAssailant, int pDamages, E_DeathType pDeathType, const std::string& pData) override;
  void Die(VkCharacter* pAssailant, E_DeathType pDeathType, const std::string& pData) override;
  void Revive() override;
  void OnTriggerExit2D(Collider2D* pCollider) override;

 protected:
  static bool IsWall(const Collider2D* pCollider);
  // Out through a wall: removed without a killer.
  void LeaveArena();

  bool _isIn = false;
};

// Turns back at the walls a set number of times before it may leave.
class VkBackAndForthEnemy : public VkEnemy {
 public:
  int _nbBacks = 1;

  template <typename F> static void Describe(F& f) {
    VkEnemy::Describe(f);
    f.Field("NbBacks", &VkBackAndForthEnemy::_nbBacks, {0, 100});
  }

  int NbBacksLeft() const { return _nbBacksLeft; }

  void Awake() override;
  void OnTriggerEnter2D(Collider2D* pCollider) override;
  void OnTriggerExit2D(Collider2D* pCollider) override;

 private:
  int _nbBacksLeft = 0;
};

// Orders enemies by ascending spawn delay.
struct VkEnemyComparer {
  static int Compare(const VkEnemy& pFirst, const VkEnemy& pSecond) {
    return pFirst.Delay < pSecond.Delay ? -1 : (pFirst.Delay > pSecond.Delay ? 1 : 0);
  }
  bool operator()(const VkEnemy* pFirst, const VkEnemy* pSecond) const { return Compare(*pFirst, *pSecond) < 0; }
};
