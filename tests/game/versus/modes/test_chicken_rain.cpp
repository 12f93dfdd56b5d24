/*
 * Checks which columns a wave of chickens fills, what a landing costs, where bots wait, and how
 * the side zones ask for extra chickens. Waves are made directly with SpawnChicken or started by
 * Go, and the falling ones are read back from the mode's pool. An extra chicken is queued first
 * and taken by the next spawn, which also updates the safe spots that bots head for. Tests that
 * look at the queue or touch a fighter by hand leave out Go, so no wave interferes.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ModeFixture.h"
#include "SeededModeRounds.h"
#include "game/versus/modes/VkVersusChickenRainMode.h"

namespace {

struct ChickenRain : vktest::ModeRound<VkVersusChickenRainMode> {
  void SetUp() override {
    ModeRound::SetUp();
    modeTemplate = "templates/modes/chicken_rain.json";
  }
  // Active chickens in pool order. The pool keeps them, so the pointers stay usable after landing,
  // but may stand for a new chicken once spawned again.
  std::vector<VkMultiChicken*> Falling() const {
    std::vector<VkMultiChicken*> out;
    for (int i = 0; auto* c = mode->_chickenPool->Get<VkMultiChicken>(i); ++i)
      if (c->GetGameObject()->ActiveSelf()) out.push_back(c);
    return out;
  }
  // Columns are counted from the centre, -3 to 3. Rounding absorbs small errors in the position,
  // where truncating could pull a chicken one column inwards.
  static int Column(VkChicken* pChicken) {
    return static_cast<int>(std::lround(pChicken->GetTransform().Position().x / VkChicken::OFFSET));
  }
};

TEST_F(ChickenRain, AWaveDropsDistinctColumnsAndLeavesTheOthersSafe) {
  Round({false, true});
  for (int queued : {0, 1, 2}) {
    SCOPED_TRACE(queued);
    mode->_chickenPool->CallBack();
    if (queued >= 1) mode->AddExtraChicken(E_ChickenType::LeftThree);
    if (queued >= 2) mode->AddExtraChicken(E_ChickenType::RightThree);
    mode->AddExtraChicken(E_ChickenType::LeftThree);  // queued once however often it is asked
    // With nothing meant to be queued, an empty wave uses up the request made just above, and
    // calling the pool back removes the chicken it dropped.
    if (queued == 0) {
      mode->SpawnChicken(0);
      mode->_chickenPool->CallBack();
    }
    mode->SpawnChicken(3);
    std::vector<VkMultiChicken*> falling = Falling();
    // With two queued, 3 + 2 = 5 chickens fall in five columns and 2 of the 7 stay safe. The
    // repeated left request must not make it six.
    ASSERT_EQ(falling.size(), static_cast<size_t>(3 + queued));
    std::set<int> columns;
    for (VkMultiChicken* c : falling) columns.insert(Column(c));
    EXPECT_EQ(columns.size(), falling.size()) << "no two in one column";
    if (queued >= 1) { EXPECT_TRUE(columns.count(-3)); }
    if (queued >= 2) { EXPECT_TRUE(columns.count(3)); }
    int safe = 0;
    for (int i = 0; i < VkVersusChickenRainMode::NB_COLUMNS; ++i) {
      // Safe spots are indexed from 0 at the left while columns run from -3, hence the shift:
      // index 0 is column -3, index 6 is column 3.
      EXPECT_EQ(mode->SafeSpots()[static_cast<size_t>(i)], !columns.count(i - 3)) << i;
      safe += mode->SafeSpots()[static_cast<size_t>(i)];
    }
    EXPECT_EQ(safe, 7 - static_cast<int>(falling.size()));
    EXPECT_TRUE(mode->ExtraChickens().empty());
  }
}

TEST_F(ChickenRain, AChickenCostsOneHeartPerFrameAndNoneToAFighterItJustHit) {
  struct Case {
    const char* name;
    int chickens;  // landing on the fighter together
    bool alreadyHitByChicken;
    bool blinkingFromABullet;
    int heartsLost;
  };
  const Case cases[] = {
      {"one chicken", 1, false, false, 1},
      {"two in one frame", 2, false, false, 1},
      {"still blinking from a chicken", 1, true, false, 0},
      {"blinking from a bullet", 1, false, true, 1},
  };
  Round({false, false});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VkPlayer* p = fighters[1];
    p->Reactivate();
    p->SetCurrentLife(p->Life);
    auto chickenOf = [&] {
      auto* chicken = mode->_chickenPool->Spawn<VkMultiChicken>();
      // A pooled chicken may still carry a handler from an earlier spawn. Clearing first means one
      // touch reaches the mode once.
      chicken->OnTouchPlayer.Clear();
      chicken->OnTouchPlayer.Add(mode, &VkVersusChickenRainMode::HandleChickenTouchPlayer);
      return chicken;
    };
    if (c.alreadyHitByChicken) {
      chickenOf()->TouchCharacter(p);
      // Moves on a frame, so the measured touch is refused because of the earlier chicken and not
      // because of the one-per-frame rule.
      h.Step();
    }
    if (c.blinkingFromABullet) p->Touch(fighters[0], 0, false, E_DeathType::Bullet, "");
    // Read after the preparation, so a heart lost to the first chicken is not counted in the case.
    int life = p->CurrentLife();
    std::vector<VkMultiChicken*> chickens;
    for (int i = 0; i < c.chickens; ++i) chickens.push_back(chickenOf());
    // No step between the touches: they all land in the same frame.
    for (VkMultiChicken* chicken : chickens) chicken->TouchCharacter(p);
    EXPECT_EQ(life - p->CurrentLife(), c.heartsLost);
    EXPECT_TRUE(p->IsInvincible()) << "invincible again after the hit";
    h.StepSeconds(2);
    mode->_chickenPool->CallBack();
  }
}

TEST_F(ChickenRain, ChickensFallOnTheirColumnsAndBotsWaitInASafeOne) {
  Round({false, true, true});
  // Long periods and a maximum of one leave a single chicken to follow during the test.
  mode->_chickenFrequency = 100;
  mode->_incrementFrequency = 100;
  mode->_chickenCountMax = 1;
  Go();
  // The bots head for safe columns after the notification, before the first chicken lands.
  h.StepSeconds(mode->_botNotificationDelay + 0.05);
  std::vector<VkMultiChicken*> falling = Falling();
  ASSERT_EQ(falling.size(), 1u);
  for (VkBot* bot : bots) {
    EXPECT_NE(dynamic_cast<VkOnlyGoToSpotLoop*>(bot->BrainLoop().get()), nullptr);
    // Turns the bot's target back into a spot index: -4.5 gives 0, 0 gives 3 and 4.5 gives 6.
    int spot = static_cast<int>(std::lround((bot->Spot.x + 4.5f) / 1.5f));
    EXPECT_TRUE(mode->SafeSpots()[static_cast<size_t>(spot)]) << bot->Spot.x;
  }
  VkMultiChicken* chicken = falling[0];
  float x = chicken->GetTransform().Position().x;
  // At most 300 frames, so a chicken that never lands fails the test instead of hanging it.
  ASSERT_TRUE([&] {
    for (int i = 0; i < 300 && chicken->GetGameObject()->ActiveSelf(); ++i) h.Step();
    return !chicken->GetGameObject()->ActiveSelf();
  }());
  EXPECT_FLOAT_EQ(chicken->GetTransform().Position().x, x);
  for (VkBot* bot : bots) EXPECT_NE(dynamic_cast<VkShootLoop*>(bot->BrainLoop().get()), nullptr) << "back to fighting";
}

TEST_F(ChickenRain, ASideZoneCountsEachFighterOnceAndForgetsTheDead) {
  Round({false, false});
  VkExtraChickenSpawner* zone = mode->_leftSpawner.Get();
  ASSERT_NE(zone, nullptr);
  fighters[0]->GetTransform().SetPosition(Vec3(-4.7f, kFloor, 0));
  fighters[1]->GetTransform().SetPosition(Vec3(-4.5f, kFloor, 0));
  h.StepSeconds(0.2);
  EXPECT_EQ(zone->PlayerCount(), 2);
  // Long enough for several requests: the column is queued once.
  h.StepSeconds(zone->_waitSpawnDuration * 2.5);
  EXPECT_EQ(mode->ExtraChickens(), (std::vector<E_ChickenType>{E_ChickenType::LeftThree}));
  // One dies inside, the other walks out: nobody is left, never fewer.
  fighters[1]->SetIsInvincible(false);
  fighters[1]->Touch(nullptr, 99, true, E_DeathType::Chicken, "");
  ASSERT_EQ(fighters[1]->State(), E_CharacterState::Dead);
  h.StepSeconds(0.2);
  EXPECT_EQ(zone->PlayerCount(), 1);
  fighters[0]->GetTransform().SetPosition(Vec3(0, kFloor, 0));
  h.StepSeconds(0.2);
  EXPECT_EQ(zone->PlayerCount(), 0);
  // Coming back in counts again, so leaving must have cleared the zone's memory of this fighter.
  fighters[0]->GetTransform().SetPosition(Vec3(-4.7f, kFloor, 0));
  h.StepSeconds(0.2);
  EXPECT_EQ(zone->PlayerCount(), 1);
}

VK_SEEDED_MODE_ROUNDS(ChickenRainRounds, "data/modes/chicken_rain.json");

}  // namespace
