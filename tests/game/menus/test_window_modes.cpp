// One round of every mode that plays (each mode asset with a mode template), the person against
// three bots from the versus developer scene, in a real window under X (VK_WINDOW_TEST=1 inside
// xvfb-run, SDL_VIDEODRIVER=x11). Skipped otherwise. A screenshot of each mode in play goes to
// screenshots/ModeRounds.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Harness.h"
#include "WindowScreens.h"
#include "game/characters/VkPlayer.h"
#include "game/characters/VkTouchInputs.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/flow/VkIntro.h"
#include "game/menus/screens/VkOutroScreen.h"
#include "game/versus/VkMultiHelper.h"
#include "game/versus/VkMultiPlayerLogic.h"
#include "game/bots/tests/VkVersusDev.h"
#include "platform/device/DataPath.h"

using namespace windowscreens;

namespace {

namespace fs = std::filesystem;

constexpr int kScene = 2400;

// The names of the mode assets that have a mode template, in name order.
std::vector<std::string> PlayableModes() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(fs::path(VK_CONTENT_DIR) / "data" / "modes")) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    nlohmann::json asset = nlohmann::json::parse(in, nullptr, false);
    if (asset.is_object() && asset.value("GameModePrefab", std::string()) != "")
      names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST(Window, EveryModePlaysARoundAgainstThreeBots) {
  if (!std::getenv("VK_WINDOW_TEST")) GTEST_SKIP() << "set VK_WINDOW_TEST=1 under xvfb-run";
  const std::vector<std::string> modes = PlayableModes();
  ASSERT_GE(modes.size(), 7u);
  char tmpl[] = "/tmp/vk-modes-window-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  DataPath::Set(tmpl);
  TestWindow window("VkModesWindowTest");
  ASSERT_TRUE(window.Open());
  ASSERT_TRUE(SceneManager::LoadBuildSettings());
  VkIntro::PrepareDirectStart();
  Screenshots shots("ModeRounds");
  LogCapture log;

  for (const std::string& mode : modes) {
    SCOPED_TRACE(mode);
    Random::Seed(7);
    ASSERT_NE(SceneManager::LoadSceneNow(SceneManager::BuildIndexByName("VersusDev")), nullptr);
    VkVersusDev* dev = Live<VkVersusDev>();
    ASSERT_NE(dev, nullptr);
    dev->GameMode = mode;
    dev->BotsCount = 3;

    VkMultiIntroScreen* intro = nullptr;
    ASSERT_TRUE(FramesUntil(kScene, [&] { return (intro = ShownIntro()) != nullptr; })) << "the intro comes up";
    VkMultiPlayerLogic* logic = Live<VkMultiPlayerLogic>();
    ASSERT_NE(logic, nullptr);
    ASSERT_TRUE(VkMultiHelper::RoundOptions().GameMode);
    EXPECT_EQ(VkMultiHelper::RoundOptions().GameMode->Name(), mode);
    EXPECT_EQ(logic->NbHumanPlayers(), 1);
    EXPECT_EQ(logic->Bots().size(), 3u);
    window.Click(Centre(intro->_startButton.Get()));
    ASSERT_TRUE(FramesUntil(kScene, [] { return VkMultiHelper::CanCollectStats; })) << "Go comes";

    // Two seconds of play with a click shot in them, then the picture of the mode at play.
    window.Click({320, 200});
    RunGameSeconds(2);
    shots.Take(mode);
    EXPECT_TRUE(logic->CanUpdate());

    // The bots fall: the round ends on its replay.
    KillTheBots();
    ASSERT_TRUE(FramesUntil(kScene, [&] {
      return logic->OutroScreen<VkMultiOutroScreen>() &&
             logic->OutroScreen<VkMultiOutroScreen>()->GetGameObject()->ActiveSelf();
    })) << "the round ends on its replay";
  }
  // Each new entry into the developer scene brings its own singletons again, which say so.
  for (const auto& m : log.messages)
    if (m.text.find("already exist") == std::string::npos) { EXPECT_NE(m.level, LogLevel::Error) << m.text; }
  std::cout << "screenshots in " << shots.dir.string() << "\n";

  Window::Close();
  // The stored logic is a template: it must go before the world does.
  VkGameManager::Instance()->GameLogicPrefab.reset();
  VkTouchInputs::Enable = false;
  Engine::ResetWorld();
  DataPath::Reset();
  fs::remove_all(tmpl);
}
