/*
 * Plays the gold screen from the grant of a round's gold through the count-up to a chest, a
 * rewarded video or Continue. Each test calls Open, which sets the purse, builds a readout and the
 * screen and shows it, then steps time and compares three values: the purse in memory, the purse
 * in the save, and the text on the labels. The purse holds the new total from the start while the
 * labels lag behind, so the tests check them separately. Expected sums follow from a chest price
 * of 100, a chest reward of 30 and a video bonus of 40.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/device/AtomicFile.h"
#include "ResultsFixture.h"
#include "engine/game/MnGameSaveCodec.h"
#include "game/menus/screens/VkChests.h"
#include "game/menus/screens/VkGoldScreen.h"

namespace {

using vktest::ResultsTest;

// The authored gold screen over a purse the test sets.
class GoldScreenTest : public ResultsTest {
 protected:
  // Builds a fresh readout and screen over the given purse, then grants pGold through Show. A test
  // that calls it again destroys both objects first, since the pointers here are simply
  // overwritten.
  void Open(int pPurse, int pGold) {
    // Set before the screen exists, so that the gold passed to Show is added on top of this
    // amount.
    save->SetCoins(pPurse);
    readout = GameObject::Create("Readout")->AddComponent<VkGoldReadout>();
    auto* label = readout->GetGameObject()->AddComponent<Label>();
    readout->_goldLabel = Ref<VkGoldValueLabel>(readout->GetGameObject()->AddComponent<VkGoldValueLabel>());
    readout->_goldLabel->_label = Ref<Label>(label);
    readoutLabel = label;
    screen = Make<VkGoldScreen>("templates/screens/gold_screen.json");
    ASSERT_NE(screen, nullptr);
    h.Step();
    screen->Show([this] { ++continued; }, pGold);
  }
  std::string Purse() const { return screen->_currentGoldLabel->Text()->Text; }
  std::string BarLabel() const { return screen->_chestProgressionLabel->Text; }
  bool Shown(const Ref<VkNavigableButton>& pButton) const { return pButton->GetGameObject()->ActiveInHierarchy(); }
  bool HitTesting() const { return screen->_graphicRaycaster->Enabled(); }
  // Expected texts go through the formatter that the labels use, so the tests compare amounts and
  // do not depend on how gold is written.
  static std::string Gold(int pValue) { return VkGoldValueLabel::Text(pValue); }

  VkGoldScreen* screen = nullptr;
  VkGoldReadout* readout = nullptr;
  Label* readoutLabel = nullptr;
  int continued = 0;
};

TEST_F(GoldScreenTest, AddsTheGoldOnceAndCountsItUpOneStepPerCoin) {
  Open(0, 7);
  EXPECT_EQ(save->Coins(), 7) << "the purse holds the gold before the count-up";
  h.Step();
  EXPECT_EQ(readoutLabel->Text, Gold(7)) << "the readout follows the purse at once";
  EXPECT_EQ(Purse(), Gold(0));
  // The bar pads to at least two digits after a space, so 0 reads " 00/100" while 130 reads "
  // 130/100".
  EXPECT_EQ(BarLabel(), " 00/100");

  h.StepSeconds(screen->_displayDelay);
  std::vector<std::string> shown;
  // The limit of 120 frames turns a count-up that never ends into a failed assertion instead of a
  // hang.
  for (int i = 0; i < 120 && screen->IsCounting(); ++i) {
    h.Step();
    // Only changes are recorded, so the frames between two steps do not matter. A gain of 7 must
    // leave exactly the eight texts for 0 to 7, with no amount skipped or shown twice in a row.
    if (shown.empty() || shown.back() != Purse()) shown.push_back(Purse());
  }
  ASSERT_FALSE(screen->IsCounting()) << "the count-up ends by itself";
  std::vector<std::string> expected;
  for (int g = 0; g <= 7; ++g) expected.push_back(Gold(g));
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(BarLabel(), " 07/100");
  EXPECT_FLOAT_EQ(screen->_chestProgression->FillAmount, 0.07f);
  EXPECT_FALSE(screen->_barSfx->Loop()) << "the bar sound stops looping";
  EXPECT_FALSE(Shown(screen->_openChestButton));
  EXPECT_EQ(StoredCoins(), 7) << "written when the count-up ends";
  // Two more seconds would bring out a second grant at or after the end of the count-up.
  h.StepSeconds(2);
  EXPECT_EQ(save->Coins(), 7);
}

TEST_F(GoldScreenTest, LargeGainsTakeTenStepsAndLabelsShowTheirTotalsAsTheyAre) {
  struct Case {
    int purse, gold;
    const char* bar;
  };
  // The cases are a purse already above the price, a gain of fewer than ten coins, and a gain so
  // large that 500 coins must fit into the time of ten steps.
  for (Case c : {Case{120, 10, " 130/100"}, Case{0, 5, " 05/100"}, Case{40, 500, " 540/100"}}) {
    Open(c.purse, c.gold);
    h.StepSeconds(screen->_displayDelay + screen->_stepDuration * 10 + 0.2);
    EXPECT_FALSE(screen->IsCounting()) << c.gold << " gold takes at most ten steps";
    EXPECT_EQ(BarLabel(), c.bar);
    EXPECT_EQ(Purse(), Gold(c.purse + c.gold));
    // Both objects go before the next case, so that no earlier screen or readout keeps running
    // beside the new one.
    DestroyImmediate(screen->GetGameObject());
    DestroyImmediate(readout->GetGameObject());
  }
}

TEST_F(GoldScreenTest, ATapEndsTheCountUpAtTheFinalPurseAndSavesIt) {
  Open(30, 20);
  // Far enough past the delay for counting to be under way, and too early for it to have finished.
  h.StepSeconds(screen->_displayDelay + 0.15);
  ASSERT_TRUE(screen->IsCounting());
  Tap(0, screen->_tapButton->GetGameObject());
  EXPECT_FALSE(screen->IsCounting());
  EXPECT_EQ(Purse(), Gold(50));
  EXPECT_FALSE(screen->_tapButton->GetGameObject()->ActiveSelf());
  EXPECT_EQ(StoredCoins(), 50);
  // A step left running by the tap would change the label during this wait.
  h.StepSeconds(2);
  EXPECT_EQ(Purse(), Gold(50)) << "nothing counts on after the skip";
  EXPECT_EQ(save->Coins(), 50);
}

TEST_F(GoldScreenTest, TheChestAppearsAtTheStepThatReachesItsPriceAndAHeldChestOpensAndPays) {
  // Ten coins count one by one from 95, so the fifth step is the first to reach the price of 100,
  // while the purse in memory is already 105.
  Open(95, 10);
  h.StepSeconds(screen->_displayDelay);
  while (screen->IsCounting() && !Shown(screen->_openChestButton)) h.Step();
  ASSERT_TRUE(Shown(screen->_openChestButton));
  EXPECT_EQ(Purse(), Gold(100)) << "shown at the step that first reaches the price";
  EXPECT_TRUE(screen->_chestSfx->IsPlaying());
  h.StepSeconds(1);

  Tap(0, screen->_openChestButton->GetGameObject());
  VkChestScreen* chest = screen->ChestScreen() ? screen->ChestScreen()->GetComponent<VkChestScreen>() : nullptr;
  ASSERT_NE(chest, nullptr);
  EXPECT_FALSE(HitTesting()) << "the gold screen waits under the chest";
  h.StepSeconds(1);
  GameObject* hold = chest->_holdButton->GetGameObject();
  VkChest* driver = chest->_chest.Get();
  ASSERT_NE(driver, nullptr);
  // Let go before it opens: the opening falls back to its start, and nothing is given.
  Press(0, hold);
  h.StepSeconds(0.2);
  EXPECT_GT(driver->OpeningTime(), 0);
  Release(0, hold);
  h.Step();
  EXPECT_EQ(driver->OpeningTime(), 0);
  EXPECT_FALSE(chest->_rewardScreen->GetGameObject()->ActiveInHierarchy());
  // Opening the chest screen and breaking off the hold have cost nothing; the price is taken only
  // when the chest really opens.
  EXPECT_EQ(save->Coins(), 105);
  Press(0, hold);
  h.StepSeconds(2);
  Release(0, hold);
  VkChestRewardScreen* reward = chest->_rewardScreen.Get();
  ASSERT_TRUE(reward->GetGameObject()->ActiveInHierarchy());
  EXPECT_EQ(reward->Reward(), nullptr) << "every costume is already the player's: the chest gives gold";
  // The 105 coins less the price of 100 plus the chest's 30 leave 35, which the labels must show
  // once the chest screen has gone.
  EXPECT_EQ(save->Coins(), 105 - 100 + 30);
  EXPECT_EQ(save->GoldChestPicked(), 1);

  h.StepSeconds(2);
  Tap(0, reward->_continueButton->GetGameObject());
  h.Step();
  EXPECT_EQ(screen->ChestScreen(), nullptr) << "the chest screen is gone";
  EXPECT_TRUE(HitTesting());
  EXPECT_EQ(Purse(), Gold(35));
  EXPECT_EQ(BarLabel(), " 35/100");
  EXPECT_FALSE(Shown(screen->_openChestButton));
  EXPECT_EQ(StoredCoins(), 35);
}

// A chest bought while the purse still counts up used to leave the count-up running towards the
// old total, showing gold already spent and offering the chest again.
TEST_F(GoldScreenTest, AChestBoughtDuringTheCountUpEndsItAndNothingShowsGoldAlreadySpent) {
  // The total of 115 lies well past the price, so the chest button appears while coins are still
  // being counted.
  Open(90, 25);
  h.StepSeconds(screen->_displayDelay);
  while (!Shown(screen->_openChestButton)) h.Step();
  ASSERT_TRUE(screen->IsCounting());
  screen->OpenChest();
  EXPECT_FALSE(screen->IsCounting());
  ASSERT_NE(screen->ChestScreen(), nullptr);
  auto* chest = screen->ChestScreen()->GetComponent<VkChestScreen>();
  h.StepSeconds(1);
  // Pressed and never released, so the two seconds that follow carry the opening to its end.
  chest->_chest->Down();
  h.StepSeconds(2);
  EXPECT_EQ(save->Coins(), 115 - 100 + 30);
  chest->Close();
  // Long enough for a count-up that had survived the purchase to reach the old total of 115 and
  // show itself.
  h.StepSeconds(3);
  EXPECT_EQ(Purse(), Gold(45));
  EXPECT_FALSE(Shown(screen->_openChestButton));
  screen->OpenChest();
  EXPECT_EQ(screen->ChestScreen(), nullptr) << "a purse below the price buys no chest";
  EXPECT_EQ(save->Coins(), 45);
}

TEST_F(GoldScreenTest, ARewardedVideoAddsItsBonusOnceAndCountsUpFromThePurse) {
  Open(10, 5);
  ASSERT_TRUE(Shown(screen->_watchAdButton));
  h.StepSeconds(screen->_displayDelay + 0.2);
  Tap(0, screen->_watchAdButton->GetGameObject());
  EXPECT_EQ(ads->shown, 1);
  EXPECT_FALSE(HitTesting()) << "the screen waits for the video";
  EXPECT_EQ(AnalyticsCount("ad_start"), 1);
  // The same video reports twice. Only the first report may pay: 10 + 5 + 40 = 55, where a second
  // would make 95.
  ads->Grant(true, 40);
  ads->Grant(true, 40);
  EXPECT_EQ(save->Coins(), 55) << "the bonus is added once";
  EXPECT_TRUE(HitTesting());
  EXPECT_FALSE(Shown(screen->_watchAdButton));
  // The label names the gain being counted now, the video's 40, and no longer the round's 5.
  EXPECT_EQ(screen->_goldWonLabel->Value(), 40);
  h.StepSeconds(screen->_displayDelay + 1.2);
  EXPECT_FALSE(screen->IsCounting());
  EXPECT_EQ(Purse(), Gold(55));
  EXPECT_EQ(StoredCoins(), 55);

  screen->Continue();
  EXPECT_EQ(continued, 1);
  EXPECT_EQ(AnalyticsCount("ad_skip"), 0) << "a watched video is no skip";
}

TEST_F(GoldScreenTest, AFailedOrSilentVideoGivesNothingAndTheScreenComesBack) {
  // With answer false the video never reports, and the screen has to give up by itself after its
  // timeout.
  struct Case {
    const char* name;
    bool answer;
  };
  for (Case c : {Case{"failure", true}, Case{"no answer", false}}) {
    Open(0, 3);
    h.StepSeconds(2);
    screen->WatchAd();
    if (c.answer) ads->Grant(false, 40);
    else h.StepSeconds(screen->_rewardTimeout + 0.1);
    EXPECT_TRUE(HitTesting()) << c.name;
    EXPECT_FALSE(Shown(screen->_watchAdButton)) << c.name;
    // Arrives after the screen has stopped waiting, so the purse must stay at the round's 3 coins.
    ads->Grant(true, 40);
    EXPECT_EQ(save->Coins(), 3) << c.name << ": no bonus, even from a late report";
    DestroyImmediate(screen->GetGameObject());
    DestroyImmediate(readout->GetGameObject());
  }
}

// The gold is on disk as soon as it is granted, the round's and the video's alike: a quit or a
// kill during the count-up loses none of it.
TEST_F(GoldScreenTest, GoldIsWrittenWhenItIsGrantedNotWhenTheCountUpEnds) {
  // Reads the amount from the save file itself, so it proves what a new start of the game would
  // find. The pending commit is awaited first, or the file could still hold the previous state.
  // The stored number is divided by COINS_FACTOR, and a missing key gives -1, which cannot be
  // mistaken for an empty purse.
  auto coinsOnDisk = [this] {
    AtomicFile::PendingCommit::WaitAll();  // the save's commit runs on a thread of its own
    std::ifstream in(data.path / "progress.sav", std::ios::binary);
    // The empty braces make a default stream iterator, which marks the end of the stream, so the
    // whole file is read.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    MorvinEngine::Game::MnIntTable ints;
    MorvinEngine::Game::MnFloatTable floats;
    MorvinEngine::Game::MnBoolTable bools;
    MorvinEngine::Game::MnStringTable strings;
    MorvinEngine::Game::MnSaveCodec::Decode(bytes, {ints, floats, bools, strings}, {});
    const int32_t* stored = ints.Find(VkGameSave::KEY_COINS);
    return stored ? *stored / VkGameSave::COINS_FACTOR : -1;
  };
  Open(10, 7);
  // Checked before the file is read, to show that the 17 coins are stored while the labels are
  // still behind.
  EXPECT_TRUE(screen->IsCounting());
  EXPECT_EQ(coinsOnDisk(), 17);
  h.StepSeconds(screen->_displayDelay + 0.1);
  screen->WatchAd();
  ads->Grant(true, 40);
  ASSERT_TRUE(screen->IsCounting());
  EXPECT_EQ(coinsOnDisk(), 57);
}

TEST_F(GoldScreenTest, ContinueRunsTheCallbackOnceAndCountsASkippedVideoOnlyWhenOneWasOffered) {
  Open(0, 2);
  Tap(0, screen->_continueButton->GetGameObject());
  EXPECT_EQ(continued, 1) << "usable during the count-up";
  EXPECT_FALSE(HitTesting());
  EXPECT_TRUE(screen->GetGameObject()->ActiveInHierarchy()) << "what comes next takes over";
  screen->Continue();
  EXPECT_EQ(continued, 1);
  // The video was on offer and was not watched. The second Continue above adds neither a callback
  // nor another skip.
  EXPECT_EQ(AnalyticsCount("ad_skip"), 1);
  EXPECT_EQ(save->Coins(), 2) << "the purse is raised in memory already";

  DestroyImmediate(screen->GetGameObject());
  DestroyImmediate(readout->GetGameObject());
  // Has to come before Open, because the screen decides on showing the video button from what is
  // ready then.
  ads->ready = false;
  Open(2, 2);
  EXPECT_FALSE(Shown(screen->_watchAdButton));
  screen->Continue();
  // The count runs on from the first half of the test, so 1 means that this screen added nothing.
  EXPECT_EQ(AnalyticsCount("ad_skip"), 1) << "no video offered, no skip counted";
}

}  // namespace
