#pragma once
// Languages made in code, and a fixture with a canvas and English loaded, for label tests.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "Harness.h"
#include "engine/MnLanguageData.h"
#include "engine/ui/MnLocalization.h"
#include "platform/ui/Canvas.h"

namespace vktest {

inline std::shared_ptr<MorvinEngine::MnLanguageData> Lang(
    const std::string& name, std::initializer_list<std::pair<const char*, const char*>> texts) {
  auto l = std::make_shared<MorvinEngine::MnLanguageData>();
  l->SetLanguageName(name);
  for (auto& [k, v] : texts) l->Dictionary().Add(k, v);
  return l;
}

// A fresh localization with the given English loaded, and a canvas to put labels on.
struct CanvasLanguageTest : ::testing::Test {
  Harness h;
  MorvinEngine::UI::MnLocalization& loc = *MorvinEngine::UI::MnLocalization::Instance();
  std::shared_ptr<MorvinEngine::MnLanguageData> en, fr;
  GameObject* canvas = nullptr;

  CanvasLanguageTest(std::shared_ptr<MorvinEngine::MnLanguageData> english,
                     std::shared_ptr<MorvinEngine::MnLanguageData> french)
      : en(std::move(english)), fr(std::move(french)) {
    loc.Reset();
    loc.LoadLanguage(en);
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
  }
  ~CanvasLanguageTest() override { loc.Reset(); }
};

}  // namespace vktest
