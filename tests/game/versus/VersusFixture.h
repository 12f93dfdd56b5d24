/*
 * Builds versus modes in memory rather than from assets, starts the game options and looks up keys
 * in language files. The random entry and the numbered lists both go through the one mode builder.
 */
#pragma once
// A fresh data directory per test (the harness's world reset ends any match), and code-built modes.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "../core/SaveFixture.h"
#include "game/core/saves/VkGameOptions.h"
#include "game/versus/VkMultiHelper.h"
#include "game/versus/VkMultiplayerData.h"
#include "platform/core/Resources.h"

// Whether a language file of the content holds the key.
inline bool HasKey(const std::string& pLanguageFile, const std::string& pKey) {
  Json j;
  // A failed read also gives false, so false alone does not prove the key is missing.
  if (!Resources::ReadJson(pLanguageFile, j)) return false;
  // Indexing a mutable Json adds an absent member as null, which loops zero times.
  for (auto& k : j["Dictionary"]["Keys"])
    if (k == pKey) return true;
  return false;
}

class VersusTest : public DataDirTest {
 protected:
  static VkMultiplayerDataPtr Mode(const std::string& pName, std::vector<E_Modifier> pModifiers = {},
                                   bool pCanBeRandomized = true) {
    auto mode = std::make_shared<VkMultiplayerData>();
    mode->SetName(pName);
    mode->SetModifiers(std::move(pModifiers));
    mode->SetCanBeRandomized(pCanBeRandomized);
    return mode;
  }
  static VkMultiplayerDataPtr RandomEntry() {
    // The false overrides Mode's default of true.
    auto mode = Mode("random", {}, false);
    mode->SetIsRandom(true);
    return mode;
  }
  static std::vector<VkMultiplayerDataPtr> Modes(int pCount) {
    std::vector<VkMultiplayerDataPtr> modes;
    // A count of 3 gives mode0, mode1 and mode2; zero gives an empty list.
    for (int i = 0; i < pCount; ++i) modes.push_back(Mode("mode" + std::to_string(i)));
    return modes;
  }
  VkGameOptions* StartOptions() {
    auto* o = Spawn<VkGameOptions>("GameOptions");
    o->Init();
    return o;
  }
};
