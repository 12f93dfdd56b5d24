/*
 * Plays a whole versus match per parameter and checks what each screen hands to the next. Each
 * pass of the loop plays a round, presses skip on its replay and continue on the round results of
 * the chosen scoring. That press either opens the final results, which ends the loop, or leaves a
 * gold screen whose Continue leads to the next scene. The last part checks the order of the
 * closing gold screen and the outro menu, then leaves by rematch or quit.
 */
#include <gtest/gtest.h>

#include "../../versus/RoundFixture.h"
#include "game/menus/screens/VkFinalResults.h"
#include "game/menus/screens/VkGoldScreen.h"
#include "game/menus/screens/VkOutroMenus.h"
#include "game/menus/screens/VkResultPanels.h"

namespace {

struct ChainCase {
  const char* name;
  bool championship;
  bool rematch;
};
struct ResultsMatchTest : vktest::RoundFixture, ::testing::WithParamInterface<ChainCase> {};

// Four bots play a match through every round's replay, round results and gold screen to the
// final results, the last gold screen and the outro menu, whose rematch or quit then works.
TEST_P(ResultsMatchTest, AMatchRunsThroughEveryScreenToTheOutroMenu) {
  const ChainCase& c = GetParam();
  Slots(4);
  LaunchMatch(2, c.championship);
  VkMultiResultPanel* final = nullptr;
  int rounds = 0;
  while (!final) {
    // At most 12 rounds are played; a thirteenth pass fails here instead of looping forever.
    ASSERT_LT(rounds, 12) << "the match never ends";
    ASSERT_TRUE(PlayRound()) << "round " << rounds + 1 << " never reached its replay";
    ++rounds;
    VkMultiOutroScreen* outro = Logic()->OutroScreen<VkMultiOutroScreen>();
    EXPECT_GE(outro->GoldToAdd(), 1);
    h.StepSeconds(0.5);
    outro->_skipButton->Press();
    // The two panels are different types, so both are cast to their shared base to give the
    // conditional one type.
    VkRoundResultPanel* panel = c.championship
                                    ? static_cast<VkRoundResultPanel*>(outro->_pointsResultPanel.Get())
                                    : static_cast<VkRoundResultPanel*>(outro->_intermediateResultPanel.Get());
    ASSERT_TRUE(panel->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(std::filesystem::exists(VkGameManager::FullReplayPath())) << "the replay goes with its screen";
    h.StepSeconds(2);
    // Read before the press, so that the later sum catches gold that is missing or paid twice.
    int coins = VkGameSave::Instance()->Coins();
    panel->_continueButton->Press();
    VkMultiResultPanel* results = panel->_resultPanel.Get();
    if (results->GetGameObject()->ActiveSelf()) {
      final = results;
      break;
    }
    VkGoldScreen* gold = results->GoldScreen();
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(VkGameSave::Instance()->Coins(), coins + outro->GoldToAdd()) << "the round's gold, once";
    gold->Continue();
    ASSERT_TRUE(StepUntilNextScene(10)) << "no next round";
  }
  EXPECT_TRUE(VkMultiHelper::IsMatchOver());
  EXPECT_EQ(final->ActiveResults().size(), 4u);
  int winners = 0;
  // Adds one for each card ranked first. A tie can give several, so the check asks for at least
  // one.
  for (auto* card : final->ActiveResults()) winners += VkMultiHelper::GetStats(card->PlayerIndex()).FinalRank == 1;
  EXPECT_GE(winners, 1);
  h.StepSeconds(1);
  final->_continueButton->Press();
  VkGoldScreen* gold = final->GoldScreen();
  ASSERT_NE(gold, nullptr);
  VkMultiOutroMenu* menu = final->_outroMenu.Get();
  EXPECT_FALSE(menu->GetGameObject()->ActiveSelf()) << "the outro menu waits for the gold screen";
  gold->Continue();
  ASSERT_TRUE(menu->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(gold->GetGameObject()->ActiveInHierarchy()) << "the gold screen stays";
  // The outro menu shows over it: what is drawn on the menu is the same once the gold screen goes.
  h.StepSeconds(1);
  const Rect box = RectTransform::Of(menu->_retryButton->GetGameObject()->Parent())->WorldRect();
  const std::vector<Vec2> points{box.Center(),
                                 RectTransform::Of(menu->_retryButton->GetGameObject())->WorldRect().Center(),
                                 RectTransform::Of(menu->_quitButton->GetGameObject())->WorldRect().Center()};
  auto drawn = [&] {
    FrameImage f;
    EXPECT_TRUE(Renderer::ReadPixels(f));
    std::vector<uint32_t> out;
    // World y grows upwards while image rows count from the top: with a height of 720, y 100 reads
    // row 619.
    for (Vec2 p : points) out.push_back(f.At(static_cast<int>(p.x), f.height - 1 - static_cast<int>(p.y)));
    return out;
  };
  const std::vector<uint32_t> withGold = drawn();
  // A step must follow each switch, so that the pixels read come from a frame drawn in the new
  // state.
  gold->GetGameObject()->SetActive(false);
  h.Step();
  EXPECT_EQ(drawn(), withGold) << "the gold screen draws over the outro menu";
  gold->GetGameObject()->SetActive(true);
  h.Step();
  if (c.rematch) {
    menu->_retryButton->Press();
    ASSERT_TRUE(StepUntilNextScene(10));
    EXPECT_EQ(SceneManager::GetActiveScene()->BuildIndex() == VkSettings::Instance()->MainMenu, false);
    EXPECT_EQ(VkMultiHelper::GetStats(0).Victories, 0) << "a new match";
    ASSERT_TRUE(StartRound()) << "the rematch's first round starts";
  } else {
    menu->_quitButton->Press();
    // Waits for the menu's own index rather than the next scene change, so a scene loaded in
    // between does not matter.
    const int menuScene = VkSettings::Instance()->MainMenu;
    ASSERT_TRUE(StepUntil([&] { return SceneManager::GetActiveScene()->BuildIndex() == menuScene; }, 10));
  }
}

// The two cases cover both scorings and both ways out. Their names become part of the test names,
// so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Versus, ResultsMatchTest,
                         ::testing::Values(ChainCase{"ByVictoriesThenMenu", false, false},
                                           ChainCase{"ByPointsThenRematch", true, true}),
                         [](const auto& pInfo) { return std::string(pInfo.param.name); });

}  // namespace
