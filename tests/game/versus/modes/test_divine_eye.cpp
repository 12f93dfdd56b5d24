/*
 * Steps rounds of the eye mode to chosen moments of its cycle (closed, opening, open, closing) and
 * checks who is struck, which bots hold fire, how the lids move and who earns the reward. The
 * fixture's Round fixes the waits, so a time after Go names a phase; settings are changed between
 * Round and Go. Strikes come from a real shot or from calling HandlePlayerShoot directly, and are
 * counted per slot in LaserShots, which in turn decides the reward.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ModeFixture.h"
#include "SeededModeRounds.h"
#include "game/versus/VkMultiplayerData.h"
#include "game/versus/modes/VkVersusDivineEyeMode.h"
#include "platform/core/Time.h"

namespace {

struct DivineEye : vktest::ModeRound<VkVersusDivineEyeMode> {
  void SetUp() override {
    ModeRound::SetUp();
    modeTemplate = "templates/modes/divine_eye.json";
  }
  // Every wait one second: closed 0-1 s after Go, opening to 1.45, open to 2.45, closing to 2.9.
  void Round(const std::vector<bool>& pBots, E_Option pInvisible = E_Option::Off) {
    // Colour 2 for the first slot makes colour and slot differ, so a laser picked by slot number
    // would be caught.
    manager->SetPlayerColorIndex(2);
    ModeRound::Round(pBots, pInvisible);
    mode->_randomDelays = {1};
    // The times used throughout rest on this value: 1 + 0.45 = 1.45, + 1 = 2.45, + 0.45 = 2.9.
    ASSERT_FLOAT_EQ(mode->_divineEye->_openCloseDuration, 0.45f);
  }
  void Fire(int pSlot) {
    // An assertion in a helper returns only from the helper. A gun not ready is still reported as
    // a failure, and no shot is fired.
    ASSERT_TRUE(Shooter(pSlot)->CanShoot());
    Shooter(pSlot)->Shoot();
  }
};

TEST_F(DivineEye, PickDelayNeverDrawsTheLastDelayAndCopesWithFewDelays) {
  Round({false, false});
  struct Case {
    std::vector<float> delays;
    std::set<float> drawn;
  };
  // Of 1, 2 and 5 only the first two may come up. A single delay is used although it is also the
  // last, and an empty list falls back to the default.
  for (const Case& c : {Case{{1, 2, 5}, {1, 2}}, Case{{4}, {4}}, Case{{}, {VkVersusDivineEyeMode::DEFAULT_DELAY}}}) {
    mode->_randomDelays = c.delays;
    std::set<float> drawn;
    // With two values to find, 64 draws make it practically certain that both turn up.
    for (int i = 0; i < 64; ++i) drawn.insert(mode->PickDelay());
    EXPECT_EQ(drawn, c.drawn) << c.delays.size() << " delays";
  }
}

struct EyeCase {
  const char* name;
  double at;  // seconds after Go
  int life;
  bool struck;
};
struct DivineEyePhase : DivineEye, ::testing::WithParamInterface<EyeCase> {};

TEST_P(DivineEyePhase, OnlyAShotWhileTheEyeIsOpenOrClosingIsStruck) {
  const EyeCase& c = GetParam();
  Round({false, false});
  fighters[0]->SetCurrentLife(c.life);
  fighters[0]->SetDirection(-1);  // at the wall, away from the other
  Go();
  h.StepSeconds(c.at);
  Fire(0);
  h.Step();
  EXPECT_EQ(fighters[0]->CurrentLife(), c.struck ? c.life - 1 : c.life);
  EXPECT_EQ(mode->LaserShots(0), c.struck ? 1 : 0);
  EXPECT_EQ(mode->LaserShots(1), 0);
  ASSERT_EQ(mode->LaserOf(0), mode->_lasers[2].Get()) << "the laser of the fighter's colour";
  LineRenderer* ray = mode->LaserOf(0)->_lineRenderer.Get();
  // The ray is tested in the unstruck cases as well: it must stay off when the shot goes
  // unpunished.
  EXPECT_EQ(ray->Enabled(), c.struck);
  if (c.struck) {
    EXPECT_EQ(fighters[0]->DeathType(), E_DeathType::God);
    EXPECT_EQ(ray->GetPosition(1).x, fighters[0]->GetTransform().Position().x) << "the ray ends on the shooter";
    EXPECT_EQ(fighters[0]->State() == E_CharacterState::Dead, c.life == 1);
    // The ray first stays, then shrinks. The extra 0.1 s puts the check clearly after both.
    h.StepSeconds(mode->LaserOf(0)->_stayDuration + mode->LaserOf(0)->_shrinkDuration + 0.1);
    EXPECT_FALSE(ray->Enabled());
    EXPECT_EQ(ray->Width, 0);
  }
}

// The two moves differ: a shot while the lids open goes free, one while they close is struck. The
// names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Versus, DivineEyePhase,
                         ::testing::Values(EyeCase{"Closed", 0.5, 3, false}, EyeCase{"Opening", 1.2, 3, false},
                                           EyeCase{"Open", 1.7, 3, true}, EyeCase{"OpenAtOneHeartKills", 1.7, 1, true},
                                           EyeCase{"Closing", 2.6, 3, true}, EyeCase{"ClosedAgain", 3.2, 3, false}),
                         [](const auto& pInfo) { return std::string(pInfo.param.name); });

TEST_F(DivineEye, TheLidsOpenThenCloseAndTakeTheirTintOnlyWhenAMoveEnds) {
  Round({false, false});
  VkDivineEye* eye = mode->_divineEye.Get();
  SpriteRenderer* ball = eye->_sprites[0].Get();
  EXPECT_EQ(eye->LidY(), eye->_closedY);
  EXPECT_EQ(ball->Color(), eye->_closedColor);
  Go();
  h.StepSeconds(1.2);
  EXPECT_GT(eye->LidY(), eye->_closedY);
  EXPECT_LT(eye->LidY(), eye->_openedY);
  EXPECT_EQ(eye->_bottomEye->GetTransform().LocalPosition().y, -eye->LidY());
  EXPECT_EQ(ball->Color(), eye->_closedColor);
  // 1.6 s after Go, the eye is fully open. The further 1.5 s below lead to 3.1, after the lids
  // have shut at 2.9.
  h.StepSeconds(0.4);
  EXPECT_FALSE(mode->CanShoot());
  EXPECT_EQ(eye->LidY(), eye->_openedY);
  EXPECT_EQ(ball->Color(), eye->_openedColor);
  h.StepSeconds(1.5);
  EXPECT_TRUE(mode->CanShoot());
  EXPECT_EQ(eye->LidY(), eye->_closedY);
  EXPECT_EQ(ball->Color(), eye->_closedColor);
  // The round's end leaves the eye where it is.
  h.StepSeconds(1.2);
  // At 4.3 s the second opening is under way, from 3.9 to 4.35, so the end catches the lids in
  // mid-move. Three more seconds would have finished that move had it gone on.
  float pose = eye->LidY();
  mode->End();
  h.StepSeconds(3);
  EXPECT_EQ(eye->LidY(), pose);
}

struct OddsCase {
  const char* name;
  int odds;
  int silenced;  // of three bots, while the eye is open
};
struct DivineEyeOdds : DivineEye, ::testing::WithParamInterface<OddsCase> {};

TEST_P(DivineEyeOdds, BotsHoldFireByTheOddsOfTheirDifficultyWhileTheEyeIsOpen) {
  const OddsCase& c = GetParam();
  VkMultiHelper::RoundOptions().BotsDifficulty = E_BotsDifficulty::Medium;
  Round({true, true, true});
  mode->_odds = {0, c.odds, 0, 0};
  // Round has already prepared the mode with its former odds. Running this again picks up the ones
  // just set, where the second entry belongs to Medium.
  mode->PreInit();
  ASSERT_EQ(mode->CurrentOdds(), c.odds);
  Go();
  h.StepSeconds(1.7);
  int silenced = 0;
  for (int slot = 0; slot < 3; ++slot) silenced += !mode->Bot(slot)->IsGunEnabled;
  EXPECT_EQ(silenced, c.silenced);
  h.StepSeconds(1.5);
  for (int slot = 0; slot < 3; ++slot) EXPECT_TRUE(mode->Bot(slot)->IsGunEnabled) << "closed: every bot may shoot";
}

// The two extremes take chance out of the outcome: 100 silences all three bots and -1 none,
// whatever is drawn.
INSTANTIATE_TEST_SUITE_P(Versus, DivineEyeOdds,
                         ::testing::Values(OddsCase{"AtLeastHundredSilencesAll", 100, 3},
                                           OddsCase{"BelowZeroSilencesNone", -1, 0}),
                         [](const auto& pInfo) { return std::string(pInfo.param.name); });

TEST_F(DivineEye, AStruckBotHoldsFireUntilTheEyeHasClosed) {
  Round({false, true});
  // Below zero for each difficulty, so no bot is silenced by the odds and the strike alone can
  // explain a gun being off.
  mode->_odds = {-1, -1, -1, -1};
  mode->PreInit();
  Go();
  h.StepSeconds(1.7);
  VkBot* bot = mode->Bot(1);
  ASSERT_TRUE(bot->IsGunEnabled);
  mode->HandlePlayerShoot(fighters[1]);
  EXPECT_FALSE(bot->IsGunEnabled);
  EXPECT_EQ(mode->LaserShots(1), 1);
  // 2.3 s after Go the eye is still open. The next 0.8 s lead to 3.1, past the closing at 2.9,
  // when the gun comes back.
  h.StepSeconds(0.6);
  EXPECT_FALSE(bot->IsGunEnabled);
  h.StepSeconds(0.8);
  EXPECT_TRUE(bot->IsGunEnabled);
}

TEST_F(DivineEye, OnlyAHumanWinnerTheLaserNeverStruckIsRewarded) {
  Round({false, false, true});
  Go();
  h.StepSeconds(1.7);
  mode->SetWinner(0, 2);  // hearts lost to the others do not matter
  mode->SetWinner(2, 0);  // a bot
  // One entry after two winners shows that the bot's win added nothing.
  EXPECT_EQ(achievements->set, std::vector<E_Achievements>{E_Achievements::VersusThirdEye});
  // Struck while blinking: no heart lost, but struck all the same.
  fighters[1]->Touch(fighters[0], 1, false, E_DeathType::Bullet, "");
  mode->HandlePlayerShoot(fighters[1]);
  int life = fighters[1]->CurrentLife();
  EXPECT_EQ(mode->LaserShots(1), 1);
  mode->SetWinner(1, 1);
  EXPECT_EQ(fighters[1]->CurrentLife(), life);
  // The size is unchanged, so the strike counted in LaserShots was enough to withhold the reward
  // from a human winner.
  EXPECT_EQ(achievements->set.size(), 1u);
}

// Loads the mode's real data rather than the fixture's settings, so a missing laser or an empty
// list of delays in the asset shows up here.
TEST(DivineEyeAsset, ItsTemplateCarriesTheModeAndALaserPerColour) {
  Harness h;
  Resources::SetContentRoot(VK_CONTENT_DIR);
  auto data = Resources::LoadData<VkMultiplayerData>("data/modes/divine_eye.json");
  ASSERT_TRUE(data && data->GameModePrefab());
  GameObject* made = Instantiate(*data->GameModePrefab());
  // Passing true includes inactive children, so the mode is found even if its object is switched
  // off in the template.
  auto* mode = dynamic_cast<VkVersusDivineEyeMode*>(made->GetComponentInChildren<VkIMultiplayerGameMode>(true));
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->_lasers.size(), 6u);
  EXPECT_EQ(mode->_odds.size(), 4u);
  EXPECT_FALSE(mode->_randomDelays.empty());
  for (auto& laser : mode->_lasers) EXPECT_NE(laser.Get(), nullptr);
}

VK_SEEDED_MODE_ROUNDS(DivineEyeRounds, "data/modes/divine_eye.json");

}  // namespace
