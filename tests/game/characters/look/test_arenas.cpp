/*
 * Loads the game's arena scenes and steps them to check that scene data, game manager and fighters
 * agree. The fixture loads a scene by name and, when a test ends, clears global state that would
 * carry over. Some tests compare what a scene sets up, such as costumes, display, cameras and wall
 * geometry; others play in the developer arena by walking into walls, shooting and flying. Most
 * end by requiring that no error was logged, which catches trouble the other checks don't look at.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "Harness.h"
#include "game/characters/VkPlayer.h"
#include "game/characters/VkTouchInputs.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/flow/VkSignificantPositions.h"
#include "game/core/fx/VkFxManager.h"
#include "game/core/fx/VkPooledFx.h"
#include "game/characters/look/VkCamera.h"
#include "game/characters/look/VkCustomizedCharacter.h"
#include "game/characters/look/VkDynamicCamera.h"
#include "game/characters/look/VkHudHealth.h"
#include "game/characters/look/VkJetpackController.h"
#include "game/characters/weapons/VkManualShooterController.h"
#include "game/core/items/VkItemDatabase.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Graphic.h"

namespace {

struct ArenaTest : ::testing::Test {
  Harness h{0.02};
  // Captures from before the scene is loaded, so errors raised while loading count too.
  LogCapture log;
  VkGameManager* gm = VkGameManager::Instance();

  Scene* Load(const char* pName) {
    // The build settings are read before the name is turned into an index. A failure here is
    // recorded without leaving the function, so callers assert on the returned scene.
    EXPECT_TRUE(SceneManager::LoadBuildSettings());
    return SceneManager::LoadSceneNow(SceneManager::BuildIndexByName(pName));
  }
  ~ArenaTest() override {
    // The manager instance outlives the test, so a prefab left set here would still be there for
    // the next one.
    gm->GameLogicPrefab.reset();
    VkTouchInputs::Enable = false;
  }
};

TEST_F(ArenaTest, DevArenaFieldsFourDressedFightersWithTheirDisplay) {
  Scene* scene = Load("dev_arena");
  ASSERT_NE(scene, nullptr);
  h.Step(5);
  ASSERT_NE(gm->Camera(), nullptr);
  EXPECT_NE(gm->UICamera.Get(), nullptr);
  float start[4];
  for (int i = 0; i < 4; ++i) {
    VkPlayer* p = gm->Players()[static_cast<size_t>(i)].Get();
    // Pointers that later lines follow are checked with ASSERT, which leaves the test at once;
    // plain values use EXPECT, so the remaining checks still report.
    ASSERT_NE(p, nullptr) << i;
    // Kept as the base for the movement checks one second later.
    start[i] = p->GetTransform().Position().x;
    EXPECT_EQ(p->IsBot, i != 0);
    auto* look = p->GetComponent<VkCustomizedCharacter>();
    ASSERT_NE(look->BodySprite(), nullptr) << i;
    EXPECT_EQ(look->BodySprite()->Sprite(), gm->PlayerData[static_cast<size_t>(i)].CostumeData->Sprite()) << i;
    ASSERT_NE(look->CustomizedWeapon(), nullptr) << i;
    EXPECT_EQ(look->CustomizedWeapon()->RightHand()->Color(),
              gm->PlayerData[static_cast<size_t>(i)].CostumeData->RightHandColor());
    EXPECT_EQ(p->AttackColor, gm->WeaponData[static_cast<size_t>(i)]->AttackColor()) << i;
    auto* gun = p->GetComponentInChildren<VkManualShooterController>(true);
    ASSERT_NE(gun, nullptr) << i;
    EXPECT_EQ(gun->BulletsInHand(), 3) << i;
    EXPECT_EQ(p->GetComponentInChildren<VkHudHealth>(true)->Healths[0]->Color(), gm->GetPlayerColor(i)) << i;
  }
  // The display shows every slot in its colour: three hearts and three bullets each.
  GameObject* hud = nullptr;
  // Each root is asked in turn and hud stays null if none has the child, which the assert below
  // catches.
  for (GameObject* root : scene->Roots())
    if (GameObject* g = root->FindChild("Hud")) hud = g;
  ASSERT_NE(hud, nullptr);
  for (int i = 0; i < 4; ++i) {
    std::string slot = "Slot" + std::to_string(i);
    EXPECT_TRUE(hud->FindChild(slot + "/Hearts")->ActiveSelf()) << i;
    // A shown B2 next to a hidden B3 puts the end of the row at three bullets.
    EXPECT_TRUE(hud->FindChild(slot + "/Bullets/B2")->ActiveSelf()) << i;
    EXPECT_FALSE(hud->FindChild(slot + "/Bullets/B3")->ActiveSelf()) << i;
    EXPECT_EQ(hud->FindChild(slot + "/Hearts/H0/Icon")->GetComponent<Image>()->Color, gm->GetPlayerColor(i)) << i;
  }

  // Slot 0 walks on the floor at height 0.5; the others stand still; the camera leans.
  h.StepSeconds(1);
  VkPlayer* me = gm->Players()[0].Get();
  EXPECT_GT(me->GetTransform().Position().x, start[0] + 3);
  EXPECT_NEAR(me->GetTransform().Position().y, 0.5, 0.05);
  for (int i = 1; i < 4; ++i)
    EXPECT_NEAR(gm->Players()[static_cast<size_t>(i)]->GetTransform().Position().x, start[i], 0.01) << i;
  // The leaning component sits on the camera's parent, not on the camera itself.
  auto* rig = gm->Camera()->GetTransform().Parent()->GetGameObject()->GetComponent<VkDynamicCamera>();
  ASSERT_NE(rig, nullptr);
  EXPECT_FLOAT_EQ(rig->DistanceMax(), 3.5);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(ArenaTest, ArenasHandTheirCameraAndReferencePointsToTheGameManager) {
  for (const char* name : {"arena_1", "arena_2", "arena_3", "arena_4"}) {
    ASSERT_NE(Load(name), nullptr) << name;
    // One step lets the scene's components run before the manager is asked for what they handed
    // over.
    h.Step();
    ASSERT_NE(gm->Camera(), nullptr) << name;
    EXPECT_NE(gm->UICamera.Get(), nullptr) << name;
    ASSERT_NE(gm->SignificantPositions(), nullptr) << name;
    EXPECT_FLOAT_EQ(gm->SignificantPositions()->Distance()->Position().x, 3.5) << name;
    EXPECT_FLOAT_EQ(gm->SignificantPositions()->Left()->Position().y, 0.5) << name;
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// Every arena a match draws keeps the bounds the bots and modes assume, draws its walls and
// ceiling where their colliders are and in front of the fighters (so a fighter or a gun against
// a wall never shows inside it), and has a backdrop of its own behind all that the camera sees.
TEST_F(ArenaTest, MatchArenasDrawTheirWallsWhereTheyStandInFrontOfTheFighters) {
  auto database = Resources::Load<VkItemDatabase>("data/items/item_database.json");
  ASSERT_NE(database, nullptr);
  // Without a minimum size, an empty list would skip the loop and let the test pass with nothing
  // checked.
  ASSERT_GE(database->MultiMapScenes().size(), 4u);
  const std::vector<std::string>& sorting = Layers::SortingLayers();
  auto layer = [](const RendererComponent* r) { return r->SortingLayerIndex(); };
  // A sorting layer's rank is its index in this list. If the name were missing, the result would
  // be the list's size, which no index exceeds, so the wall check below would fail rather than
  // pass by accident.
  int characters = static_cast<int>(std::find(sorting.begin(), sorting.end(), "Characters") - sorting.begin());
  std::set<std::string> backdrops;
  for (int index : database->MultiMapScenes()) {
    ASSERT_TRUE(SceneManager::LoadBuildSettings());
    Scene* scene = SceneManager::LoadSceneNow(index);
    ASSERT_NE(scene, nullptr) << index;
    SCOPED_TRACE(scene->Name());
    h.Step();
    // This lookup and the next give null for a missing object, so a renamed path ends in a failed
    // assert instead of a crash.
    auto collider = [&](const char* pPath) {
      GameObject* g = scene->Find(pPath);
      return g ? g->GetComponent<BoxCollider2D>() : nullptr;
    };
    auto drawn = [&](const char* pPath) {
      GameObject* g = scene->Find(pPath);
      return g ? g->GetComponent<SpriteRenderer>() : nullptr;
    };
    BoxCollider2D* left = collider("Stage/LeftWall");
    BoxCollider2D* right = collider("Stage/RightWall");
    BoxCollider2D* ground = collider("Stage/Ground");
    BoxCollider2D* ceiling = collider("Stage/Ceiling");
    ASSERT_TRUE(left && right && ground && ceiling);
    // The inner faces are what count: the left wall's right edge at -5.5 and the right wall's left
    // edge at 5.5 leave 11 units between them, above a floor at 0.5.
    EXPECT_NEAR(left->Bounds().x + left->Bounds().width, -5.5f, 0.03f);
    EXPECT_NEAR(right->Bounds().x, 5.5f, 0.03f);
    EXPECT_NEAR(ground->Bounds().y + ground->Bounds().height, 0.5f, 0.03f);
    // Spelling out the first pair fixes the element type; the bare braces after it convert to that
    // type.
    for (auto [art, body] :
         {std::pair{"Stage/Art/LeftWall", left}, {"Stage/Art/RightWall", right}, {"Stage/Art/Ceiling", ceiling}}) {
      SpriteRenderer* r = drawn(art);
      ASSERT_NE(r, nullptr) << art;
      Rect a = r->Bounds(), b = body->Bounds();
      EXPECT_NEAR(a.x, b.x, 0.03f) << art;
      EXPECT_NEAR(a.x + a.width, b.x + b.width, 0.03f) << art;
      // Only the lower edge is compared, and only one way: the art may hang lower than its
      // collider but must not end above the collider's bottom.
      EXPECT_LE(a.y, b.y + 0.03f) << art;
      EXPECT_GT(layer(r), characters) << art << " is drawn behind the fighters";
    }
    SpriteRenderer* floor = drawn("Stage/Art/Floor");
    ASSERT_NE(floor, nullptr);
    EXPECT_NEAR(floor->Bounds().y + floor->Bounds().height, 0.5f, 0.03f);
    // The backdrop fills what the camera sees between the walls, the floor and the ceiling, with the
    // rig slid to either side.
    SpriteRenderer* backdrop = drawn("Stage/Art/Backdrop");
    ASSERT_NE(backdrop, nullptr);
    // A set keeps a repeated path once, so two arenas sharing a backdrop make the final count too
    // small.
    backdrops.insert(backdrop->Sprite()->Path());
    Vec3 eye = gm->Camera()->GetTransform().Position();
    float z = backdrop->GetTransform().Position().z;
    Rect b = backdrop->Bounds();
    for (float slide : {-0.3f, 0.3f})
      for (Vec2 corner : {Vec2{-5.5f, 0.5f}, Vec2{5.5f, 0.5f}, Vec2{-5.5f, 5.75f}, Vec2{5.5f, 5.75f}}) {
        // Only the eye slides; the corners stay fixed in the world at z 0.
        Vec3 from{eye.x + slide, eye.y, eye.z};
        // Extends the line from the eye through a corner at z 0 to the backdrop's plane. With an
        // eye at z -10 and a backdrop at z 5, k is 15 / 10 = 1.5, so a corner 5.5 to the side of
        // the eye has to be covered 8.25 out. The eye must not be at z 0, or this divides by zero.
        float k = (z - from.z) / (0 - from.z);
        Vec2 seen{from.x + (corner.x - from.x) * k, from.y + (corner.y - from.y) * k};
        EXPECT_TRUE(b.Contains(seen)) << seen.x << "," << seen.y;
      }
  }
  EXPECT_EQ(backdrops.size(), database->MultiMapScenes().size()) << "each arena has a backdrop of its own";
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// A fighter that walks into a wall stops where its drawn body meets the drawn wall: nothing of it
// shows inside the wall, whichever side.
TEST_F(ArenaTest, AFighterPressedAgainstAWallStaysOutOfIt) {
  ASSERT_NE(Load("dev_arena"), nullptr);
  h.Step(5);
  VkPlayer* me = gm->Players()[0].Get();
  ASSERT_NE(me, nullptr);
  auto* look = me->GetComponent<VkCustomizedCharacter>();
  ASSERT_TRUE(look && look->BodySprite());
  // The second leg starts from the right wall, so its 4 seconds have to cover the whole width of
  // the arena.
  for (int side : {1, -1}) {
    me->SetDirection(side);
    h.StepSeconds(4);
    // These bounds span the whole frame, so they are narrowed to the body: a frame 1.6 wide gives
    // a half width of 1.6 * 40 / 64 / 2 = 0.5.
    Rect body = look->BodySprite()->Bounds();
    // The drawn costume's body spans 40 of its 64 pixels.
    float half = body.width * 40 / 64 / 2, centre = body.x + body.width / 2;
    // Without this, a fighter that never left the middle would pass the next check.
    EXPECT_GT(std::fabs(me->GetTransform().Position().x), 4.5f) << side << ": it reached the wall";
    EXPECT_LE(std::fabs(centre) + half, 5.5f + 0.03f) << side;
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(ArenaTest, HitsAndDeathsPlayTheirEffects) {
  ASSERT_NE(Load("dev_arena"), nullptr);
  h.Step(5);
  VkFxManager* fx = VkFxManager::Instance();
  ASSERT_NE(fx, nullptr);
  // Walks the pool by index until Get returns null and stops at the first effect active in the
  // hierarchy. An unset pool counts as not playing.
  auto playing = [](const VkFxManager::Pool& pPool) {
    MorvinEngine::Design::MnPool* pool = pPool.Get();
    for (int i = 0; pool && pool->Get<VkPooledFx>(i); ++i)
      if (pool->Get<VkPooledFx>(i)->GetGameObject()->ActiveInHierarchy()) return true;
    return false;
  };
  VkPlayer* me = gm->Players()[0].Get();
  VkPlayer* target = gm->Players()[1].Get();
  ASSERT_TRUE(me && target);
  me->GetComponentInChildren<VkManualShooterController>(true)->Shoot();
  // The bullet needs time to arrive. Stopping at the first lost life, or after 100 steps (2
  // seconds), means the impact effect is looked for right after the hit.
  for (int i = 0; i < 100 && target->CurrentLife() == 3; ++i) h.Step();
  EXPECT_EQ(target->CurrentLife(), 2);
  EXPECT_TRUE(playing(fx->RangeImpactFxs));
  // Asked before the killing hit, so that the later death effect can only come from that hit.
  EXPECT_FALSE(playing(fx->DeathFxs));
  // Takes the remaining two of three lives in one hit.
  target->Touch(nullptr, 2, true, E_DeathType::Bullet, "");
  EXPECT_EQ(target->State(), E_CharacterState::Dead);
  EXPECT_TRUE(playing(fx->DeathFxs));
  EXPECT_FALSE(log.Contains("no free effect"));
}

TEST_F(ArenaTest, TheJetpackFighterClimbsByBurstsUnderTheCeiling) {
  ASSERT_NE(Load("dev_arena"), nullptr);
  h.Step(5);
  VkPlayer* old = gm->Players()[0].Get();
  // The scene's own fighter goes before slot 0 is made anew from the jetpack template. The old
  // pointer must not be used after this, so the player is fetched from the manager again.
  Destroy(old->GetGameObject());
  gm->CreatePlayers(1, true, 1, false, false, Resources::Load<Template>("templates/player/jetpack_player.json"));
  VkPlayer* p = gm->Players()[0].Get();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->IsJetpack);
  gm->PlacePlayer(p, 0);
  gm->StartLevel();
  p->SetDirection(0);
  h.StepSeconds(0.5);
  auto* jet = p->GetComponent<VkJetpackController>();
  ASSERT_NE(jet, nullptr);
  ASSERT_NE(jet->JetpackVfx.Get(), nullptr);
  EXPECT_EQ(jet->JetpackVfx->StartColor, gm->GetPlayerColor(0));
  ASSERT_TRUE(jet->IsGrounded());
  jet->Jump();
  h.StepSeconds(0.2);
  // Twenty bursts 0.1 seconds apart make 2 seconds of climbing. The engine is checked straight
  // after each call, also for those made near the ceiling.
  for (int i = 0; i < 20; ++i) {
    jet->Jump();
    EXPECT_TRUE(jet->IsEngineRunning());
    h.StepSeconds(0.1);
  }
  // Bursts stop in the zone under the ceiling, which starts at 5.75.
  float y = p->GetTransform().Position().y;
  // Together with the next line this holds y between 3.5 and 5.75 - 0.92 = 4.83: it climbed well
  // off the floor, yet stayed below the zone.
  EXPECT_GT(y, 3.5f);
  EXPECT_LT(y + 0.92f, 5.75f);
  // With no further bursts, the fighter has 1.5 seconds to fall back and land.
  h.StepSeconds(1.5);
  EXPECT_TRUE(jet->IsGrounded());
  EXPECT_FALSE(jet->IsEngineRunning());
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
