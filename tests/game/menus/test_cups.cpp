#include <gtest/gtest.h>

#include "CupsFixture.h"
#include "../core/SaveFixture.h"
#include "game/menus/data/VkCupData.h"

namespace {

// Stored medals of a cup by difficulty, as the progress keeps them.
std::vector<int> Medals(const VkCupData& pCup) {
  std::vector<int> out;
  for (int d = 0; d < 4; ++d) out.push_back(static_cast<int>(pCup.GetMedal(static_cast<E_BotsDifficulty>(d))));
  return out;
}

class CupsFlowTest : public CupsTest {
 protected:
  // From the cup panel to the first arena of the selected cup at Medium.
  void LaunchSelectedCup() {
    ASSERT_TRUE(StepUntil([&] { return HasInput(Cups()); }, 5));
    Tap(Cups()->_continueButton.Get()->GetGameObject());
    VkMultiHelper::MatchSettings().BotsDifficulty = E_BotsDifficulty::Medium;
    ThroughBotPanel(CupSelection(), CupSelection()->_simpleBotPanel.Get());
    cup = CupSelection()->Data;
    ASSERT_TRUE(StepUntil(InArena, 10)) << "the cup's first arena";
  }
  std::shared_ptr<VkCupData> cup;
  // Plays the cup through: slot 0 outlives pBeaten of the three bots each round.
  VkMultiResultPanel* PlayCup(int pBeaten, std::vector<std::string>* pModes = nullptr) {
    for (int round = 0; round < cup->NbRounds(); ++round) {
      EXPECT_TRUE(StartRound()) << "round " << round;
      const VkCupRoundData& record = cup->GetData(round);
      EXPECT_EQ(VkMultiHelper::RoundOptions().GameMode->Name(), record.GameMode->Name()) << "round " << round;
      for (E_Modifier m : record.Modifiers) EXPECT_TRUE(ModifierOn(m)) << "round " << round;
      if (pModes) pModes->push_back(VkMultiHelper::RoundOptions().GameMode->Name());
      std::vector<int> order;
      for (int bot = 3; bot > 3 - pBeaten; --bot) order.push_back(bot);
      order.push_back(0);
      for (int bot = 3 - pBeaten; bot >= 1; --bot) order.push_back(bot);
      order.pop_back();  // the last one standing wins
      KillInOrder(order);
      if (VkMultiResultPanel* final = PassRound()) return final;
      if (!StepUntil(InArena, 10)) return nullptr;
    }
    return nullptr;
  }
};

}  // namespace

// A cup from its character selection to its medal: every seat but the player's takes a bot, the
// rounds follow the cup, the championship ranks the player by points, and the medal is stored
// under the cup's key and the bot difficulty, at that difficulty and the easier ones.
TEST_F(CupsFlowTest, ABetterMedalIsStoredAndOpensTheMedalScreenAnEqualOneDoesNot) {
  WriteLaterStart();
  BootToMenu(E_MenuState::Cup);
  ASSERT_NE(Cups(), nullptr);
  Cups()->NextCup();
  std::shared_ptr<VkCupData> second = Cups()->Cups()[1];
  LaunchSelectedCup();
  ASSERT_EQ(cup, second);
  EXPECT_EQ(VkMultiHelper::MatchType, E_MatchType::Cup);
  int bots = 0;
  for (const auto& slot : VkGameManager::Instance()->PlayerData) bots += slot.CostumeData && slot.IsBot;
  EXPECT_EQ(bots, 3) << "every free seat takes a bot";
  EXPECT_EQ(VkGameSave::Instance()->LastCupPlayed(), 1);

  std::vector<std::string> modes;
  VkMultiResultPanel* final = PlayCup(2, &modes);  // second place: silver
  ASSERT_NE(final, nullptr) << "the cup ends after its rounds";
  EXPECT_EQ(static_cast<int>(modes.size()), cup->NbRounds());
  EXPECT_EQ(VkMultiHelper::GetStats(0).FinalRank, 2);
  h.StepSeconds(1);
  final->Skip();
  final->Continue();
  EXPECT_EQ(Medals(*cup), (std::vector<int>{2, 2, 0, 0})) << "silver at Medium and Easy";
  SaveFile progress(File("progress"));
  ASSERT_TRUE(progress.read);
  for (const char* difficulty : {"0", "1"}) {
    const int* stored = progress.ints.Find(cup->SaveKey() + difficulty);
    ASSERT_NE(stored, nullptr) << "written to the progress file at difficulty " << difficulty;
    EXPECT_EQ(*stored, 2);
  }
  EXPECT_EQ(VkGameManager::Instance()->CupMedals[static_cast<size_t>(cup->Index())], 2);
  VkCupScreen* screen = final->MedalScreen();
  ASSERT_NE(screen, nullptr) << "a better medal opens the medal screen";
  EXPECT_EQ(screen->Medal(), E_Medal::Silver);
  EXPECT_EQ(final->GoldScreen(), nullptr) << "the gold screen waits for the medal";

  // The chest is held open, the medal flashes in, continue leads to the gold screen.
  ASSERT_TRUE(StepUntil([&] { return HasInput(screen); }, 5)) << "the chest has shown";
  Vec2 centre = RectTransform::Of(screen->_holdButton->GetGameObject())->WorldRect().Center();
  Input::InjectTouchBegan(0, centre);
  ASSERT_TRUE(StepUntil([&] { return screen->_rewardScreen->GetGameObject()->ActiveSelf(); }, 10));
  Input::InjectTouchEnded(0, centre);
  EXPECT_EQ(screen->_rewardScreen->_medalIcon->Sprite, screen->_rewardScreen->_medalSprites[2]);
  ASSERT_TRUE(StepUntil([&] { return HasInput(screen); }, 5)) << "continue after the flash";
  Tap(screen->_rewardScreen->_continueButton->GetGameObject());
  EXPECT_FALSE(screen->GetGameObject()->ActiveSelf());
  ASSERT_NE(final->GoldScreen(), nullptr);

  // The same medal again: stored medals unchanged, no medal screen.
  final->GoldScreen()->Continue();
  ASSERT_TRUE(StepUntil(
      [&] { return final && final->_outroMenu && final->_outroMenu->GetGameObject()->ActiveInHierarchy(); }, 10));
  final->_outroMenu->Retry();
  ASSERT_TRUE(StepUntil(InArena, 10));
  VkMultiResultPanel* again = PlayCup(2);
  ASSERT_NE(again, nullptr);
  h.StepSeconds(1);
  again->Skip();
  again->Continue();
  EXPECT_EQ(again->MedalScreen(), nullptr);
  EXPECT_NE(again->GoldScreen(), nullptr) << "the gold screen follows at once";
  EXPECT_EQ(Medals(*cup), (std::vector<int>{2, 2, 0, 0}));
}

// The carousel shows the selected cup's medals per difficulty, and its arrows stop at the ends.
TEST_F(CupsFlowTest, TheCarouselShowsMedalsPerDifficultyAndStopsAtItsEnds) {
  WriteLaterStart();
  BootToMenu(E_MenuState::Cup);
  VkCupPanel* panel = Cups();
  ASSERT_NE(panel, nullptr);
  const VkCupData& first = *panel->Cups()[0];
  VkGameSave::Instance()->SetInt(first.SaveKey() + "0", 3);
  VkGameSave::Instance()->SetInt(first.SaveKey() + "2", 1);
  VkGameSave::Instance()->SetInt(first.SaveKey() + "3", 9);  // no medal: shown as none
  panel->Refresh(false);
  const size_t shown[] = {3, 0, 1, 0};
  for (size_t d = 0; d < 4; ++d) EXPECT_EQ(panel->_cupCrowns[d]->Sprite, panel->_cupSprites[shown[d]]) << d;
  EXPECT_FALSE(panel->_leftArrowButton->Interactable);
  EXPECT_TRUE(panel->_rightArrowButton->Interactable);
  EXPECT_EQ(panel->_cupNameLabel->Text, Translate(first.NameKey()) + " (1/3)");
  Tap(panel->_rightArrowButton->GetGameObject());
  Tap(panel->_rightArrowButton->GetGameObject());
  EXPECT_EQ(panel->SelectedCup(), 2);
  EXPECT_FALSE(panel->_rightArrowButton->Interactable);
  for (int d = 0; d < 4; ++d) EXPECT_EQ(panel->_cupCrowns[static_cast<size_t>(d)]->Sprite, panel->_cupSprites[0]);
  // Each round's mode icon, and the modifiers the cup holds.
  const VkCupData& last = *panel->Cups()[2];
  VkCupDescriptionPanel* description = panel->_descriptionUI.Get();
  for (size_t i = 0; i < description->_gameModes.size(); ++i)
    EXPECT_EQ(description->_gameModes[i]->Sprite, last.GetData(static_cast<int>(i)).GameMode->Icon());
  for (size_t i = 0; i < description->_modifiers.size(); ++i)
    EXPECT_EQ(description->_modifiers[i]->GetGameObject()->ActiveSelf(),
              last.ContainsModifier(description->_modifiersOrder[i]));
}

// A stored last cup the carousel does not hold opens the first cup; the medal table is filled
// once per run, by each cup's own place in it, from the Easy medals, and kept afterwards.
TEST_F(CupsFlowTest, StoredValuesOutOfRangeFallBackAndTheMedalTableFollowsEachCupsIndex) {
  WriteAnsweredOptions();
  Tables t;
  t.bools.Set("FL", false);
  t.strings.Set("DID", Device::UniqueIdentifier());
  t.strings.Set("GVN", "1.2.0");
  t.ints.Set(VkGameSave::LAST_PLAYED_CUP, 7);
  t.ints.Set("CUPC0", 2);  // the third cup's Easy medal
  t.ints.Set("CUPR0", 5);  // no medal
  WriteSave("progress", t);
  LogCapture log;
  BootToMenu(E_MenuState::Cup);
  EXPECT_EQ(Cups()->SelectedCup(), 0);
  EXPECT_TRUE(log.Contains("stored last cup 7 is not offered"));
  std::vector<int>& table = VkGameManager::Instance()->CupMedals;
  EXPECT_EQ(table, (std::vector<int>{0, 0, 2}));
  table[0] = 3;
  VkGameManager::Instance()->GoBackToMenu();
  ASSERT_TRUE(StepUntil([] {
    return SceneIs("Menu") && FindLive<VkCupPanel>() && FindLive<VkCupPanel>()->GetGameObject()->ActiveSelf();
  }));
  EXPECT_EQ(table, (std::vector<int>{3, 0, 2}));
}

// A medal won at a difficulty counts at every easier one where a lower medal is stored.
TEST_F(CupsFlowTest, AMedalCountsAtEveryEasierDifficulty) {
  WriteLaterStart();
  BootToMenu(E_MenuState::Main);
  VkCupData cup;
  cup.SetSaveKey("TESTCUP");
  struct Case {
    std::vector<int> before;
    E_Medal medal;
    E_BotsDifficulty at;
    std::vector<int> after;
  } cases[] = {
      {{0, 0, 0, 0}, E_Medal::Gold, E_BotsDifficulty::Hard, {3, 3, 3, 0}},
      {{2, 0, 0, 0}, E_Medal::Bronze, E_BotsDifficulty::Hard, {2, 1, 1, 0}},
      {{3, 3, 1, 1}, E_Medal::Silver, E_BotsDifficulty::Insane, {3, 3, 2, 2}},
      {{1, 0, 0, 0}, E_Medal::None, E_BotsDifficulty::Insane, {1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    for (int d = 0; d < 4; ++d)
      VkGameSave::Instance()->SetInt(cup.MedalKey(static_cast<E_BotsDifficulty>(d)), c.before[static_cast<size_t>(d)]);
    EXPECT_EQ(cup.HasNewMedal(c.medal, c.at), c.before[static_cast<size_t>(c.at)] < static_cast<int>(c.medal));
    cup.WinMedal(c.medal, c.at);
    EXPECT_EQ(Medals(cup), c.after);
  }
  EXPECT_EQ(cup.MedalKey(E_BotsDifficulty::Insane), "TESTCUP3");
}
