// The hazards of the level game modes on real physics, from their shipped templates: the homing
// rocket, the glued bomb, the wall cannon with its ball and marker, and the blob.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "LevelArena.h"
#include "game/characters/VkPlayer.h"
#include "game/levels/VkBlob.h"
#include "game/levels/VkBomb.h"
#include "game/levels/VkCannon.h"
#include "game/levels/VkRocket.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

// Each test builds one hazard in a physics arena, starts it through its own calls, steps the
// clock, then reads its state, its callbacks and the fighters' life. The rocket and the blob are
// made in SetUp, while the bomb and the cannon come from Start and Arm, which a test calls first
// because they also create the fighters. Tuning fields and player colours are written before the
// call that reads them. Time windows are picked to fall clearly before or after a change of state,
// so a few frames of drift do not matter.
struct LevelHazards : vktest::LevelArena {
  // Its root object, at pAt.
  template <typename T> T* Hazard(const std::string& pName, Vec3 pAt) {
    // Takes the bare template name and adds the folder and extension. The fixtures assert the
    // returned pointer before they use it.
    return Make<T>("templates/levels/hazards/" + pName + ".json", pAt);
  }
};

// ---------------------------------------------------------------- rocket

struct RocketFlight : LevelHazards {
  VkRocket* rocket = nullptr;
  int bursts = 0;
  void SetUp() override {
    LevelHazards::SetUp();
    // Not the identity order on purpose: the first player has colour 2, so code that used the
    // player's index instead of his colour would pick sprite 0 and fail.
    manager->PlayerColorIndexs = {2, 0, 1, 3};
    rocket = Hazard<VkRocket>("rocket", Vec3(0, 0, 0));
    ASSERT_TRUE(rocket);
    rocket->OnExplode.Add(rocket, [this] { ++bursts; });
  }
  std::string Label() const { return rocket->_counterLabel->Text; }
};

TEST_F(RocketFlight, WaitsUnseenBlinksHarmlesslyThenCountsWholeSecondsAndBurstsAtZero) {
  std::vector<VkPlayer*> fighters = Fighters({4});
  rocket->_normalSpeed = 0;  // out of everyone's reach
  rocket->_inactiveDuration = 0.5f;
  // Sets the countdown to 3 seconds. It runs from the moment the rocket is armed, not from Begin,
  // so the start delay and the blinking come on top of it.
  rocket->LoadData(3);
  rocket->Begin(0.4f, Vec3(-3, 3, 0), fighters[0]);
  EXPECT_EQ(rocket->_renderer->Sprite(), rocket->_rocketSprites[2]) << "the target's colour";
  // From (-3, 3) to a fighter at x 4 is 7 across and kFloor - 3 up; 57.29578 turns the radians
  // into degrees.
  EXPECT_NEAR(rocket->GetTransform().Rotation(), std::atan2(kFloor - 3, 7.0f) * 57.29578f, 0.01) << "aimed at it";
  EXPECT_TRUE(rocket->_shadow->Enabled());
  h.StepSeconds(0.3);
  EXPECT_FALSE(rocket->IsSteering());
  EXPECT_FALSE(rocket->_renderer->Enabled());
  // Now 0.6 s after Begin: the 0.4 s delay is over and 0.2 s of the 0.5 s blinking has passed.
  // About 0.3 s is left, which fits in the wait below.
  h.StepSeconds(0.3);
  EXPECT_TRUE(rocket->IsSteering()) << "flying, blinking";
  EXPECT_FALSE(rocket->IsDangerous());
  ASSERT_TRUE(StepUntil([&] { return rocket->IsDangerous(); }, 0.5));
  double armed = Time::UnscaledTime();
  EXPECT_TRUE(rocket->_counterLabel->Enabled());
  std::vector<std::string> shown{Label()};
  // Keeps a label only when it differs from the last one kept. The 4 s bound lets a countdown that
  // never ends fail the check below instead of looping forever.
  while (bursts == 0 && Time::UnscaledTime() - armed < 4) {
    h.Step();
    if (Label() != shown.back()) shown.push_back(Label());
  }
  ASSERT_EQ(bursts, 1);
  EXPECT_NEAR(Time::UnscaledTime() - armed, 3, 0.05);
  // Protects the three reads below. More entries are allowed, since the label may change once more
  // as the count runs out.
  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ((std::vector<std::string>{shown[0], shown[1], shown[2]}), (std::vector<std::string>{"3", "2", "1"}));
  EXPECT_FALSE(rocket->IsDangerous());
  EXPECT_FALSE(rocket->_counterLabel->Enabled());
  EXPECT_FALSE(rocket->_shadow->Enabled());
  EXPECT_EQ(fighters[0]->CurrentLife(), fighters[0]->Life);
}

TEST_F(RocketFlight, HitsWhateverCharacterItMeetsOnceArmedInItsTargetsName) {
  std::vector<VkPlayer*> fighters = Fighters({-3, 3});
  std::vector<std::pair<VkCharacter*, VkCharacter*>> touches;
  // Records who is credited and who is hit, as seen by the rocket's target, who is not the one it
  // touches.
  fighters[0]->OnTouch.Add(fighters[0], [&](VkCharacter* a, VkCharacter* v) { touches.push_back({a, v}); });
  rocket->_normalSpeed = 0;
  rocket->_inactiveDuration = 0.5f;
  // A countdown of 5 s cannot run out within the 0.9 s this test waits at most for the burst, so
  // the burst must come from contact.
  rocket->LoadData(5);
  // Sitting on the other fighter all through its blinking.
  rocket->Begin(0, fighters[1]->GetTransform().Position() + Vec3(0, 0.4f, 0), fighters[0]);
  h.StepSeconds(0.4);
  EXPECT_EQ(fighters[1]->CurrentLife(), fighters[1]->Life) << "harmless while it blinks";
  ASSERT_TRUE(StepUntil([&] { return bursts > 0; }, 0.5));
  EXPECT_EQ(fighters[1]->CurrentLife(), fighters[1]->Life - 1);
  EXPECT_EQ(fighters[1]->DeathType(), E_DeathType::Rocket);
  ASSERT_EQ(touches.size(), 1u);
  EXPECT_EQ(touches[0].first, fighters[0]);
  EXPECT_EQ(touches[0].second, fighters[1]);
  EXPECT_EQ(fighters[0]->CurrentLife(), fighters[0]->Life);
  // The burst rocket is still on top of the fighter; these extra frames would show a second burst.
  h.StepSeconds(0.2);
  EXPECT_EQ(bursts, 1);
}

TEST_F(RocketFlight, SentAwayItStopsCountingFliesOffAndVanishesWithoutBursting) {
  std::vector<VkPlayer*> fighters = Fighters({4});
  // Slow enough to stay near its start until it is sent away, so the height it gains later comes
  // from the leave speed.
  rocket->_normalSpeed = 0.01f;
  rocket->_inactiveDuration = 0;
  rocket->LoadData(3);
  rocket->Begin(0, Vec3(-3, 3, 0), fighters[0]);
  h.StepSeconds(1.2);
  ASSERT_TRUE(rocket->IsDangerous());
  std::string label = Label();
  // The label changes once a second at most, so the exact time left is kept too, to catch a
  // countdown that runs on for less than that.
  float timeLeft = rocket->TimeLeft();
  GameObject* away = GameObject::Create("Away");
  away->GetTransform().SetPosition(Vec3(-3, 12, 0));
  rocket->SetTarget(away);
  rocket->Deactivate();
  EXPECT_FLOAT_EQ(rocket->Speed(), rocket->_leaveSpeed);
  h.StepSeconds(rocket->_deactivationDelay / 2);
  EXPECT_EQ(Label(), label);
  EXPECT_FLOAT_EQ(rocket->TimeLeft(), timeLeft) << "the countdown stopped at once";
  EXPECT_TRUE(rocket->IsSteering());
  // Ends 0.05 s past the full delay, so the rocket has to be gone by now, while the checks above
  // saw it still flying halfway through.
  h.StepSeconds(rocket->_deactivationDelay / 2 + 0.05);
  EXPECT_GT(rocket->GetTransform().Position().y, 5) << "flown off towards its new target";
  EXPECT_FALSE(rocket->IsSteering());
  EXPECT_FALSE(rocket->_counterLabel->Enabled());
  EXPECT_EQ(bursts, 0);
}

// ---------------------------------------------------------------- glued bomb

struct GluedBomb : LevelHazards {
  VkBomb* bomb = nullptr;
  std::vector<VkPlayer*> fighters;
  int explosions = 0;
  // The fighters must exist before StartBomb, which sticks the bomb to the first of them.
  void Start(float pDuration, std::vector<float> pXs = {0}) {
    fighters = Fighters(pXs);
    bomb = Hazard<VkBomb>("glued_bomb", Vec3(0, 3, 0));
    ASSERT_TRUE(bomb);
    bomb->OnBombExplode.Add(bomb, [this] { ++explosions; });
    bomb->StartBomb(pDuration);
  }
  // The body sits on the bomb's root object, whereas its collider is on the same object as VkBomb.
  Rigidbody2D* Body() const { return bomb->Root()->GetComponent<Rigidbody2D>(); }
  // Being glued shows in the hierarchy: the root becomes a child of the player's Body object and
  // has no parent once loose.
  bool OnFirstPlayer() const {
    Transform* parent = bomb->Root()->GetTransform().Parent();
    return parent && parent->GetGameObject() == fighters[0]->Body.Get();
  }
  // A hit on the first player that hurts, the blinking it starts left out.
  void Hurt(VkPlayer* pPlayer) {
    pPlayer->Touch(nullptr, 1, false, E_DeathType::Bullet, std::string());
    // Life is refilled so that the hit only knocks the bomb off and cannot add up to a death.
    pPlayer->SetCurrentLife(pPlayer->Life);
  }
};

TEST_F(GluedBomb, StuckToTheFirstPlayerItCountsNothingAndOnlyAHurtingHitOnHimThrowsItOff) {
  Start(10, {0, 3});
  EXPECT_TRUE(OnFirstPlayer());
  EXPECT_TRUE(Body()->IsKinematic());
  EXPECT_EQ(bomb->Counter(), 10);
  EXPECT_EQ(bomb->CounterLabel->Text, "10");
  h.StepSeconds(2);
  EXPECT_FLOAT_EQ(bomb->TimeLeft(), 10) << "paused while glued";
  struct Case {
    const char* name;
    int player;
    int damages;
  };
  // A revive, or a hit while he cannot be hurt, comes with no damage.
  const Case stays[] = {{"no damage", 0, 0}, {"another player", 1, 1}};
  for (const Case& c : stays) {
    SCOPED_TRACE(c.name);
    // The event is raised directly rather than through Touch, so that the damage count and the
    // player can be chosen freely.
    fighters[static_cast<size_t>(c.player)]->OnBeTouched.Invoke(fighters[static_cast<size_t>(c.player)], c.damages, 1,
                                                                E_DeathType::Bullet);
    EXPECT_TRUE(bomb->IsGlue());
    EXPECT_TRUE(OnFirstPlayer());
  }
  // Multiplying by the facing makes one check serve both sides: facing 1 with velocity -2 gives
  // -2, and so does facing -1 with velocity 2.
  float facing = static_cast<float>(fighters[0]->Direction());
  Hurt(fighters[0]);
  EXPECT_FALSE(bomb->IsGlue());
  EXPECT_EQ(bomb->Root()->GetTransform().Parent(), nullptr);
  EXPECT_FALSE(Body()->IsKinematic());
  h.Step(3);
  EXPECT_LT(Body()->Velocity().x * facing, 0) << "thrown behind him";
  EXPECT_GT(Body()->Velocity().y, 0);
  h.StepSeconds(1);
  EXPECT_LT(bomb->TimeLeft(), 9.1f) << "counting while loose";
  EXPECT_TRUE(bomb->ArrowAnimator->GetGameObject()->ActiveSelf());
}

TEST_F(GluedBomb, KnockedOffItCanBeGluedBackByATouchOnlyOnceItsColliderAndTheBlockAreBack) {
  Start(10);
  Hurt(fighters[0]);
  // Still on him as it flies off: neither the collider nor the glue block lets it stick.
  h.Step();
  EXPECT_FALSE(bomb->IsGlue());
  EXPECT_FALSE(bomb->GetComponent<Collider2D>()->Enabled());
  EXPECT_TRUE(bomb->IsGlueBlocked());
  // A direct call does not need the collider, so this tests the glue block by itself.
  bomb->Glue();
  EXPECT_FALSE(bomb->IsGlue()) << "blocked";
  // Let it land, then walk onto it.
  h.StepSeconds(2);
  EXPECT_TRUE(bomb->GetComponent<Collider2D>()->Enabled());
  EXPECT_FALSE(bomb->IsGlue());
  EXPECT_NEAR(bomb->Root()->GetTransform().Position().y, kFloor + 0.22f, 0.1) << "resting on the floor";
  float left = bomb->TimeLeft();
  fighters[0]->GetTransform().SetPosition(Vec3(bomb->Root()->GetTransform().Position().x, kFloor, 0));
  ASSERT_TRUE(StepUntil([&] { return bomb->IsGlue(); }, 0.3));
  EXPECT_TRUE(OnFirstPlayer());
  h.StepSeconds(1);
  // The tolerance covers the few frames before the touch; a bomb still counting would be a whole
  // second off.
  EXPECT_NEAR(bomb->TimeLeft(), left, 0.1) << "paused again";
  EXPECT_FALSE(bomb->ArrowAnimator->GetGameObject()->ActiveSelf());
}

TEST_F(GluedBomb, LooseForItsWholeTimeItTicksDownToZeroAndExplodesOnceUnlessStopped) {
  for (bool stopped : {false, true}) {
    SCOPED_TRACE(stopped ? "stopped" : "loose");
    // Both rounds share the fixture, so the count starts again here, while Start makes new
    // fighters and a new bomb.
    explosions = 0;
    Start(3);
    int ticks = 0;
    Hurt(fighters[0]);
    // Out of reach: it must not be picked up again.
    fighters[0]->GetTransform().SetPosition(Vec3(-4, kFloor, 0));
    if (stopped) bomb->StopBomb();
    for (double t = 0; t < 3.5; t += 0.02) {
      h.Step();
      // Counts a tick as it starts: the clip is playing and less than 0.03 s into its sound, so
      // later frames of the same tick add 0.
      ticks += bomb->Countdown->IsPlaying() && bomb->Countdown->Time() < 0.03f;
    }
    EXPECT_EQ(explosions, stopped ? 0 : 1);
    EXPECT_EQ(bomb->Counter(), stopped ? 3 : 0);
    if (!stopped) {
      EXPECT_EQ(bomb->CounterLabel->Text, "0");
      EXPECT_EQ(ticks, 2) << "at 2 and 1";
    }
  }
}

// ---------------------------------------------------------------- cannon

struct WallCannon : LevelHazards {
  VkCannon* cannon = nullptr;
  VkCannonball* ball = nullptr;
  std::vector<VkPlayer*> fighters;
  int impacts = 0;
  Vec3 impactAt{};
  void Arm(std::vector<float> pXs) {
    // Gives the first player colour 3, so his marker is Targets[3]. It has to be set before
    // SetTargets is called.
    manager->PlayerColorIndexs = {3, 1, 2, 0};
    fighters = Fighters(pXs);
    cannon = Make<VkCannon>("templates/levels/hazards/cannon.json", Vec3(-5.05f, 4.1f, 0));
    ASSERT_TRUE(cannon);
    ball = cannon->CannonBall.Get();
    ball->OnExplode.Add(ball, [this] {
      ++impacts;
      // The position is taken inside the callback, at the moment of impact, because the ball may
      // be elsewhere by the time the test looks.
      impactAt = ball->GetTransform().Position();
    });
    cannon->SetTargets(static_cast<int>(pXs.size()));
    manager->IsInGame = true;
  }
  VkTarget* Marker() const { return cannon->Target(); }
};

TEST_F(WallCannon, TheMarkerRunsWithTheFirstPlayerFreezesAndTheBallLandsOnIt) {
  Arm({2, -1, 3, 4});
  EXPECT_EQ(Marker(), cannon->Targets[3].Get()) << "the first player's colour";
  for (const auto& t : cannon->Targets) EXPECT_FALSE(t->GetGameObject()->ActiveSelf());
  cannon->SetTarget(3);
  ASSERT_TRUE(Marker()->GetGameObject()->ActiveSelf());
  EXPECT_EQ(Marker()->Player(), fighters[0]->GetGameObject()) << "whatever index the mode passes";
  fighters[0]->GetTransform().SetPosition(Vec3(1, kFloor, 0));
  h.Step();
  EXPECT_FLOAT_EQ(Marker()->GetTransform().Position().x, 1);
  cannon->AcquireTarget();
  // Moves him off after the lock, which shows that the marker stays and also clears the landing
  // spot: the nearest fighter is then 2 units from x 1.
  fighters[0]->GetTransform().SetPosition(Vec3(-3, kFloor, 0));
  h.Step(5);
  EXPECT_FLOAT_EQ(Marker()->GetTransform().Position().x, 1) << "frozen";
  cannon->Shoot();
  double shot = Time::UnscaledTime();
  ASSERT_TRUE(StepUntil([&] { return impacts > 0; }, 3));
  EXPECT_NEAR(Time::UnscaledTime() - shot, ball->TimeOfFlight(), 0.1);
  EXPECT_NEAR(impactAt.x, 1, 0.3) << "on the marker";
  EXPECT_NEAR(impactAt.y, kFloor, 0.3);
  EXPECT_FALSE(Marker()->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(ball->IsReady());
  for (VkPlayer* f : fighters) EXPECT_EQ(f->CurrentLife(), f->Life);
}

TEST_F(WallCannon, ABallOnACharacterHurtsOnlyInPlayAndSparesTheBlinking) {
  struct Case {
    const char* name;
    bool inGame;
    bool blinking;
    int lost;
  };
  const Case cases[] = {
      {"in play", true, false, 1}, {"before or after play", false, false, 0}, {"blinking", true, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    impacts = 0;
    Arm({1});
    // Has to follow Arm, which sets the flag to true.
    manager->IsInGame = c.inGame;
    // A touch with no damage starts the blinking without costing life. Life is read after it, so
    // only the ball's effect is measured.
    if (c.blinking) fighters[0]->Touch(nullptr, 0, false, E_DeathType::Bullet, std::string());
    int life = fighters[0]->CurrentLife();
    cannon->SetTarget(0);
    // One step lets the marker reach the fighter before AcquireTarget freezes it.
    h.Step();
    cannon->AcquireTarget();
    cannon->Shoot();
    ASSERT_TRUE(StepUntil([&] { return impacts > 0; }, 3));
    EXPECT_EQ(life - fighters[0]->CurrentLife(), c.lost);
    EXPECT_EQ(impacts, 1);
  }
}

TEST_F(WallCannon, TheMarkerOfAShotThatMeetsNothingGoesWhenTheBallShouldLandInGameTime) {
  Arm({1});
  cannon->SetTarget(0);
  h.Step();
  // Locked in the air, where nothing waits for the ball.
  fighters[0]->GetTransform().SetPosition(Vec3(1, 3.5f, 0));
  h.Step();
  cannon->AcquireTarget();
  Time::SetTimeScale(0.5f);
  cannon->Shoot();
  float flight = ball->TimeOfFlight();
  ASSERT_GT(flight, 0.3f);
  // StepSeconds runs in real time: at half speed, 1.5 flights of it move the ball through 0.75 of
  // its flight. The next 0.6 bring that to 1.05, just past the landing.
  h.StepSeconds(flight * 1.5);
  EXPECT_TRUE(Marker()->GetGameObject()->ActiveSelf()) << "the slowed ball has not landed yet";
  h.StepSeconds(flight * 0.6);
  EXPECT_FALSE(Marker()->GetGameObject()->ActiveSelf());
  // The time scale is global, so it is put back for whatever runs next.
  Time::SetTimeScale(1);
}

TEST_F(WallCannon, StoppedWhileAimingItSwingsBackToRestInTimeWithItsAngle) {
  Arm({1});
  cannon->SetTarget(0);
  cannon->Rotate(90);
  cannon->Stop(0, 90, 1);
  EXPECT_FALSE(Marker()->GetGameObject()->ActiveSelf());
  h.StepSeconds(cannon->GoBackToNormalDelay);
  EXPECT_NEAR(cannon->Angle(), 90, 2);
  // Halfway through the one-second swing from 90 to 0, which began only after the delay stepped
  // above. The last 0.55 s takes it past the end, where the angle is exactly 0.
  h.StepSeconds(0.5);
  EXPECT_NEAR(cannon->Angle(), 45, 3);
  h.StepSeconds(0.55);
  EXPECT_FLOAT_EQ(cannon->Angle(), 0);
}

// ---------------------------------------------------------------- blob

struct Blob : LevelHazards {
  VkBlob* blob = nullptr;
  void SetUp() override {
    LevelHazards::SetUp();
    blob = Hazard<VkBlob>("blob", Vec3(0, 0, 0));
    ASSERT_TRUE(blob);
    blob->Init();
  }
};

TEST_F(Blob, LaunchedFromASideItHeadsForTheMiddleAndUp) {
  struct Case {
    float x;
    float dx;
  };
  // The middle counts as the right side, so x 0 heads left. Launching the same blob three times
  // also shows that it can be used again after Explode.
  for (Case c : {Case{-6, 1}, Case{6, -1}, Case{0, -1}}) {
    SCOPED_TRACE(c.x);
    blob->Launch(Vec3(c.x, 2, 0), 5);
    EXPECT_EQ(blob->Direction(), Vec2(c.dx, 1));
    EXPECT_TRUE(blob->Enabled());
    EXPECT_TRUE(blob->_renderer->Enabled());
    blob->Explode();
    EXPECT_FALSE(blob->Enabled());
    EXPECT_FALSE(blob->_renderer->Enabled());
  }
}

TEST_F(Blob, PassesTheFirstWallInThenBouncesOffWallsGroundAndCeiling) {
  blob->Launch(Vec3(-7, 1.5f, 0), 30);
  std::vector<Vec2> turns;
  Vec2 last = blob->Direction();
  // These start values would pass all four limits if the blob never got in, so the IsIn check
  // after the loop is what gives them meaning.
  float minX = 100, maxX = -100, minY = 100, maxY = -100;
  for (int i = 0; i < 600; ++i) {
    h.Step();
    Vec3 p = blob->GetTransform().Position();
    // Positions before entry are left out, since the launch at x -7 already lies beyond the -5.6
    // limit.
    if (blob->IsIn()) {
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    if (blob->Direction() != last) turns.push_back(last = blob->Direction());
  }
  EXPECT_TRUE(blob->IsIn());
  EXPECT_GE(turns.size(), 4u);
  EXPECT_GT(minX, -5.6f) << "kept in by the walls once in";
  EXPECT_LT(maxX, 5.6f);
  EXPECT_GT(minY, kFloor - 0.5f);
  EXPECT_LT(maxY, 6);
}

TEST_F(Blob, GrowsAsItsLoopRisesAndPopsAtTheEndOrOnAPlayerItHurts) {
  // Its whole life, far from anyone.
  blob->Launch(Vec3(0, 3, 0), 1);
  EXPECT_NEAR(blob->GetTransform().LocalScale().x, blob->_scaleMin, 0.05);
  // Half of its one-second life, so scale and pitch should both be midway between their minimum
  // and maximum.
  h.StepSeconds(0.5);
  EXPECT_NEAR(blob->GetTransform().LocalScale().x, (blob->_scaleMin + blob->_scaleMax) / 2, 0.1);
  EXPECT_NEAR(blob->_loopSfx->Pitch(), (blob->_pitchMin + blob->_pitchMax) / 2, 0.1);
  h.StepSeconds(0.55);
  EXPECT_FALSE(blob->Enabled());
  EXPECT_FLOAT_EQ(blob->GetTransform().LocalScale().x, blob->_scaleMax);
  // No time to live: it pops at once, at full size.
  blob->Launch(Vec3(0, 3, 0), 0);
  EXPECT_FALSE(blob->Enabled());
  EXPECT_FLOAT_EQ(blob->GetTransform().LocalScale().x, blob->_scaleMax);
  // Tiny, on a player.
  std::vector<VkPlayer*> fighters = Fighters({0});
  blob->Launch(Vec3(0, kFloor + 0.5f, 0), 10);
  // With 10 s to live, a blob gone within 0.5 s was popped by the player and not by its age.
  ASSERT_TRUE(StepUntil([&] { return !blob->Enabled(); }, 0.5));
  EXPECT_EQ(fighters[0]->CurrentLife(), fighters[0]->Life - 1);
  // The blob has no death type of its own here and reports the rocket's.
  EXPECT_EQ(fighters[0]->DeathType(), E_DeathType::Rocket);
  // With its collider off, a popped blob cannot hurt the player again.
  EXPECT_FALSE(blob->_colliders[0]->Enabled());
}

}  // namespace
