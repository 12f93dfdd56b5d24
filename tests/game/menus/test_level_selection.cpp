#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../versus/RoundFixture.h"
#include "../levels/RecordingBoard.h"
#include "game/core/utils/VkFormat.h"
#include "game/menus/VkCoopLevelSelectionPanel.h"

namespace {

// The shipped level list on its own, over the boot objects; the stored stars and scores first.
struct LevelSelection : vktest::RoundFixture {
  std::shared_ptr<vktest::RecordingBoard> board = std::make_shared<vktest::RecordingBoard>();
  VkCoopLevelSelectionPanel* panel = nullptr;

  void SetUp() override {
    RoundFixture::SetUp();
    VkServiceManager::Instance()->SetLeaderboard(board);
    VkCoopLevelSelectionPanel::ResetScoresSent();
  }
  void TearDown() override {
    VkCoopLevelSelectionPanel::ResetScoresSent();
    RoundFixture::TearDown();
  }
  static std::string Key(int pLevel) {
    char key[32];
    std::snprintf(key, sizeof key, "LEVEL_%02d_NAME", pLevel);
    return key;
  }
  void Store(const std::vector<int>& pStars, int pLastPlayed = 1) {
    VkGameSave* save = VkGameSave::Instance();
    for (size_t i = 0; i < pStars.size(); ++i) {
      save->SetInt("SS" + Key(static_cast<int>(i) + 1), pStars[i]);
      save->SetInt("HS" + Key(static_cast<int>(i) + 1), 10 * static_cast<int>(i));
    }
    save->SetLastPlayedLevel(pLastPlayed);
  }
  void Open() {
    auto made = Resources::Load<Template>("templates/menus/level_selection.json");
    ASSERT_NE(made, nullptr);
    panel = Instantiate(*made)->GetComponentInChildren<VkCoopLevelSelectionPanel>(true);
    ASSERT_NE(panel, nullptr);
    h.Step();
    panel->ShowPanel();
  }
  std::string Text(const Ref<Label>& pLabel) const { return pLabel.Get() ? pLabel->Text : std::string(); }
};

}  // namespace

// The set-up totals the stars (two digits at least), flags the starred levels, locks the end
// entry while a level has none, and sends each best score to its leaderboard once per run.
TEST_F(LevelSelection, SetUpTotalsStarsLocksTheEndAndSendsScoresOnce) {
  Store({3, 2, 1, 1, 0, 0, 0, 0, 0, 0});
  gm->SetNbStars(-1);
  Open();
  EXPECT_EQ(Text(panel->_totalStarsLabel), "07/30" + panel->_starText);
  EXPECT_EQ(gm->NbStars(), 7);
  EXPECT_EQ(gm->HasOnStarOnLevels,
            (std::vector<bool>{true, true, true, true, false, false, false, false, false, false}));
  EXPECT_TRUE(panel->IsLocked());
  ASSERT_EQ(board->scores.size(), 10u);
  EXPECT_EQ(board->scores[0], std::make_pair(0, 0));
  EXPECT_EQ(board->scores[9], std::make_pair(9, 90));
  Open();
  EXPECT_EQ(board->scores.size(), 10u) << "a later opening sends none";
}

// Each entry as it shows: the arrows greyed at the ends, a level's stars and best score, the
// cinematics' mark, and the end entry locked while some level has no star.
TEST_F(LevelSelection, EntriesShowTheirStarsScoresAndLocks) {
  Store({3, 2, 1, 1, 1, 1, 1, 1, 1, 0});
  Open();
  panel->_cinematicsPlayable = true;
  struct Case {
    int entry;
    bool left, right, canContinue;
    std::string score;
  };
  std::string star = panel->_starText, none = panel->_noStarText;
  auto best = [&](int pScore) {
    return VkFormat::Format(MorvinEngine::UI::MnLocalization::Instance()->Translate(panel->_highScoreKey), pScore);
  };
  const Case cases[] = {
      {0, false, true, true, panel->_videoText},
      {2, true, true, true, star + star + none + "\n" + best(10) + "\n"},
      {1, true, true, true, star + star + star + "\n" + best(0) + "\n"},
      {11, true, false, false, panel->_videoText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    panel->SetSelectedLevel(c.entry);
    panel->Show(false);
    EXPECT_EQ(panel->_leftArrow->Interactable, c.left);
    EXPECT_EQ(panel->_rightArrow->Interactable, c.right);
    EXPECT_EQ(panel->_continueButton->Interactable(), c.canContinue);
    EXPECT_EQ(Text(panel->_highScoreLabel), c.score);
  }
  EXPECT_EQ(panel->_levelImage->Sprite, panel->_lockedLevelIcon);
}

// Every level starred unlocks the end entry; the cinematics stay greyed until they can play.
TEST_F(LevelSelection, TheEndEntryOpensOnceEveryLevelHasAStar) {
  Store(std::vector<int>(10, 1));
  Open();
  EXPECT_FALSE(panel->IsLocked());
  panel->SetSelectedLevel(panel->LastIndex());
  panel->Show(false);
  EXPECT_EQ(panel->_levelImage->Sprite, panel->Levels().back().Icon());
  EXPECT_FALSE(panel->_continueButton->Interactable()) << "no end cinematic to play yet";
  panel->_cinematicsPlayable = true;
  panel->Show(false);
  EXPECT_TRUE(panel->_continueButton->Interactable());
}

// A stored last entry outside the list opens the first level, with a warning.
TEST_F(LevelSelection, AStoredEntryOutOfRangeOpensTheFirstLevel) {
  for (int stored : {99, -3}) {
    Store({}, stored);
    LogCapture log;
    Open();
    EXPECT_EQ(panel->SelectedLevel(), VkCoopLevelSelectionPanel::FIRST_LEVEL_INDEX) << stored;
    EXPECT_TRUE(log.Contains("not in the list")) << stored;
  }
}
