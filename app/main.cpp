// The game's executable: parses the command line, starts the platform and runs the frame loop.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "app/AppOptions.h"
#include "engine/ui/MnScreen.h"
#include "game/core/flow/VkIntro.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/device/DataPath.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"

// Returns 0 for a good run, 2 for a command line or scene that cannot be used, and 1 when the
// content has faults, the data folder cannot be locked, the first scene does not load or the
// screenshot is not saved.
int main(int argc, char** argv) {
  AppOptions opt;
  std::string error;
  if (!ParseAppOptions(argc, argv, opt, error)) {
    std::fprintf(stderr, "%s\n%s", error.c_str(), AppUsage());
    return 2;
  }
  if (opt.help) {
    std::fputs(AppUsage(), stdout);
    return 0;
  }
  if (opt.version) {
    std::printf("vkarena %s\n", VK_VERSION);
    return 0;
  }
  if (!opt.logLevel.empty() && !Log::SetLevel(opt.logLevel)) {
    std::fprintf(stderr, "unknown log level: %s\n", opt.logLevel.c_str());
    return 2;
  }
  if (!opt.contentDir.empty()) Resources::SetContentRoot(opt.contentDir);
  if (!opt.dataDir.empty()) DataPath::Set(opt.dataDir);
  if (opt.headless) {
    // SDL reads these variables when it starts video and sound, so they are set before the
    // platform is. The last argument, 0, keeps a driver already named in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }

  EngineOptions eo;
  eo.headless = opt.headless;
  eo.virtualClock = opt.headless;
  eo.sceneArgs = opt.sceneArgs;
  Engine::Init(eo);
  if (opt.seedSet) Random::Seed(opt.seed);
  StartPlatform(opt);
  Log::Info("Data directory: " + DataPath::Get());
  Log::Info("Screen DPI: " + std::to_string(MorvinEngine::UI::MnScreen::Dpi()));
  if (opt.checkContent) {
    int faults = Content::CheckAll();
    std::printf("%d content fault%s\n", faults, faults == 1 ? "" : "s");
    Engine::Shutdown();
    StopPlatform();
    return faults == 0 ? 0 : 1;
  }

  int first = 0;
  if (!opt.scene.empty()) {
    // A name wins over an index: a scene called "3" is taken before scene number 3. A text that is
    // neither a known name nor a number gives -1, which the range check below refuses.
    first = SceneManager::BuildIndexByName(opt.scene);
    if (first < 0) first = opt.sceneIndex;
  }
  if (first < 0 || first >= SceneManager::SceneCountInBuild()) {
    Log::Error("No such scene: " + opt.scene);
    return 2;
  }
  // The developer scene's options mean nothing to another scene: say so rather than drop them.
  if (!opt.sceneArgs.empty() && first != SceneManager::BuildIndexByName("VersusDev")) {
    std::string given;
    for (const auto& [name, value] : opt.sceneArgs) given += (given.empty() ? "--" : ", --") + name;
    std::fprintf(stderr, "%s: read only by --scene VersusDev\n%s", given.c_str(), AppUsage());
    return 2;
  }
  // A second copy of the game on the same folder would write over this one's files.
  std::string lockError;
  if (!DataPath::Lock(&lockError)) {
    Log::Error(lockError);
    return 1;
  }
  if (first != 0) VkIntro::PrepareDirectStart();  // the boot scene does this itself
  if (!SceneManager::LoadSceneNow(first)) {
    Log::Error("The first scene could not be loaded");
    return 1;
  }

  using clock = std::chrono::steady_clock;
  long long frames = 0;
  // A tap is a finger down for one frame; the mouse is finger 0.
  size_t nextTap = 0;
  bool tapDown = false;
  Vec2 tapAt{};
  while (!Engine::QuitRequested()) {
    auto start = clock::now();
    // The finger lifts in the frame after it went down, and no new tap starts in that frame, so
    // two taps begin at least two frames apart even if their times are equal.
    if (tapDown) {
      Input::InjectTouchEnded(0, tapAt);
      tapDown = false;
    } else if (nextTap < opt.taps.size() && Time::UnscaledTime() >= opt.taps[nextTap].at) {
      const AppOptions::Tap& t = opt.taps[nextTap++];
      // The options measure y from the top and the touch from the bottom: at 1280x720 the tap
      // 0.5,0.25 lands at 640, 540.
      tapAt = {t.x * static_cast<float>(Renderer::Width()), (1 - t.y) * static_cast<float>(Renderer::Height())};
      Input::InjectTouchBegan(0, tapAt);
      tapDown = true;
    }
    Engine::Frame();
    ++frames;
    if (opt.frames > 0 && frames >= opt.frames) break;
    if (!opt.headless) {
      int target = TargetFrameRate();
      if (target > 0) {
        // At 60 frames a second the budget is 16666 microseconds, and just the rest of it is
        // slept. A slow frame is not made up for later, as start is read anew each time.
        auto budget = std::chrono::microseconds(1000000 / target);
        auto spent = clock::now() - start;
        if (spent < budget) std::this_thread::sleep_for(budget - spent);
      }
    }
  }
  Log::Info("Stopped after " + std::to_string(frames) + " frames");
  // Taken before the shutdown, while the renderer can still be asked for its last frame.
  bool shot = opt.screenshot.empty() || SaveScreenshot(opt.screenshot);
  Engine::Shutdown();
  StopPlatform();
  return shot ? 0 : 1;
}
