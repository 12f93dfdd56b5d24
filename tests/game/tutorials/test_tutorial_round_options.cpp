/*
 * Starts a round with the tutorial's options provider and checks that the match's mode and victory
 * count reach the round options while the special options are all off, with no vote and no options
 * display.
 */
#include <gtest/gtest.h>

#include "../versus/VersusFixture.h"
#include "game/tutorials/VkTutorialRoundOptionsProvider.h"

using TutorialRoundOptionsTest = VersusTest;

TEST_F(TutorialRoundOptionsTest, TheTutorialPlaysTheChosenModeWithEveryRoundOptionOff) {
  auto mode = Mode("last_man_standing");
  VkMultiHelper::MatchSettings().GameMode = mode;
  VkMultiHelper::MatchSettings().NbVictories = 2;
  auto& r = VkMultiHelper::RoundOptions();
  // Everything starts On, so that finding Off after StartRound proves the options were reset and
  // not merely left at a default.
  for (E_Option* o : {&r.SpeedUp, &r.Invisible, &r.Handicap, &r.AutoJump, &r.Ghost, &r.Jetpack, &r.ShortRange,
                      &r.LowGravity, &r.FastBullet, &r.ShootBehind})
    *o = E_Option::On;
  VkMultiHelper::RoundProvider = std::make_shared<VkTutorialRoundOptionsProvider>();
  VkMultiHelper::StartRound();
  EXPECT_EQ(r.GameMode, mode);
  EXPECT_EQ(r.NbVictories, 2);
  for (E_Option o : {r.SpeedUp, r.Invisible, r.Handicap, r.AutoJump, r.Ghost, r.Jetpack, r.ShortRange, r.LowGravity,
                     r.FastBullet, r.ShootBehind})
    EXPECT_EQ(o, E_Option::Off);
  EXPECT_FALSE(VkMultiHelper::RoundProvider->NeedVote());
  EXPECT_FALSE(VkMultiHelper::RoundProvider->ShowSpecialOptions());
}
