/*
 * Checks the news panel that pages through the log entries of versions newer than the one in the
 * save, ends with a closing message, calls back once and stores the newest version. The fixture
 * builds small version lists in memory, and its Show helper runs a panel from the shipped template
 * until its root goes inactive. One test taps the real button instead, and the last one checks the
 * order of the shipped version list.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../../menus/widgets/MenuFixture.h"
#include "game/core/saves/VkGameSave.h"
#include "game/core/whatsnew/VkGameVersionPanel.h"

namespace {

class GameVersionPanelTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    Resources::SetContentRoot(VK_CONTENT_DIR);
    save = GameObject::Create("GameSave")->AddComponent<VkGameSave>();
    save->Init();
    save->OnSaveSucceed.Add([this] { ++writes; });
    // The flag is static and outlives the panel, so a value left by an earlier test would make the
    // later check meaningless.
    VkGameVersionPanel::HasBeenSeen = false;
  }

  // Versions a, b, c (entries a1; b1; c1 and c2) unless given.
  static std::shared_ptr<VkGameVersionData> Versions(std::vector<std::vector<std::string>> pLogs = {
                                                         {"a1"}, {"b1"}, {"c1", "c2"}}) {
    auto data = std::make_shared<VkGameVersionData>();
    for (size_t i = 0; i < pLogs.size(); ++i) {
      VkGameVersion v;
      // Index 2 becomes version "c" with number 3. An empty log list still makes a version, only
      // one without entries.
      v._version = std::string(1, static_cast<char>('a' + i));
      v._versionNumber = static_cast<int>(i + 1);
      for (auto& title : pLogs[i]) v._logs.push_back({title, title + " text"});
      data->_versions.push_back(v);
    }
    return data;
  }

  struct Run {
    std::vector<std::string> pages;  // titles shown, one per continue
    int calls = 0;
    int writes = 0;
  };
  // Stores the given version, if there is one, and pages the panel to its end. The title is read
  // before each Continue, because Continue replaces it or closes the panel. With "b" stored this
  // collects c1, c2 and NEWS_END_TITLE; a panel that closes inside its own Show gives no pages.
  Run Show(std::optional<std::string> pStored, bool pFirstLaunch,
           std::shared_ptr<VkGameVersionData> pData = Versions()) {
    if (pStored) save->SetGameVersion(*pStored);
    // Cleared after the version is set, so the count covers only what the panel writes.
    writes = 0;
    GameObject* root = Instantiate(*Resources::Load<Template>("templates/ui/game_version_panel.json"));
    panel = root->GetComponent<VkGameVersionPanel>();
    Run r;
    panel->Show([&r] { ++r.calls; }, pData, pFirstLaunch);
    // The guard ends the loop after 20 pages if the panel never closes, so the test fails instead
    // of hanging.
    for (int guard = 0; root->ActiveSelf() && guard < 20; ++guard) {
      r.pages.push_back(panel->_titleLabel->Text);
      panel->Continue();
    }
    r.writes = writes;
    return r;
  }

  TempDataDir data;
  VkGameSave* save = nullptr;
  VkGameVersionPanel* panel = nullptr;
  int writes = 0;
};

TEST_F(GameVersionPanelTest, PagesTheEntriesNewerThanTheStoredVersionThenTheClosingMessage) {
  struct Case {
    std::optional<std::string> stored;
    bool firstLaunch;
    Strings pages;
    int writes;
  };
  const Case cases[] = {
      {std::nullopt, false, {}, 1},  // never stored (first, on the fresh save): nothing to show
      {"b", false, {"c1", "c2", "NEWS_END_TITLE"}, 1},
      {"zz", false, {"a1", "b1", "c1", "c2", "NEWS_END_TITLE"}, 1},  // unknown: everything
      {"c", false, {}, 0},                                           // up to date
      {"a", true, {}, 0},                                            // first launch
  };
  for (const Case& c : cases) {
    // The previous case left the flag true; clearing it makes the last check prove that this case
    // set it.
    VkGameVersionPanel::HasBeenSeen = false;
    Run r = Show(c.stored, c.firstLaunch);
    std::string what = c.stored.value_or("(none)") + (c.firstLaunch ? " first launch" : "");
    EXPECT_EQ(r.pages, c.pages) << what;
    EXPECT_EQ(r.calls, 1) << what;
    EXPECT_EQ(r.writes, c.writes) << what;
    // The first launch also moves the save from "a" to "c", but with no write, so the new version
    // is then held in memory only.
    EXPECT_EQ(save->GameVersion(), "c") << what;
    EXPECT_TRUE(VkGameVersionPanel::HasBeenSeen) << what;
  }
}

TEST_F(GameVersionPanelTest, VersionsWithoutEntriesCloseAtOnceAndStillWrite) {
  // Versions b and c are newer than "a" but have nothing to tell, so even the closing message is
  // left out.
  Run r = Show("a", false, Versions({{"a1"}, {}, {}}));
  EXPECT_TRUE(r.pages.empty());
  EXPECT_EQ(r.calls, 1);
  EXPECT_EQ(r.writes, 1);
}

TEST_F(GameVersionPanelTest, ContinueTapsPageAndNothingRunsPastTheClose) {
  save->SetGameVersion("b");
  GameObject* root = Instantiate(*Resources::Load<Template>("templates/ui/game_version_panel.json"));
  panel = root->GetComponent<VkGameVersionPanel>();
  int calls = 0;
  panel->Show([&] { ++calls; }, Versions(), false);
  GameObject* button = panel->_continueButton->GetGameObject();
  EXPECT_TRUE(panel->_graphicRaycaster->Enabled());
  Strings titles{panel->_titleLabel->Text};
  // The first entry is already on screen, so two taps reach the closing message and the third
  // closes the panel.
  for (int i = 0; i < 2; ++i) {
    Tap(0, button);
    titles.push_back(panel->_titleLabel->Text);
  }
  EXPECT_EQ(titles, (Strings{"c1", "c2", "NEWS_END_TITLE"}));
  EXPECT_EQ(Sounds(), (Strings{"validate", "choose"})) << "one validate from the panel, none from the button";
  Tap(0, button);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(root->ActiveSelf());
  EXPECT_FALSE(panel->_graphicRaycaster->Enabled());

  // Continuing after the close must neither call back again nor move the index past the three
  // versions.
  panel->Continue();
  panel->Continue();
  EXPECT_EQ(calls, 1) << "the panel serves one show";
  EXPECT_LE(panel->CurrentVersionIndex(), 3);
}

TEST(GameVersionContent, TheVersionListEndsWithTheNewestVersion) {
  Harness h;
  Resources::SetContentRoot(VK_CONTENT_DIR);
  // Capturing starts before the load, so errors logged while reading the list are counted.
  LogCapture log;
  auto data = Resources::Load<VkGameVersionData>("data/game_versions.json");
  ASSERT_NE(data, nullptr);
  ASSERT_FALSE(data->Versions().empty());
  // Numbers must rise strictly, so a duplicate fails as well as a swapped pair.
  for (size_t i = 1; i < data->Versions().size(); ++i)
    EXPECT_GT(data->Versions()[i].VersionNumber(), data->Versions()[i - 1].VersionNumber());
  EXPECT_EQ(data->NewestVersion(), data->Versions().back().Version());
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
