#include "platform/device/DataPath.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"

namespace {
std::string& Current() {
  static std::string dir;
  return dir;
}
bool& IsSet() {
  static bool set = false;
  return set;
}
}  // namespace

namespace DataPath {

void Set(std::string dir) {
  std::error_code ec;
  if (!dir.empty()) std::filesystem::create_directories(dir, ec);
  if (ec) Log::Warning("data directory " + dir + " cannot be created: " + ec.message());
  Current() = std::move(dir);
  IsSet() = true;
}

const std::string& Get() {
  if (!IsSet()) {
    IsSet() = true;
    if (char* pref = SDL_GetPrefPath("vkarena", "vkarena")) {
      std::string dir = pref;
      SDL_free(pref);
      while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
      Current() = std::move(dir);
    } else {
      Log::Warning(std::string("no preference folder, files go to the working directory: ") + SDL_GetError());
    }
  }
  return Current();
}

void Reset() {
  Current().clear();
  IsSet() = false;
}

}  // namespace DataPath
