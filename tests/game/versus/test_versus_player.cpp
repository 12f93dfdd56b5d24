/*
 * Runs the versus wrapper of a fighter, its gun and its bullets against the shipped templates,
 * stepping simulated time by hand. The fixture loads settings and an arena, then a helper creates
 * fighters at chosen positions, wraps them and registers the wrappers. Tests fire through a second
 * helper that enables the gun, shoots and lets the bullet fly, and then read life, layers,
 * renderers and bullet lists. Effects are counted through small fixed pools put into the shared
 * versus helper, which also holds victories, ranks and round options.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Harness.h"
#include "engine/design/MnPool.h"
#include "game/characters/VkPlayer.h"
#include "game/characters/look/VkCustomizedCharacter.h"
#include "game/characters/weapons/VkManualShooterController.h"
#include "game/characters/weapons/VkPlayerBullet.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/fx/VkPooledFx.h"
#include "game/core/settings/VkSettings.h"
#include "game/versus/VkMultiHelper.h"
#include "game/versus/VkMultiplayerGun.h"
#include "game/versus/VkVersusPlayer.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

// Stands in for the round controller that the versus players' routines run on.
class Logic : public Component {};

// Records the colliders whose triggers a ghost's grab trigger meets.
class ContactLog : public Component {
 public:
  // In order of contact; an object met twice is listed twice, so tests look for presence and clear
  // the list between phases.
  std::vector<GameObject*> seen;
  void OnTriggerEnter2D(Collider2D* pCollider) override { seen.push_back(pCollider->GetGameObject()); }
};

// The shipped settings, layers and fighters with their blasters, in the first arena.
struct VersusPlayerTest : ::testing::Test {
  static constexpr float kFloor = 0.5f;
  // Members are built in the order they are declared, so the harness is up before the game
  // manager's instance is asked for on the next line.
  Harness h{0.02};
  VkGameManager* manager = VkGameManager::Instance();
  VkSettings* settings = nullptr;
  Logic* logic = nullptr;
  // Runs parallel to versus: the same index means the same fighter in both, and it is also the
  // index into the manager's players.
  std::vector<VkPlayer*> fighters;
  std::vector<std::shared_ptr<VkVersusPlayer>> versus;

  // A failed fatal check here makes gtest skip the test body, so tests can use settings and logic
  // without checking them.
  void SetUp() override {
    // The content root comes first because the template paths below are relative to it.
    Resources::SetContentRoot(VK_CONTENT_DIR);
    auto settingsTemplate = Resources::Load<Template>("templates/core/settings.json");
    auto stage = Resources::Load<Template>("templates/arena/stage_1.json");
    ASSERT_TRUE(settingsTemplate && stage);
    settings = Instantiate(*settingsTemplate)->GetComponent<VkSettings>();
    Instantiate(*stage);
    logic = GameObject::Create("Logic")->AddComponent<Logic>();
  }

  // Fighters standing still at the given x, each wrapped and registered as the round does it.
  void Fighters(const std::vector<float>& pXs) {
    manager->SetNormalGravity();
    // Four slots are filled however many fighters are asked for; costumes are then made just for
    // the slots in use. With {-3, 0}, slots 0 and 1 get one.
    manager->PlayerData.assign(4, VkPlayerData{});
    manager->WeaponData.assign(4, Resources::Load<VkWeaponData>("data/items/weapons/blaster.json"));
    ASSERT_NE(manager->WeaponData[0], nullptr);
    for (size_t i = 0; i < pXs.size(); ++i) manager->PlayerData[i].CostumeData = std::make_shared<VkCostumeData>();
    manager->SetSignificantPositions(nullptr);
    ASSERT_EQ(manager->CreatePlayers(static_cast<int>(pXs.size()), true, settings->NormalGravityScale, false, false,
                                     settings->PlayerPrefab),
              static_cast<int>(pXs.size()));
    for (size_t i = 0; i < pXs.size(); ++i) {
      VkPlayer* p = manager->Players()[i].Get();
      p->GetTransform().SetPosition(Vec3(pXs[i], kFloor, 0));
      fighters.push_back(p);
    }
    // The fighters are already at their places when the level starts; wrapping comes after, once
    // the players exist and the level runs.
    manager->StartLevel();
    for (size_t i = 0; i < pXs.size(); ++i) {
      // Turns the fighters towards the middle: x = -3 faces right (1), while x = 3 and also x = 0
      // face left (-1). A shot from -3 therefore flies at a target standing at 0.
      fighters[i]->SetDirection(pXs[i] < 0 ? 1 : -1);
      fighters[i]->CurrentSpeed = 0;
      auto v = std::make_shared<VkVersusPlayer>();
      // Init hands back the fighter's shooter controller, or null when the weapon cannot play
      // versus, so null here means the setup itself has failed.
      ASSERT_NE(v->Init(logic, fighters[i], nullptr, nullptr, nullptr, nullptr), nullptr);
      VkMultiHelper::RegisterPlayer(fighters[i], v);
      versus.push_back(v);
    }
    h.StepSeconds(0.1);
  }

  // A pool of pooled effects, and how many of them are playing.
  static MorvinEngine::Design::MnPool* Pool() {
    auto* pool = GameObject::Create("Pool")->AddComponent<MorvinEngine::Design::MnPool>();
    pool->ObjectToPool = Resources::Load<Template>("templates/fx/smoke.json");
    pool->StartCount = 4;
    // With growth off the pool stays at its four objects, which is the range that Playing walks.
    pool->Grow = false;
    pool->CreatePool();
    return pool;
  }
  static int Playing(const MorvinEngine::Design::MnPool* pPool) {
    int n = 0;
    // The bound matches StartCount in Pool(); change both together or some effects go uncounted.
    for (int i = 0; i < 4; ++i)
      if (auto* fx = pPool->Get<VkPooledFx>(i); fx && fx->GetGameObject()->ActiveInHierarchy()) ++n;
    return n;
  }

  VkManualShooterController* Shooter(size_t i) const {
    return fighters[i]->GetComponentInChildren<VkManualShooterController>(true);
  }
  // Fighter i shoots its one bullet and the bullet flies for a while.
  VkPlayerBullet* Shoot(size_t i) {
    // The gun is held after Init, so without this call Shoot() would leave the bullet in hand.
    versus[i]->ActivateGun(true);
    VkManualShooterController* shooter = Shooter(i);
    // Expects exactly one bullet in hand, so a second call for the same fighter needs the first
    // bullet taken back before it. The checks are non-fatal because gtest's fatal ones need a
    // function that returns void.
    EXPECT_EQ(shooter->BulletsInHand(), 1);
    shooter->Shoot();
    EXPECT_EQ(shooter->BulletsInHand(), 0);
    // The newest shot is picked before time moves on, so what happens during the flight cannot
    // change which bullet is returned. Null tells the caller that nothing was fired.
    VkPlayerBullet* bullet = shooter->ShotBullets().empty() ? nullptr : shooter->ShotBullets().back().Get();
    h.StepSeconds(0.6);
    return bullet;
  }
};

// Which tagging call the test makes on the shooter's gun; Untagged makes none.
enum class GunTag { Untagged, KillPlayers, KillEnemies };
struct TagCase {
  const char* name;
  GunTag gun;
  bool targetIsEnemy;
  bool hit;
};
// Adds the parameter through the interface class because the fixture already derives from
// ::testing::Test.
struct TagTest : VersusPlayerTest, ::testing::WithParamInterface<TagCase> {};

// Fires from x = -3 at a fighter at x = 0. The gun's tag picks the bullet's layer and the enemy
// tag changes the target, so the pair decides whether life drops by one.
TEST_P(TagTest, HitsFollowTheModesTags) {
  const TagCase& c = GetParam();
  Fighters({-3, 0});
  EXPECT_EQ(versus[0]->Gun()->BulletLayer(), -1) << "no layer until a mode tags the gun";
  if (c.gun == GunTag::KillPlayers) versus[0]->TagGunToKillPlayers();
  if (c.gun == GunTag::KillEnemies) versus[0]->TagGunToKillEnemies();
  if (c.targetIsEnemy) versus[1]->TagAsEnemy();
  int life = fighters[1]->CurrentLife();
  VkPlayerBullet* bullet = Shoot(0);
  ASSERT_NE(bullet, nullptr);
  int layer = bullet->EnemyCollider()->GetGameObject()->layer;
  if (c.gun == GunTag::Untagged) {
    // The hit collider keeps its template's own layer.
    EXPECT_NE(layer, settings->LayerMultiplayerBullet);
    EXPECT_NE(layer, settings->LayerPlayerBullet);
  } else {
    // A gun that kills enemies uses the player bullet layer, and one that kills players uses the
    // multiplayer bullet layer.
    EXPECT_EQ(layer, c.gun == GunTag::KillEnemies ? settings->LayerPlayerBullet : settings->LayerMultiplayerBullet);
  }
  EXPECT_EQ(fighters[1]->CurrentLife(), c.hit ? life - 1 : life);
  // A spared target lets the bullet fly on past it.
  if (!c.hit) { EXPECT_GT(bullet->GetTransform().Position().x, 1); }
}

// The name function turns the case name into the test's suffix, as in
// Versus/TagTest.HitsFollowTheModesTags/UntaggedHitsFighters. Names must be unique and hold no
// spaces.
INSTANTIATE_TEST_SUITE_P(Versus, TagTest,
                         ::testing::Values(TagCase{"UntaggedHitsFighters", GunTag::Untagged, false, true},
                                           TagCase{"KillPlayersHitsAFighter", GunTag::KillPlayers, false, true},
                                           TagCase{"KillPlayersSparesAnEnemy", GunTag::KillPlayers, true, false},
                                           TagCase{"KillEnemiesHitsAnEnemy", GunTag::KillEnemies, true, true},
                                           TagCase{"KillEnemiesSparesAFighter", GunTag::KillEnemies, false, false}),
                         [](const auto& pInfo) { return std::string(pInfo.param.name); });

TEST_F(VersusPlayerTest, AGhostTakesNoHitAndMeetsFightersAndSpentBullets) {
  Fighters({-3, 0});
  versus[0]->TagGunToKillPlayers();
  // A ghost as the ghost templates build it: its body on the Ghost layer, its grab trigger on
  // GhostTrigger, where the target fighter stands.
  GameObject* ghost = GameObject::Create("Ghost");
  ghost->layer = Layers::NameToLayer("Ghost");
  ghost->GetTransform().SetPosition(Vec3(0, kFloor + 0.5f, 0));
  ghost->AddComponent<Rigidbody2D>()->SetFreezeRotation(true);
  ghost->AddComponent<BoxCollider2D>()->SetSize({0.6f, 0.9f});
  auto* ghostPlayer = ghost->AddComponent<VkPlayer>();
  ghostPlayer->Life = 3;
  // This player is built by hand rather than by the manager, so its life is set here to give the
  // later check a known 3.
  ghostPlayer->SetCurrentLife(3);
  ghostPlayer->CurrentSpeed = 0;
  // Slots 0 and 1 belong to the two fighters.
  ghostPlayer->SetPlayerIndex(2);
  // The log sits on the object with the rigidbody while the grab trigger is on a child, so the
  // test counts on the child's contacts being reported to the parent.
  auto* log = ghost->AddComponent<ContactLog>();
  GameObject* grab = GameObject::Create("Grab", ghost);
  grab->layer = Layers::NameToLayer("GhostTrigger");
  auto* grabBox = grab->AddComponent<BoxCollider2D>();
  grabBox->SetIsTrigger(true);
  grabBox->SetSize({1, 1});
  ASSERT_GE(ghost->layer, 0);
  ASSERT_GE(grab->layer, 0);
  h.StepSeconds(0.1);
  // Proves that the grab trigger does report contacts. Without this, the later check that the
  // bullet was not seen could pass on a trigger that sees nothing.
  ASSERT_NE(std::find(log->seen.begin(), log->seen.end(), fighters[1]->GetGameObject()), log->seen.end());

  int life = fighters[1]->CurrentLife();
  VkPlayerBullet* bullet = Shoot(0);
  ASSERT_NE(bullet, nullptr);
  EXPECT_EQ(fighters[1]->CurrentLife(), life - 1);  // the bullet was live where the ghost stands
  EXPECT_EQ(ghostPlayer->CurrentLife(), 3);
  EXPECT_EQ(std::find(log->seen.begin(), log->seen.end(), bullet->EnemyCollider()->GetGameObject()), log->seen.end());

  // Once spent and lying in the arena, the bullet's pick-up trigger reaches the ghost.
  h.StepSeconds(2);
  // Drops the earlier contacts so that the pick-up has to be met from here on.
  log->seen.clear();
  ghost->GetTransform().SetPosition(bullet->GetTransform().Position());
  Vec3 at = bullet->GetTransform().Position();
  ghost->GetComponent<Rigidbody2D>()->SetPosition(Vec2(at.x, at.y));
  h.StepSeconds(0.1);
  GameObject* pickUp = bullet->GetGameObject()->GetTransform().Find("PickUp")->GetGameObject();
  EXPECT_NE(std::find(log->seen.begin(), log->seen.end(), pickUp), log->seen.end());
}

// Covers what Init leaves behind: a wrapper that can be looked up by its fighter, one bullet in a
// held gun, and an optional extra sprite.
TEST_F(VersusPlayerTest, InitArmsOneBulletBindsTheSpriteAndHoldsTheGunUntilGo) {
  Fighters({-3, 3});
  VkVersusPlayer* wrapped = VkMultiHelper::GetPlayer(fighters[1]);
  ASSERT_EQ(wrapped, versus[1].get());
  EXPECT_EQ(wrapped->Gun(), dynamic_cast<VkMultiplayerGun*>(Shooter(1)->Gun.Get()));
  EXPECT_EQ(Shooter(1)->BulletsInHand(), 1);
  Shooter(1)->Shoot();  // disabled until Go
  EXPECT_EQ(Shooter(1)->BulletsInHand(), 1);

  // The extra sprite sits on the body, just behind the gun hand.
  auto sprite = Resources::Load<::Sprite>("sprites/fighters/arrow.json");
  ASSERT_NE(sprite, nullptr);
  // A second wrapper around a fighter that already has one; it is not registered, so lookups still
  // give the first.
  VkVersusPlayer extra;
  ASSERT_NE(extra.Init(logic, fighters[0], nullptr, sprite, nullptr, nullptr), nullptr);
  SpriteRenderer* body = extra.CustomizedCharacter()->BodySprite();
  std::vector<SpriteRenderer*> under;
  body->GetGameObject()->GetComponentsInChildren<SpriteRenderer>(under, true);
  auto added = std::find_if(under.begin(), under.end(), [&](SpriteRenderer* r) { return r->Sprite() == sprite; });
  ASSERT_NE(added, under.end());
  EXPECT_EQ((*added)->SortingLayerName(), body->SortingLayerName());
  EXPECT_EQ((*added)->SortingOrder(), extra.CustomizedCharacter()->CustomizedWeapon()->RightHand()->SortingOrder() - 2);

  // The fixture's list still owns the wrappers, so it is the lookup that goes empty here, not the
  // fighter's wrapper.
  VkMultiHelper::ClearPlayers();
  EXPECT_EQ(VkMultiHelper::GetPlayer(fighters[1]), nullptr);
}

TEST_F(VersusPlayerTest, TheHandicapArmsEachFighterWithItsRank) {
  Fighters({-4, -2, 2, 4});
  VkMultiHelper::ClearStats();
  // Slot 0 gets three victories, slot 1 two, slot 2 one and slot 3 none, which ranks them 1 to 4
  // without a tie.
  for (int slot = 0; slot < 4; ++slot)
    for (int win = 0; win < 3 - slot; ++win) VkMultiHelper::IncrementVictories(slot);
  struct Case {
    E_Option handicap;
    bool ranked;
    int expected[4];
  } cases[] = {
      {E_Option::On, false, {1, 1, 1, 1}},  // first round: no rank yet
      {E_Option::Off, true, {1, 1, 1, 1}},
      {E_Option::On, true, {1, 2, 3, 4}},
  };
  // The order of the cases matters: the first has to run before ranks are set, and the ranks then
  // stay for the others. Slot 2 goes 1, 1, 3: unranked, handicap off, then third place.
  for (const Case& c : cases) {
    VkMultiHelper::RoundOptions().Handicap = c.handicap;
    if (c.ranked) VkMultiHelper::SetRanksBasedOnVictories();
    for (size_t slot = 0; slot < 4; ++slot) {
      SCOPED_TRACE("handicap " + std::to_string(static_cast<int>(c.handicap)) + " slot " + std::to_string(slot));
      // A fresh wrapper runs Init on the same fighter again. The expected numbers show that Init
      // sets the bullets in hand rather than adding to those left from the case before.
      VkVersusPlayer again;
      VkManualShooterController* shooter = again.Init(logic, fighters[slot], nullptr, nullptr, nullptr, nullptr);
      ASSERT_NE(shooter, nullptr);
      EXPECT_EQ(shooter->BulletsInHand(), c.expected[slot]);
    }
  }
}

TEST_F(VersusPlayerTest, AWeaponWithoutAVersusGunCannotPlay) {
  LogCapture log;
  Fighters({-3});
  VkManualShooterController* shooter = Shooter(0);
  // Swapped after Fighters(), whose own Init needs the versus gun. A plain VkGun is not a
  // VkMultiplayerGun, so the next Init logs the reason and returns null.
  shooter->Gun = Ref<VkGun>(shooter->GetGameObject()->AddComponent<VkGun>());
  VkVersusPlayer plain;
  EXPECT_EQ(plain.Init(logic, fighters[0], nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_TRUE(log.Contains("no versus gun"));
}

// The count goes 0, 1, 1, 2: showing a visible fighter and hiding a hidden one add nothing, while
// ShowFor on a hidden one counts as a change. No time is stepped, so poofs already started are
// still playing.
TEST_F(VersusPlayerTest, OnlyAChangeOfVisibilityPlaysAPoof) {
  Fighters({-3});
  auto* poofs = Pool();
  VkMultiHelper::PoofPool = VkMultiHelper::Pool(poofs);
  VkVersusPlayer& v = *versus[0];
  v.Show(true);
  EXPECT_EQ(Playing(poofs), 0);
  v.Show(false);
  EXPECT_EQ(Playing(poofs), 1);
  v.Show(false);
  EXPECT_EQ(Playing(poofs), 1);
  v.ShowFor(1);
  EXPECT_EQ(Playing(poofs), 2);
}

TEST_F(VersusPlayerTest, ShowForHidesTheBodyAfterItsTimeUnlessShownAgain) {
  Fighters({-3});
  VkVersusPlayer& v = *versus[0];
  std::vector<SpriteRenderer*> body;
  fighters[0]->Body.Get()->GetComponentsInChildren<SpriteRenderer>(body, true);
  // Both all_of and none_of are true for an empty list, so without a renderer the checks below
  // would prove nothing.
  ASSERT_FALSE(body.empty());
  auto shown = [&] { return std::all_of(body.begin(), body.end(), [](SpriteRenderer* r) { return r->Enabled(); }); };
  auto hidden = [&] { return std::none_of(body.begin(), body.end(), [](SpriteRenderer* r) { return r->Enabled(); }); };

  v.Show(false);
  EXPECT_TRUE(hidden());
  EXPECT_TRUE(fighters[0]->IsInvisible);
  v.ShowFor(1);
  EXPECT_TRUE(shown());
  h.StepSeconds(0.6);
  // At 1.2 s the first wait would have ended (1.0 s) but the restarted one runs until 1.6 s, so
  // the body still shows. The last step reaches 1.7 s and finds it hidden.
  v.ShowFor(1);  // restarts the wait
  h.StepSeconds(0.6);
  EXPECT_TRUE(shown());
  h.StepSeconds(0.5);
  EXPECT_TRUE(hidden());
  EXPECT_FALSE(v.IsShown());
  EXPECT_TRUE(fighters[0]->IsInvisible);

  v.ShowFor(2);
  h.StepSeconds(1);
  v.Show(true);  // cancels the pending hide
  // Ends 3 s after ShowFor(2), well past the time its hide was due.
  h.StepSeconds(2);
  EXPECT_TRUE(shown());
  EXPECT_FALSE(fighters[0]->IsInvisible);
}

// A hidden fighter's bullet shows once shot and stays shown while the fighter hides and shows
// again; back in hand it hides with the body.
TEST_F(VersusPlayerTest, AHiddenFightersShotBulletShowsUntilItIsBackInHand) {
  Fighters({-3, 3});
  VkVersusPlayer& v = *versus[0];
  v.Show(false);
  VkPlayerBullet* bullet = Shoot(0);
  ASSERT_NE(bullet, nullptr);
  SpriteRenderer* sprite = bullet->BulletSprite();
  EXPECT_TRUE(sprite->Enabled()) << "shot from a hidden hand";
  v.Show(true);
  v.Show(false);
  EXPECT_TRUE(sprite->Enabled()) << "hiding the fighter again leaves its bullet in play";
  bullet->GetBackByPlayer(fighters[0]);
  // The fighter is hidden at this point, so it is shown first to make the next hide a real change
  // that reaches the bullet in hand.
  v.Show(true);
  v.Show(false);
  EXPECT_FALSE(sprite->Enabled()) << "back in hand, it hides with the body";
  EXPECT_TRUE(Shoot(0)->BulletSprite()->Enabled());
}

TEST_F(VersusPlayerTest, HarmlessShotsHitForNothingWithTheirOwnImpact) {
  Fighters({-3, 0});
  auto* fx = GameObject::Create("HarmlessImpact")->AddComponent<VkPooledFx>();
  versus[0]->Gun()->RegisterVfx(fx);
  // The gun is left without a tag, and an untagged gun does hit fighters, so the unchanged life
  // comes from the harmless bullets and not from a layer that misses.
  versus[0]->UseHarmlessBullets(true);
  int life = fighters[1]->CurrentLife();
  VkPlayerBullet* bullet = Shoot(0);
  ASSERT_NE(bullet, nullptr);
  EXPECT_EQ(bullet->OverrideImpactVfx(), fx);
  EXPECT_EQ(fighters[1]->CurrentLife(), life);
  EXPECT_NEAR(fx->GetTransform().Position().x, fighters[1]->GetTransform().Position().x, 0.8f);  // played at the hit
}

// Follows a dead owner's bullet through two stages: after DrawDelta its colliders go off, and
// after the gun's own delay it disappears with an effect. Until then the list follows the bullet
// in and out of the hand.
TEST_F(VersusPlayerTest, ADeadOwnersBulletsGoAfterTheDrawDelta) {
  Fighters({-3, 3});
  VkMultiplayerGun* gun = versus[0]->Gun();
  gun->_deactivationDelay = 0.5f;
  VkPlayerBullet* bullet = Shoot(0);
  ASSERT_NE(bullet, nullptr);
  ASSERT_EQ(gun->PlayerBullets().size(), 1u);

  // Taken back by its owner, a bullet leaves the list.
  bullet->GetBackByPlayer(fighters[0]);
  EXPECT_TRUE(gun->PlayerBullets().empty());
  EXPECT_EQ(Shooter(0)->BulletsInHand(), 1);

  bullet = Shoot(0);
  ASSERT_NE(bullet, nullptr);
  auto* loseFx = Pool();
  VkMultiHelper::LoseFxPool = VkMultiHelper::Pool(loseFx);
  versus[0]->DeactivateBullets(logic);
  // Stops 0.1 s short of DrawDelta, when the bullet must still be drawn. The next step ends 0.1 s
  // past it: colliders off, no effect yet. The last ends 0.6 s past it, beyond the 0.5 s delay, so
  // the bullet is gone and one effect plays.
  h.StepSeconds(settings->DrawDelta - 0.1);
  EXPECT_TRUE(bullet->BulletRenderer()->Enabled());
  h.StepSeconds(0.2);
  EXPECT_FALSE(bullet->GetTransform().Find("PickUp")->GetGameObject()->GetComponent<Collider2D>()->Enabled())
      << "nobody takes it back";
  EXPECT_FALSE(bullet->EnemyCollider()->Enabled()) << "it hits nobody";
  EXPECT_EQ(Playing(loseFx), 0);
  h.StepSeconds(0.5);
  EXPECT_FALSE(bullet->BulletRenderer()->Enabled());
  EXPECT_EQ(Playing(loseFx), 1);
  // Frozen: getting it back no longer changes the dead owner's list.
  bullet->GetBackByPlayer(fighters[0]);
  // The list keeps its one entry, whereas the same call before the deactivation emptied it.
  EXPECT_EQ(gun->PlayerBullets().size(), 1u);
}

TEST_F(VersusPlayerTest, TheGunTypeChoosesSpriteAndSoundShortRangeIncluded) {
  Fighters({-3});
  VkMultiplayerGun* gun = versus[0]->Gun();
  auto a = Resources::Load<::Sprite>("sprites/fighters/gun.json");
  auto b = Resources::Load<::Sprite>("sprites/fighters/arrow.json");
  auto shot = AudioClip::Load("audio/shot.wav");
  auto click = AudioClip::Load("audio/click.wav");
  ASSERT_TRUE(a && b && shot && click);
  // The odd entry is last in each table and the short-range table mirrors the normal one, so a
  // wrong index or a wrong table gives the wrong sprite. Stun reads the last entry: b normally, a
  // at short range.
  gun->_gunSprites = {a, a, a, b};
  gun->_shortGunSprites = {b, b, b, a};
  gun->_gunSounds = {shot, shot, shot, click};
  gun->SetGunType(E_GunType::Stun);
  EXPECT_EQ(gun->_gunRenderer.Get()->Sprite(), b);
  EXPECT_EQ(gun->_audioSource.Get()->Clip(), click);
  gun->SetIsShortRange(true);
  // The type is set again after the range changes, and the sprite is checked after that call.
  // Sounds have a single table, so Damage at short range still plays shot.
  gun->SetGunType(E_GunType::Stun);
  EXPECT_EQ(gun->_gunRenderer.Get()->Sprite(), a);
  gun->SetGunType(E_GunType::Damage);
  EXPECT_EQ(gun->_gunRenderer.Get()->Sprite(), b);
  EXPECT_EQ(gun->_audioSource.Get()->Clip(), shot);
}

}  // namespace
