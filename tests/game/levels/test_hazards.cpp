/*
 * Steps a cat blast, a hopping cat and falling chickens through their whole course in the test
 * arena and checks where they are, what they hurt and when they go. The blast is built from JSON
 * written in the test, while cats and chickens come from the game's templates. The table tests
 * make a new hazard for each case, but the chicken test keeps the same fighters throughout and has
 * to reset them each time. The auto jump option also outlives a case, so it is set for each cat
 * and put back at the end.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <vector>

#include "LevelArena.h"
#include "game/characters/VkPlayer.h"
#include "game/levels/VkCat.h"
#include "game/levels/VkChicken.h"
#include "game/levels/VkEnemy.h"
#include "game/versus/VkMultiHelper.h"
#include "platform/render/SpriteRenderer.h"

namespace {

using Hazards = vktest::LevelArena;

// A cat blast as the cat level mode authors it: a kinematic hit area of radius 1 on the trigger
// layer growing from 0.3 to 1.3, its sound on a child.
struct CatBlast : vktest::LevelArena {
  // Keeps the template of the latest Make call for as long as the fixture lives; the next call
  // replaces it.
  std::shared_ptr<Template> made;
  // Builds the hierarchy dormant, resolves its references, wraps it as a template and returns the
  // blast of a new instance. The name hides the fixture's own Make, which has to be called as
  // LevelArena::Make in these tests.
  VkCatExplosion* Make(float pDuration, float pStay) {
    Json j = Json::parse(R"({"name": "CatBlast", "layer": "Hazard", "components": [
      {"type": "Rigidbody2D", "BodyType": "Kinematic"},
      {"type": "VkCatExplosion", "StartRange": 0.3, "Range": 1.3, "ExplosionSprite": "Blast#SpriteRenderer",
       "ExplosionCollider": "Blast#CircleCollider2D", "Sfx": "Sound#AudioSource"}],
     "children": [
      {"name": "Blast", "layer": "Trigger", "components": [
       {"type": "SpriteRenderer", "Sprite": "sprites/fighters/blast.json"},
       {"type": "CircleCollider2D", "enabled": false, "Radius": 1, "IsTrigger": true}]},
      {"name": "Sound", "components": [{"type": "AudioSource", "Clip": "audio/explosion.wav", "PlayOnAwake": false}]}]})");
    // Index 1 is the VkCatExplosion entry in the component list above; adding a component before
    // it would send both durations to the wrong one.
    j["components"][1]["ExplosionDuration"] = pDuration;
    j["components"][1]["ExplosionStayDuration"] = pStay;
    LoadContext ctx;
    ctx.file = "test/cat_blast.json";
    GameObject* root = Content::BuildDormant(j, ctx);
    // References name objects of the hierarchy, as in a template file.
    ctx.findObject = [root](const std::string& pPath) { return root->FindChild(pPath); };
    // References are resolved only now because looking them up needs the finished root. The size
    // is read on every round, so entries queued along the way are run too.
    for (size_t i = 0; i < ctx.deferred.size(); ++i) ctx.deferred[i]();
    // A fatal ASSERT can't be used here, since it returns without a value and this function
    // returns a pointer.
    EXPECT_EQ(ctx.errors, 0);
    made = std::make_shared<Template>(root, ctx.file);
    GameObject* g = Instantiate(*made);
    return g->GetComponent<VkCatExplosion>();
  }
};

// Follows one blast through its phases: white while it grows, black while it stays, then inactive.
// With a growth time of 0 the white phase is skipped and it is black straight after Explode.
TEST_F(CatBlast, GrowsWhiteFromNothingThenStaysBlackAndGoesBackToItsPool) {
  struct Case {
    const char* name;
    float duration, stay;
  };
  const Case cases[] = {{"growing", 0.2f, 0.3f}, {"of no growth", 0, 0.1f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* cat = GameObject::Create("Cat");
    cat->GetTransform().SetLocalPosition(Vec3(2, kFloor, 0));
    VkCatExplosion* blast = Make(c.duration, c.stay);
    SpriteRenderer* sprite = blast->_explosionSprite.Get();
    AudioSource* sound = blast->_sfx.Get();
    ASSERT_TRUE(sprite && sound && blast->_explosionCollider);
    blast->Explode(cat->AddComponent<VkExplosion>(), nullptr);
    EXPECT_EQ(blast->GetTransform().LocalPosition(), cat->GetTransform().LocalPosition());
    // The collider is authored disabled, so being enabled here shows that Explode switched it on.
    EXPECT_TRUE(blast->_explosionCollider->Enabled());
    // The sound plays on where the blast went off, left behind by it.
    EXPECT_EQ(sound->GetTransform().Parent(), nullptr);
    EXPECT_EQ(sound->GetTransform().Position(), blast->GetTransform().Position());
    EXPECT_TRUE(sound->IsPlaying());
    EXPECT_GE(sound->Pitch(), 0.9f);
    EXPECT_LE(sound->Pitch(), 1.1f);
    float scale = sprite->GetTransform().LocalScale().x;
    if (c.duration > 0) {
      EXPECT_EQ(sprite->Color(), Color::White());
      EXPECT_FLOAT_EQ(scale, blast->_startRange);
      h.StepSeconds(c.duration / 2);
      // Halfway between 0.3 and 1.3 is 0.8. Growing by 1 in 0.2 seconds makes 0.1 per step of
      // 0.02, so the tolerance of 0.11 allows for being one step off.
      EXPECT_NEAR(sprite->GetTransform().LocalScale().x, (blast->_startRange + blast->_range) / 2, 0.11f);
      // The extra 0.02 carries the clock one step past the end of the growth, so that the colour
      // has changed by the next check.
      h.StepSeconds(c.duration / 2 + 0.02);
    } else {
      EXPECT_FLOAT_EQ(scale, 0) << "nothing to grow";
    }
    EXPECT_EQ(sprite->Color(), Color::Black());
    EXPECT_TRUE(blast->GetGameObject()->ActiveSelf());
    h.StepSeconds(c.stay + 0.02);
    EXPECT_FALSE(blast->GetGameObject()->ActiveSelf());
  }
}

TEST_F(CatBlast, CreditsItsHitToTheCatsKillerAndVanishesOnIt) {
  std::vector<VkPlayer*> fighters = Fighters({-4});
  auto* enemy = LevelArena::Make<VkEnemy>("templates/levels/cat.json", Vec3(1.5f, kFloor, 0));
  ASSERT_TRUE(enemy);
  enemy->Revive();
  // Standing still, the enemy can only be reached by the blast growing onto it, not by walking
  // into it.
  enemy->CurrentSpeed = 0;
  h.Step(2);
  struct Kill {
    bool byPlayer = false;
    VkCharacter* assailant = nullptr;
    int count = 0;
  } kill;
  enemy->OnKilled.Add(fighters[0], [&](VkEnemy*, bool pByPlayer, VkCharacter* pAssailant) {
    // The whole record is replaced on each event, so the count is carried over by hand.
    kill = {pByPlayer, pAssailant, kill.count + 1};
  });
  // A stay of 5 seconds is far longer than the half second waited below, so a blast found inactive
  // went because of its hit and not because its time ran out.
  VkCatExplosion* blast = Make(0.2f, 5);
  GameObject* dead = GameObject::Create("DeadCat");
  dead->GetTransform().SetLocalPosition(Vec3(1, kFloor, 0));
  blast->Explode(dead->AddComponent<VkExplosion>(), fighters[0]);
  ASSERT_TRUE(StepUntil([&] { return kill.count > 0; }, 0.5));
  EXPECT_TRUE(kill.byPlayer);
  EXPECT_EQ(kill.assailant, fighters[0]);
  EXPECT_EQ(enemy->DeathType(), E_DeathType::Bullet);
  EXPECT_EQ(blast->Damages(), 1);
  EXPECT_FALSE(blast->GetGameObject()->ActiveSelf()) << "back to its pool on its first hit, long before its stay ends";
  EXPECT_EQ(fighters[0]->CurrentLife(), fighters[0]->Life) << "out of reach";
}

// Drops a cat from 1.5, times its wait on the floor, then samples one full hop. It must stand
// while it waits, move on only in the air and land at exactly floor height.
TEST_F(Hazards, ACatHopsLandingAtFloorHeightAndWalksOnlyInTheAir) {
  struct Case {
    const char* name;
    bool multi;
    E_Option autoJump;
    float expectedWait;
  };
  // The story cat runs with auto jump on and still waits its second: the option shortens the wait
  // only for a versus cat.
  const Case cases[] = {
      {"story cat", false, E_Option::On, 1},
      {"versus cat", true, E_Option::Off, 1},
      {"versus cat with auto jump", true, E_Option::On, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VkMultiHelper::RoundOptions().AutoJump = c.autoJump;
    auto made = Resources::Load<Template>("templates/levels/cat.json");
    ASSERT_TRUE(made);
    GameObject* g = Instantiate(*made);
    g->GetTransform().SetPosition(Vec3(-3, 1.5f, 0));
    auto* cat = g->GetComponentInChildren<VkCat>(true);
    // As authored on a versus cat.
    cat->IsMulti = c.multi;
    // IsMulti was written after the instance was made, so Awake is called by hand to let the cat
    // start from this case's value.
    cat->Awake();
    auto* enemy = g->GetComponent<VkEnemy>();
    enemy->SetDirection(1);
    // Falls from its height and lands on the floor.
    ASSERT_TRUE(StepUntil([&] { return cat->IsWaiting(); }, 2));
    EXPECT_FLOAT_EQ(g->GetTransform().Position().y, kFloor);
    float x = g->GetTransform().Position().x;
    float waited = 0;
    std::vector<float> speeds;
    // The limit of 3 seconds ends the loop if the cat never hops, so the test fails on the wait
    // below and doesn't hang.
    while (cat->IsWaiting() && waited < 3) {
      h.Step();
      waited += 0.02f;
    }
    // The loop is entered with the cat already waiting and so counts at least one step; an
    // expected wait of 0 is therefore compared as 0.02.
    EXPECT_NEAR(waited, std::max(c.expectedWait, 0.02f), 0.05f);
    EXPECT_NEAR(g->GetTransform().Position().x, x, 0.08f) << "standing while it waits";
    // One hop: the vertical speed runs from the jump force down through zero.
    float top = 0;
    while (!cat->IsWaiting() && speeds.size() < 200) {
      speeds.push_back(cat->SpeedY());
      top = std::max(top, g->GetTransform().Position().y);
      h.Step();
    }
    ASSERT_GT(speeds.size(), 5u);
    EXPECT_NEAR(speeds.front(), cat->JumpForce, 1.0f);
    // Speeds are sampled before each step, so the last one belongs to the moment just before
    // landing, when the cat is still falling.
    EXPECT_LT(speeds.back(), 0);
    EXPECT_GT(top, kFloor + 0.5f);
    EXPECT_GT(g->GetTransform().Position().x, x + 0.5f) << "it walked during the hop";
    EXPECT_FLOAT_EQ(g->GetTransform().Position().y, kFloor);
    Destroy(g);
    h.Step();
  }
  // The last case leaves the option on, and it is not part of the fixture, so it is switched back
  // by hand.
  VkMultiHelper::RoundOptions().AutoJump = E_Option::Off;
}

// Launches one chicken per case and follows it from the alert to its burst, on the floor or on a
// fighter. A fighter just hit by another chicken loses no further life, though this one still
// bursts on it.
TEST_F(Hazards, AChickenFallsOnItsLaneAfterTheAlertAndBursts) {
  struct Case {
    const char* name;
    E_ChickenType lane;
    E_StartPosition side;
    bool fighterBelow;
    bool fighterBlinkingFromAChicken;
    int livesLost;
  };
  const Case cases[] = {
      {"on the ground, right lane", E_ChickenType::RightThree, E_StartPosition::Right, false, false, 0},
      {"on the ground, left lane", E_ChickenType::LeftThree, E_StartPosition::Left, false, false, 0},
      {"on a fighter", E_ChickenType::LeftOne, E_StartPosition::Left, true, false, 1},
      {"on a fighter still blinking from a chicken", E_ChickenType::Center, E_StartPosition::Right, true, true, 0},
  };
  std::vector<VkPlayer*> fighters = Fighters({-1.5f, 0});
  std::vector<std::string> order;
  // The shared event is subscribed once, outside the loop; doing it per case would log each burst
  // several times. The own event belongs to a single chicken and is hooked up for each new one.
  VkChicken::OnChickenExplode.Add(fighters[0], [&] { order.push_back("shared"); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    order.clear();
    float laneX = static_cast<float>(c.lane) * VkChicken::OFFSET;
    VkPlayer* below = nullptr;
    for (size_t i = 0; i < fighters.size(); ++i) {
      // The fighters are reused, and an earlier case may have hurt one, so each is reactivated,
      // stopped and put back on its spot.
      fighters[i]->Reactivate();
      fighters[i]->CurrentSpeed = 0;
      fighters[i]->GetTransform().SetPosition(Vec3(i == 0 ? -1.5f : 0.0f, kFloor, 0));
    }
    h.StepSeconds(0.5);
    if (c.fighterBelow)
      for (VkPlayer* p : fighters)
        if (std::fabs(p->GetTransform().Position().x - laneX) < 0.1f) below = p;
    if (c.fighterBelow) { ASSERT_NE(below, nullptr); }
    int life = below ? below->CurrentLife() : 0;
    auto* chicken = Make<VkChicken>("templates/levels/chicken.json", Vec3());
    int index = 0;
    chicken->Init(c.side, c.lane, index);
    EXPECT_FALSE(chicken->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(chicken->GetTransform().Position().x, laneX);
    EXPECT_EQ(chicken->GetTransform().LocalScale().x < 0, c.side == E_StartPosition::Right);
    chicken->OnExplode.Add(fighters[0], [&](VkChicken*) { order.push_back("own"); });
    float top = chicken->GetTransform().Position().y;
    chicken->LaunchChicken(0);
    // Stops 0.1 seconds short of the alert's end: the chicken must still hang at its starting
    // height with its shadow already showing.
    h.StepSeconds(settings->ChickenAlertDelay - 0.1);
    EXPECT_FLOAT_EQ(chicken->GetTransform().Position().y, top) << "the alert comes first";
    EXPECT_TRUE(chicken->_shadow->ActiveSelf());
    float lowest = top;
    ASSERT_TRUE(StepUntil(
        [&] {
          // Updated only while the chicken is active, so after the burst it still holds the last
          // height seen in the fall.
          if (chicken->GetGameObject()->ActiveSelf()) lowest = chicken->GetTransform().Position().y;
          // Just hit by another chicken as this one comes down.
          if (c.fighterBlinkingFromAChicken && lowest < 3 && below->DeathType() != E_DeathType::Chicken) {
            below->Touch(nullptr, 1, false, E_DeathType::Chicken, "");
            // The baseline is taken again after the staged hit, so that livesLost counts only what
            // the falling chicken does. The death type checked above keeps that hit from being
            // repeated on every step.
            life = below->CurrentLife();
          }
          return !chicken->GetGameObject()->ActiveSelf();
        },
        5));
    EXPECT_EQ(order, (std::vector<std::string>{"shared", "own"}));
    EXPECT_FLOAT_EQ(chicken->GetTransform().Position().x, laneX) << "straight down";
    if (below) {
      EXPECT_EQ(life - below->CurrentLife(), c.livesLost);
      EXPECT_GT(lowest, kFloor) << "burst on the fighter";
    } else {
      EXPECT_LT(lowest, kFloor + 0.5f) << "burst on the ground";
    }
    Destroy(chicken->GetGameObject());
  }
}

// Init takes the sorting index by reference and moves it on, so passing the same variable to the
// next chicken stacks that one wholly in front. Afterwards the index is one past the highest order
// in use.
TEST_F(Hazards, ChickensInitialisedInARowSortAboveEachOther) {
  auto* first = Make<VkChicken>("templates/levels/chicken.json", Vec3());
  auto* second = Make<VkChicken>("templates/levels/chicken.json", Vec3());
  int index = 0;
  first->Init(E_StartPosition::Left, E_ChickenType::Center, index);
  second->Init(E_StartPosition::Left, E_ChickenType::Center, index);
  auto orders = [](VkChicken* c) {
    std::vector<SpriteRenderer*> s;
    // Init leaves a chicken inactive, so inactive objects have to be included in the search for
    // its sprites.
    c->GetGameObject()->GetComponentsInChildren<SpriteRenderer>(s, true);
    int lo = 1 << 30, hi = -(1 << 30);
    for (auto* r : s) lo = std::min(lo, r->SortingOrder()), hi = std::max(hi, r->SortingOrder());
    return std::pair{lo, hi};
  };
  EXPECT_GT(orders(second).first, orders(first).second);
  EXPECT_EQ(index, orders(second).second + 1);
}

}  // namespace
