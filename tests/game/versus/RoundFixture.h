#pragma once
// Versus rounds as the game plays them, headless on the virtual clock: the run-long objects of
// the boot scene, four dressed slots, a match set up as the menus do, and the real round
// controller launched into the arenas through the loading screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Harness.h"
#include "engine/game/MnTime.h"
#include "engine/ui/MnLocalization.h"
#include "game/characters/VkPlayer.h"
#include "game/characters/VkTouchInputs.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/saves/VkGameOptions.h"
#include "game/core/saves/VkGameSave.h"
#include "game/core/services/VkServiceManager.h"
#include "game/core/settings/VkSettings.h"
#include "game/menus/screens/VkIntroScreen.h"
#include "game/menus/screens/VkOutroScreen.h"
#include "game/versus/VkMultiHelper.h"
#include "game/versus/VkMultiPlayerLogic.h"
#include "game/versus/VkMultiplayerData.h"
#include "game/versus/VkRoundOptionsProviders.h"
#include "platform/core/Scene.h"
#include "platform/device/DataPath.h"
#include "platform/services/GameServices.h"

namespace vktest {

struct RoundFixture : ::testing::Test {
  Harness h{0.02};
  VkGameManager* gm = VkGameManager::Instance();
  std::filesystem::path dir;
  std::shared_ptr<Template> logicPrefab;
  VkMultiplayerDataPtr lms;

  void SetUp() override {
    char tmpl[] = "/tmp/vk-round-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    DataPath::Set(dir.string());
    Resources::SetContentRoot(VK_CONTENT_DIR);
    ASSERT_TRUE(SceneManager::LoadBuildSettings());
    for (const char* t : {"templates/core/settings.json", "templates/core/game_options.json", "templates/core/game_save.json",
                          "templates/core/loading_screen.json", "templates/core/music_manager.json"}) {
      auto made = Resources::Load<Template>(t);
      ASSERT_NE(made, nullptr) << t;
      Instantiate(*made);
    }
    ASSERT_NE(VkSettings::Instance(), nullptr);
    VkGameOptions::Instance()->Init();
    VkGameSave::Instance()->Init();
    VkServiceManager::Instance()->Reset();
    VkServiceManager::Instance()->InitUser();
    VkServiceManager::Instance()->InitServices();
    logicPrefab = Resources::Load<Template>("templates/versus/versus_logic.json");
    lms = Resources::Load<VkMultiplayerData>("data/modes/last_man_standing.json");
    ASSERT_TRUE(logicPrefab && lms);
  }
  void TearDown() override {
    Engine::ResetWorld();
    VkServiceManager::Instance()->Reset();
    GameServices::Get().SignOut();
    gm->GameLogicPrefab.reset();
    VkTouchInputs::Enable = false;
    Log::SetListener(nullptr);
    std::filesystem::remove_all(dir);
  }

  // Four slots, all bots unless pHumans says otherwise, in colours 0 to 3.
  void Slots(int pCount, std::vector<bool> pHumans = {}) {
    static const char* costumes[] = {"knight", "ninja", "knight_gold", "ninja"};
    gm->ResetPlayerData();
    gm->SetPlayerColorIndex(0);
    auto weapon = Resources::Load<VkWeaponData>("data/items/weapons/blaster.json");
    for (int i = 0; i < 4; ++i) {
      auto slot = static_cast<size_t>(i);
      gm->PlayerData[slot].CostumeData =
          i < pCount ? Resources::Load<VkCostumeData>(std::string("data/items/costumes/") + costumes[i] + ".json") : nullptr;
      gm->PlayerData[slot].IsBot = !(slot < pHumans.size() && pHumans[slot]);
      gm->WeaponData[slot] = weapon;
    }
  }

  // A custom match of last man standing, set up and launched as the menus do.
  void LaunchMatch(int pNbVictories, bool pChampionship = false,
                   const std::function<void(VkMultiPlayerOptions&)>& pOptions = {}) {
    std::vector<VkMultiplayerDataPtr> modes{lms};
    if (!VkMultiHelper::IsInit) VkMultiHelper::Init(modes);
    VkMultiHelper::Reset();
    VkMultiPlayerOptions& settings = VkMultiHelper::MatchSettings();
    settings.GameMode = lms;
    settings.BotsDifficulty = E_BotsDifficulty::Hard;
    settings.NbVictories = pNbVictories;
    settings.IsChampionship = pChampionship;
    if (pOptions) pOptions(settings);
    VkMultiHelper::Launch(E_MatchType::Custom);
    VkMultiHelper::RoundProvider = std::make_shared<VkCustomRoundOptionsProvider>(modes);
    gm->SetMenuState(E_MenuState::Multi);
    gm->LaunchMulti(logicPrefab);
  }

  // The first live component of the type in the loaded scenes.
  template <typename T> static T* Find() {
    std::vector<Scene*> scenes{SceneManager::PersistentScene()};
    for (int i = 0; i < SceneManager::SceneCount(); ++i) scenes.push_back(SceneManager::GetSceneAt(i));
    for (Scene* s : scenes)
      for (GameObject* root : s->Roots())
        if (T* c = root->GetComponentInChildren<T>(true); c && !c->GetGameObject()->IsDestroying()) return c;
    return nullptr;
  }
  static VkMultiPlayerLogic* Logic() { return Find<VkMultiPlayerLogic>(); }

  // Steps until pDone, at most pSeconds of real time; false when it never came.
  bool StepUntil(const std::function<bool()>& pDone, double pSeconds) {
    double end = Time::UnscaledTime() + pSeconds;
    while (Time::UnscaledTime() < end) {
      if (pDone()) return true;
      h.Step();
    }
    return pDone();
  }

  // Waits for the round's intro and presses its start button.
  bool StartRound() {
    VkMultiIntroScreen* intro = nullptr;
    bool shown = StepUntil(
        [&] {
          intro = Find<VkMultiIntroScreen>();
          Button* start = intro ? intro->_startButton.Get() : nullptr;
          return start && start->IsInteractable();
        },
        10);
    if (!shown) return false;
    intro->_startButton->Press();
    return true;
  }

  // Plays the running round to its outro; the outro then moves on by itself.
  bool PlayRound(double pSeconds = 240) {
    if (!StartRound()) return false;
    return StepUntil(
        [&] {
          VkMultiPlayerLogic* logic = Logic();
          VkMultiOutroScreen* outro = logic ? logic->OutroScreen() : nullptr;
          return outro && outro->GetGameObject()->ActiveSelf();
        },
        pSeconds);
  }
};

}  // namespace vktest
