/*
 * Plays rounds in which one fighter holds an alien on a leash, and checks who holds it, whom it
 * hurts and who earns the achievement. A test builds the fighters with Round, shortens delays on
 * the mode and the alien where it needs to, then calls Go, steps the harness and reads the state
 * back. Holder, leash, gun and team have to change together, so one event is often checked through
 * several of them. The tests do not assume which slot holds the alien: they work out the other
 * slots from Holder().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CountdownFixture.h"
#include "ModeSoak.h"
#include "game/bots/VkBotLoops.h"
#include "game/bots/VkBotObjectives.h"
#include "game/characters/weapons/VkGun.h"
#include "game/versus/VkMultiplayerData.h"
#include "game/versus/VkMultiplayerGun.h"
#include "game/versus/modes/VkVersusAlienPetMode.h"

namespace {

// Fixture for the alien tests. Its helpers read through the mode that Round creates, so they are
// used only after Round.
struct AlienMode : vktest::PlayingRound<VkVersusAlienPetMode> {
  AlienMode() { modeTemplate = "templates/modes/alien_pet.json"; }
  VkAlienPet* Alien() const { return mode->Alien(); }
  int Holder() const { return mode->CurrentPlayerIndex(); }
  std::vector<int> Lives() const {
    std::vector<int> out;
    for (VkPlayer* f : fighters) out.push_back(f->CurrentLife());
    return out;
  }
  VkGun* GunOf(int pSlot) const { return versus[static_cast<size_t>(pSlot)]->Gun(); }
  SpriteRenderer* GunLook(int pSlot) const { return versus[static_cast<size_t>(pSlot)]->Gun()->_gunRenderer.Get(); }
  // Called between Round, which makes the mode and its alien, and Go, so that the short delays
  // apply from the first draw. With its speed at zero the alien no longer walks after its target,
  // and a test decides alone whom it touches.
  void Quick() {
    mode->_rocketShotDelay = 0.1f;
    mode->_targetDelay = 0.5f;
    Alien()->_inactiveDuration = 0.2f;
    Alien()->_fastInactiveDuration = 0.3f;
    Alien()->_speed = 0;  // stays where a test puts it
  }
  void UntilAwake() {
    ASSERT_TRUE(StepUntil([&] { return Alien()->IsAwake(); }, 3));
  }
  // Puts the alien right on a fighter, then steps a tenth of a second so that the contact can be
  // noticed. It relies on Quick: an alien with speed could walk off again.
  void AlienOn(int pSlot) {
    Alien()->GetTransform().SetPosition(fighters[static_cast<size_t>(pSlot)]->GetTransform().Position());
    h.StepSeconds(0.1);
  }
};

// True in the list given to Round makes that slot a bot, so slot 0 is the human here and the bot
// checks cover the other three.
TEST_F(AlienMode, TheHolderWalksTheAlienWithItsGunHeldByTheLeashWhileTheOthersHuntIt) {
  Round({false, true, true, true});
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(GunOf(i)->WeaponEnabled()) << "no gun before the round starts " << i;
  Go();
  h.Step();
  int holder = Holder();
  ASSERT_GE(holder, 0);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    bool holds = i == holder;
    EXPECT_EQ(fighters[i]->Team, holds ? VkVersusAlienPetMode::TEAM_ALIEN : VkVersusAlienPetMode::TEAM_NO_ALIEN);
    EXPECT_TRUE(fighters[i]->IsInvincible());
    EXPECT_TRUE(versus[i]->Gun()->IsHarmless());
    ASSERT_NE(mode->Leash(i), nullptr);
    EXPECT_EQ(mode->Leash(i)->IsShown(), holds);
    // The round hands the guns out after the mode's start: the leash still holds the holder's.
    EXPECT_EQ(GunOf(i)->WeaponEnabled(), !holds);
    // A holder that is a bot fights hand to hand, since the leash has taken its gun, and need not
    // avoid the alien. The other bots seek a target with their guns and keep clear of the alien as
    // their one obstacle.
    if (VkBot* bot = mode->Bot(i)) {
      EXPECT_EQ(bot->SingleObstacleToAvoid, Alien());
      EXPECT_EQ(bot->IsGunEnabled, !holds);
      EXPECT_EQ(bot->ShouldCheckSingleObstacle, !holds);
      bool melee = dynamic_cast<VkMeleeObjective*>(bot->MainObjective().get()) != nullptr;
      bool seeks = dynamic_cast<VkSeekTargetObjective*>(bot->MainObjective().get()) != nullptr;
      EXPECT_EQ(melee, holds);
      EXPECT_EQ(seeks, !holds);
    }
  }
  // The alien starts to follow its holder only after this delay, so its owner is checked a tenth
  // of a second past it.
  h.StepSeconds(mode->_rocketShotDelay + 0.1);
  EXPECT_EQ(Alien()->PlayerIndex(), holder);
  EXPECT_TRUE(Alien()->IsFollowing());
  EXPECT_FALSE(Alien()->IsAwake()) << "asleep at first";
}

TEST_F(AlienMode, ItNeverHurtsItsOwnerAndExplodesOnceOnTheFirstOtherFighterItTouchesAwake) {
  Round({false, false, false});
  Quick();
  Go();
  // The next slot, wrapping round: with holder 2, the other is (2 + 1) % 3 = 0.
  int holder = Holder(), other = (holder + 1) % 3;
  // Just past the shot delay of 0.1 set by Quick, and still within the alien's first nap.
  h.StepSeconds(0.15);
  std::vector<int> lives = Lives();
  AlienOn(other);
  EXPECT_EQ(Lives(), lives) << "asleep, it hurts nobody";
  UntilAwake();
  // The owner is tried before the other fighter, because the first harmful touch makes the alien
  // explode and ends its turn.
  AlienOn(holder);
  EXPECT_EQ(Lives(), lives) << "never its owner";
  EXPECT_FALSE(Alien()->HasExploded());
  AlienOn(other);
  // Exactly one heart, and only from the fighter touched. The owner and the third fighter keep all
  // of theirs.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(lives[i] - fighters[i]->CurrentLife(), i == other ? 1 : 0) << i;
  EXPECT_TRUE(Alien()->HasExploded());
  EXPECT_FALSE(mode->Leash(holder)->IsShown());
  EXPECT_TRUE(GunOf(holder)->WeaponEnabled());
  // The next holder is drawn after the target delay, 0.5 with Quick, so 0.6 seconds are enough to
  // see the new one.
  h.StepSeconds(mode->_targetDelay + 0.1);
  EXPECT_NE(Holder(), holder) << "never the last drawn holder twice";
  EXPECT_TRUE(mode->Leash(Holder())->IsShown());
  EXPECT_TRUE(mode->CanPassTarget());
}

// Two fighters leave only one possible next holder, which lets the end of the test name it
// exactly.
TEST_F(AlienMode, AnAlienThatTouchesNobodyBurstsFullGrownWithoutHarmAndTheRolePasses) {
  Round({false, false});
  Quick();
  Alien()->_growDuration = 1;
  Go();
  int holder = Holder();
  // Well above both fighters. With its speed at zero the alien stays there and touches nobody
  // while it grows.
  Alien()->GetTransform().SetPosition(Vec3(0, 5, 0));
  std::vector<int> lives = Lives();
  UntilAwake();
  // Growth starts on waking, so the size is still about the smallest here. It reaches the largest
  // after the growth time of 1 second, within the 2 seconds allowed below.
  EXPECT_NEAR(Alien()->Scale(), Alien()->_scaleMin, 0.05);
  ASSERT_TRUE(StepUntil([&] { return Alien()->HasExploded(); }, 2));
  EXPECT_FLOAT_EQ(Alien()->Scale(), Alien()->_scaleMax);
  EXPECT_EQ(Lives(), lives);
  h.StepSeconds(mode->_targetDelay + 0.1);
  EXPECT_EQ(Holder(), 1 - holder) << "with two fighters the other one";
}

// One hit reported to the mode. The leash passes only if the hit lands on the holder and the thief
// is alive.
struct TheftCase {
  const char* name;
  bool onHolder;  // the hit lands on the holder
  bool thiefDead;
  bool passes;
};
struct AlienTheft : AlienMode, ::testing::WithParamInterface<TheftCase> {};

// Covers the hit that passes the leash and two that must change nothing: one on a fighter without
// the leash, and one from a dead thief.
TEST_P(AlienTheft, OnlyALivingFightersHitOnTheHolderTakesTheLeashAndPutsTheAlienBackToSleep) {
  const TheftCase& c = GetParam();
  Round({false, true, true});
  Quick();
  // The gun sprites are kept before Go, because the leash replaces the look of the holder's gun.
  // They are compared again once the leash has gone.
  std::vector<std::shared_ptr<Sprite>> guns;
  for (size_t i = 0; i < 3; ++i) guns.push_back(GunLook(static_cast<int>(i))->Sprite());
  Go();
  UntilAwake();
  // Half a second awake gives the alien time to grow, so that finding it at its smallest size
  // after the theft means it was reset.
  h.StepSeconds(0.5);
  int holder = Holder();
  // With holder 1 the thief is 2, and a hit that misses the holder lands on 0, the one fighter
  // left.
  int thief = (holder + 1) % 3, victim = c.onHolder ? holder : (holder + 2) % 3;
  if (c.thiefDead) {
    // Fighters are invincible in this mode, so the thief has to lose that before a hit can kill
    // it.
    fighters[thief]->SetIsInvincible(false);
    fighters[thief]->Touch(nullptr, 9, true, E_DeathType::Bullet, "");
  }
  // The shooter comes first and the fighter hit second. The mode is told of the hit directly, so
  // no bullet has to fly.
  mode->OnPlayerTouched(fighters[thief], fighters[victim]);
  int now = c.passes ? thief : holder;
  EXPECT_EQ(Holder(), now);
  EXPECT_EQ(Alien()->PlayerIndex(), now);
  EXPECT_EQ(mode->AlienLost(holder), c.passes ? 1 : 0);
  EXPECT_EQ(mode->Leash(holder)->IsShown(), !c.passes);
  EXPECT_EQ(mode->Leash(thief)->IsShown(), c.passes);
  EXPECT_EQ(GunOf(holder)->WeaponEnabled(), c.passes) << "its gun back with the leash gone";
  EXPECT_EQ(fighters[now]->Team, VkVersusAlienPetMode::TEAM_ALIEN);
  // A refused theft has nothing more to check: the rest is about the new holder and the restarted
  // nap.
  if (!c.passes) return;
  EXPECT_EQ(GunLook(holder)->Sprite(), guns[static_cast<size_t>(holder)]) << "its own gun back";
  EXPECT_EQ(GunLook(thief)->Sprite(), mode->_leashSprites[static_cast<size_t>(VkVersusGameMode::ColorIndex(thief))]);
  // Asleep again for the short nap, and back to its smallest size.
  EXPECT_FALSE(Alien()->IsAwake());
  EXPECT_FLOAT_EQ(Alien()->Scale(), Alien()->_scaleMin);
  // After a theft the alien sleeps for the fast duration, 0.3 with Quick, and not for the first
  // nap's duration. At 0.35 seconds it has to be awake again.
  h.StepSeconds(Alien()->_fastInactiveDuration + 0.05);
  EXPECT_TRUE(Alien()->IsAwake());
  if (VkBot* bot = mode->Bot(thief)) { EXPECT_FALSE(bot->IsGunEnabled); }
  if (VkBot* bot = mode->Bot(holder)) { EXPECT_TRUE(bot->IsGunEnabled); }
}

INSTANTIATE_TEST_SUITE_P(Versus, AlienTheft,
                         ::testing::Values(TheftCase{"OnTheHolder", true, false, true},
                                           TheftCase{"OnAnother", false, false, false},
                                           TheftCase{"FromTheDead", true, true, false}),
                         [](const auto& pInfo) { return std::string(pInfo.param.name); });

// The same contact costs a heart in the test above when the fighter is no ghost. Here the alien is
// awake too, so only the ghost state can explain that nothing happens.
TEST_F(AlienMode, GhostsAndCollidersWithoutAFighterAreWalkedThrough) {
  Round({false, false, false});
  Quick();
  Go();
  UntilAwake();
  int holder = Holder(), ghost = (holder + 1) % 3;
  fighters[ghost]->SetIsGhost(true);
  std::vector<int> lives = Lives();
  AlienOn(ghost);
  EXPECT_FALSE(Alien()->HasExploded());
  EXPECT_EQ(Lives(), lives);
  fighters[ghost]->SetIsGhost(false);
}

struct WinnerCase {
  const char* name;
  bool bot;
  bool lostLeash;
  bool granted;
};
struct AlienWinner : AlienMode, ::testing::WithParamInterface<WinnerCase> {};

// Fighter 0 always wins, and the cases change only whether it is a bot and whether it lost the
// leash on the way.
TEST_P(AlienWinner, TheAchievementGoesToAHumanWhoNeverLostTheLeash) {
  const WinnerCase& c = GetParam();
  Round({c.bot, false, false});
  Go();
  if (c.lostLeash) {
    // Fighter 0 can only be robbed while it holds the leash, so it first takes it from the holder
    // if it was not drawn. Then fighter 1 takes it away.
    if (Holder() != 0) mode->OnPlayerTouched(fighters[0], fighters[Holder()]);
    mode->OnPlayerTouched(fighters[1], fighters[0]);
  }
  mode->End();
  mode->SetWinner(0, 2);
  bool granted = std::find(achievements->set.begin(), achievements->set.end(), E_Achievements::VersusAlienPet) !=
                 achievements->set.end();
  EXPECT_EQ(granted, c.granted);
}

INSTANTIATE_TEST_SUITE_P(Versus, AlienWinner,
                         ::testing::Values(WinnerCase{"Human", false, false, true},
                                           WinnerCase{"HumanRobbed", false, true, false},
                                           WinnerCase{"Bot", true, false, false}),
                         [](const auto& pInfo) { return std::string(pInfo.param.name); });

// Needs no round: it loads the shipped data in a harness of its own and checks that the template
// carries the parts the mode uses.
TEST(AlienPetAsset, ItsDataPointsAtATemplateWithTheModeItsAlienAndLeashes) {
  Harness h;
  Resources::SetContentRoot(VK_CONTENT_DIR);
  auto data = Resources::LoadData<VkMultiplayerData>("data/modes/alien_pet.json");
  ASSERT_TRUE(data && data->GameModePrefab());
  GameObject* made = Instantiate(*data->GameModePrefab());
  auto* mode = dynamic_cast<VkVersusAlienPetMode*>(made->GetComponentInChildren<VkIMultiplayerGameMode>(true));
  ASSERT_NE(mode, nullptr);
  ASSERT_NE(mode->Alien(), nullptr);
  for (auto* t : {mode->_leashPrefab.get(), mode->_invertedLeashPrefab.get()}) {
    ASSERT_NE(t, nullptr);
    EXPECT_NE(Instantiate(*t)->GetComponentInChildren<VkAlienLeash>(true), nullptr);
  }
  // The mode picks a leash sprite by the fighter's colour index, so a shorter list would leave
  // some index without a sprite.
  EXPECT_EQ(mode->_leashSprites.size(), 6u);
}

using AlienPetRounds = vktest::ModeSoak;
TEST_F(AlienPetRounds, BotRoundsEndWithAWinnerOrADraw) { Soak("data/modes/alien_pet.json", SoakRounds(6), 0xa11e); }

}  // namespace

// However far out its leash reaches, the alien follows no further than inside the walls.
TEST_F(AlienMode, TheAlienStaysInsideTheWalls) {
  // Quick is not called here, since it would set the alien's speed to zero and the alien could not
  // walk to the wall.
  Round({false, true, true, true});
  Go();
  h.StepSeconds(mode->_rocketShotDelay + 0.1);
  ASSERT_TRUE(Alien()->IsFollowing());
  for (float x : {8.0f, -8.0f}) {
    SCOPED_TRACE(x);
    // High above the fighters, so that it touches none of them on its way.
    GameObject* beyond = GameObject::Create("Beyond");
    beyond->GetTransform().SetPosition(Vec3(x, 3.5f, 0));
    // The owner stays the same and only the target moves, to 8 on one side and then the other,
    // both beyond the alien's limit.
    Alien()->SetTarget(Holder(), beyond, false);
    h.StepSeconds(3);
    // Two checks on the same distance: it must not pass the limit, apart from rounding, and it
    // must come within 0.1 of it, so an alien that never moved would fail.
    EXPECT_LE(std::abs(Alien()->GetTransform().Position().x), Alien()->_maxX + 1e-4f);
    EXPECT_NEAR(std::abs(Alien()->GetTransform().Position().x), Alien()->_maxX, 0.1f)
        << "it still goes as far as it may";
  }
}
