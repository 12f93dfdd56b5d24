#pragma once
// A fresh data directory per test (the harness's world reset ends any match), and code-built modes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../core/SaveFixture.h"
#include "game/core/saves/VkGameOptions.h"
#include "game/versus/VkMultiHelper.h"
#include "game/versus/VkMultiplayerData.h"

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
    auto mode = Mode("random", {}, false);
    mode->SetIsRandom(true);
    return mode;
  }
  static std::vector<VkMultiplayerDataPtr> Modes(int pCount) {
    std::vector<VkMultiplayerDataPtr> modes;
    for (int i = 0; i < pCount; ++i) modes.push_back(Mode("mode" + std::to_string(i)));
    return modes;
  }
  VkGameOptions* StartOptions() {
    auto* o = Spawn<VkGameOptions>("GameOptions");
    o->Init();
    return o;
  }
};
