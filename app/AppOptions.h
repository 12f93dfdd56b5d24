#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct AppOptions {
  bool help = false, version = false;
  bool headless = false;
  bool checkContent = false;
  bool fullscreen = false;
  int width = 1280, height = 720;
  long long frames = 0;  // 0: until the window closes
  bool seedSet = false;
  uint64_t seed = 0;
  std::string dataDir, contentDir, logLevel, scene, screenshot;
  int sceneIndex = -1;  // --scene given as a number
  // Taps for a headless run through the menus: where (0 to 1 of the screen, from its top-left)
  // and when (seconds from the start).
  struct Tap {
    float x = 0, y = 0, at = 0;
    bool operator==(const Tap&) const = default;
  };
  std::vector<Tap> taps;
  // What a developer scene is told: --mode, --difficulty, --victories, --bots, --options.
  std::map<std::string, std::string> sceneArgs;
};

// The window sizes --size accepts (8K at most).
constexpr int kMinSide = 64, kMaxWidth = 7680, kMaxHeight = 4320;

// False with a message for a bad command line.
bool ParseAppOptions(int argc, char** argv, AppOptions& out, std::string& error);
const char* AppUsage();

// Window, renderer, input and sound for the options; and their end.
void StartPlatform(const AppOptions& options);
void StopPlatform();
int TargetFrameRate();
// Writes the last drawn frame as a PNG file; false (logged) when it cannot.
bool SaveScreenshot(const std::string& path);
