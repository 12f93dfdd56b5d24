/*
 * Plays rounds in which one fighter is the target of a homing rocket and can pass it on by hitting
 * somebody else. The RocketMode fixture reads the rocket and target from the mode, and its helpers
 * make the rocket dangerous quickly, wait for that moment and drop it onto a chosen fighter. Tests
 * call Round, then Quick if they want to place the rocket themselves, then Go, which draws the
 * first target. From there they follow the launch, the blast, the pass and the next draw. The
 * target is random, so tests work out the other slots from it instead of assuming one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CountdownFixture.h"
#include "ModeSoak.h"
#include "game/bots/VkBotLoops.h"
#include "game/bots/VkBotObjectives.h"
#include "game/versus/VkMultiplayerData.h"
#include "game/versus/modes/VkVersusRocketMode.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

// The accessors ask the mode each time, so a test that keeps an old target must store it before
// the draw or pass that changes it.
struct RocketMode : vktest::PlayingRound<VkVersusRocketMode> {
  RocketMode() { modeTemplate = "templates/modes/rocket.json"; }
  VkMultiRocket* Rocket() const { return mode->Rocket(); }
  int Target() const { return mode->CurrentPlayerIndex(); }
  std::vector<int> Lives() const {
    std::vector<int> out;
    for (VkPlayer* f : fighters) out.push_back(f->CurrentLife());
    return out;
  }
  // A launch that turns dangerous at once, slow, so tests place it where they want.
  void Quick() {
    // These fields belong to objects that Round creates, so Quick must follow Round; the tests
    // call it before Go so that the first launch uses the new values.
    mode->_rocketShotDelay = 0.1f;
    mode->_targetDelay = 0.5f;
    VkMultiRocket* r = Rocket();
    r->_inactiveDuration = 0.1f;
    // Start speed and both maxima are made equal, so the speed-up has no effect and the rocket
    // stays almost where a test puts it.
    r->_startSpeed = r->_speedMax = r->_fastSpeedMax = 0.01f;
  }
  // Gives up after 3 s. The assertion ends only this helper, so the calling test goes on with its
  // failure already recorded.
  void UntilDangerous() {
    ASSERT_TRUE(StepUntil([&] { return Rocket()->IsDangerous(); }, 3));
  }
  // Puts the rocket on a fighter.
  void RocketOn(int pSlot) {
    // Moving the rocket does not hurt anyone by itself; the 0.1 s that follows lets physics find
    // the overlap and the mode react.
    Rocket()->GetTransform().SetPosition(fighters[static_cast<size_t>(pSlot)]->GetTransform().Position());
    h.StepSeconds(0.1);
  }
};

TEST_F(RocketMode, OneTargetSeeksWhileTheOthersRunAndNobodyButTheRocketHurts) {
  Round({false, true, true, true});
  Go();
  int target = Target();
  ASSERT_GE(target, 0);
  // The first target counts as drawn, so the next draw must already avoid it.
  EXPECT_EQ(mode->PreviousTarget(), target);
  EXPECT_EQ(Rocket()->Target(), fighters[target]);
  EXPECT_TRUE(mode->_targetRenderer->GetGameObject()->ActiveSelf());
  // The marker is a child of the target, which is how it follows the fighter without being moved
  // each frame.
  EXPECT_EQ(mode->_targetRenderer->GetTransform().Parent(), &fighters[target]->GetTransform());
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    // The target is on team -1 while all the others share one team.
    EXPECT_EQ(fighters[i]->Team, i == target ? -1 : VkVersusRocketMode::TEAM_NO_TARGET);
    EXPECT_TRUE(fighters[i]->IsInvincible());
    EXPECT_TRUE(versus[i]->Gun()->IsHarmless());
    // The human slot has no bot and is skipped here.
    if (VkBot* bot = mode->Bot(i)) {
      EXPECT_NE(dynamic_cast<VkAvoidSingleObstacleLoop*>(bot->BrainLoop().get()), nullptr);
      EXPECT_EQ(bot->SingleObstacleToAvoid, Rocket());
      EXPECT_EQ(bot->IsChasedByObstacle, i == target);
      EXPECT_EQ(bot->ShouldAvoidPlayers, i != target);
      // Both objectives are looked for on every bot, so one that has the wrong objective, or none,
      // fails.
      bool seeks = dynamic_cast<VkSeekTargetObjective*>(bot->MainObjective().get()) != nullptr;
      bool runs = dynamic_cast<VkSoftRunAwayFromPlayers*>(bot->MainObjective().get()) != nullptr;
      EXPECT_EQ(seeks, i == target);
      EXPECT_EQ(runs, i != target);
    }
  }
  int life = fighters[0]->CurrentLife();
  // A plain hit for one heart, which costs nothing because every fighter is invincible outside a
  // blast.
  fighters[0]->Touch(fighters[1], 1, false, E_DeathType::Bullet, "");
  EXPECT_EQ(fighters[0]->CurrentLife(), life);
}

TEST_F(RocketMode, TheLaunchWaitsAndBlinksHarmlesslyThenHuntsFasterAndFaster) {
  Round({false, false});
  VkMultiRocket* r = Rocket();
  // Too slow to reach anyone while the test watches it speed up.
  r->_startSpeed = 0.01f;
  r->_speedMax = 0.02f;
  r->_fastSpeedMax = 0.03f;
  Go();
  int target = Target();
  h.StepSeconds(mode->_rocketShotDelay * 0.5);
  EXPECT_FALSE(r->IsSteering());
  EXPECT_FALSE(r->IsDangerous());
  // Together with the first wait this reaches the full shot delay plus half of the inactive time,
  // the middle of the blinking phase.
  h.StepSeconds(mode->_rocketShotDelay * 0.5 + r->_inactiveDuration * 0.5);
  EXPECT_TRUE(r->IsSteering()) << "blinking";
  EXPECT_FALSE(r->IsDangerous());
  // Harmless while blinking, even right on its target.
  std::vector<int> lives = Lives();
  RocketOn(target);
  EXPECT_EQ(Lives(), lives);
  // Moved away before it turns dangerous, or it would burst on the target at once and there would
  // be no speed left to watch.
  r->GetTransform().SetPosition(Vec3(0, 5, 0));
  UntilDangerous();
  EXPECT_FLOAT_EQ(r->CurrentSpeed(), r->_startSpeed);
  // The first ramp, from start speed to normal maximum, is over after its delay and its duration;
  // 0.1 s is added as a margin. The second ramp below is timed in the same way and ends at the
  // fast maximum.
  h.StepSeconds(r->_delayBeforeSpeedUp + r->_duration + 0.1);
  EXPECT_FLOAT_EQ(r->CurrentSpeed(), r->_speedMax);
  h.StepSeconds(r->_intermediateDelay + r->_fastDuration + 0.1);
  EXPECT_FLOAT_EQ(r->CurrentSpeed(), r->_fastSpeedMax);
  EXPECT_FLOAT_EQ(r->RotationSpeed(), r->_rotationFastSpeedMax);
}

// Pulled from wherever it is, the rocket homes in on the target standing on the floor.
TEST_F(RocketMode, ItHomesInOnItsTargetAndItsBlastCostsOneHeartThroughBothColliders) {
  Round({false, false, false});
  Go();
  int target = Target();
  std::vector<int> lives = Lives();
  bool hit = StepUntil([&] { return Lives() != lives; }, 20);
  ASSERT_TRUE(hit) << "the rocket never reached its target";
  // One more step gives the rocket's other collider its chance, so a blast counted twice would
  // show as two lost hearts.
  h.Step();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(lives[i] - fighters[i]->CurrentLife(), i == target ? 1 : 0) << i;
  EXPECT_TRUE(Rocket()->HasExploded());
  // Between the blast and the next draw there is no target, so nothing can be passed and the
  // marker is hidden.
  EXPECT_FALSE(mode->CanPassTarget());
  EXPECT_FALSE(mode->_targetRenderer->GetGameObject()->ActiveSelf());
  // The target was open to the blast, so this checks that its protection came back afterwards.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(fighters[i]->IsInvincible()) << i;
}

TEST_F(RocketMode, ARocketThatMeetsAnotherFighterHurtsItAndANewTargetOtherThanTheLastComes) {
  Round({false, false, false, false});
  Quick();
  Go();
  for (int launch = 0; launch < 3; ++launch) {
    SCOPED_TRACE(launch);
    int target = Target();
    // The next slot, wrapping round: target 3 gives fighter 0. As no target is drawn twice in a
    // row, the fighter hit also changes from one launch to the next.
    int other = (target + 1) % 4;
    UntilDangerous();
    // Read again for every launch, since earlier launches have already cost hearts.
    std::vector<int> lives = Lives();
    // Both colliders overlap the fighter in the same step: one heart.
    RocketOn(other);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(lives[i] - fighters[i]->CurrentLife(), i == other ? 1 : 0) << i;
    h.StepSeconds(mode->_targetDelay + 0.1);
    EXPECT_TRUE(mode->CanPassTarget());
    EXPECT_NE(Target(), target) << "never the last drawn target twice";
    // Storing the new draw is what keeps the following one from repeating it.
    EXPECT_EQ(mode->PreviousTarget(), Target());
    EXPECT_EQ(Rocket()->Target(), fighters[Target()]);
    h.StepSeconds(settings->BlinkDuration);
  }
}

struct PassCase {
  const char* name;
  int shooter;  // 0: the target, 1: another fighter
  bool shooterDead;
  bool victimGhost;
  bool passes;
};
struct RocketPass : RocketMode, ::testing::WithParamInterface<PassCase> {};

// Each case makes one hit and breaks at most one condition for a pass: the shooter is the target,
// the shooter is alive, the victim is no ghost. When a condition fails, target, rocket and team
// must all stay as they were.
TEST_P(RocketPass, OnlyTheLivingTargetsHitOnAFighterPassesTheRocket) {
  const PassCase& c = GetParam();
  Round({false, true, true});
  Go();
  int target = Target();
  int from = c.shooter == 0 ? target : (target + 1) % 3;
  // With target 2 of three fighters, shooter 0 gives a hit from 2 to 0, and shooter 1 gives a hit
  // from 0 to 1, which leaves the target out entirely.
  int to = c.shooter == 0 ? (target + 1) % 3 : (target + 2) % 3;
  if (c.shooterDead) {
    // Fighters are invincible in this mode, so the protection must go before the touch can kill.
    fighters[from]->SetIsInvincible(false);
    fighters[from]->Touch(nullptr, 9, true, E_DeathType::Bullet, "");
  }
  if (c.victimGhost) fighters[to]->SetIsGhost(true);
  mode->OnPlayerTouched(fighters[from], fighters[to]);
  if (c.victimGhost) fighters[to]->SetIsGhost(false);
  int expected = c.passes ? to : target;
  EXPECT_EQ(Target(), expected);
  EXPECT_EQ(Rocket()->Target(), fighters[expected]);
  EXPECT_EQ(fighters[expected]->Team, -1);
  // PreviousTarget remembers draws only. After a pass it still names the fighter the mode drew,
  // not the one who now has the rocket.
  EXPECT_EQ(mode->PreviousTarget(), target) << "a pass is no draw";
  if (c.passes) {
    EXPECT_EQ(fighters[from]->Team, VkVersusRocketMode::TEAM_NO_TARGET);
    EXPECT_EQ(mode->_targetRenderer->GetTransform().Parent(), &fighters[to]->GetTransform());
    // The new target may be the human in slot 0, who has no bot to check.
    if (VkBot* bot = mode->Bot(to)) {
      EXPECT_TRUE(bot->IsChasedByObstacle);
      EXPECT_FALSE(bot->ShouldAvoidPlayers);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Versus, RocketPass,
                         ::testing::Values(PassCase{"TheTarget", 0, false, false, true},
                                           PassCase{"AnotherFighter", 1, false, false, false},
                                           PassCase{"ADeadTarget", 0, true, false, false},
                                           PassCase{"ToAGhost", 0, false, true, false}),
                         [](const auto& pInfo) { return std::string(pInfo.param.name); });

TEST_F(RocketMode, AShotThatLandsPassesAndTheRocketTurnsOntoTheNewTargetAtOnce) {
  Round({false, false});
  Go();
  // With two fighters the other slot is 1 minus the target.
  int from = Target(), to = 1 - from;
  Shoots(from, to);
  EXPECT_EQ(Target(), to);
  EXPECT_EQ(Rocket()->Target(), fighters[to]);
  EXPECT_TRUE(Rocket()->IsActive()) << "the same rocket flies on";
}

TEST_F(RocketMode, CollidersWithoutAFighterAndGhostsAreFlownThroughAndADeadTargetEndsThePursuit) {
  Round({false, false, false});
  Quick();
  Go();
  UntilDangerous();
  int target = Target();
  // A bare trigger on the player layer, with no fighter above it.
  GameObject* stray = GameObject::Create("Stray");
  stray->layer = settings->LayerPlayer;
  stray->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
  auto* c = stray->AddComponent<CircleCollider2D>();
  c->SetRadius(0.5f);
  c->SetIsTrigger(true);
  // The collider and the rocket are put on the same point, away from the floor fighters, so their
  // overlap is the only contact tested.
  stray->GetTransform().SetPosition(Vec3(0, 3, 0));
  Rocket()->GetTransform().SetPosition(Vec3(0, 3, 0));
  h.StepSeconds(0.1);
  EXPECT_FALSE(Rocket()->HasExploded());
  int ghost = (target + 1) % 3;
  fighters[ghost]->SetIsGhost(true);
  std::vector<int> lives = Lives();
  RocketOn(ghost);
  EXPECT_FALSE(Rocket()->HasExploded());
  EXPECT_EQ(Lives(), lives);
  fighters[ghost]->SetIsGhost(false);
  // No step runs between clearing the ghost flag and this move. Otherwise the rocket would burst
  // on that fighter, and the test needs it whole for what follows.
  Rocket()->GetTransform().SetPosition(Vec3(0, 5, 0));
  // The target leaves the round some other way: the rocket bursts and the next one comes.
  fighters[target]->SetIsInvincible(false);
  // The rocket is far away at this point, so the death is not its doing.
  fighters[target]->Touch(nullptr, 9, true, E_DeathType::Bullet, "");
  Dies(target);
  h.Step();
  EXPECT_TRUE(Rocket()->HasExploded());
  h.StepSeconds(mode->_targetDelay + 0.1);
  EXPECT_NE(Target(), target);
  EXPECT_EQ(Rocket()->Target(), fighters[Target()]);
}

TEST_F(RocketMode, AfterTheRoundsEndNothingPassesAndNoNewRocketComes) {
  Round({false, false, false});
  Quick();
  Go();
  int target = Target(), other = (target + 1) % 3;
  mode->End();
  // The shooter is the living target and the victim no ghost, so only the end of the round can
  // refuse this pass.
  mode->OnPlayerTouched(fighters[target], fighters[other]);
  EXPECT_EQ(Target(), target);
  // A rocket already launched still turns dangerous after the end and can burst; what must not
  // follow is a new draw.
  UntilDangerous();
  RocketOn(other);
  // Waits well beyond the target delay, so a new target would have been drawn by now if one were
  // coming.
  h.StepSeconds(mode->_targetDelay + 0.5);
  EXPECT_FALSE(Rocket()->IsDangerous());
  EXPECT_EQ(Target(), target);
}

TEST_F(RocketMode, InvisibleRoundsShowOnlyTheTarget) {
  Round({false, false, false}, E_Option::On);
  Go();
  int target = Target(), other = (target + 1) % 3;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(versus[i]->IsShown(), i == target) << i;
  // The pass must swap visibility at once: no step runs before the two checks.
  mode->OnPlayerTouched(fighters[target], fighters[other]);
  EXPECT_FALSE(versus[target]->IsShown());
  EXPECT_TRUE(versus[other]->IsShown());
}

TEST(RocketAsset, ItsDataPointsAtATemplateWithTheModeAndItsRocket) {
  Harness h;
  Resources::SetContentRoot(VK_CONTENT_DIR);
  auto data = Resources::LoadData<VkMultiplayerData>("data/modes/rocket.json");
  ASSERT_TRUE(data && data->GameModePrefab());
  GameObject* made = Instantiate(*data->GameModePrefab());
  auto* mode = dynamic_cast<VkVersusRocketMode*>(made->GetComponentInChildren<VkIMultiplayerGameMode>(true));
  ASSERT_NE(mode, nullptr);
  // Stops here on failure, since the checks below read the rocket's fields.
  ASSERT_NE(mode->Rocket(), nullptr);
  EXPECT_EQ(mode->Rocket()->_rocketSprites.size(), 6u);
  EXPECT_EQ(mode->Rocket()->_colliders.size(), 2u);
}

using RocketRounds = vktest::ModeSoak;
// Runs whole rounds with bots from the data asset, so the template, the mode and the bots are
// tested together.
TEST_F(RocketRounds, BotRoundsEndWithAWinnerOrADraw) { Soak("data/modes/rocket.json", SoakRounds(6), 0x40c7); }

}  // namespace
