/*
 * Builds a jetpack fighter from a JSON template, with or without engine effects, and checks its
 * jumps through velocity, jump count and engine state. A first jump from the ground uses the
 * ordinary force, later requests are bursts, and a ground-layer trigger blocks both the climb and
 * further bursts. Settings and prefab are filled in before the fighter is created, since it takes
 * its forces and colours from them.
 */
#include <gtest/gtest.h>

#include <string>

#include "../FighterFixture.h"
#include "game/characters/look/VkJetpackController.h"
#include "platform/core/Time.h"

namespace {

const Color SLOT_COLOR{1, 0.5f, 0, 1};
const Color SLOT_DARK_COLOR{0.5f, 0.25f, 0, 1};

struct JetpackTest : vktest::FighterFixture {
  JetpackTest() {
    // A burst force of 6 differs from the first jump's 12, so the vertical speed alone tells which
    // kind of jump ran.
    settings->Forces->JetpackForce = 6;
    settings->PlayerColors = {SLOT_COLOR};
    settings->DarkPlayerColors = {SLOT_DARK_COLOR};
    manager->PlayerColorIndexs = {0, 0, 0, 0};
  }

  // The jetpack fighter, with or without its engine effects.
  VkJetpackController* Jetpack(bool pWithEngine) {
    // The fragment starts with a comma because it is appended to the controller's last field. Both
    // variants contain the particle objects, but only this one refers to them, so the plain
    // fighter has to burst without effects.
    std::string engine = pWithEngine ? R"(, "JetpackVfx": "Engine#ParticleSystem", "BurstVfx": "Burst#ParticleSystem",
        "ColoredVfxs": ["Smoke#ParticleSystem"])"
                                     : "";
    std::string file = pWithEngine ? "jetpack_engine.json" : "jetpack_plain.json";
    content.Write(file, R"({"name": "Jetpack",
      "components": [
        {"type": "Rigidbody2D", "Constraints": "FreezeRotation"},
        {"type": "BoxCollider2D", "Size": [0.8, 1]},
        {"type": "VkPlayer", "Speed": 4, "Life": 3, "Body": "Body", "IsJetpack": true},
        {"type": "VkJetpackController", "DoubleJumpDelay": 0.1, "EngineFxsDelay": 0.3,
         "DoubleController": "#VkDashController")" +
                            engine + R"(},
        {"type": "VkDashController", "MoveController": "#VkJetpackController"},
        {"type": "VkPlayerInput", "Player": "#VkPlayer"},
        {"type": "VkTouchInputs"}],
      "children": [{"name": "Body"},
        {"name": "Engine", "components": [{"type": "ParticleSystem", "PlayOnAwake": false}]},
        {"name": "Burst", "components": [{"type": "ParticleSystem", "PlayOnAwake": false, "Loop": false}]},
        {"name": "Smoke", "components": [{"type": "ParticleSystem", "PlayOnAwake": false}]}]})");
    settings->PlayerPrefab = Resources::Load<Template>(file);
    return Fighter(0)->GetComponent<VkJetpackController>();
  }
  static float Vy(VkJetpackController* j) { return j->Character()->Rigidbody()->Velocity().y; }
  ParticleSystem* Engine(VkJetpackController* j) {
    return j->GetGameObject()->FindChild("Engine")->GetComponent<ParticleSystem>();
  }
};

TEST_F(JetpackTest, AfterAnOrdinaryFirstJumpEveryRequestIsABurstWithoutLimit) {
  for (bool withEngine : {true, false}) {
    VkJetpackController* jet = Jetpack(withEngine);
    ASSERT_NE(jet, nullptr);
    ASSERT_TRUE(jet->IsGrounded());
    EXPECT_FLOAT_EQ(jet->JetpackForce(), 6);
    jet->Jump();
    EXPECT_EQ(jet->JumpCount(), 1);
    EXPECT_NEAR(Vy(jet), 12, 0.01) << "the first jump uses the first jump force";
    EXPECT_FALSE(jet->IsEngineRunning());
    // A request within the 0.1 s DoubleJumpDelay is dropped and not counted; the 0.12 s step then
    // gets past the wait.
    jet->Jump();  // still inside the second-jump wait
    EXPECT_EQ(jet->JumpCount(), 1);
    h.StepSeconds(0.12);
    for (int i = 0; i < 12; ++i) {
      jet->Jump();
      EXPECT_NEAR(Vy(jet), 6, 0.01) << "each burst restarts the climb from 0";
      h.Step();
    }
    // One first jump plus twelve bursts, one per step, so bursts have no wait of their own.
    EXPECT_EQ(jet->JumpCount(), 13);
    EXPECT_EQ(jet->IsEngineRunning(), withEngine);
    EXPECT_GT(jet->GetTransform().Position().y, 2.0f);
    // Back on the ground the next request is a first jump again.
    h.StepSeconds(2);
    EXPECT_TRUE(jet->IsGrounded());
    EXPECT_EQ(jet->JumpCount(), 0);
    EXPECT_FALSE(jet->IsEngineRunning());
    // After a reset in the air the next request bursts at once.
    jet->ResetJump();
    jet->Jump();
    EXPECT_NEAR(Vy(jet), 6, 0.01);
    Destroy(jet->GetGameObject());
    h.StepSeconds(1);
  }
}

TEST_F(JetpackTest, EngineColoursFollowTheSlotAndItsEffectsRunOnRealTime) {
  VkJetpackController* jet = Jetpack(true);
  // The engine takes the slot's colour, while the burst and the extra effects take its dark
  // variant.
  EXPECT_EQ(Engine(jet)->StartColor, SLOT_COLOR);
  EXPECT_EQ(jet->BurstVfx->StartColor, SLOT_DARK_COLOR);
  EXPECT_EQ(jet->ColoredVfxs[0]->StartColor, SLOT_DARK_COLOR);

  jet->Jump();
  h.StepSeconds(0.12);
  jet->Jump();
  EXPECT_TRUE(jet->IsEngineRunning());
  EXPECT_TRUE(jet->BurstVfx->IsEmitting());
  h.StepSeconds(0.2);
  jet->Jump();  // a later burst extends the effects
  Time::SetTimeScale(0);
  // This is 0.4 s after the first burst, past its 0.3 s, so the engine still running shows that
  // the second burst moved the stop time. Another 0.15 s makes 0.35 s since the last burst.
  h.StepSeconds(0.2);
  EXPECT_TRUE(jet->IsEngineRunning()) << "0.2 s after the last burst";
  h.StepSeconds(0.15);
  EXPECT_FALSE(jet->IsEngineRunning()) << "stopped 0.3 real seconds after the last burst, even paused";
  // The time scale is global, so leaving it at 0 would freeze game time for later tests.
  Time::SetTimeScale(1);
}

TEST_F(JetpackTest, AGroundLayerTriggerStopsTheClimbAndRefusesBurstsInside) {
  GameObject* zone = Box("CeilingZone", vktest::GROUND_LAYER, {0, 5}, {18, 1});
  zone->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
  VkJetpackController* jet = Jetpack(false);
  VkPlayer* p = static_cast<VkPlayer*>(jet->Character());
  jet->Jump();
  h.StepSeconds(0.12);
  // Height 5 is the middle of the zone, which reaches from 4.5 to 5.5. The upward speed of 3 is
  // set so that its loss on entry can be seen; height 3 later puts the fighter clear of the zone.
  Lift(p, 5);
  p->Rigidbody()->SetVelocity({0, 3});
  h.Step();
  EXPECT_FALSE(jet->CanJump());
  EXPECT_LE(Vy(jet), 0.0f) << "the ascent stops on entry";
  int count = jet->JumpCount();
  jet->Jump();
  EXPECT_EQ(jet->JumpCount(), count);
  Lift(p, 3);
  h.Step(2);
  EXPECT_TRUE(jet->CanJump());
  jet->Jump();
  EXPECT_EQ(jet->JumpCount(), count + 1);
}

}  // namespace
