#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/MnLocalization.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/saves/VkGameSave.h"
#include "game/core/services/VkServiceManager.h"
#include "game/core/utils/VkFormat.h"
#include "game/menus/VkCoopLevelSelectionPanel.h"
#include "platform/core/Resources.h"
#include "widgets/MenuFixture.h"

namespace {

class CountingBoard : public VkILeaderboard {
 public:
  E_LeaderboardUI UIType() override { return E_LeaderboardUI::Custom; }
  void Init() override {}
  void GetResult(int, E_LeaderboardType, int) override {}
  void UpdateScore(int pIndex, int pScore) override { sent.push_back({pIndex, pScore}); }
  void Show() override {}
  std::vector<std::pair<int, int>> sent;
};

// The shipped list's panel, given a story of its own: the intro, levels L1..Ln of three stars
// each, and the end, with the stars and best scores stored in the progress.
class CoopLevelSelectionTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    Resources::SetContentRoot(VK_CONTENT_DIR);
    save = GameObject::Create("GameSave")->AddComponent<VkGameSave>();
    save->Init();
    VkServiceManager::Instance()->Reset();
    VkServiceManager::Instance()->SetLeaderboard(board);
    VkGameManager::Instance()->SetNbStars(-1);
  }
  void TearDown() override {
    VkServiceManager::Instance()->Reset();
    MenuTest::TearDown();
  }

  static std::shared_ptr<VkEndlessLevelData> Level(const std::string& pName, int pStars) {
    auto level = std::make_shared<VkEndlessLevelData>();
    level->_nameKey = pName;
    level->_descriptionKey = pName + "_DESC";
    level->_starValues.assign(static_cast<size_t>(pStars), 10);
    return level;
  }
  static VkLevelInfoData Entry(std::shared_ptr<Sprite> pIcon, std::shared_ptr<VkEndlessLevelData> pLevel) {
    VkLevelInfoData entry;
    entry._icon = std::move(pIcon);
    entry._levelData = std::move(pLevel);
    return entry;
  }
  // A level per entry of pStars, each with that many stars earned and 10 × its number as best.
  VkCoopLevelSelectionPanel* Open(const std::vector<int>& pStars, int pLastPlayed = 1) {
    save->SetLastPlayedLevel(pLastPlayed);
    std::vector<VkLevelInfoData> levels{Entry(intro, Level("INTRO", 0))};
    for (size_t i = 0; i < pStars.size(); ++i) {
      std::string name = "L" + std::to_string(i + 1);
      VkArenaLevelScoreData score(name);
      save->SetInt(std::string(VkArenaLevelScoreData::KEY_STARS) + name, pStars[i]);
      score.SetHighScore(10 * static_cast<int>(i + 1));
      levels.push_back(Entry(std::make_shared<Sprite>(), Level(name, 3)));
    }
    levels.push_back(Entry(end, Level("END", 0)));
    auto made = Resources::Load<Template>("templates/menus/coop_level_selection.json");
    EXPECT_TRUE(made);
    GameObject* root = Instantiate(*made);
    auto* panel = root->GetComponentInChildren<VkCoopLevelSelectionPanel>(true);
    panel->_levels = levels;
    for (VkLevelInfoData& entry : panel->_levels) entry._isAvailable = true;
    h.Step();
    return panel;
  }
  static std::string Text(const Ref<Label>& pLabel) { return pLabel.Get()->Text; }
  static bool Greyed(const Ref<Button>& pButton) { return !pButton.Get()->Interactable; }

  VkGameSave* save = nullptr;
  std::shared_ptr<CountingBoard> board = std::make_shared<CountingBoard>();
  std::shared_ptr<Sprite> intro = std::make_shared<Sprite>(), end = std::make_shared<Sprite>();
};

}  // namespace

// The first set-up of a run: the stars totalled and padded, a flag per level, the end locked
// while a level has no star, the stored entry shown when it is in the list (the first level
// otherwise), and the game manager's star count taken once.
TEST_F(CoopLevelSelectionTest, SetUpTotalsTheStarsAndLocksTheEndWhileALevelHasNone) {
  struct Case {
    const char* name;
    std::vector<int> stars;
    int lastPlayed;
    int shown;
    bool locked;
    std::string total;
  };
  std::vector<int> twentyFive(25, 0);
  twentyFive[0] = 3, twentyFive[4] = 2, twentyFive[24] = 2;
  const Case cases[] = {
      {"every level starred", {1, 3, 2}, 2, 2, false, "06/9"},
      {"a level without a star", {1, 0, 2}, 3, 3, true, "03/9"},
      {"the intro last played", {1, 1, 1}, 0, 0, false, "03/9"},
      {"a stored entry past the list", {1, 1, 1}, 40, 1, false, "03/9"},
      {"a stored entry below the list", {1, 1, 1}, -3, 1, false, "03/9"},
      {"twenty-five levels", twentyFive, 26, 26, true, "07/75"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VkGameManager::Instance()->SetNbStars(-1);
    VkCoopLevelSelectionPanel* panel = Open(c.stars, c.lastPlayed);
    EXPECT_EQ(panel->SelectedLevel, c.shown);
    EXPECT_EQ(panel->IsLocked(), c.locked);
    EXPECT_EQ(Text(panel->_totalStarsLabel), c.total + panel->_starText);
    std::vector<bool> flags;
    for (int s : c.stars) flags.push_back(s > 0);
    EXPECT_EQ(VkGameManager::Instance()->HasOnStarOnLevels, flags);
    EXPECT_FALSE(panel->GetGameObject()->ActiveSelf()) << "hidden until opened";
    int sum = 0;
    for (int s : c.stars) sum += s;
    EXPECT_EQ(VkGameManager::Instance()->NbStars(), sum);
    panel->GetGameObject()->GetTransform().Parent()->GetGameObject()->SetActive(false);
  }
  // A known star count is left to the levels, which raise it.
  VkGameManager::Instance()->SetNbStars(12);
  Open({1, 1, 1});
  EXPECT_EQ(VkGameManager::Instance()->NbStars(), 12);
}

// Every level's best score goes to its leaderboard once per run, the first level to index 0;
// lists set up later in the run send none, and an entry with a logic of its own (a tutorial after
// the story's levels) has no leaderboard to send to.
TEST_F(CoopLevelSelectionTest, TheFirstListOfARunSendsEachLevelsBestScoreOnce) {
  save->SetLastPlayedLevel(1);
  std::vector<VkLevelInfoData> levels{Entry(intro, Level("INTRO", 0))};
  for (int i = 1; i <= 5; ++i) {
    std::string name = "L" + std::to_string(i);
    VkArenaLevelScoreData(name).SetHighScore(10 * i);
    levels.push_back(Entry(std::make_shared<Sprite>(), Level(name, 3)));
  }
  auto made = Resources::Load<Template>("templates/menus/coop_level_selection.json");
  ASSERT_TRUE(made);
  levels[5]._logicPrefab = made;  // any logic of its own
  levels.push_back(Entry(end, Level("END", 0)));
  auto* panel = Instantiate(*made)->GetComponentInChildren<VkCoopLevelSelectionPanel>(true);
  panel->_levels = levels;
  h.Step();
  EXPECT_EQ(board->sent, (std::vector<std::pair<int, int>>{{0, 10}, {1, 20}, {2, 30}, {3, 40}}));
  EXPECT_TRUE(VkCoopLevelSelectionPanel::HasSetScores());
  Open({2, 0, 1, 3});
  EXPECT_EQ(board->sent.size(), 4u);
}

// Browsing: the arrows grey at the ends; a level shows its stars, its missing stars and its best
// score; the cinematics show the video text; the end shows the locked picture, and cannot be
// launched, until every level has a star.
TEST_F(CoopLevelSelectionTest, EachEntryShowsItsStarsScoreOrLockAndTheArrowsGreyAtTheEnds) {
  for (bool locked : {true, false}) {
    SCOPED_TRACE(locked ? "locked" : "unlocked");
    VkCoopLevelSelectionPanel* panel = Open({3, locked ? 0 : 1, 2}, 0);
    panel->ShowPanel();
    std::string video = MorvinEngine::UI::MnLocalization::Instance()->Translate(panel->_videoText);
    std::string star = panel->_starText, none = panel->_noStarText;
    std::string best = MorvinEngine::UI::MnLocalization::Instance()->Translate(panel->_highScoreKey);
    struct Entry {
      int index;
      std::string score;
      bool left, right, launchable;
      const std::shared_ptr<Sprite>* picture;
    };
    std::shared_ptr<Sprite> lockedIcon = panel->_lockedLevelIcon;
    const Entry entries[] = {
        {0, video, false, true, true, &intro},
        {1, star + star + star + "\n" + VkFormat::Format(best, 10) + "\n", true, true, true, nullptr},
        {3, star + star + none + "\n" + VkFormat::Format(best, 30) + "\n", true, true, true, nullptr},
        {4, video, true, false, !locked, locked ? &lockedIcon : &end},
    };
    for (const Entry& e : entries) {
      SCOPED_TRACE(e.index);
      while (panel->SelectedLevel != e.index) panel->NextLevel();
      EXPECT_EQ(Text(panel->_highScoreLabel), e.score);
      EXPECT_EQ(Greyed(panel->_leftArrow), !e.left);
      EXPECT_EQ(Greyed(panel->_rightArrow), !e.right);
      EXPECT_EQ(panel->_continueButton->Interactable(), e.launchable);
      if (e.picture) { EXPECT_EQ(panel->_levelImage->Sprite, *e.picture); }
      EXPECT_EQ(Text(panel->_levelNameLabel), panel->GetLevelName(e.index));
    }
    // Past the last entry the arrows come back to the first.
    panel->NextLevel();
    EXPECT_EQ(panel->SelectedLevel, 0);
    panel->PreviousLevel();
    EXPECT_EQ(panel->SelectedLevel, 4);
    EXPECT_EQ(panel->GetLevelName(7), "") << "out of the list";
    panel->GetGameObject()->GetTransform().Parent()->GetGameObject()->SetActive(false);
  }
}

// An entry that cannot be played yet (a cinematic not built) is shown greyed.
TEST_F(CoopLevelSelectionTest, AnUnavailableEntryCannotBeLaunched) {
  VkCoopLevelSelectionPanel* panel = Open({1, 1}, 0);
  panel->_levels[0]._isAvailable = false;
  panel->ShowPanel();
  EXPECT_FALSE(panel->_continueButton->Interactable());
  panel->Continue();
  EXPECT_EQ(save->LastPlayedLevel(), 0);
  EXPECT_NE(VkGameManager::Instance()->MenuState(), E_MenuState::Coop) << "nothing launched";
  // Available, the intro launches and is stored as the entry to come back to.
  save->SetLastPlayedLevel(2);
  panel->_levels[0]._isAvailable = true;
  panel->NextLevel();
  panel->PreviousLevel();
  ASSERT_TRUE(panel->_continueButton->Interactable());
  panel->Continue();
  EXPECT_EQ(save->LastPlayedLevel(), 0);
  EXPECT_EQ(VkGameManager::Instance()->MenuState(), E_MenuState::Coop);
}
