// The bot's timed presses: reaction delays, the queue, the shoot and jetpack slots, wandering,
// the choice after a shot and the walk to a bullet.
#include <gtest/gtest.h>

#include <deque>

#include "BotArena.h"

namespace vktest {
namespace {

// One still fighter with a bot whose action clock is moved by hand. Tick calls UpdateActions
// directly, so neither the physics nor the bot's shot and objective checks run between two
// presses, and a press can be tied to an exact tick.
struct BotActions : BotArena {
  RecordingAuthority presses;  // the presses reach it instead of the controllers
  VkPlayer* f = nullptr;
  VkBot* bot = nullptr;

  // The default reaction of 0.25 s is exactly two ticks of 0.125 s. Both are exact in binary, so
  // the sums have no rounding that could move a press to the next tick. The closing Update(0) lets
  // the bot read its surroundings without any time passing.
  void SetUpBot(std::shared_ptr<VkBotData> pData = TestBotData(0.25f), float pX = 0) {
    f = StillFighters({0}, {pX})[0];
    bot = MakeBot(f, std::move(pData));
    bot->Update(0);
  }
  // From here on a press no longer moves, turns or fires the fighter. Anything that must really
  // happen, such as a jump into the air, has to come before this call.
  void Record() { f->PlayerInputManager()->SetInputAuthority(&presses); }
  void Tick(int pTimes, float pDt = 0.125f) {
    for (int i = 0; i < pTimes; ++i) bot->UpdateActions(pDt);
  }
};

TEST_F(BotActions, EachQueuedActionWaitsItsOwnReactionTime) {
  SetUpBot();
  Record();
  f->SetDirection(1);
  bot->Move(-1);
  bot->Jump();
  // The turn is pressed at tick 2 (0.25 s). The jump starts its own 0.25 s there and is pressed at
  // tick 4; with a shared clock both would come at tick 2.
  Tick(1);
  EXPECT_EQ(presses.moves, "");
  Tick(1);
  EXPECT_EQ(presses.moves, "L") << "the turn after one reaction time";
  Tick(1);
  EXPECT_EQ(presses.moves, "L") << "the jump counts its delay only once it runs";
  Tick(1);
  EXPECT_EQ(presses.moves, "LU");
  EXPECT_EQ(Queue(*bot), "");
}

TEST_F(BotActions, ReactionTimesByDifficultyStayInTheirRangeAndShrink) {
  const char* assets[] = {"easy.json", "medium.json", "hard.json", "insane.json"};
  float previousMax = 1e9f;
  for (const char* asset : assets) {
    SCOPED_TRACE(asset);
    auto data = Shipped(asset);
    ASSERT_NE(data, nullptr);
    float lo = 1e9f, hi = 0;
    // The times are drawn at random, so the range is judged on 500 samples. The highest one must
    // also lie below the highest of the asset before, which ties the assets to their order from
    // easy to insane.
    for (int i = 0; i < 500; ++i) {
      float t = data->ReactionTime();
      lo = std::min(lo, t);
      hi = std::max(hi, t);
    }
    EXPECT_GE(lo, data->ReactionTimeBase());
    EXPECT_LE(hi, data->ReactionTimeBase() + data->ReactionTimeVariable());
    EXPECT_LT(hi, previousMax);
    previousMax = hi;
  }
}

TEST_F(BotActions, BadBotDataValuesTakeZeroAndAreReported) {
  // Only the faulty part is replaced: the sight area keeps its height of 1 while its width of -2
  // becomes 0, and the valid ShootFreq is untouched.
  content.Write("bad_bot.json", R"({"type": "VkBotData", "ReactionTimeBase": -1, "ShootFreq": 0.5,
    "BulletSightArea": [-2, 1]})");
  LogCapture log;
  auto data = Resources::Load<VkBotData>("bad_bot.json");
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->ReactionTimeBase(), 0);
  EXPECT_EQ(data->ShootFreq(), 0.5f);
  EXPECT_EQ(data->BulletSightArea(), Vec2(0, 1));
  // the time below its range is a content fault, the sight area a mended warning
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(BotActions, ActionsThatCannotBeCarriedOutAreDroppedAtTheirTurn) {
  struct Case {
    const char* name;
    std::function<void(VkBot*, VkPlayer*)> queue;
    const char* presses;
  };
  // Each action here is accepted when asked for and fails only when its turn comes. An empty
  // string means that no press got through; the queue must be empty in either case, so a dropped
  // action cannot block the ones behind it.
  const Case cases[] = {
      {"a turn toward the side it faces, then the dash runs",
       [](VkBot* b, VkPlayer* p) {
         p->SetDirection(1);
         b->Move(1);
         b->Dash(1);
       },
       "R"},
      {"a dash toward the side it does not face",
       [](VkBot* b, VkPlayer* p) {
         p->SetDirection(1);
         b->Dash(-1);
       },
       ""},
      {"a dive on the ground", [](VkBot* b, VkPlayer*) { b->Dive(); }, ""},
      {"a turn barred by the lock",
       [](VkBot* b, VkPlayer* p) {
         p->SetDirection(1);
         b->Move(-1);
         // The lock is set after the call on purpose: set before it, Move would refuse at once and
         // the check at the action's turn would not be reached.
         b->FreezeHorizontal = -1;
       },
       ""},
      {"a jump barred by the lock",
       [](VkBot* b, VkPlayer*) {
         b->Jump();
         b->FreezeVertical = 1;
       },
       ""},
  };
  SetUpBot();
  Record();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    presses.moves.clear();
    bot->ResetFreeze();
    c.queue(bot, f);
    // Eight ticks are 1 s, twice what two actions of 0.25 s need.
    Tick(8);
    EXPECT_EQ(presses.moves, c.presses);
    EXPECT_EQ(Queue(*bot), "");
  }
}

TEST_F(BotActions, RefusedWhenTheLockForbidsIt) {
  SetUpBot();
  // A positive lock bars right and up, a negative one left and down. Here the refusal comes at the
  // call itself: of the first four requests only the turn left is queued, and once the vertical
  // lock is -1 the dive is refused and the jump accepted.
  bot->FreezeHorizontal = 1;
  bot->FreezeVertical = 1;
  bot->Move(1);
  bot->Dash(1);
  bot->Jump();
  bot->Move(-1);
  EXPECT_EQ(Queue(*bot), "M-1");
  bot->FreezeVertical = -1;
  bot->Dive();
  bot->Jump();
  EXPECT_EQ(Queue(*bot), "M-1 J");
}

TEST_F(BotActions, DroppedActionsAdvanceThePendingShotOncePerDrop) {
  SetUpBot();
  auto* gun = WeaponsArena::GiveGun(f, 2);
  ASSERT_TRUE(gun->CanTryShooting());
  Record();
  f->SetDirection(1);
  bot->Shoot();
  bot->Move(1);  // both dropped in one frame
  bot->Move(1);
  // One count for the frame and one for each dropped turn make 0.3 s, past the 0.25 s wait.
  // Without the drops the shot would stand at 0.1 s and stay pending.
  bot->UpdateActions(0.1f);
  EXPECT_EQ(presses.moves, "S") << "the frame's 0.1 s counted three times against a 0.25 s wait";
  bot->Shoot();
  bot->Shoot();  // a second shot while one is pending does nothing
  // 0.5 s is room for two waits, so a second pending shot would show up as a third S.
  Tick(4);
  EXPECT_EQ(presses.moves, "SS");
}

TEST_F(BotActions, AShotIsDroppedWhenTheGunCannotFire) {
  SetUpBot();
  auto* gun = WeaponsArena::GiveGun(f, 1);
  Record();
  bot->Shoot();
  // The gun is disabled after the shot was accepted. The drop shows after 0.125 s, half the wait,
  // so the gun is tested while the shot is pending and not just when it is due.
  gun->Gun.Get()->SetWeaponEnabled(false);
  Tick(1);
  EXPECT_FALSE(bot->ShootAction().has_value());
  Tick(4);
  EXPECT_EQ(presses.moves, "");
}

TEST_F(BotActions, AirborneJetpackJumpBurstsNowAndAgainUnlessItLanded) {
  auto data = TestBotData(0.25f);
  data->_jetpackDuration = 0.25f;
  SetUpBot(data);
  f->IsJetpack = true;
  // This jump has to reach the real controller, hence its place before Record.
  f->GetComponent<VkPlayerInput>()->Jump();  // airborne for real
  h.Step(5);
  ASSERT_FALSE(bot->MoveController()->IsGrounded());
  Record();
  bot->Jump();
  EXPECT_EQ(presses.moves, "U") << "the first burst is pressed at once";
  Tick(1);
  // The wait stood at 0.125 s of 0.25 s. If asking again did not restart it, the second burst
  // would come one tick from here; it comes after two.
  bot->Jump();  // asking again restarts the wait, no press
  EXPECT_EQ(presses.moves, "U");
  Tick(1);
  EXPECT_EQ(presses.moves, "U");
  Tick(1);
  EXPECT_EQ(presses.moves, "UU");
  EXPECT_FALSE(bot->JetpackAction().has_value());

  // The slot is empty again, so this request presses at once and gives the third U. The 0.5 s
  // below is past the wait, but the bot is on the ground by then: the slot is cleared without a
  // fourth press.
  bot->Jump();
  bot->MoveController()->TouchGround();  // lands first
  f->GetTransform().SetPosition(Vec3(0, 0.5f, 0));
  bot->MoveController()->TouchGround();
  ASSERT_TRUE(bot->MoveController()->IsGrounded());
  bot->UpdateActions(0.5f);
  EXPECT_EQ(presses.moves, "UUU");
  EXPECT_FALSE(bot->JetpackAction().has_value());
}

TEST_F(BotActions, WanderingTurnsAwayFromTheWallItFaces) {
  SetUpBot(TestBotData(0.25f), 3.5f);
  f->SetDirection(1);
  // Twenty rounds catch a choice that only sometimes goes wrong. The queue is cleared each time,
  // otherwise the current action could be left from an earlier round.
  for (int i = 0; i < 20; ++i) {
    bot->ClearActions();
    bot->Wonder(false, false);
    ASSERT_FALSE(bot->CurrentAction() == std::nullopt);
    EXPECT_EQ(Letter(*bot->CurrentAction()), "M-1");
  }
}

// After a real shot: collect the bullet or restart the main objective.
TEST_F(BotActions, AfterAShotTheBotGoesForItsBulletAlwaysWhenEmptyHanded) {
  struct Case {
    int bullets;
    float odds;
    int minCollects, maxCollects;  // over 1010 decisions
  };
  // With one bullet the hand is empty after the shot and the odds do not matter. With a second
  // bullet left they do: odds of 0 still collect now and then (1 to 25 times), 100 collects every
  // time, and 50 must land near half of 1010, which is 505.
  const Case cases[] = {{1, 0, 1010, 1010}, {2, 0, 1, 25}, {2, 100, 1010, 1010}, {2, 50, 420, 590}};
  auto shooters = StillFighters({0, 1, 2, 3}, {-3, -1, 1, 3});
  for (int k = 0; k < 4; ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(testing::Message() << c.bullets << " bullets, odds " << c.odds);
    auto data = TestBotData(0.25f);
    data->_multiBulletCollectOdds = c.odds;
    VkPlayer* shooter = shooters[k];
    VkBot* b = MakeBot(shooter, data);
    auto main = std::make_shared<VkNothingObjective>();
    b->BeginMatch(std::make_shared<VkObjectiveOnlyLoop>(), main);
    WeaponsArena::GiveGun(shooter, c.bullets);
    // A real press, not a recorded one: OnShot needs a bullet in the list of shot bullets to go
    // for.
    shooter->GetComponent<VkPlayerInput>()->Shoot();
    ASSERT_EQ(b->ShooterController()->ShotBullets().size(), 1u);
    int collects = 0;
    for (int i = 0; i < 1010; ++i) {
      b->OnShot();
      if (!b->Objective()->IsMain()) {
        ++collects;
        EXPECT_EQ(b->BulletToCollect(), b->ShooterController()->ShotBullets()[0].Get());
      }
      // Back to the main objective, so that each decision starts from the same state and a collect
      // is not counted twice.
      b->SetObjective(main);
    }
    EXPECT_GE(collects, c.minCollects);
    EXPECT_LE(collects, c.maxCollects);
  }
}

// One step toward a bullet lying at an offset from the bot, facing right, on the ground or high.
TEST_F(BotActions, CollectBulletTable) {
  struct Case {
    const char* name;
    Vec2 bot, bullet;
    const char* queue;
  };
  // The vertical rows show how the limits combine. Two units above the bullet and 0.5 to the side
  // gives a dive, one unit above gives none, and two above but 2 to the side gives a dash in place
  // of the dive.
  const Case cases[] = {
      {"close ahead: nothing", {0, 0.5f}, {0.3f, 0.5f}, ""},
      {"close behind: within the close distance no turn", {0, 0.5f}, {-0.4f, 0.5f}, ""},
      {"behind: turn", {0, 0.5f}, {-1, 0.5f}, "M-1"},
      {"far behind: turn and dash", {0, 0.5f}, {-2, 0.5f}, "M-1 D-1"},
      {"far ahead: dash", {0, 0.5f}, {2, 0.5f}, "D1"},
      {"above: jump", {0, 0.5f}, {0.2f, 1.7f}, "J"},
      {"below and near while high: dive", {0, 2.5f}, {0.5f, 0.5f}, "V"},
      {"below but low: no dive", {0, 1.5f}, {0.5f, 0.5f}, ""},
      {"below and far while high: no dive, dash", {0, 2.5f}, {2, 0.5f}, "D1"},
  };
  SetUpBot();
  auto* holder = GameObject::Create("Holder");
  VkPlayerBullet* bullet = WeaponsArena::MakeBullet(holder);
  bot->SetBulletToCollect(bullet);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The order matters: clear the last row's actions, face right, then place the fighter, whose
    // Update(0) refreshes what the bot sees. CollectBullet then only queues, and as no time passes
    // the queue is its whole decision.
    bot->ClearActions();
    f->SetDirection(1);
    Place(bot, f, c.bot);
    bullet->GetTransform().SetPosition(Vec3(c.bullet, 0));
    bot->CollectBullet();
    EXPECT_EQ(Queue(*bot), c.queue);
  }
}

// A bot that shot its only bullet walks to it, picks it back and resumes its main objective.
TEST_F(BotActions, ShotBulletIsCollectedOnRealPhysics) {
  auto fighters = StillFighters({0, 1}, {0, 6});
  // StillFighters set both speeds to zero; this bot has to walk to its bullet.
  for (VkPlayer* p : fighters) p->CurrentSpeed = p->Speed = 4;
  VkBot* b = MakeBot(fighters[0], TestBotData(0.05f));
  auto* gun = WeaponsArena::GiveGun(fighters[0], 1);
  gun->SetShotDistance(3);
  b->BeginMatch(std::make_shared<VkObjectiveOnlyLoop>(), std::make_shared<VkNothingObjective>());
  b->CanShoot = true;
  b->MaxShotDistance = 10;
  b->PickTargetEnemy(fighters[1]);
  fighters[0]->SetDirection(1);
  // The rival must outlive the shot, or the bot would lose its target.
  fighters[1]->SetIsInvincible(true);
  bool collecting = false;
  // The loops are time limits, at least 12 s to shoot and 16 s to fetch the bullet, and end as
  // soon as the state is reached.
  for (int i = 0; i < 600 && !collecting; ++i) {
    Run(1.0 / 50);
    collecting = b->Objective() && !b->Objective()->IsMain();
  }
  ASSERT_TRUE(collecting) << "the bot shot and went for its bullet";
  EXPECT_FALSE(b->CanShoot);
  bool back = false;
  for (int i = 0; i < 800 && !back; ++i) {
    Run(1.0 / 50);
    back = gun->BulletsInHand() == 1 && b->Objective()->IsMain();
  }
  EXPECT_TRUE(back) << "bullet picked back, main objective resumed";
  EXPECT_TRUE(b->CanShoot);
}

// The waiting actions keep their order through the ring's wrap and growth, and a queue that
// stays short never grows its storage.
TEST(BotActionQueue, FirstInFirstOutThroughWrapAndGrowth) {
  VkBotActionQueue queue;
  std::deque<int> expected;
  const size_t start = queue.capacity();
  auto check = [&] {
    ASSERT_EQ(queue.size(), expected.size());
    size_t i = 0;
    for (const VkBotAction& a : queue) EXPECT_EQ(std::get<VkMoveAction>(a)._direction, expected[i++]);
  };
  int next = 0;
  // Steady play: a few in, a few out, many times round the ring.
  for (int round = 0; round < 100; ++round) {
    // The direction field serves as a serial number here, so the order can be read back from the
    // actions.
    for (int k = 0; k < 3; ++k) queue.push_back(VkMoveAction(0, next)), expected.push_back(next++);
    for (int k = 0; k < 3; ++k) queue.pop_front(), expected.pop_front();
  }
  EXPECT_EQ(queue.capacity(), start);
  // A burst past the capacity while the head sits mid-ring.
  for (int k = 0; k < 5; ++k) queue.push_back(VkMoveAction(0, next)), expected.push_back(next++);
  queue.pop_front(), expected.pop_front();
  // Three times the starting capacity on top of the four actions still waiting forces growth
  // whatever that capacity is.
  for (size_t k = 0; k < 3 * start; ++k) queue.push_back(VkMoveAction(0, next)), expected.push_back(next++);
  EXPECT_GT(queue.capacity(), start);
  check();
  EXPECT_EQ(std::get<VkMoveAction>(queue.front())._direction, expected.front());
  queue.clear();
  EXPECT_TRUE(queue.empty());
  queue.push_back(VkWaitAction(1));
  EXPECT_EQ(queue.size(), 1u);
}

// Whether its bullet is drawn (a hidden fighter's was not) does not tell the bot it is back: only
// the pick-up ends the collecting.
TEST_F(BotActions, CollectingEndsOnThePickUpNotOnHowTheBulletIsDrawn) {
  SetUpBot();
  // A single bullet leaves the hand empty after the shot, so OnShot is certain to choose
  // collecting.
  WeaponsArena::GiveGun(f, 1);
  auto main = std::make_shared<VkNothingObjective>();
  bot->BeginMatch(std::make_shared<VkObjectiveOnlyLoop>(), main);
  f->GetComponent<VkPlayerInput>()->Shoot();
  bot->OnShot();
  VkPlayerBullet* bullet = bot->BulletToCollect();
  ASSERT_NE(bullet, nullptr);
  bullet->BulletSprite()->SetEnabled(false);
  bot->Update(1);
  EXPECT_FALSE(bot->Objective()->IsMain()) << "a hidden bullet in play is still to collect";
  bullet->GetBackByPlayer(f);
  bot->Update(1);
  EXPECT_EQ(bot->Objective(), main);
}

}  // namespace
}  // namespace vktest
