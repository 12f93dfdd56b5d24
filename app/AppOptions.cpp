/*
 * Turns the command line into an AppOptions and holds the usage text. ParseAppOptions walks the
 * arguments from left to right; for an option that takes a value, a small lambda fetches the next
 * argument and moves the walk past it. Numbers go through the strict readers at the top, so a
 * half-readable value is refused rather than cut short. The first fault ends the walk with a
 * message in error, and the options may then be partly filled.
 */
#include "app/AppOptions.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>
#include <vector>

namespace {
// The one number reader of the command line: decimal digits only (a minus sign where negatives
// are allowed), nothing before or after them, and within [min, max].
bool ParseInt(std::string_view s, long long min, long long max, long long& out) {
  // from_chars would read a minus sign by itself, so a negative number is turned away here when
  // min is 0 or more.
  if (s.empty() || !(std::isdigit(static_cast<unsigned char>(s[0])) || (s[0] == '-' && min < 0))) return false;
  long long v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // A number too large for long long shows in ec, and text left over shows in end: "12x" reads as
  // 12 but stops at the x. On failure out keeps its old value.
  if (ec != std::errc() || end != s.data() + s.size() || v < min || v > max) return false;
  out = v;
  return true;
}
bool AllDigits(std::string_view s) {
  return !s.empty() &&
         std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}
// The same for a decimal number, such as 0.25.
bool ParseFloat(std::string_view s, float min, float max, float& out) {
  // from_chars also takes "inf", "nan", "-1" and ".5"; asking for a digit first keeps them out, so
  // a half is written 0.5.
  if (s.empty() || !std::isdigit(static_cast<unsigned char>(s[0]))) return false;
  float v = 0;
  // The fixed format reads no exponent: "1e3" stops at the e and fails the end check below.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
  if (ec != std::errc() || end != s.data() + s.size() || !(v >= min && v <= max)) return false;
  out = v;
  return true;
}

// Reads the taps in the order given, without sorting them by time. On failure out may still hold
// the taps before the bad one.
bool ParseTaps(std::string_view s, std::vector<AppOptions::Tap>& out) {
  out.clear();
  while (!s.empty()) {
    size_t end = s.find(';');
    std::string_view one = s.substr(0, end);
    size_t comma = one.find(','), at = one.find('@');
    AppOptions::Tap t;
    // The @ must follow the comma, or the unsigned length at - comma - 1 would wrap round. In
    // 0.5,0.25@2 the comma is at 3 and the @ at 8, so y is the 4 characters from 4 and the time
    // starts at 9.
    if (comma == std::string_view::npos || at == std::string_view::npos || at < comma ||
        !ParseFloat(one.substr(0, comma), 0, 1, t.x) || !ParseFloat(one.substr(comma + 1, at - comma - 1), 0, 1, t.y) ||
        !ParseFloat(one.substr(at + 1), 0, 1e6f, t.at))
      return false;
    out.push_back(t);
    if (end == std::string_view::npos) return true;
    s.remove_prefix(end + 1);
  }
  return false;  // nothing, or nothing after a ';'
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
         "  --mode NAME          VersusDev: the versus mode played (default last_man_standing)\n"
         "  --difficulty NAME    VersusDev: the bots' difficulty, Easy, Medium, Hard or Insane\n"
         "  --victories N        VersusDev: victories that win the match\n"
         "  --bots N             VersusDev: bots beside the human, 1 to 3; 4 fills every seat\n"
         "                       with a bot and taps through the match's screens as a player\n"
         "                       would, so that a whole match plays; the run ends after it\n"
         "  --options LIST       VersusDev: round options on, as Ghost,Jetpack,SpeedUp,...\n"
         "  --log-level LEVEL    debug, info, warning or error\n"
         "  --screenshot FILE    write the last frame drawn as a PNG file when the game stops\n"
         "  --taps LIST          tap the screen as x,y@seconds;... (x, y from 0 to 1, from the top-left)\n"
         "  --check-content      load every scene, template and asset, report faults, exit\n";
}

// A later option overrides an earlier one, as --windowed after --fullscreen. --help and --version
// are just noted, so a bad option after them still fails the whole line.
bool ParseAppOptions(int argc, char** argv, AppOptions& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // i is captured by reference: taking the value moves the loop past it, so it is not read as an
    // option itself. On null, error is already set.
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        error = std::string(name) + " needs a value";
        return nullptr;
      }
      return argv[++i];
    };
    // A name or a folder: an empty one would mean the working directory, or nothing at all.
    auto text = [&](const char* name) -> const char* {
      const char* v = value(name);
      if (v && !*v) {
        error = std::string(name) + " needs a value, not an empty one";
        return nullptr;
      }
      return v;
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
      std::string_view s = v;
      auto x = s.find('x');
      long long w = 0, h = 0;
      // A missing x is tested first, since npos + 1 would wrap to 0 and the height would be read
      // from the whole text. Both sides land in locals, so width and height change together or not
      // at all.
      if (x == std::string::npos || !ParseInt(s.substr(0, x), kMinSide, kMaxWidth, w) ||
          !ParseInt(s.substr(x + 1), kMinSide, kMaxHeight, h)) {
        error = "--size takes WxH from " + std::to_string(kMinSide) + "x" + std::to_string(kMinSide) + " to " +
                std::to_string(kMaxWidth) + "x" + std::to_string(kMaxHeight) + ", for example 1280x720";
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
      // Tells --seed 0 from no seed at all, as both leave seed at 0.
      o.seedSet = true;
    } else if (a == "--data-dir") {
      const char* v = text("--data-dir");
      if (!v) return false;
      o.dataDir = v;
    } else if (a == "--content") {
      const char* v = text("--content");
      if (!v) return false;
      o.contentDir = v;
    } else if (a == "--scene") {
      const char* v = value("--scene");
      if (!v) return false;
      o.scene = v;
      // A name, or an index of the build; a number too large for one is refused here.
      bool blank = o.scene.empty() || std::isspace(static_cast<unsigned char>(o.scene.front())) ||
                   std::isspace(static_cast<unsigned char>(o.scene.back()));
      // Only a text of digits is held to the index range: "Menu" skips ParseInt, "12" sets n to
      // 12, and "9999999" is over 1048576 and fails. Whether the scene exists is left to main.
      if (blank || (AllDigits(o.scene) && !ParseInt(o.scene, 0, 1 << 20, n))) {
        error = "--scene takes a scene name or an index of the build";
        return false;
      }
      // The -1 also clears an index left by an earlier --scene.
      o.sceneIndex = AllDigits(o.scene) ? static_cast<int>(n) : -1;
    } else if (a == "--mode" || a == "--difficulty" || a == "--victories" || a == "--bots" || a == "--options") {
      // Read by the developer scene, which checks the values itself.
      const char* v = value(a.c_str());
      if (!v) return false;
      o.sceneArgs[a.substr(2)] = v;
    } else if (a == "--screenshot") {
      const char* v = text("--screenshot");
      if (!v) return false;
      o.screenshot = v;
    } else if (a == "--taps") {
      const char* v = value("--taps");
      if (!v) return false;
      if (!ParseTaps(v, o.taps)) {
        error = "--taps takes x,y@seconds;... with x and y from 0 to 1, for example 0.5,0.5@2";
        return false;
      }
    } else if (a == "--log-level") {
      const char* v = text("--log-level");
      if (!v) return false;
      o.logLevel = v;
    } else {
      error = "unknown option: " + a;
      return false;
    }
  }
  return true;
}
