#pragma once
// Versus rounds as the game plays them, headless on the virtual clock: the run-long objects of
// the boot scene, four dressed slots, a match set up as the menus do, and the real round
// controller launched into the arenas through the loading screen.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <algorithm>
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
#include "game/menus/screens/VkFinalResults.h"
#include "game/menus/screens/VkGoldScreen.h"
#include "game/menus/screens/VkOutroMenus.h"
#include "game/menus/screens/VkOutroScreen.h"
#include "game/menus/screens/VkPauseMenuPanel.h"
#include "game/menus/screens/VkResultPanels.h"
#include "game/versus/VkMultiHelper.h"
#include "game/versus/VkMultiPlayerLogic.h"
#include "game/versus/VkMultiplayerData.h"
#include "game/versus/VkRoundOptionsProviders.h"
#include "game/versus/VkVersusPlayer.h"
#include "platform/core/Scene.h"
#include "platform/device/DataPath.h"
#include "platform/services/GameServices.h"

namespace vktest {

// The first live component of the type in the loaded scenes.
template <typename T> T* FindLive() {
  std::vector<Scene*> scenes{SceneManager::PersistentScene()};
  for (int i = 0; i < SceneManager::SceneCount(); ++i) scenes.push_back(SceneManager::GetSceneAt(i));
  for (Scene* s : scenes)
    for (GameObject* root : s->Roots())
      if (T* c = root->GetComponentInChildren<T>(true); c && !c->GetGameObject()->IsDestroying()) return c;
  return nullptr;
}

template <typename E> std::string NameOf(E pValue) {
  for (auto& [name, value] : EnumNames<E>::List())
    if (value == pValue) return std::string(name);
  return std::to_string(static_cast<int>(pValue));
}

// A versus mode that writes down every call the round controller makes, with what the round
// looks like at that moment. Its bots only wander, so fighters die when a test says so.
class RoundRecordingMode : public Component, public VkIMultiplayerGameMode {
 public:
  static inline std::vector<std::string> Calls;

  int PlayerCount() const override { return _count; }
  void SetPlayerCount(int pValue) override {
    _count = pValue;
    Calls.push_back("PlayerCount " + std::to_string(pValue));
  }
  std::vector<int>& AvailablePlayers() override { return _available; }
  void SetAvailablePlayers(std::vector<int> pValue) override {
    _available = std::move(pValue);
    std::string list;
    for (int i : _available) list += std::to_string(i);
    Calls.push_back("AvailablePlayers " + list);
  }
  void PreInit() override { Calls.push_back("PreInit"); }
  void InitPlayer(VkPlayer* pPlayer) override {
    VkMultiPlayerLogic* logic = FindLive<VkMultiPlayerLogic>();
    // The controller has made the bot and coloured the attacks; the versus player comes after.
    Calls.push_back(
        "InitPlayer " + std::to_string(pPlayer->PlayerIndex()) + " bots " +
        std::to_string(logic ? logic->Bots().size() : 0) + (VkMultiHelper::GetPlayer(pPlayer) ? " wrapped" : "") +
        (pPlayer->AttackColor == VkGameManager::Instance()->GetDarkPlayerColor(pPlayer->PlayerIndex()) ? " dark" : ""));
  }
  void PostInit() override {
    int wrapped = 0;
    for (const Ref<VkPlayer>& p : VkGameManager::Instance()->Players())
      wrapped += VkMultiHelper::GetPlayer(p.Get()) != nullptr;
    Calls.push_back("PostInit wrapped " + std::to_string(wrapped));
    for (const Ref<VkPlayer>& p : VkGameManager::Instance()->Players())
      if (VkPlayer* player = p.Get()) {
        player->Team = player->PlayerIndex();
        VkMultiHelper::GetPlayer(player)->TagGunToKillPlayers();
      }
  }
  void StartLevel(std::vector<VkBot*>& pBots) override {
    Calls.push_back("StartLevel " + std::to_string(pBots.size()) + (VkMultiHelper::CanCollectStats ? " stats" : ""));
  }
  void End() override { Calls.push_back("End " + std::to_string(_available.size())); }
  void OnPlayerDied(VkPlayer* pPlayer) override {
    bool gone = std::find(_available.begin(), _available.end(), pPlayer->PlayerIndex()) == _available.end();
    Calls.push_back("OnPlayerDied " + std::to_string(pPlayer->PlayerIndex()) + (gone ? " gone" : " listed"));
  }
  void SetWinner(int pPlayerIndex, int pHeartLost) override {
    Calls.push_back("SetWinner " + std::to_string(pPlayerIndex) + " " + std::to_string(pHeartLost));
  }

 private:
  int _count = 0;
  std::vector<int> _available;
};

// Achievements as the round reports them, in order.
class RoundAchievements : public VkIAchievements {
 public:
  std::vector<std::string> calls;
  bool ShowInMenu() override { return false; }
  void Init() override {}
  void SetStatValue(E_Achievements pAchievement, uint32_t pValue) override {
    calls.push_back("set " + NameOf(pAchievement) + " " + std::to_string(pValue));
  }
  void IncrementValue(E_Achievements pAchievement, uint32_t pValue) override {
    calls.push_back("add " + NameOf(pAchievement) + " " + std::to_string(pValue));
  }
  void Show() override {}
};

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
    for (const char* t :
         {"templates/core/settings.json", "templates/core/game_options.json", "templates/core/game_save.json",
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

  // A mode asset whose template holds the recording mode.
  std::shared_ptr<Template> recordingTemplate;
  VkMultiplayerDataPtr RoundRecordingModeData() {
    RoundRecordingMode::Calls.clear();
    LoadContext ctx;
    GameObject* root = Content::BuildDormant(
        Json::parse(R"({"name": "RoundRecordingMode", "components": [{"type": "RoundRecordingMode"}]})"), ctx);
    recordingTemplate = std::make_shared<Template>(root, "test/recording_mode.json");
    auto mode = std::make_shared<VkMultiplayerData>();
    mode->SetName("recording");
    mode->SetGameModePrefab(recordingTemplate);
    return mode;
  }
  // Kills the fighter of a slot at once.
  void Kill(int pSlot) {
    VkPlayer* p = gm->Players()[static_cast<size_t>(pSlot)].Get();
    ASSERT_NE(p, nullptr) << pSlot;
    p->Touch(nullptr, p->CurrentLife(), true, E_DeathType::God, std::string());
  }
  VkPlayer* Fighter(int pSlot) const { return gm->Players()[static_cast<size_t>(pSlot)].Get(); }

  // Four slots, all bots unless pHumans says otherwise, in colours 0 to 3.
  void Slots(int pCount, std::vector<bool> pHumans = {}) {
    static const char* costumes[] = {"knight", "ninja", "knight_gold", "ninja"};
    gm->ResetPlayerData();
    gm->SetPlayerColorIndex(0);
    auto weapon = Resources::Load<VkWeaponData>("data/items/weapons/blaster.json");
    for (int i = 0; i < 4; ++i) {
      auto slot = static_cast<size_t>(i);
      gm->PlayerData[slot].CostumeData =
          i < pCount ? Resources::Load<VkCostumeData>(std::string("data/items/costumes/") + costumes[i] + ".json")
                     : nullptr;
      gm->PlayerData[slot].IsBot = !(slot < pHumans.size() && pHumans[slot]);
      gm->WeaponData[slot] = weapon;
    }
  }

  // A custom match of last man standing, set up and launched as the menus do.
  void LaunchMatch(int pNbVictories, bool pChampionship = false,
                   const std::function<void(VkMultiPlayerOptions&)>& pOptions = {},
                   VkMultiplayerDataPtr pMode = nullptr) {
    VkMultiplayerDataPtr mode = pMode ? pMode : lms;
    std::vector<VkMultiplayerDataPtr> modes{mode};
    VkMultiHelper::Init(modes);
    VkMultiHelper::Reset();
    VkMultiPlayerOptions& settings = VkMultiHelper::MatchSettings();
    settings.GameMode = mode;
    settings.BotsDifficulty = E_BotsDifficulty::Hard;
    settings.NbVictories = pNbVictories;
    settings.IsChampionship = pChampionship;
    if (pOptions) pOptions(settings);
    VkMultiHelper::Launch(E_MatchType::Custom);
    VkMultiHelper::RoundProvider = std::make_shared<VkCustomRoundOptionsProvider>(modes);
    gm->SetMenuState(E_MenuState::Multi);
    gm->LaunchMulti(logicPrefab);
  }

  template <typename T> static T* Find() { return FindLive<T>(); }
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
  // Steps until another scene has been loaded in the active one's place, at most pSeconds. Loads are
  // counted: the next scene can be made at the address the last one had, so pointers do not tell them apart.
  bool StepUntilNextScene(double pSeconds) {
    int loads = 0;
    auto id = SceneManager::OnSceneLoaded.Add([&loads](Scene*, LoadSceneMode pMode) {
      if (pMode == LoadSceneMode::Single) ++loads;
    });
    bool loaded = StepUntil([&loads] { return loads > 0; }, pSeconds);
    SceneManager::OnSceneLoaded.Remove(id);
    return loaded;
  }

  std::shared_ptr<RoundAchievements> achievements = std::make_shared<RoundAchievements>();

  // A round of the recording mode with pCount fighters, bots unless pHumans says otherwise, up to its Go.
  void PlayToGo(int pCount, std::vector<bool> pHumans = {},
                const std::function<void(VkMultiPlayerOptions&)>& pOptions = {}) {
    Slots(pCount, std::move(pHumans));
    LaunchMatch(3, false, pOptions, RoundRecordingModeData());
    VkServiceManager::Instance()->SetAchievements(achievements);
    ASSERT_TRUE(StartRound());
    ASSERT_TRUE(StepUntil([] { return Count("StartLevel") == 1; }, 5));
  }
  // How many of the recording mode's calls start so.
  static int Count(const std::string& pPrefix) {
    int n = 0;
    for (const std::string& c : RoundRecordingMode::Calls) n += c.rfind(pPrefix, 0) == 0;
    return n;
  }
  // Steps until the round's outro shows: the round is scored and its achievements reported.
  static bool OutroShown() {
    VkMultiPlayerLogic* logic = FindLive<VkMultiPlayerLogic>();
    VkMultiOutroScreen* outro = logic ? logic->OutroScreen<VkMultiOutroScreen>() : nullptr;
    return outro && outro->GetGameObject()->ActiveSelf();
  }
  bool ToOutro() { return StepUntil(OutroShown, 10); }

  // Waits for the round's intro (a level's or a tutorial's too) and presses its start button.
  bool StartRound() {
    VkIntroScreenBase* intro = nullptr;
    bool shown = StepUntil(
        [&] {
          intro = Find<VkIntroScreenBase>();
          Button* start = intro ? intro->_startButton.Get() : nullptr;
          return start && start->IsInteractable();
        },
        10);
    if (!shown) return false;
    intro->_startButton->Press();
    return true;
  }

  // Plays the running round to its replay screen.
  bool PlayRound() { return StartRound() && StepUntil(OutroShown, 240); }

  // Moves on from a shown replay as a player would: watches it for two seconds, skips it and
  // continues the round results; then the gold screen's continue loads the next round, or, once the
  // match is decided, the final results and their gold screen lead to the outro menu, which quits
  // to the menu.
  void PassResults() {
    h.StepSeconds(2);
    VkMultiPlayerLogic* logic = FindLive<VkMultiPlayerLogic>();
    VkMultiOutroScreen* outro = logic ? logic->OutroScreen<VkMultiOutroScreen>() : nullptr;
    ASSERT_NE(outro, nullptr);
    outro->HandleSkip();
    VkRoundResultPanel* panel = outro->_intermediateResultPanel.Get();
    if (VkMultiHelper::RoundOptions().IsChampionship) panel = outro->_pointsResultPanel.Get();
    ASSERT_NE(panel, nullptr);
    panel->Skip();
    panel->Continue();
    VkMultiResultPanel* results = panel->_resultPanel.Get();
    ASSERT_NE(results, nullptr);
    if (results->GetGameObject()->ActiveSelf()) {
      results->Skip();
      results->Continue();
      ASSERT_NE(results->GoldScreen(), nullptr);
      results->GoldScreen()->Continue();
      results->_outroMenu->Quit();
    } else {
      ASSERT_NE(results->GoldScreen(), nullptr);
      results->GoldScreen()->Continue();
    }
  }
};

}  // namespace vktest
