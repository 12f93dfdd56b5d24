#pragma once
// What a headless start of the game needs in the benchmarks: answered save files (consent and privacy
// given, past the first launch on this device), the menu scene test, and the process's peak memory.
#include <sys/resource.h>

#include <fstream>
#include <string>

#include "engine/game/MnGameSaveCodec.h"
#include "platform/core/Scene.h"
#include "platform/device/Device.h"

namespace BootRun {
inline void WriteSave(const std::string& pPath, MorvinEngine::Game::MnIntTable& pInts,
                      MorvinEngine::Game::MnBoolTable& pBools, MorvinEngine::Game::MnStringTable& pStrings) {
  MorvinEngine::Game::MnFloatTable floats;
  auto bytes = MorvinEngine::Game::MnSaveCodec::Encode({pInts, floats, pBools, pStrings}, {});
  std::ofstream(pPath, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void WriteAnsweredFiles(const std::string& pDir) {
  MorvinEngine::Game::MnIntTable ints;
  MorvinEngine::Game::MnBoolTable bools;
  MorvinEngine::Game::MnStringTable strings;
  bools.Set("CST", true);
  bools.Set("AKP", true);
  WriteSave(pDir + "/options.sav", ints, bools, strings);
  MorvinEngine::Game::MnBoolTable progress;
  progress.Set("FL", false);
  strings.Set("DID", Device::UniqueIdentifier());
  WriteSave(pDir + "/progress.sav", ints, progress, strings);
}

inline bool InScene(const char* pName) {
  Scene* s = SceneManager::GetActiveScene();
  return SceneManager::SceneCount() == 1 && s && s->Name() == pName;
}
inline bool InMenu() { return InScene("Menu"); }

inline long PeakRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}
}  // namespace BootRun
