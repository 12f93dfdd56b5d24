#include "app/AppOptions.h"

#include <cstdlib>
#include <cstring>

namespace {
bool ParseInt(const char* s, long long min, long long max, long long& out) {
  if (!s || !*s) return false;
  char* end = nullptr;
  long long v = std::strtoll(s, &end, 10);
  if (!end || *end != '\0' || v < min || v > max) return false;
  out = v;
  return true;
}
}  // namespace

const char* AppUsage() {
  return "usage: vkarena [options]\n"
         "  --help               show this text\n"
         "  --version            show the version\n"
         "  --windowed           play in a window (default)\n"
         "  --fullscreen         play full screen\n"
         "  --size WxH           window size (default 1280x720)\n"
         "  --data-dir DIR       where saves and records are written\n"
         "  --content DIR        where the game's content is read from\n"
         "  --headless           no window, no sound, virtual clock\n"
         "  --frames N           stop after N frames\n"
         "  --seed N             seed of the random generator\n"
         "  --scene NAME|INDEX   start in this scene of the build\n"
         "  --log-level LEVEL    debug, info, warning or error\n"
         "  --screenshot FILE    write the last frame drawn as a PNG file when the game stops\n"
         "  --check-content      load every scene, template and asset, report faults, exit\n";
}

bool ParseAppOptions(int argc, char** argv, AppOptions& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        error = std::string(name) + " needs a value";
        return nullptr;
      }
      return argv[++i];
    };
    long long n = 0;
    if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--version") o.version = true;
    else if (a == "--windowed") o.fullscreen = false;
    else if (a == "--fullscreen") o.fullscreen = true;
    else if (a == "--headless") o.headless = true;
    else if (a == "--check-content") o.checkContent = true;
    else if (a == "--size") {
      const char* v = value("--size");
      if (!v) return false;
      std::string s = v;
      auto x = s.find('x');
      long long w = 0, h = 0;
      if (x == std::string::npos || !ParseInt(s.substr(0, x).c_str(), 64, 16384, w) ||
          !ParseInt(s.substr(x + 1).c_str(), 64, 16384, h)) {
        error = "--size takes WxH, for example 1280x720";
        return false;
      }
      o.width = static_cast<int>(w);
      o.height = static_cast<int>(h);
    } else if (a == "--frames") {
      const char* v = value("--frames");
      if (!v) return false;
      if (!ParseInt(v, 1, 1LL << 40, n)) {
        error = "--frames takes a positive number";
        return false;
      }
      o.frames = n;
    } else if (a == "--seed") {
      const char* v = value("--seed");
      if (!v) return false;
      if (!ParseInt(v, 0, 1LL << 62, n)) {
        error = "--seed takes a number";
        return false;
      }
      o.seed = static_cast<uint64_t>(n);
      o.seedSet = true;
    } else if (a == "--data-dir") {
      const char* v = value("--data-dir");
      if (!v) return false;
      o.dataDir = v;
    } else if (a == "--content") {
      const char* v = value("--content");
      if (!v) return false;
      o.contentDir = v;
    } else if (a == "--scene") {
      const char* v = value("--scene");
      if (!v) return false;
      o.scene = v;
    } else if (a == "--screenshot") {
      const char* v = value("--screenshot");
      if (!v) return false;
      o.screenshot = v;
    } else if (a == "--log-level") {
      const char* v = value("--log-level");
      if (!v) return false;
      o.logLevel = v;
    } else {
      error = "unknown option: " + a;
      return false;
    }
  }
  return true;
}
