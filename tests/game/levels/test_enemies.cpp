/*
 * Plays out the two ways a level enemy can end, walking out of the arena or being hit, and checks
 * how enemies sort by delay. Spawn hooks a listener to the event all enemies share and another to
 * the enemy's own event; they fill the lists shared and own, which each case clears before it
 * spawns. The tests then step the game and compare the lists with the enemy's state, above all
 * whether its object was still active when its own event came.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelArena.h"
#include "game/levels/VkEnemy.h"

namespace {

// One kill as a listener saw it. activeAtOwnEvent is measured only for records in own; those in
// shared carry a fixed true.
struct KillRecord {
  VkEnemy* enemy;
  bool byPlayer;
  VkCharacter* assailant;
  bool activeAtOwnEvent;
};

struct Enemies : vktest::LevelArena {
  std::vector<KillRecord> shared, own;

  VkEnemy* Spawn(const std::string& pTemplate, float pX, int pDirection) {
    auto* e = Make<VkEnemy>(pTemplate, Vec3(pX, kFloor, 0));
    e->Revive();
    e->SetDirection(pDirection);
    // Only this enemy's kills: earlier ones stay subscribed.
    VkEnemy::OnBeKilled.Add(e, [this, e](VkEnemy* en, bool p, VkCharacter* a) {
      if (en == e) shared.push_back({en, p, a, true});
    });
    e->OnKilled.Add([this](VkEnemy* en, bool p, VkCharacter* a) {
      // The active flag has to be read inside the event: once the enemy is gone it is false for
      // both endings and no longer tells them apart.
      own.push_back({en, p, a, en->GetGameObject()->ActiveSelf()});
    });
    return e;
  }
};

TEST_F(Enemies, WalkInThroughOneWallAndLeaveThroughTheOtherUnkilled) {
  struct Case {
    const char* name;
    const char* tmpl;
    int nbBacks;  // -1: a plain enemy
    float startX;
    int direction;
    // Sign of x where the enemy goes out. Each turn flips the start direction: 1 with one turn
    // leaves at -1, with two turns at 1 again.
    int leavesSide;
  };
  const Case cases[] = {
      {"from the left", "templates/levels/enemy.json", -1, -6.5f, 1, 1},
      {"from the right, starting beyond the wall", "templates/levels/enemy.json", -1, 8.2f, -1, -1},
      {"turning back once", "templates/levels/back_and_forth_enemy.json", 1, -6.5f, 1, -1},
      {"turning back twice", "templates/levels/back_and_forth_enemy.json", 2, -6.5f, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shared.clear();
    own.clear();
    VkEnemy* e = Spawn(c.tmpl, c.startX, c.direction);
    if (c.nbBacks >= 0) {
      auto* back = static_cast<VkBackAndForthEnemy*>(e);
      back->_nbBacks = c.nbBacks;
      // The template's count is overwritten after the enemy was made, so Awake is run again by
      // hand to start from this case's number.
      back->Awake();
    }
    bool wasIn = false, turned = false;
    int direction = c.direction;
    ASSERT_TRUE(StepUntil(
        [&] {
          wasIn = wasIn || e->IsIn();
          // Both flags are latched while stepping. After two turns the direction is back at its
          // starting value, so a look at the end alone would miss them.
          turned = turned || e->Direction() != direction;
          return !e->GetGameObject()->ActiveSelf();
        },
        30));
    EXPECT_TRUE(wasIn) << "it was in the arena on the way";
    EXPECT_EQ(turned, c.nbBacks > 0);
    float x = e->GetTransform().Position().x;
    // Multiplying by the side lets one check serve both walls: an exit at -7.4 with side -1 gives
    // 7.4.
    EXPECT_GT(x * c.leavesSide, 7.0f) << "gone past the far face of the wall it left by";
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0].enemy, e);
    EXPECT_FALSE(shared[0].byPlayer);
    EXPECT_EQ(shared[0].assailant, nullptr);
    ASSERT_EQ(own.size(), 1u);
    EXPECT_FALSE(own[0].activeAtOwnEvent) << "removed before its own event";
    EXPECT_EQ(e->State(), E_CharacterState::Dead);
    // Wall contacts of a dead enemy change nothing.
    e->GetGameObject()->SetActive(true);
    // Active again but not revived, it is still dead and now faces back toward the wall it came
    // through; three seconds of that must add no second record.
    e->SetDirection(-c.leavesSide);
    h.StepSeconds(3);
    EXPECT_EQ(shared.size(), 1u);
    e->GetGameObject()->SetActive(false);
  }
}

// Hits with and without damage, force or assailant must all kill, exactly once. Unlike an enemy
// that walks out, a hit one is still active during its own event and is removed by the following
// step.
TEST_F(Enemies, AnyHitKillsOnceAndTheEnemyGoesNextFrame) {
  struct Case {
    const char* name;
    int damages;
    bool withAssailant;
    bool force;
  };
  const Case cases[] = {
      {"a lethal hit", 1, true, false},
      {"a hit that leaves life", 0, true, false},
      {"a hazard without an assailant", 1, false, false},
      {"a forced hit that leaves life", 0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shared.clear();
    own.clear();
    VkEnemy* e = Spawn("templates/levels/enemy.json", -2, 1);
    // Made directly, not through Spawn, so the assailant has no listeners and can't add records of
    // its own.
    VkEnemy* hitter = Make<VkEnemy>("templates/levels/enemy.json", Vec3(3, 3, 0));
    hitter->SetDirection(0);
    h.StepSeconds(0.1);
    VkCharacter* assailant = c.withAssailant ? hitter : nullptr;
    e->Touch(assailant, c.damages, c.force, E_DeathType::Bullet, "");
    // The second hit of the same enemy is not counted again.
    e->Touch(assailant, 1, true, E_DeathType::Bullet, "");
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_TRUE(shared[0].byPlayer) << "any hit counts as the player's";
    // The hazard case passes null here and still counts as the player's kill, so a listener must
    // not take byPlayer to mean that an assailant exists.
    EXPECT_EQ(shared[0].assailant, assailant);
    ASSERT_EQ(own.size(), 1u);
    EXPECT_TRUE(own[0].activeAtOwnEvent) << "a killed enemy goes on its next frame";
    EXPECT_EQ(e->State(), E_CharacterState::Dead);
    h.Step();
    EXPECT_FALSE(e->GetGameObject()->ActiveSelf());
    // Taken again from its pool, it lives anew and starts outside.
    e->GetGameObject()->SetActive(true);
    e->Revive();
    EXPECT_EQ(e->State(), E_CharacterState::Alive);
    EXPECT_FALSE(e->IsIn());
    EXPECT_EQ(e->CurrentLife(), e->Life);
    e->GetGameObject()->SetActive(false);
    hitter->GetGameObject()->SetActive(false);
  }
}

TEST(EnemyComparer, SortsByAscendingDelay) {
  Harness h;
  std::vector<VkEnemy*> enemies;
  for (float d : {1.5f, 0.0f, 1.0f, 0.0f}) {
    auto* e = GameObject::Create("E")->AddComponent<VkEnemy>();
    e->Delay = d;
    enemies.push_back(e);
  }
  // A stable sort keeps enemies of equal delay in the order they were added. The functor serves as
  // the sort's less-than, while the static Compare gives a three-way result: 0 for the two zero
  // delays, negative for 0 against 1.
  std::stable_sort(enemies.begin(), enemies.end(), VkEnemyComparer());
  std::vector<float> delays;
  for (auto* e : enemies) delays.push_back(e->Delay);
  EXPECT_EQ(delays, (std::vector<float>{0, 0, 1, 1.5f}));
  EXPECT_EQ(VkEnemyComparer::Compare(*enemies[0], *enemies[1]), 0);
  EXPECT_LT(VkEnemyComparer::Compare(*enemies[1], *enemies[2]), 0);
}

}  // namespace
