// Incoming bullets and moving hazards: what a bot notices and how it gets out of the way.
#include <gtest/gtest.h>

#include "BotArena.h"
#include "game/bots/VkActiveObstacles.h"

namespace vktest {
namespace {

// What the fighter can still do in the air decides several dodges, so each case names it apart
// from the height.
enum class Air { Ground, OneJump, Spent };

// Cases share one fighter and one bot. Put restores a known state through real jumps, then moves
// the fighter to the height the case wants, so height and jumps left can be chosen freely. The
// tests then call one reaction or check and compare the queue and the locks it leaves.
struct BotThreats : BotArena {
  VkPlayer* f = nullptr;
  VkBot* bot = nullptr;

  // The bot always steers the fighter of the first slot given; the others stand still as enemies
  // or team mates.
  void SetUpBot(std::vector<int> pSlots = {0}, std::vector<float> pXs = {0}) {
    auto all = StillFighters(pSlots, pXs);
    f = all[0];
    bot = MakeBot(f);
  }
  // The fighter at a point, on the ground, after one jump (a second one left, no air dash) or
  // after both jumps; facing right, nothing queued.
  void Put(Vec2 pAt, Air pAir) {
    bot->ClearActions();
    bot->ResetFreeze();
    Place(nullptr, f, {pAt.x, 0.5f});
    h.Step(8);  // the waits of an earlier jump end
    // Placed again because the world has just run and may have moved the fighter.
    Place(nullptr, f, {pAt.x, 0.5f});
    auto* move = bot->MoveController();
    // Gives back the jumps an earlier case used up; without it, a case after a Spent one would
    // start with none.
    move->TouchGround();
    auto* input = f->GetComponent<VkPlayerInput>();
    // Jumps go through the fighter's input, not the bot, so the jump is really used and nothing
    // lands in the bot's queue.
    if (pAir != Air::Ground) input->Jump();
    if (pAir == Air::Spent) {
      h.Step(8);  // the second jump's wait
      input->Jump();
    }
    f->SetDirection(1);
    // The final place comes after the jumps, so their own height does not matter.
    Place(bot, f, pAt);
  }
};

TEST_F(BotThreats, BulletDodgeTable) {
  struct Case {
    const char* name;
    Vec2 bot;
    Air air;
    int facing;
    Vec2 bullet;
    int direction;
    const char* queue;
  };
  // Skin 0.1: the bot's edge is 0.6 from its centre, a bullet's 0.15 from its own.
  const Case cases[] = {
      {"level, on the ground: jump", {0, 0.5f}, Air::Ground, 1, {2, 0.5f}, -1, "J"},
      {"level, high with a jump left: dive", {0, 2.5f}, Air::OneJump, 1, {2, 2.5f}, -1, "V"},
      {"passing above, facing it: dash toward it", {0, 0.5f}, Air::Ground, 1, {2, 1.5f}, -1, "D1"},
      {"passing above, back to it: turn and dash", {0, 0.5f}, Air::Ground, -1, {2, 1.5f}, -1, "M1 D1"},
      {"from the left, back to it: turn and dash", {0, 0.5f}, Air::Ground, 1, {-2, 1.5f}, 1, "M-1 D-1"},
      {"hitting from below, a jump left: jump", {0, 2.5f}, Air::OneJump, 1, {2, 2.3f}, -1, "J"},
      {"hitting from below, no jump left: dive", {0, 2.5f}, Air::Spent, 1, {2, 2.3f}, -1, "V"},
      {"passing below, no dash: jump", {0, 2.5f}, Air::OneJump, 1, {2, 0.5f}, -1, "J"},
      {"passing above, no dash, high: dive", {0, 2.5f}, Air::Spent, 1, {2, 4}, -1, "V"},
      {"passing above, no dash, low: nothing", {0, 1.5f}, Air::Spent, 1, {2, 3}, -1, ""},
  };
  SetUpBot();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put(c.bot, c.air);
    // Has to follow Put, which leaves the fighter facing right.
    f->SetDirection(c.facing);
    bot->Update(0);
    bot->AvoidBullet(c.bullet, c.direction);
    EXPECT_EQ(Queue(*bot), c.queue);
  }
}

// Which bullets a bot at x 0 notices: an enemy (slot 1) and a team mate (slot 2) each shot two.
TEST_F(BotThreats, NoticedBulletsTable) {
  SetUpBot({0, 1, 2}, {0, 3, -3});
  auto all = std::vector<VkPlayer*>{f, VkGameManager::Instance()->Players()[1].Get(),
                                    VkGameManager::Instance()->Players()[2].Get()};
  // Shares the team before the bot is made again and before any shot, so that the mate's bullets
  // count as friendly in every case.
  all[2]->Team = f->Team;
  for (int i = 1; i < 3; ++i) WeaponsArena::GiveGun(all[i], 2);
  bots.clear();
  bot = MakeBot(f);  // gathers the bullets in hand now
  // Two fighters with two bullets each. The mate's are gathered too; they are ruled out later,
  // when the bot checks what is coming.
  ASSERT_EQ(bot->Bullets().size(), 4u);
  // The facing is set before the shot because it gives the bullet its direction, which the cases
  // rely on.
  auto shoot = [](VkPlayer* p, int d) {
    p->SetDirection(d);
    p->GetComponent<VkPlayerInput>()->Shoot();
    return p->PlayerInputManager()->ShooterController()->ShotBullets().back().Get();
  };
  VkPlayerBullet* left = shoot(all[1], -1);
  VkPlayerBullet* right = shoot(all[1], 1);
  VkPlayerBullet* mate = shoot(all[2], -1);
  ASSERT_TRUE(left && right && mate && left->IsActive());
  auto park = [](VkPlayerBullet* b, Vec2 at) { b->GetTransform().SetPosition(Vec3(at, 0)); };

  struct Case {
    const char* name;
    Vec2 left, right, mate;
    std::function<void()> change;
    const char* queue;  // bot on the ground facing right
  };
  // Far outside the sight box, so a bullet parked here plays no part in the case.
  const Vec2 away{100, 0};
  const Case cases[] = {
      {"incoming from the right", {2, 1.5f}, away, away, nullptr, "D1"},
      {"flying away", away, {2, 1.5f}, away, nullptr, ""},
      {"a team mate's", away, away, {2, 1.5f}, nullptr, ""},
      {"beyond the sight box's width", {4.5f, 1.5f}, away, away, nullptr, ""},
      {"above the sight box", {2, 2.1f}, away, away, nullptr, ""},
      {"hidden", {2, 1.5f}, away, away, [&] { left->BulletSprite()->SetEnabled(false); }, ""},
      {"harmless", {2, 1.5f}, away, away, [&] { left->EnemyCollider()->SetEnabled(false); }, ""},
      {"the nearer of two answers, with its own direction", {2, 1.5f}, {-1.5f, 1.5f}, away, nullptr, "M-1 D-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The hidden and harmless cases switch these off on the same bullet, so both are restored
    // before each case.
    left->BulletSprite()->SetEnabled(true);
    left->EnemyCollider()->SetEnabled(true);
    Put({0, 0.5f}, Air::Ground);
    // Parked after Put, which runs the world and could carry flying bullets on from their places.
    park(left, c.left);
    park(right, c.right);
    park(mate, c.mate);
    // Applied last, so that it acts on the finished scene. In the last case nothing changes: the
    // bullet from the left is 1.5 away and the other 2, so the bot answers the left one.
    if (c.change) c.change();
    bool expected = std::string(c.queue) != "";
    EXPECT_EQ(bot->CheckBullets(), expected);
    EXPECT_EQ(Queue(*bot), c.queue);
  }
}

// A hazard of fixed geometry met by a bot standing at x 0 facing right.
struct HazardCase {
  const char* name;
  Vec2 bot;
  Vec2 position, look;
  const char* queue;
  // A lock of 1 bars going right or jumping, -1 bars going left or diving, and 0 leaves both ways
  // open.
  int lockH, lockV;
};

// Calls one reaction directly, past the checks that pick a hazard, so a case tests only the
// geometry. Both locks are compared even when the queue is empty, since barring a move can be the
// whole answer.
void RunHazards(BotThreats& t, bool (VkBot::*pAvoid)(const VkIObstacle&), std::initializer_list<HazardCase> pCases) {
  for (const HazardCase& c : pCases) {
    SCOPED_TRACE(c.name);
    t.Put(c.bot, Air::Ground);
    // A new hazard for each case, so nothing set on one leaks into the next.
    FakeObstacle o;
    o.position = c.position;
    o.look = c.look;
    (t.bot->*pAvoid)(o);
    EXPECT_EQ(Queue(*t.bot), c.queue);
    EXPECT_EQ(t.bot->FreezeHorizontal, c.lockH);
    EXPECT_EQ(t.bot->FreezeVertical, c.lockV);
  }
}

TEST_F(BotThreats, DodgeballTable) {
  SetUpBot();
  // The heading picks the branch: sideways, down or up. The diagonal one matches none, so it
  // queues nothing and leaves both locks at 0. For a falling hazard the heights decide next: at 4
  // it is still above a bot at 0.5, while at 1 it is already below a bot at 3.
  RunHazards(*this, &VkBot::AvoidOneDirObstacle,
             {
                 {"flying at it horizontally: dive and face its heading", {0, 0.5f}, {3, 0.5f}, {-1, 0}, "V M-1", 1, 1},
                 {"behind it: turn to its back, never follow", {0, 0.5f}, {-3, 0.5f}, {-1, 0}, "", -1, 0},
                 {"falling on it: jump", {0, 0.5f}, {0.5f, 4}, {0, -1}, "J", -1, -1},
                 {"falling below its height: back off", {0, 3}, {0.5f, 1}, {0, -1}, "J M-1 D-1", 1, -1},
                 {"rising under it: dive", {0, 0.5f}, {0.5f, 0}, {0, 1}, "V", -1, 1},
                 {"any other heading: nothing", {0, 0.5f}, {-2, 0.5f}, {0.7f, 0.7f}, "", 0, 0},
             });
}

TEST_F(BotThreats, CatTable) {
  SetUpBot();
  // Two cases have the hazard level, heading left and 2 ahead. With the hazard at x 2 the bot
  // jumps over it; with it at 4, near the wall, the bot turns and flees instead. The two dives
  // differ in place: 1 across and 1 up is run under, 0.5 across and 1.5 up is dashed away from.
  // The climbing ones queue nothing and only bar the jump.
  RunHazards(
      *this, &VkBot::AvoidObstacle,
      {
          {"behind it: turn to its back", {0, 0.5f}, {-3, 0.5f}, {-1, 0}, "", -1, 0},
          {"coming at it on the ground: jump over", {0, 0.5f}, {2, 0.5f}, {-1, 0}, "J", -1, -1},
          {"just in from the wall: flee ahead", {2, 0.5f}, {4, 0.5f}, {-1, 0}, "M-1", 1, -1},
          {"diving at it from ahead: turn under it and dash through", {0, 0.5f}, {1, 1.5f}, {-1, -1}, "M-1 D-1", 1, -1},
          {"diving at it from just above: dash away from its heading", {0, 0.5f}, {0.5f, 2}, {-1, -1}, "D1", -1, 1},
          {"above it climbing: no jumping into it", {0, 0.5f}, {2, 3}, {-1, 1}, "", 0, 1},
          {"behind and below one climbing away: no jumping after it", {0, 0.5f}, {2, 3}, {1, 1}, "", 0, 1},
      });
}

TEST_F(BotThreats, RocketTables) {
  SetUpBot();
  // In the corner at x 4 the gap decides: with the hazard at 3 there is 1 left and the bot jumps
  // over it, with it at 3.7 only 0.3 is left and the bot dashes back through.
  RunHazards(*this, &VkBot::RunAwayFromChasingObstacle,
             {
                 {"behind a chasing one", {0, 0.5f}, {-2, 0.5f}, {-1, 0}, "", -1, 0},
                 {"a chasing one close ahead: turn away and dash", {0, 0.5f}, {1, 0.5f}, {-1, 0}, "M-1 D-1", 1, 0},
                 {"cornered by a low chasing one: jump over it", {4, 0.5f}, {3, 0.5f}, {1, 0}, "J", -1, -1},
                 {"cornered, the chasing one on it: dash back to the middle",
                  {4, 0.5f},
                  {3.7f, 0.5f},
                  {1, 0},
                  "M-1 D-1",
                  1,
                  0},
             });
  // A hazard after someone else needs less: in the corner at x 4, one at 2 only bars the way
  // toward it, and the jump comes when it is at 3.
  RunHazards(*this, &VkBot::RunAwayFromObstacle,
             {
                 {"one that hunts another, close: dash away", {0, 0.5f}, {-1, 0.5f}, {-1, 0}, "D1", -1, 0},
                 {"cornered by one that hunts another, still far: only barred from it",
                  {4, 0.5f},
                  {2, 0.5f},
                  {1, 0},
                  "",
                  -1,
                  0},
                 {"cornered by one that hunts another, close: jump over it", {4, 0.5f}, {3, 0.5f}, {1, 0}, "J", -1, -1},
             });
}

TEST_F(BotThreats, AllObstaclesCheckPicksTheNearestEarlierOnATie) {
  SetUpBot();
  Put({0, 0.5f}, Air::Ground);
  FakeObstacle far, first, second, inactive, missing;
  far.position = {3, 0.5f};
  first.position = {-1, 0.5f};
  second.position = {1, 0.5f};
  inactive.position = {0.1f, 0.5f};
  inactive.active = false;
  missing.position = {0.1f, 0.5f};
  missing.intersects = false;
  // The two at 0.1 are the nearest of all, but one is inactive and the other does not intersect,
  // so neither may win. The tie is between -1 and 1, both 1 away, and the order of this list
  // settles it.
  std::vector<VkIObstacle*> list{&far, &inactive, &first, &missing, &second};
  bot->AllObstaclesToAvoid = &list;
  EXPECT_TRUE(bot->CheckObstacles(false));
  EXPECT_EQ(bot->SingleObstacleToAvoid, &first);
  EXPECT_FALSE(bot->ShouldCheckObstacles);
  std::vector<VkIObstacle*> none{&inactive, &missing};
  bot->AllObstaclesToAvoid = &none;
  // Set by hand so that the clearing shows even though no hazard is found.
  bot->FreezeHorizontal = 1;
  EXPECT_FALSE(bot->CheckObstacles(false));
  EXPECT_TRUE(bot->ShouldCheckObstacles) << "watching goes on every frame";
  EXPECT_EQ(bot->FreezeHorizontal, 0) << "every check clears the locks";
  EXPECT_EQ(bot->SingleObstacleToAvoid, nullptr);
}

TEST_F(BotThreats, KeptActiveObstaclesFollowTheirObjectsAndTheListTheyStandFor) {
  SetUpBot();
  Put({0, 0.5f}, Air::Ground);
  FakeObstacle far, first, second, hidden;
  far.position = {3, 0.5f};
  first.position = {-1, 0.5f};
  second.position = {1, 0.5f};
  hidden.position = {0.1f, 0.5f};
  GameObject* parent = GameObject::Create("Hazards");
  std::vector<GameObject*> objects;
  for (const char* name : {"Far", "Hidden", "First", "Second"}) objects.push_back(GameObject::Create(name, parent));
  std::vector<VkIObstacle*> list;
  // The keeper is tied to this very list, so each entry has to go into both, in the same order.
  VkActiveObstacles kept(list);
  FakeObstacle* order[] = {&far, &hidden, &first, &second};
  for (size_t i = 0; i < 4; ++i) {
    list.push_back(order[i]);
    kept.Add(order[i], objects[i]);
  }
  // Switches the hazard's own flag and its object together: the flag is what the hazard reports,
  // the object is what the keeper follows.
  auto hide = [&](FakeObstacle& pObstacle, GameObject* pObject, bool pActive) {
    pObstacle.active = pActive;
    pObject->SetActive(pActive);
  };
  // At 0.1 it would be the nearest, so picking another one proves it is left out.
  hide(hidden, objects[1], false);
  bot->AllObstaclesToAvoid = &list;
  bot->ActiveObstaclesToAvoid = &kept;
  ASSERT_TRUE(kept.Covers(&list));
  EXPECT_EQ(kept.Active(), (std::vector<VkIObstacle*>{&far, &first, &second}));
  EXPECT_TRUE(bot->CheckObstacles(false));
  EXPECT_EQ(bot->SingleObstacleToAvoid, &first) << "the nearest, the earlier on a tie";
  hide(first, objects[2], false);
  EXPECT_TRUE(bot->CheckObstacles(false));
  EXPECT_EQ(bot->SingleObstacleToAvoid, &second) << "switched off since the last look";
  hide(hidden, objects[1], true);
  EXPECT_TRUE(bot->CheckObstacles(false));
  EXPECT_EQ(bot->SingleObstacleToAvoid, &hidden) << "switched back on";
  // The hazards' own flags still say active here, so finding nothing shows that the bot takes the
  // keeper's answer and not its own reading of the list.
  parent->SetActive(false);
  EXPECT_TRUE(kept.Active().empty()) << "off with the parent";
  EXPECT_FALSE(bot->CheckObstacles(false));
  parent->SetActive(true);
  // The first one stays out, as its own object was switched off before the parent. The one
  // switched back on returns to its place in list order, not to the end.
  EXPECT_EQ(kept.Active(), (std::vector<VkIObstacle*>{&far, &hidden, &second}));
  // An entry the keeper was not told of: the bot reads the whole list itself.
  FakeObstacle added;
  added.position = {0.05f, 0.5f};
  // Put in the list but not in the keeper. At 0.05 it is nearer than the one at 0.1, so it is
  // picked only if the bot reads the list itself.
  list.push_back(&added);
  EXPECT_FALSE(kept.Covers(&list));
  EXPECT_TRUE(bot->CheckObstacles(false));
  EXPECT_EQ(bot->SingleObstacleToAvoid, &added);
  // Holds the same entries in the same order, so only its being a different vector can make the
  // answer false.
  std::vector<VkIObstacle*> other = list;
  EXPECT_FALSE(kept.Covers(&other)) << "another list";
}

// The keeper stands for its list only while the list holds exactly its entries: an edit between
// the ends, with the size and both ends unchanged, is seen, and the bot reads the list itself.
TEST_F(BotThreats, KeptActiveObstaclesStopStandingForAListEditedBetweenItsEnds) {
  SetUpBot();
  Put({0, 0.5f}, Air::Ground);
  struct Case {
    const char* what;
    // The edits capture nothing, so plain function pointers can hold them; the second argument is
    // the entry to put in.
    void (*edit)(std::vector<VkIObstacle*>&, VkIObstacle*);
    bool covered;
  };
  const Case cases[] = {
      {"untouched", [](std::vector<VkIObstacle*>&, VkIObstacle*) {}, true},
      {"a middle entry replaced", [](std::vector<VkIObstacle*>& l, VkIObstacle* n) { l[1] = n; }, false},
      {"the middle entries swapped", [](std::vector<VkIObstacle*>& l, VkIObstacle*) { std::swap(l[1], l[2]); }, false},
      {"a middle entry cleared", [](std::vector<VkIObstacle*>& l, VkIObstacle*) { l[2] = nullptr; }, false},
  };
  for (const Case& c : cases) {
    FakeObstacle ends[2], middle[2], replacement;
    ends[0].position = {3, 0.5f};
    ends[1].position = {-3, 0.5f};
    middle[0].position = {2, 0.5f};
    middle[1].position = {-2, 0.5f};
    // Nearest by far, 0.1 against 2 for the middle ones, so the bot must pick it whenever it sees
    // it.
    replacement.position = {0.1f, 0.5f};
    std::vector<VkIObstacle*> list;
    VkActiveObstacles kept(list);
    for (VkIObstacle* o : std::initializer_list<VkIObstacle*>{&ends[0], &middle[0], &middle[1], &ends[1]}) {
      list.push_back(o);
      kept.Add(o, GameObject::Create("Hazard"));
    }
    bot->AllObstaclesToAvoid = &list;
    bot->ActiveObstaclesToAvoid = &kept;
    // A check before the edit lets the bot use the keeper while it still matches, so the edit
    // comes after a successful look.
    ASSERT_TRUE(bot->CheckObstacles(false)) << c.what;
    c.edit(list, &replacement);
    EXPECT_EQ(kept.Covers(&list), c.covered) << c.what;
    ASSERT_TRUE(bot->CheckObstacles(false)) << c.what;
    // Both sides are true only for the replaced entry, which the keeper was never told of. The
    // cleared case also makes the bot get past a null entry in the list.
    EXPECT_EQ(bot->SingleObstacleToAvoid == &replacement, list[1] == &replacement) << c.what;
    // The list and the keeper end with this round of the loop, so the bot must let go of both.
    bot->AllObstaclesToAvoid = nullptr;
    bot->ActiveObstaclesToAvoid = nullptr;
  }
}

TEST_F(BotThreats, PendingCheckDropsWhatTheBotWasDoingTheFirstFrameAHazardIntersects) {
  SetUpBot();
  WeaponsArena::GiveGun(f, 1);
  // An objective that does nothing leaves the queue to the actions given below and to the
  // reaction.
  bot->BeginMatch(std::make_shared<VkObjectiveOnlyLoop>(), std::make_shared<VkNothingObjective>());
  Put({0, 0.5f}, Air::Ground);
  FakeObstacle ball;
  ball.position = {3, 0.5f};
  ball.look = {-1, 0};
  ball.intersects = false;
  std::vector<VkIObstacle*> list{&ball};
  bot->AllObstaclesToAvoid = &list;
  bot->ShouldCheckOneDirObstacles = true;
  bot->Move(-1);
  bot->Jump();
  bot->Shoot();
  // A short step: the queued turn and jump are still waiting when the next update finds the
  // hazard.
  bot->Update(0.01f);
  EXPECT_EQ(Queue(*bot), "M-1 J") << "nothing intersects: no reaction";
  ball.intersects = true;
  bot->Update(0.01f);
  EXPECT_FALSE(bot->ShouldCheckOneDirObstacles);
  // The turn here comes from the reaction, though it reads like the one queued before: the jump is
  // gone, and the lock checked below was set by dodging.
  EXPECT_EQ(Queue(*bot), "M-1") << "reacted at once; the dive is dropped on the ground";
  EXPECT_TRUE(bot->ShootAction().has_value()) << "a pending shot survives";
  EXPECT_EQ(bot->FreezeVertical, 1);
}

TEST_F(BotThreats, SingleObstacleCheck) {
  SetUpBot();
  Put({0, 0.5f}, Air::Ground);
  FakeObstacle rocket;
  rocket.position = {1, 0.5f};
  rocket.look = {-1, 0};
  EXPECT_FALSE(bot->CheckSingleObstacle(true)) << "no hazard given";
  bot->SingleObstacleToAvoid = &rocket;
  rocket.active = false;
  EXPECT_FALSE(bot->CheckSingleObstacle(true));
  // An inactive hazard keeps the check pending, so the bot reacts once it becomes active.
  EXPECT_TRUE(bot->ShouldCheckSingleObstacle);
  rocket.active = true;
  // Chooses the reaction to a chasing hazard, so one at 1 ahead gives the same turn and dash as in
  // the rocket table.
  bot->IsChasedByObstacle = true;
  // Queued only to be dropped: the reaction has to replace it, so no J may be left.
  bot->Jump();
  EXPECT_TRUE(bot->CheckSingleObstacle(true));
  EXPECT_EQ(Queue(*bot), "M-1 D-1");
  EXPECT_FALSE(bot->ShouldCheckSingleObstacle);
}

}  // namespace
}  // namespace vktest
