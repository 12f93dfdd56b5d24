// The layers of the source tree: game -> engine -> platform, never upward. Inside platform/ a
// folder includes only itself and the folders before it; inside game/ a folder includes only its
// own subsystem, earlier ones, and the allowed headers of later ones.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = fs::path(VK_SOURCE_DIR);

struct Include {
  std::string from;  // repository-relative path of the including file
  int line;
  std::string to;  // repository-relative path of the included file
};

// Every quoted include of the source folders that names a file of the tree.
std::vector<Include> IncludesOf(const fs::path& root, const std::vector<std::string>& folders) {
  static const std::regex quoted(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::vector<Include> found;
  for (const auto& folder : folders) {
    if (!fs::is_directory(root / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      auto ext = entry.path().extension();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      std::ifstream in(entry.path());
      std::string text;
      for (int line = 1; std::getline(in, text); ++line) {
        std::smatch m;
        if (!std::regex_search(text, m, quoted)) continue;
        fs::path target;
        if (fs::exists(entry.path().parent_path() / m[1].str())) target = entry.path().parent_path() / m[1].str();
        else if (fs::exists(root / m[1].str())) target = root / m[1].str();
        else continue;  // a library header
        found.push_back({fs::relative(entry.path(), root).generic_string(), line,
                         fs::relative(fs::weakly_canonical(target), fs::weakly_canonical(root)).generic_string()});
      }
    }
  }
  return found;
}

std::string TopFolder(const std::string& path) { return path.substr(0, path.find('/')); }

// platform 0, engine 1, game 2; none outside the layers.
std::optional<int> LayerOf(const std::string& path) {
  static const std::map<std::string, int> layers{{"platform", 0}, {"engine", 1}, {"game", 2}};
  auto it = layers.find(TopFolder(path));
  if (it == layers.end()) return std::nullopt;
  return it->second;
}

// The folders of platform/ from the bottom up: each includes only itself and those before it.
const std::vector<std::string> kPlatformOrder = {"core",  "audio", "render", "physics",  "device",
                                                 "input", "ui",    "anim",   "timeline", "services"};

// The rank of a file of platform/ in that order; none for a folder outside it.
std::optional<int> PlatformRankOf(const std::string& path) {
  if (path.rfind("platform/", 0) != 0) return std::nullopt;
  std::string rest = path.substr(9);
  auto it = std::find(kPlatformOrder.begin(), kPlatformOrder.end(), rest.substr(0, rest.find('/')));
  if (it == kPlatformOrder.end()) return std::nullopt;
  return static_cast<int>(it - kPlatformOrder.begin());
}

// game/dev and game/bots/tests hold the developer scenes outside the game's flow: they may include
// any subsystem, and nothing of the game includes them.
constexpr int kDevScenes = 100;

// The subsystem of a file of game/; none for a folder that belongs to no subsystem.
std::optional<int> SubsystemOf(const std::string& path) {
  static const std::map<std::string, int> folders{{"core", 2},      {"characters", 3}, {"versus", 4},
                                                  {"bots", 5},      {"menus", 7},      {"levels", 8},
                                                  {"tutorials", 9}, {"services", 10},  {"dev", kDevScenes}};
  if (path.rfind("game/versus/modes/", 0) == 0) return 6;
  // The bots' developer scenes sit with the bots, and run modes' hazards as the dev scenes do.
  if (path.rfind("game/bots/tests/", 0) == 0) return kDevScenes;
  if (path.rfind("game/", 0) != 0) return std::nullopt;
  std::string rest = path.substr(5);
  auto it = folders.find(rest.substr(0, rest.find('/')));
  if (it == folders.end()) return std::nullopt;
  return it->second;
}

// Headers of a later subsystem that an earlier one may include, besides its interfaces (VkI*.h).
const std::vector<std::string> kLaterHeadersAllowed = {
    // The loader itself shows the consent and privacy panels on the first start.
    "game/services/VkConsentPanel.h",
    "game/services/VkPrivacySettingsPanel.h",
    // The service manager creates the platform clients behind the service interfaces.
    "game/services/VkAdColonyAdService.h",
    "game/services/VkGooglePlayServices.h",
    // The loader reports a save it cannot read in the menus' notification panel.
    "game/menus/widgets/VkNotificationPanel.h",
    // The what's-new panel continues through a menu button, and the round controller adds its
    // quit handler to the pause panel's.
    "game/menus/widgets/VkNavigableButton.h",
    // The match framework and its round-option providers take their rounds from the cups' and
    // clashdomes' data the menus set up.
    "game/menus/data/VkCupData.h",
    "game/menus/data/VkClashdomeData.h",
    // The game manager launches a story level from its level data.
    "game/levels/VkEndlessLevelData.h",
    // The game manager creates the fighters, registers their input, shows their hearts and keeps
    // the level's camera, which the entry point names.
    "game/characters/VkPlayer.h",
    "game/characters/VkPlayerInput.h",
    "game/characters/look/VkHudHealth.h",
    "game/characters/look/VkCamera.h",
    // The round controller makes, starts and steps the bots of its fighters and ghosts.
    "game/bots/VkBot.h",
    "game/bots/VkBotData.h",
    "game/bots/VkBotLoops.h",
    "game/bots/VkBotObjectives.h",
    // The round controller speeds the game up with the levels' time-attack component.
    "game/levels/VkTimeAttackGameMode.h",
    // The entry point lists the arena's animated props, which the round controller starts.
    "game/levels/VkAnimatedProp.h",
    // Cat mania's and chicken rain's hazards are the levels' cats and chickens.
    "game/levels/VkEnemy.h",
    "game/levels/VkCat.h",
    "game/levels/VkChicken.h",
    // The dodgeball spins its ball with the levels' rotating object.
    "game/levels/VkRotatingObject.h",
    // The title screen asks the rate-us panel whether to show, and shows it.
    "game/services/VkRateUsPanel.h",
    // The main menu launches the versus tutorial with the tutorial's round provider.
    "game/tutorials/VkTutorialRoundOptionsProvider.h",
};

bool IsInterface(const std::string& path) {
  std::string name = fs::path(path).filename().string();
  return name.size() > 4 && name.rfind("VkI", 0) == 0 && std::isupper(static_cast<unsigned char>(name[3])) &&
         fs::path(path).extension() == ".h";
}

// The faults of a list of includes, one line each.
std::vector<std::string> Faults(const std::vector<Include>& includes) {
  std::vector<std::string> faults;
  for (const auto& inc : includes) {
    std::string where = inc.from + ":" + std::to_string(inc.line) + " includes " + inc.to;
    auto from = LayerOf(inc.from), to = LayerOf(inc.to);
    if (!from) continue;
    if (!to) {
      faults.push_back(where + " from outside the layers");
      continue;
    }
    if (*to > *from) {
      faults.push_back(where + ", a higher layer");
      continue;
    }
    if (*from == 0 && *to == 0) {
      auto a = PlatformRankOf(inc.from), b = PlatformRankOf(inc.to);
      if (!a) faults.push_back(inc.from + " is in no platform folder");
      else if (!b) faults.push_back(where + ", in no platform folder");
      else if (*b > *a) faults.push_back(where + ", a later platform folder");
      continue;
    }
    if (*from != 2 || *to != 2) continue;
    auto a = SubsystemOf(inc.from), b = SubsystemOf(inc.to);
    if (!a) faults.push_back(inc.from + " is in no subsystem folder");
    else if (!b) faults.push_back(where + ", in no subsystem folder");
    else if (*b == kDevScenes && *a != kDevScenes) faults.push_back(where + ", a developer scene");
    else if (*b > *a && !IsInterface(inc.to) &&
             std::find(kLaterHeadersAllowed.begin(), kLaterHeadersAllowed.end(), inc.to) == kLaterHeadersAllowed.end())
      faults.push_back(where + ", a later subsystem");
  }
  return faults;
}

std::string Join(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += "  " + l + "\n";
  return s;
}

// The lines of game/ that read a change stamp of the platform: caches there ask a ChangeWatch.
std::vector<std::string> StampReadsOf(const fs::path& root) {
  static const std::regex stamp(R"(\b(WriteStamp|ScaleStamp|ChainStamp|ChildStamp|StructureStamp|Writes)\s*\()");
  std::vector<std::string> found;
  if (!fs::is_directory(root / "game")) return found;
  for (const auto& entry : fs::recursive_directory_iterator(root / "game")) {
    auto ext = entry.path().extension();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    std::ifstream in(entry.path());
    std::string text;
    for (int line = 1; std::getline(in, text); ++line)
      if (std::regex_search(text, stamp))
        found.push_back(fs::relative(entry.path(), root).generic_string() + ":" + std::to_string(line));
  }
  return found;
}

}  // namespace

TEST(Layers, SourceTreeIncludesRunOnlyDownward) {
  auto includes = IncludesOf(kRoot, {"platform", "engine", "game"});
  ASSERT_GT(includes.size(), 500u) << "the source tree was not found at " << kRoot;
  auto faults = Faults(includes);
  EXPECT_TRUE(faults.empty()) << Join(faults);
}

// The scan itself: an upward include planted in a small tree on disk is found, with its line.
TEST(Layers, ScanFindsAPlantedUpwardInclude) {
  fs::path root = fs::temp_directory_path() / ("vk_layers_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "platform/render");
  fs::create_directories(root / "platform/input");
  std::ofstream(root / "platform/input/Input.h") << "#pragma once\n";
  std::ofstream(root / "platform/render/Window.h") << "#pragma once\n";
  std::ofstream(root / "platform/render/Window.cpp")
      << "#include \"platform/render/Window.h\"\n\n#include <SDL.h>\n#include \"platform/input/Input.h\"\n";
  auto faults = Faults(IncludesOf(root, {"platform"}));
  fs::remove_all(root);
  ASSERT_EQ(faults.size(), 1u) << Join(faults);
  EXPECT_EQ(faults[0], "platform/render/Window.cpp:4 includes platform/input/Input.h, a later platform folder");
}

// Each allowed header exists, is listed once, and is still included across the subsystems.
TEST(Layers, EveryAllowedLaterHeaderExistsOnceAndIsUsed) {
  auto includes = IncludesOf(kRoot, {"game"});
  std::set<std::string> seen;
  for (const auto& header : kLaterHeadersAllowed) {
    EXPECT_TRUE(fs::exists(kRoot / header)) << header;
    EXPECT_TRUE(seen.insert(header).second) << header << " is listed twice";
    bool used = std::any_of(includes.begin(), includes.end(), [&](const Include& inc) {
      auto a = SubsystemOf(inc.from), b = SubsystemOf(inc.to);
      return inc.to == header && a && b && *b > *a && *a != kDevScenes;
    });
    EXPECT_TRUE(used) << header << " is allowed but no earlier subsystem includes it";
  }
}

TEST(Layers, CheckCatchesEachKindOfFault) {
  struct Case {
    std::string from, to;
    bool fault;
  };
  const Case cases[] = {
      {"engine/ui/MnPopup.h", "platform/ui/Canvas.h", false},
      {"game/core/flow/VkLoader.cpp", "engine/ui/MnPopup.h", false},
      {"platform/core/Scene.cpp", "engine/game/MnTime.h", true},
      {"engine/ui/MnPopup.cpp", "game/core/flow/VkLoader.h", true},
      {"platform/core/Scene.cpp", "app/Options.h", true},
      {"game/menus/VkMenu.cpp", "game/characters/VkPlayer.h", false},
      {"game/versus/modes/VkBombMode.cpp", "game/bots/VkBot.h", false},
      {"game/bots/VkBot.cpp", "game/versus/modes/VkBombMode.h", true},
      {"game/bots/VkBot.cpp", "game/versus/VkVersusPlayer.h", false},
      {"game/core/flow/VkLoader.cpp", "game/menus/VkMenuManager.h", true},
      {"game/core/flow/VkLoader.cpp", "game/versus/modes/VkIMultiplayerGameMode.h", false},
      {"game/core/flow/VkLoader.cpp", "game/services/VkConsentPanel.h", false},
      {"game/core/flow/VkLoader.cpp", "game/misc/VkThing.h", true},
      {"game/misc/VkThing.cpp", "game/core/flow/VkLoader.h", true},
      {"game/dev/VkScreensTest.cpp", "game/menus/screens/VkGoldScreen.h", false},
      {"game/menus/VkMenuManager.cpp", "game/dev/VkScreensTest.h", true},
      {"game/bots/tests/VkVersusDev.cpp", "game/versus/VkMultiHelper.h", false},
      {"platform/input/Input.cpp", "platform/render/Window.h", false},
      {"platform/ui/Label.h", "platform/ui/Canvas.h", false},
      {"platform/render/Window.cpp", "platform/input/Input.h", true},
      {"platform/ui/ClickCall.h", "platform/anim/Animator.h", true},
      {"platform/device/DataPath.cpp", "platform/services/ShareSheet.h", true},
      {"platform/core/World.cpp", "platform/physics/Physics2D.h", true},
      {"platform/misc/Thing.cpp", "platform/core/World.h", true},
      {"game/bots/tests/VkBotTests.cpp", "game/versus/modes/VkMultiRocket.h", false},
      {"game/bots/VkBot.cpp", "game/bots/tests/VkBotTests.h", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Faults({{c.from, 1, c.to}}).size(), c.fault ? 1u : 0u) << c.from << " -> " << c.to;
}

// Game code keeps change tracking out of sight: the tree reads no stamp, and a planted read is found.
TEST(Layers, GameCodeReadsNoChangeStamp) {
  auto reads = StampReadsOf(kRoot);
  EXPECT_TRUE(reads.empty()) << Join(reads);
  fs::path root = fs::temp_directory_path() / ("vk_stamps_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "game/look");
  std::ofstream(root / "game/look/VkThing.cpp") << "void F() {\n  if (t.ChainStamp() <= _at) return;\n}\n";
  auto planted = StampReadsOf(root);
  fs::remove_all(root);
  EXPECT_EQ(planted, std::vector<std::string>{"game/look/VkThing.cpp:2"});
}
