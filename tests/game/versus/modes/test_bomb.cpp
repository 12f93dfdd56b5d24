/*
 * Plays rounds in which one fighter carries a counting bomb that it can pass on by shooting
 * another, and checks the count, the passes, the blasts and the draws. Round builds the fighters
 * and the mode, Go hands out the first bomb, and the tests then step time or report hits to the
 * mode directly. The bomb counts in whole seconds, on which many of the expected times rest. A
 * drawn holder is remembered so that the next draw avoids it, while a pass changes the holder but
 * not that memory.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModeFixture.h"
#include "SeededModeRounds.h"
#include "game/bots/VkBotLoops.h"
#include "game/bots/VkBotObjectives.h"
#include "game/versus/VkMultiplayerData.h"
#include "game/versus/modes/VkVersusBombMode.h"

namespace {

// Adds up the increments of the bomb achievement and ignores those of others, so a test can check
// the total number of fighters caught.
class CountingAchievements : public vktest::RecordingAchievements {
 public:
  int bombs = 0;
  void IncrementValue(E_Achievements pAchievement, uint32_t pValue) override {
    if (pAchievement == E_Achievements::VersusBombs) bombs += static_cast<int>(pValue);
  }
};

struct BombMode : vktest::ModeRound<VkVersusBombMode> {
  // Shared with the service manager, so the test can still read the total that the mode adds to.
  std::shared_ptr<CountingAchievements> counting = std::make_shared<CountingAchievements>();
  // The base set-up runs first, then the counting achievements are installed for the tests to
  // read.
  void SetUp() override {
    ModeRound::SetUp();
    modeTemplate = "templates/modes/bomb.json";
    VkServiceManager::Instance()->SetAchievements(counting);
  }
  int Holder() const { return mode->CurrentPlayerIndex(); }
  VkBombMulti* Bomb() const { return mode->Bomb(); }
  // Lives lost by each fighter since pLives.
  std::vector<int> Lost(const std::vector<int>& pLives) const {
    // Relies on both lists being in slot order. A positive number means hearts lost.
    std::vector<int> lost;
    for (size_t i = 0; i < fighters.size(); ++i) lost.push_back(pLives[i] - fighters[i]->CurrentLife());
    return lost;
  }
  std::vector<int> Lives() const {
    std::vector<int> lives;
    for (VkPlayer* f : fighters) lives.push_back(f->CurrentLife());
    return lives;
  }
  // Runs the bomb down to its blast and the pause after it.
  void UntilNextBomb() {
    // A limit in game seconds, so that a bomb that never goes off fails a later check and does not
    // hang the test.
    double limit = 30;
    while (Bomb()->GetGameObject()->ActiveSelf() && limit > 0) h.StepSeconds(0.1), limit -= 0.1;
    // The old bomb is gone here. After the pause and 0.2 seconds more, a new one is out if the
    // round goes on.
    h.StepSeconds(mode->_bombDelay + 0.2);
  }
};

TEST_F(BombMode, OneHolderChasesWhileTheOthersRunWithHarmlessGiveGunsAndNoOneCanBeHurt) {
  Round({false, true, true, true});
  Go();
  int holder = Holder();
  ASSERT_GE(holder, 0);
  // The first holder comes from a draw, so it is remembered as the last one drawn.
  EXPECT_EQ(mode->PreviousHolder(), holder);
  ASSERT_EQ(Bomb()->Player(), fighters[holder]);
  EXPECT_EQ(Bomb()->GetTransform().Parent(), &fighters[holder]->Body->GetTransform());
  EXPECT_EQ(Bomb()->Counter(), 10);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(fighters[i]->Team, i == holder ? -1 : VkVersusBombMode::TEAM_NO_BOMB);
    EXPECT_TRUE(fighters[i]->IsInvincible());
    EXPECT_TRUE(versus[i]->Gun()->IsHarmless());
    EXPECT_EQ(versus[i]->Gun()->BulletLayer(), settings->LayerMultiplayerBullet);
    if (VkBot* bot = mode->Bot(i)) {
      EXPECT_NE(dynamic_cast<VkShootLoop*>(bot->BrainLoop().get()), nullptr);
      // The bot with the bomb seeks a target to shoot and goes near others. The rest have no
      // target and keep away, though their shooting loop still runs.
      if (i == holder) {
        EXPECT_NE(dynamic_cast<VkSeekTargetObjective*>(bot->MainObjective().get()), nullptr);
        EXPECT_FALSE(bot->ShouldAvoidPlayers);
        EXPECT_NE(bot->TargetEnemy(), nullptr);
      } else {
        EXPECT_NE(dynamic_cast<VkSoftRunAwayFromPlayers*>(bot->MainObjective().get()), nullptr);
        EXPECT_TRUE(bot->ShouldAvoidPlayers);
        EXPECT_EQ(bot->TargetEnemy(), nullptr);
      }
    }
  }
  // Comes last, because a hit from the holder would pass the bomb and upset the checks above.
  int life = fighters[0]->CurrentLife();
  fighters[0]->Touch(fighters[1], 1, false, E_DeathType::Bullet, "");
  EXPECT_EQ(fighters[0]->CurrentLife(), life) << "only the blast hurts";
}

// Only whole seconds count: 5.9 starts at 5 and the blast comes after 5.0 seconds, not 5.9.
TEST_F(BombMode, ATimerOfFiveAndABitCountsDownEachSecondAndGoesOffAfterFive) {
  Round({false, false});
  mode->_bombTimer = 5.9f;
  Go();
  // Starts with the count shown at once, then adds each new value while the bomb is still out. The
  // 0 at the end therefore has to show before the blast.
  std::vector<int> seen{Bomb()->Counter()};
  double elapsed = 0;
  while (Bomb()->GetGameObject()->ActiveSelf() && elapsed < 10) {
    h.Step();
    elapsed += 0.02;
    if (Bomb()->GetGameObject()->ActiveSelf() && Bomb()->Counter() != seen.back()) seen.push_back(Bomb()->Counter());
  }
  EXPECT_EQ(seen, (std::vector<int>{5, 4, 3, 2, 1, 0}));
  EXPECT_NEAR(elapsed, 5.0, 0.1);
  EXPECT_EQ(Bomb()->_counterLabel->Text, "0");
}

// The receiver gets the number shown, not the exact time left. After 3.6 seconds three have been
// counted off, so it gets 7 and not 6.4. After 0.1 seconds none has, so it gets all 10.
struct PassCase {
  const char* name;
  double after;  // seconds of the bomb's countdown before the pass
  int carried;   // whole seconds the receiver gets
};
struct BombPass : BombMode, ::testing::WithParamInterface<PassCase> {};

// The holder's harmless shot hits its neighbour on the arena and hands the bomb over.
TEST_P(BombPass, TheHoldersHitPassesTheWholeSecondsLeft) {
  const PassCase& c = GetParam();
  Round({false, true});
  Go();
  // Either of the two can be drawn, so the scene is mirrored: slot 0 shoots to the right from
  // -2.4, slot 1 to the left from 2.4.
  int from = Holder(), to = 1 - from;
  fighters[from]->GetTransform().SetPosition(Vec3(to == 1 ? -2.4f : 2.4f, kFloor, 0));
  h.StepSeconds(c.after);
  fighters[from]->SetDirection(to == 1 ? 1 : -1);
  Shooter(from)->Shoot();
  // Time for the bullet to arrive. With 3.6 seconds before it this makes 3.9, so the fourth second
  // is not yet counted off and 7 is still right.
  h.StepSeconds(0.3);
  ASSERT_EQ(Holder(), to) << "passed";
  EXPECT_EQ(Bomb()->Player(), fighters[to]);
  EXPECT_EQ(Bomb()->Counter(), c.carried);
  EXPECT_EQ(fighters[to]->Team, -1);
  EXPECT_EQ(fighters[from]->Team, VkVersusBombMode::TEAM_NO_BOMB);
  EXPECT_EQ(mode->PreviousHolder(), from) << "a pass is no draw";
  // The receiver blinks from the hit: its bomb waits, and can already be passed back.
  EXPECT_FALSE(Bomb()->IsCounting());
  EXPECT_TRUE(mode->CanPassBomb());
  // Once the blink is over the bomb counts again in its new holder's hands.
  h.StepSeconds(settings->BlinkDuration);
  EXPECT_TRUE(Bomb()->IsCounting());
  if (VkBot* bot = mode->Bot(to)) {
    EXPECT_FALSE(bot->ShouldAvoidPlayers);
    EXPECT_NE(dynamic_cast<VkSeekTargetObjective*>(bot->MainObjective().get()), nullptr);
  }
  if (VkBot* bot = mode->Bot(from)) { EXPECT_TRUE(bot->ShouldAvoidPlayers); }
}

INSTANTIATE_TEST_SUITE_P(Versus, BombPass,
                         ::testing::Values(PassCase{"SevenSecondsShown", 3.6, 7}, PassCase{"RightAway", 0.1, 10}),
                         [](const auto& pInfo) { return std::string(pInfo.param.name); });

// Each refused pass leaves the holder as it was, so one check after the three attempts covers them
// all.
TEST_F(BombMode, NoPassFromOthersToItselfFromTheDeadOrToAGhostAndACounterAtZeroHandsOverOne) {
  Round({false, false, false});
  Go();
  int holder = Holder(), other = (holder + 1) % 3, third = (holder + 2) % 3;
  mode->OnPlayerTouched(fighters[other], fighters[third]);
  mode->OnPlayerTouched(fighters[holder], fighters[holder]);
  fighters[other]->SetIsGhost(true);
  mode->OnPlayerTouched(fighters[holder], fighters[other]);
  fighters[other]->SetIsGhost(false);
  EXPECT_EQ(Holder(), holder);
  // Half a second holds no whole second, so the count is 0. A pass then gives the receiver 1, so
  // that it does not get a bomb with nothing left on it.
  Bomb()->SetDuration(0.5f, false);
  ASSERT_EQ(Bomb()->Counter(), 0);
  mode->OnPlayerTouched(fighters[holder], fighters[other]);
  EXPECT_EQ(Holder(), other);
  EXPECT_EQ(Bomb()->Counter(), 1);
  // Takes the invincibility away so that the hit of 5 can kill the new holder.
  fighters[other]->SetIsInvincible(false);
  fighters[other]->Touch(nullptr, 5, true, E_DeathType::Bomb, "");
  ASSERT_EQ(fighters[other]->State(), E_CharacterState::Dead);
  mode->OnPlayerTouched(fighters[other], fighters[third]);
  // Only rules out a pass by the dead holder. Who has the bomb after its death is left open.
  EXPECT_NE(Holder(), third);
}

TEST_F(BombMode, EachBlastHurtsEveryoneInReachOnceAndTheNextBombsGetShorter) {
  Round({false, false, false, false});
  // Five hearts, so that three blasts of one heart each leave everyone alive.
  for (VkPlayer* f : fighters) f->SetCurrentLife(5);
  Go();
  std::vector<int> timers{static_cast<int>(mode->_bombTimer)};
  for (int blast = 0; blast < 3; ++blast) {
    SCOPED_TRACE(blast);
    int holder = Holder();
    // Everyone next to the holder.
    for (int i = 0; i < 4; ++i)
      if (fighters[i]->State() != E_CharacterState::Dead)
        fighters[i]->GetTransform().SetPosition(fighters[holder]->GetTransform().Position() +
                                                Vec3(0.3f * (i - holder), 0, 0));
    // The fighters now stand 0.3 apart in slot order, the furthest at most 0.9 from the holder, so
    // the blast should reach all of them.
    std::vector<int> lives = Lives();
    UntilNextBomb();
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(Lost(lives)[i], lives[i] > 0 ? 1 : 0) << i;
      EXPECT_TRUE(fighters[i]->IsInvincible()) << i;
    }
    ASSERT_TRUE(Bomb()->GetGameObject()->ActiveSelf()) << "a new bomb";
    EXPECT_NE(Holder(), holder) << "never the last drawn holder twice";
    EXPECT_EQ(mode->PreviousHolder(), Holder());
    // Read while the new bomb is fresh, before the wait below lets its count go down.
    timers.push_back(Bomb()->Counter());
    h.StepSeconds(settings->BlinkDuration);
  }
  EXPECT_EQ(timers, (std::vector<int>{10, 7, 5, 4}));
  // The holder loses a heart too but is not counted: 3 blasts with 3 others each make 9.
  EXPECT_EQ(counting->bombs, 9) << "three fighters caught by each of three human holders";
}

TEST_F(BombMode, AHolderBlinkingWhenItsBombGoesOffIsHurtAndTheNextBombStillComes) {
  Round({true, true, true});
  Go();
  int holder = Holder();
  // The mode's timer is shortened for the bombs to come, and the bomb already out is changed
  // separately. One whole second counts in 1.5, so 0.9 seconds is just before the blast.
  mode->_bombTimer = 1.5f;
  Bomb()->SetDuration(1.5f, true);
  h.StepSeconds(0.9);
  // Hit by a harmless bullet just before the blast: blinking.
  fighters[holder]->Touch(fighters[(holder + 1) % 3], 1, false, E_DeathType::Bullet, "");
  ASSERT_FALSE(fighters[holder]->CanBeTouched());
  int life = fighters[holder]->CurrentLife();
  // The shot came from a fighter without the bomb, so it made the holder blink but passed nothing.
  UntilNextBomb();
  EXPECT_EQ(fighters[holder]->CurrentLife(), life - 1);
  EXPECT_TRUE(Bomb()->GetGameObject()->ActiveSelf()) << "the round goes on with a new holder";
  EXPECT_NE(Holder(), holder);
  EXPECT_EQ(counting->bombs, 0) << "a bot holder's blast earns nothing";
}

TEST_F(BombMode, AfterTheRoundsEndNoBombPassesAndNoNewOneComes) {
  Round({false, false, false});
  Go();
  int holder = Holder(), other = (holder + 1) % 3;
  // The bomb already out stays after the end, but it can no longer change hands and no other
  // follows it.
  mode->End();
  mode->OnPlayerTouched(fighters[holder], fighters[other]);
  EXPECT_EQ(Holder(), holder);
  UntilNextBomb();
  EXPECT_FALSE(Bomb()->GetGameObject()->ActiveSelf());
}

// The second argument of Round turns the invisible option on.
TEST_F(BombMode, InvisibleRoundsHideOnlyTheHolderAndUseTheBombAtItsFeet) {
  Round({false, false, false}, E_Option::On);
  EXPECT_FALSE(Bomb()->_glueToBody);
  Go();
  int holder = Holder(), other = (holder + 1) % 3;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(versus[i]->IsShown(), i != holder) << i;
  EXPECT_EQ(Bomb()->GetTransform().Parent(), &fighters[holder]->GroundTransform->GetTransform());
  // A real hit by the holder, not a direct call to the mode, passes the bomb, and with it who is
  // hidden.
  fighters[other]->Touch(fighters[holder], 1, false, E_DeathType::Bullet, "");
  EXPECT_TRUE(versus[holder]->IsShown());
  EXPECT_FALSE(versus[other]->IsShown());
  // The surviving holder shows again at its blast.
  fighters[other]->GetTransform().SetPosition(Vec3(-3.6f, kFloor, 0));
  // The others go 7.2 away, far from the blast, so only the holder is concerned.
  for (VkPlayer* f : fighters)
    if (f != fighters[other]) f->GetTransform().SetPosition(Vec3(3.6f, kFloor, 0));
  // The bomb waits while its new holder blinks, so the blink has to end first. Set to half a
  // second, it then has no whole second left and goes off within the 0.2 seconds stepped below.
  h.StepSeconds(settings->BlinkDuration + 0.1);
  Bomb()->SetDuration(0.5f, false);
  h.StepSeconds(0.2);
  EXPECT_TRUE(versus[other]->IsShown());
}

// Checks the shipped template without a round: both kinds of bomb must carry the bomb component,
// and the blast must report a bomb as the cause of death.
TEST(BombAsset, ItsTemplateCarriesTheModeWithBombsAndABombBlast) {
  Harness h;
  Resources::SetContentRoot(VK_CONTENT_DIR);
  auto data = Resources::LoadData<VkMultiplayerData>("data/modes/bomb.json");
  ASSERT_TRUE(data && data->GameModePrefab());
  GameObject* made = Instantiate(*data->GameModePrefab());
  auto* mode = dynamic_cast<VkVersusBombMode*>(made->GetComponentInChildren<VkIMultiplayerGameMode>(true));
  ASSERT_NE(mode, nullptr);
  for (auto* t : {mode->_bombPrefab.get(), mode->_invisibleBombPrefab.get()}) {
    ASSERT_NE(t, nullptr);
    EXPECT_NE(Instantiate(*t)->GetComponentInChildren<VkBombMulti>(true), nullptr);
  }
  auto* blast = Instantiate(*mode->_explosionPrefab)->GetComponentInChildren<VkMultiExplosion>(true);
  ASSERT_NE(blast, nullptr);
  EXPECT_EQ(blast->DeathType(), E_DeathType::Bomb);
}

// Two, three and four fighters, with and without ghosts, make six cases for each seed.
VK_SEEDED_MODE_ROUNDS(BombRounds, "data/modes/bomb.json");

}  // namespace
