/*
 * Drives rounds of the cat mode on a stepped clock and checks when cats enter, what sets them off,
 * how long a stun lasts, and what bots and obstacle lists know of them. The tests here first call
 * Round with one flag per slot (true for a bot), then either call Go so the mode runs its own
 * waves, or release cats by hand through SpawnCat and CheckCats. Tests that place a cat themselves
 * skip Go or call the pool back after it, so no wave gets in the way. Cats and explosions are read
 * from the mode's pools, and credit for a blast from the fixture's achievement recorder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModeFixture.h"
#include "SeededModeRounds.h"
#include "game/versus/modes/VkMultiExplosion.h"
#include "game/versus/modes/VkVersusCatManiaMode.h"

namespace {

class CatAchievements : public vktest::RecordingAchievements {
 public:
  int cats = 0;
  // Increments of other achievements are dropped and nothing is passed on to the base class. The
  // sum in cats is the only trace, so a test resets it before the action it measures.
  void IncrementValue(E_Achievements pAchievement, uint32_t pValue) override {
    if (pAchievement == E_Achievements::VersusCats) cats += static_cast<int>(pValue);
  }
};

struct CatMania : vktest::ModeRound<VkVersusCatManiaMode> {
  std::shared_ptr<CatAchievements> counting = std::make_shared<CatAchievements>();
  void SetUp() override {
    ModeRound::SetUp();
    modeTemplate = "templates/modes/cat_mania.json";
    // Set after the base set-up, so this recorder is the one in place when a round begins.
    VkServiceManager::Instance()->SetAchievements(counting);
  }
  int Exploding() const {
    int n = 0;
    // A null from Get ends the walk over the pool. An explosion adds 1 only while it is exploding
    // on an active object, so a finished one still lying in the pool adds nothing.
    for (int i = 0; auto* e = mode->_explosionPool->Get<VkMultiExplosion>(i); ++i)
      n += e->IsExploding() && e->GetGameObject()->ActiveSelf();
    return n;
  }
  // One cat released at once, placed and heading as asked.
  VkMultiCat* Release(float pX, int pDirection) {
    mode->SpawnCat(1);
    // The pointer is taken from the wave before CheckCats lets the cat out. Position and direction
    // are set after the release, so they replace whatever the spawn chose.
    VkEnemy* enemy = mode->Wave().front();
    EXPECT_TRUE(mode->CheckCats(0));
    auto* cat = static_cast<VkMultiCat*>(enemy);
    cat->GetTransform().SetPosition(Vec3(pX, kFloor, 0));
    cat->SetDirection(pDirection);
    return cat;
  }
};

TEST_F(CatMania, FightersStunEachOtherAndOnlyCatBlastsCostHearts) {
  Round({false, true, true});
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(fighters[i]->Team, i);
    // Invincibility and a harmless gun together keep a fighter's shot from costing another a
    // heart, while the enemy layer checked below makes them targets for each other.
    EXPECT_TRUE(fighters[i]->IsInvincible());
    EXPECT_EQ(fighters[i]->GetGameObject()->layer, settings->LayerEnemy);
    EXPECT_TRUE(versus[i]->Gun()->IsHarmless());
  }
  // Cats still waiting in the pool are already listed as obstacles, before a single one is
  // released.
  EXPECT_EQ(mode->AllObstacles().size(), static_cast<size_t>(mode->_catPool->StartCount));
  Go();
  for (VkBot* bot : bots) {
    // The addresses are compared, not the contents: the bot must look at the mode's own list, so
    // that cats added later reach it without being handed over again.
    EXPECT_EQ(bot->AllObstaclesToAvoid, &mode->AllObstacles());
    ASSERT_NE(bot->ActiveObstaclesToAvoid, nullptr);
    EXPECT_TRUE(bot->ActiveObstaclesToAvoid->Covers(&mode->AllObstacles()));
  }
}

TEST_F(CatMania, AWavesCatsEnterTheirDelayApartAndTheNextWaveFollowsTheLast) {
  Round({false, false});
  // With three cats per wave the releases fall at 0, 0.5 and 1.0 s, and the next wave starts one
  // delay after the third, at 2.0 s. The increment period of 1000 keeps the count at three for the
  // whole test.
  mode->_catFrequency = 0.5f;
  mode->_catDelay = 1;
  mode->_incrementFrequency = 1000;
  for (int i = 0; i < 2; ++i) mode->IncrementCatCounter();
  ASSERT_EQ(mode->CatCount(), 3);
  std::vector<double> entered;
  // One flag per pool slot, remembering the previous frame. The pool index is used directly, so
  // the pool must stay within 20 cats here.
  std::vector<bool> wasActive(20, false);
  double start = Time::UnscaledTime();
  Go();
  while (Time::UnscaledTime() - start < 2.5) {
    for (int i = 0; auto* cat = mode->_catPool->Get<VkMultiCat>(i); ++i) {
      bool active = cat->GetGameObject()->ActiveSelf();
      // A cat enters on the frame its object turns active while it is alive. The flag is updated
      // whatever the state, so the same cat is not counted again until it has been inactive for a
      // frame.
      bool entering = active && !wasActive[static_cast<size_t>(i)] && cat->State() == E_CharacterState::Alive;
      wasActive[static_cast<size_t>(i)] = active;
      if (entering) {
        entered.push_back(Time::UnscaledTime() - start);
        EXPECT_EQ(cat->Direction(), cat->GetTransform().Position().x < 0 ? 1 : -1) << "heading into the arena";
        EXPECT_GT(std::fabs(cat->GetTransform().Position().x), 5.5f) << "from beyond a side";
      }
    }
    h.Step();
  }
  // At least four, because a fifth release is due at 2.5 s, right where the loop stops, and may or
  // may not be seen. It is an assertion because the entries are indexed below.
  ASSERT_GE(entered.size(), 4u);
  EXPECT_NEAR(entered[0], 0, 0.03);
  EXPECT_NEAR(entered[1], 0.5, 0.05);
  EXPECT_NEAR(entered[2], 1.0, 0.05);
  EXPECT_NEAR(entered[3], 2.0, 0.06) << "the next wave, a delay after the third cat";
}

TEST_F(CatMania, ACatGoesOffWhenHitOrWhenItRunsIntoSomeoneAndLeavesOtherwise) {
  struct Case {
    const char* name;
    int explosions;
    int catsCredited;
  };
  const Case cases[] = {{"shot by a fighter", 1, 1},
                        {"running into a fighter", 1, 1},
                        {"meeting another cat", 2, 0},
                        {"reaching the far wall", 0, 0}};
  Round({false, false});
  mode->_catPool->Get<VkMultiCat>(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string name = c.name;
    for (VkPlayer* p : fighters) {
      // Undoes the previous case: the fighter run into has lost a heart by then.
      p->Reactivate();
      p->SetCurrentLife(p->Life);
    }
    fighters[0]->GetTransform().SetPosition(Vec3(-4, kFloor, 0));
    // The cat starts at -1.5 and runs right. A fighter at 1.0 stands in its way; at 2.5 he leaves
    // room for a second cat coming from 0.5 to meet it first. For the far wall the cat starts at
    // 4.8, already past him.
    fighters[1]->GetTransform().SetPosition(Vec3(name == "running into a fighter" ? 1.0f : 2.5f, kFloor, 0));
    h.StepSeconds(0.2);
    counting->cats = 0;
    int lives = fighters[1]->CurrentLife();
    VkMultiCat* cat = Release(name == "reaching the far wall" ? 4.8f : -1.5f, 1);
    VkMultiCat* other = name == "meeting another cat" ? Release(0.5f, -1) : nullptr;
    // Already past the near wall.
    cat->SetIsIn(true);
    if (name == "shot by a fighter") {
      h.StepSeconds(0.1);
      fighters[0]->SetDirection(1);
      versus[0]->ActivateGun(true);
      Shooter(0)->Shoot();
    }
    // The peak of simultaneous explosions, since two cats that meet must both go off. Five more
    // frames are watched after the cat has gone, in case its blast only shows then.
    int most = 0;
    for (int i = 0; i < 400 && cat->GetGameObject()->ActiveSelf(); ++i) {
      h.Step();
      most = std::max(most, Exploding());
    }
    for (int i = 0; i < 5; ++i) {
      h.Step();
      most = std::max(most, Exploding());
    }
    EXPECT_FALSE(cat->GetGameObject()->ActiveSelf());
    if (other) { EXPECT_FALSE(other->GetGameObject()->ActiveSelf()); }
    EXPECT_EQ(most, c.explosions);
    EXPECT_EQ(counting->cats, c.catsCredited) << "the human it went off on earns the cat";
    if (name == "running into a fighter") {
      EXPECT_EQ(lives - fighters[1]->CurrentLife(), 1) << "the blast costs a heart through invincibility";
      EXPECT_EQ(fighters[1]->DeathType(), E_DeathType::Cat);
    }
    // Lets the blast die down, so that it is not counted in the next case.
    h.StepSeconds(1);
  }
}

TEST_F(CatMania, AStunFreezesTheVictimForTheDurationAfterTheLastStun) {
  Round({false, true});
  mode->_freezeDuration = 1;
  Go();
  mode->_catPool->CallBack();
  // bots holds bots only, so bots[0] below is the brain of fighters[1], the victim.
  auto frozen = [&] { return fighters[1]->SpeedFactor() == 0; };
  mode->OnStunned(fighters[0], fighters[1]);
  EXPECT_TRUE(frozen());
  EXPECT_TRUE(bots[0]->IsFrozen);
  h.StepSeconds(0.6);
  mode->OnStunned(fighters[0], fighters[1]);
  // Now 1.4 s after the first stun, whose wait of 1 s would be over, but only 0.8 s after the
  // second. The next 0.3 s passes the second one's end too.
  h.StepSeconds(0.8);
  EXPECT_TRUE(frozen()) << "the second stun restarted the wait";
  h.StepSeconds(0.3);
  EXPECT_FALSE(frozen());
  EXPECT_FALSE(bots[0]->IsFrozen);
  // A cat is no one to freeze.
  mode->OnStunned(fighters[0], mode->_catPool->Get<VkMultiCat>(0));
  EXPECT_FALSE(frozen());
}

TEST_F(CatMania, CatsFromAGrownPoolAreObstaclesTooAndSortingOrdersStayBounded) {
  Round({false, true});
  int start = mode->_catPool->StartCount;
  // More cats at once than the pool made.
  mode->SpawnCat(start + 2);
  EXPECT_EQ(mode->AllObstacles().size(), static_cast<size_t>(start + 2));
  for (VkEnemy* cat : mode->Wave()) {
    // The list holds pointers to the obstacle base, which may differ in address from the enemy
    // pointer. Going through VkMultiCat gives the pointer the list would hold.
    auto* obstacle = static_cast<VkIObstacle*>(static_cast<VkMultiCat*>(cat));
    EXPECT_NE(std::find(mode->AllObstacles().begin(), mode->AllObstacles().end(), obstacle),
              mode->AllObstacles().end());
  }
  // A time far beyond the wave's last release lets the whole wave out in one call.
  mode->CheckCats(100);
  VkActiveObstacles* kept = &mode->ActiveObstacles();
  EXPECT_TRUE(kept->Covers(&mode->AllObstacles())) << "the grown pool's cats are kept too";
  std::vector<VkIObstacle*> active;
  // Rebuilds the active list the slow way. The comparison that follows covers order as well as
  // content.
  for (VkIObstacle* o : mode->AllObstacles())
    if (o->IsActive()) active.push_back(o);
  EXPECT_EQ(kept->Active(), active);
  EXPECT_EQ(active.size(), static_cast<size_t>(start + 2));
  mode->_catPool->CallBack();
  EXPECT_TRUE(kept->Active().empty()) << "called back, none is active";
  // A long round: each new cat sorts above the last, and orders start over past the limit.
  mode->_sortingBaseLimit = 40;
  // Slot 0 is watched throughout, which relies on the pool handing out the same cat after each
  // call back.
  auto* sprite = mode->_catPool->Get<VkMultiCat>(0)->GetComponent<SpriteRenderer>();
  int previous = -1, restarts = 0;
  for (int wave = 0; wave < 200; ++wave) {
    mode->SpawnCat(1);
    mode->CheckCats(100);
    mode->_catPool->CallBack();
    EXPECT_LE(sprite->SortingOrder(), mode->_sortingBaseLimit + 1);
    // A drop from the previous order marks a restart. Starting from -1 keeps the first wave from
    // counting as one.
    restarts += sprite->SortingOrder() < previous;
    previous = sprite->SortingOrder();
  }
  EXPECT_GE(restarts, 3);
}

TEST_F(CatMania, ABotSeesACatInItsPathAndOnItsHops) {
  Round({true, true});
  Go();
  mode->_catPool->CallBack();
  auto* cat = mode->_catPool->Get<VkMultiCat>(0);
  cat->GetGameObject()->SetActive(true);
  struct Case {
    Vec2 cat;
    int direction;
    bool seen;
    float botY = kFloor;
  };
  // The bot stands at x -1.2, on the floor unless told. The last one is only near the point ahead
  // on the cat's diagonal, more than 3.5 from the cat itself.
  const Case cases[] = {{{-3.2f, 0.5f}, 1, true},
                        {{-1.2f, 3.5f}, 1, true},
                        {{3.5f, 0.5f}, -1, false},
                        {{-4.8f, 3.5f}, 1, false},
                        {{-4.12f, kFloor}, 1, true, kFloor + 2.92f}};
  h.StepSeconds(0.05);
  for (const Case& c : cases) {
    cat->GetTransform().SetPosition(Vec3(c.cat, 0));
    cat->SetDirection(c.direction);
    fighters[1]->GetTransform().SetPosition(Vec3(-1.2f, c.botY, 0));
    h.Step();
    // Bot takes a slot number, unlike an index into bots. Both slots are bots here, so the two
    // agree.
    VkBot* bot = mode->Bot(1);
    ASSERT_NE(bot, nullptr);
    bot->Update(0);
    EXPECT_EQ(cat->Intersects(*bot), c.seen) << c.cat.x << ", " << c.cat.y;
  }
}

VK_SEEDED_MODE_ROUNDS(CatManiaRounds, "data/modes/cat_mania.json");

}  // namespace
