#pragma once
// What the fuzz targets share: a headless engine made once, and a throw-away folder that the inputs
// are written to (the loaders read files) and that goes when the run ends.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <spdlog/spdlog.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace fuzz {

inline void StartHeadless() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("ALSOFT_DRIVERS", "null", 1);
  EngineOptions o;
  o.headless = true;
  o.virtualClock = true;
  Engine::Init(o);
  // The loaders log every fault they meet; a fuzz run meets millions.
  Log::SetLevel(LogLevel::Error);
  if (auto logger = spdlog::get("vk")) logger->set_level(spdlog::level::off);
}

// A folder of this process under the temporary folder, removed at exit. The path is never destroyed:
// a static's destructor would run before the exit hook that still needs it.
inline const std::filesystem::path& Folder() {
  static const std::filesystem::path* dir = [] {
    auto* d = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                        ("vk-fuzz-" + std::to_string(::getpid())));
    std::filesystem::remove_all(*d);
    std::filesystem::create_directories(*d);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(Folder(), ec);
    });
    return d;
  }();
  return *dir;
}

inline void WriteFile(const std::filesystem::path& pPath, const uint8_t* pData, size_t pSize) {
  std::ofstream(pPath, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(pData), static_cast<std::streamsize>(pSize));
}

}  // namespace fuzz
