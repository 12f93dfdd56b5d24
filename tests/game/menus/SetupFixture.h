#pragma once
// The match set-up test scene headless on the virtual clock: the game's first start with its
// options and progress saves made, the mode selection opened as after a custom match, and taps
// on the real panels by their rectangles.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../core/BootFixture.h"
#include "../core/SaveFixture.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/labels/VkSafeArea.h"
#include "game/core/saves/VkGameOptions.h"
#include "game/core/saves/VkGameSave.h"
#include "game/menus/VkBotPanel.h"
#include "game/menus/VkGameModeOptionPanel.h"
#include "game/menus/VkGameModeSelectionPanel.h"
#include "game/menus/VkMenuCamera.h"
#include "game/menus/VkTopMenu.h"
#include "game/menus/VkMultiCharacterSelectionPanel.h"
#include "game/versus/VkMultiHelper.h"
#include "platform/core/Scene.h"
#include "platform/render/Renderer.h"

class MatchSetup : public BootTest {
 protected:
  void SetUp() override {
    BootTest::SetUp();
    Renderer::SetOffscreenSize(1280, 720);
  }

  // The saves as they stand before the scene opens (pBefore may store values in them first).
  void Open(const std::function<void(VkGameOptions&, VkGameSave&)>& pBefore = {}) {
    auto options = Resources::Load<Template>("templates/core/game_options.json");
    auto save = Resources::Load<Template>("templates/core/game_save.json");
    ASSERT_TRUE(options && save);
    Instantiate(*options)->GetComponent<VkGameOptions>()->Init();
    VkGameSave* progress = Instantiate(*save)->GetComponent<VkGameSave>();
    progress->Init();
    progress->SetFirstLaunch(false);
    if (pBefore) pBefore(*VkGameOptions::Instance(), *progress);
    ASSERT_NE(SceneManager::LoadSceneNow(SceneManager::BuildIndexByName("SetupTest")), nullptr);
    ASSERT_TRUE(StepUntil(
        [&] { return Modes() && Modes()->GetGameObject()->ActiveSelf() && HasInput("GameModeSelection/Panel"); }));
    // The top bar sizes its safe area from its canvas, which is fitted to the screen by now.
    if (auto* safe = Get<VkTitleSafePanel>("TopMenu")) safe->UpdateSize();
    h.Step();
  }

  static GameObject* Obj(const std::string& pPath) {
    Scene* s = SceneManager::GetActiveScene();
    return s ? s->Find(pPath) : nullptr;
  }
  template <typename T> static T* Get(const std::string& pPath) {
    GameObject* g = Obj(pPath);
    return g ? g->GetComponent<T>() : nullptr;
  }
  static bool HasInput(const std::string& pPanel) {
    auto* r = Get<GraphicRaycaster>(pPanel);
    return r && r->Enabled();
  }
  static VkGameModeSelectionPanel* Modes() { return Get<VkGameModeSelectionPanel>("GameModeSelection/Panel"); }
  static VkGameModeOptionPanel* Rotation() { return Get<VkGameModeOptionPanel>("GameModeSelection/ModeOptions"); }
  static VkMultiCharacterSelectionPanel* Characters() {
    return Get<VkMultiCharacterSelectionPanel>("MultiCharacterSelection/Selection");
  }
  static VkBotPanel* Bots() { return Get<VkBotPanel>("MultiCharacterSelection/BotPanel"); }
  static VkMultiPlayerOptions& Settings() { return VkMultiHelper::MatchSettings(); }

  // A finger down and up on an object, a frame apart.
  using BootTest::Tap;
  void Tap(const std::string& pPath) {
    GameObject* g = Obj(pPath);
    ASSERT_NE(g, nullptr) << pPath;
    ASSERT_TRUE(g->ActiveInHierarchy()) << pPath;
    Tap(g);
  }
  // An arrow of a row of the mode selection: "GameMode", "Victories", "MatchType" or an option.
  void Arrow(const std::string& pRow, bool pRight) {
    bool match = pRow == "GameMode" || pRow == "Victories" || pRow == "MatchType";
    Tap("GameModeSelection/Panel/" + std::string(match ? "Match/" : "Options/") + pRow + (pRight ? "/Right" : "/Left"));
  }
  static std::string Value(const std::string& pRowPath) {
    auto* l = Get<Label>(pRowPath + "/Value");
    return l ? l->Text : "";
  }
  // Waits for a camera move to land and its panel to take input.
  bool Arrive(const std::string& pPanel) {
    return StepUntil([&] {
      auto* camera = Get<VkMenuCamera>("MenuCamera");
      return camera && !camera->IsMoving() && HasInput(pPanel);
    });
  }
  // From the mode selection to the bot panel, taking input.
  void ToBotPanel() {
    Tap("GameModeSelection/Panel/ContinueButton");
    ASSERT_TRUE(Arrive("MultiCharacterSelection/Selection"));
    Tap("MultiCharacterSelection/Selection/Validate");
    ASSERT_TRUE(StepUntil([] { return HasInput("MultiCharacterSelection/BotPanel"); }));
  }
  // The options file as written.
  SaveFile OptionsFile() const { return SaveFile(File("options")); }
};
