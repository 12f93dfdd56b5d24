// --check-content over a content tree spoiled as a careless edit or a hostile file would spoil it:
// each fault is reported with its file and field, and none is loaded as it stands (a count of
// copies below zero or in the millions, a font or a picture far larger than any screen).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "GameRun.h"
#include "TempFiles.h"

namespace fs = std::filesystem;

namespace {
// Replaces the first pFrom of the file with pTo.
void Spoil(const fs::path& pFile, const std::string& pFrom, const std::string& pTo) {
  std::stringstream text;
  text << std::ifstream(pFile).rdbuf();
  std::string s = text.str();
  size_t at = s.find(pFrom);
  ASSERT_NE(at, std::string::npos) << pFile << ": " << pFrom;
  s.replace(at, pFrom.size(), pTo);
  std::ofstream(pFile, std::ios::trunc) << s;
}
}  // namespace

TEST(ContentFaults, NegativeCountsAndAbsurdSizesAreFaultsWithTheirFileAndField) {
  vktest::TempDir temp;
  fs::path content = temp.path / "content";
  fs::copy(VK_CONTENT_DIR, content, fs::copy_options::recursive);
  Spoil(content / "templates/versus/versus_logic.json", "\"StartCount\": 8", "\"StartCount\": -3");
  Spoil(content / "templates/arena/stage_1.json", "\"StartCount\": 8", "\"StartCount\": 100000000");
  Spoil(content / "templates/menus/bot_panel_frame.json", "\"FontSize\": 22", "\"FontSize\": 100000");
  std::ofstream(content / "sprites/modes/heart_stealer.svg", std::ios::trunc)
      << R"(<svg xmlns="http://www.w3.org/2000/svg" width="46340" height="46340"><rect width="9" height="9"/></svg>)";

  vktest::GameRun run(
      {"--check-content", "--headless", "--content", content.string(), "--data-dir", (temp.path / "data").string()}, {},
      temp.path / "check.log");
  EXPECT_EQ(run.Wait(), 1);
  std::string out = run.Output();
  for (const char* fault : {
           "templates/versus/versus_logic.json: VersusLogic/Pools/Poof [MnPool.StartCount]: -3 is outside 0 to ",
           "templates/arena/stage_1.json:",
           "[MnPool.StartCount]: 100000000 is outside 0 to ",
           "templates/menus/bot_panel_frame.json:",
           "[Label.FontSize]: 100000 is outside 1 to ",
           "sprites/modes/heart_stealer.svg: the picture declares 46340x46340 pixels, more than 4096x4096",
           "data/modes/heart_stealer.json [VkMultiplayerData.Icon]: unreadable sprite "
           "\"sprites/modes/heart_stealer.svg\"",
       })
    EXPECT_NE(out.find(fault), std::string::npos) << fault << "\n" << out;
}

// A number outside its field's range is a fault of its file and field, whichever folder's component reads it.
TEST(ContentFaults, NumbersOutsideTheirRangeAreFaultsWithTheirFileAndField) {
  struct Case {
    const char *file, *from, *to, *fault;
  };
  const Case cases[] = {
      {"data/modes/divine_eye.json", "\"MaxShotDistanceDuel\": 12", "\"MaxShotDistanceDuel\": -12",
       "data/modes/divine_eye.json [VkMultiplayerData.MaxShotDistanceDuel]: -12 is outside 0 to "},
      {"templates/versus/versus_logic.json", "\"GhostAlpha\": 0.55", "\"GhostAlpha\": 1.5",
       "[VkMultiPlayerLogic.GhostAlpha]: 1.5 is outside 0 to 1"},
      {"templates/player/player.json", "\"NbJumps\": 2", "\"NbJumps\": 40",
       "[VkJumpController.NbJumps]: 40 is outside 0 to "},
      {"data/bots/hard.json", "\"MultiBulletCollectOdds\": 20", "\"MultiBulletCollectOdds\": 120",
       "data/bots/hard.json [VkBotData.MultiBulletCollectOdds]: 120 is outside 0 to 100"},
      {"templates/core/settings.json", "\"LayerPlayer\": 10", "\"LayerPlayer\": 32",
       "[VkSettings.LayerPlayer]: 32 is outside 0 to 31"},
      {"templates/screens/gold_screen.json", "\"MaxSteps\": 10", "\"MaxSteps\": 0",
       "[VkGoldScreen.MaxSteps]: 0 is outside 1 to "},
  };
  vktest::TempDir temp;
  fs::path content = temp.path / "content";
  fs::copy(VK_CONTENT_DIR, content, fs::copy_options::recursive);
  for (const Case& c : cases) Spoil(content / c.file, c.from, c.to);

  vktest::GameRun run(
      {"--check-content", "--headless", "--content", content.string(), "--data-dir", (temp.path / "data").string()}, {},
      temp.path / "check.log");
  EXPECT_EQ(run.Wait(), 1);
  std::string out = run.Output();
  for (const Case& c : cases) {
    EXPECT_NE(out.find(c.fault), std::string::npos) << c.fault << "\n" << out;
    EXPECT_NE(out.find(c.file), std::string::npos) << c.file;
  }
}
