/*
 * Starts a versus match straight from a developer scene. Start lets the scene arguments override
 * the component's fields, initialises options, save and services, and calls Launch, which turns
 * those fields into player slots, match settings and a round provider before handing the logic
 * template to the game manager. When no person plays, a separate pilot object is created with the
 * tap settings.
 */
#include "game/bots/tests/VkVersusDev.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "game/bots/tests/VkVersusDevPilot.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/saves/VkGameOptions.h"
#include "game/core/saves/VkGameSave.h"
#include "game/core/services/VkServiceManager.h"
#include "game/versus/VkMultiHelper.h"
#include "game/versus/VkRoundOptionsProviders.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

namespace {

// The whole text must be a number within the range, so "3x" fails, as does "9" for 1 to 4. opValue
// is written only on success, which is how callers keep the scene's value after a bad argument.
bool ReadInt(const std::string& pText, int pMin, int pMax, int& opValue) {
  int v = 0;
  auto [end, ec] = std::from_chars(pText.data(), pText.data() + pText.size(), v);
  if (ec != std::errc() || end != pText.data() + pText.size() || v < pMin || v > pMax) return false;
  opValue = v;
  return true;
}

// The round options a developer may switch on, by the names the menus give them.
E_Option* OptionByName(VkMultiPlayerOptions& pSettings, const std::string& pName) {
  // Pointers to members let one table serve whichever settings object is passed in. Trampoline and
  // AutoJump lead to the same option. Names must match exactly, case included; an unknown one
  // yields nullptr.
  const std::pair<const char*, E_Option VkMultiPlayerOptions::*> table[] = {
      {"SpeedUp", &VkMultiPlayerOptions::SpeedUp},         {"Invisible", &VkMultiPlayerOptions::Invisible},
      {"Handicap", &VkMultiPlayerOptions::Handicap},       {"Trampoline", &VkMultiPlayerOptions::AutoJump},
      {"AutoJump", &VkMultiPlayerOptions::AutoJump},       {"Ghost", &VkMultiPlayerOptions::Ghost},
      {"Jetpack", &VkMultiPlayerOptions::Jetpack},         {"ShortRange", &VkMultiPlayerOptions::ShortRange},
      {"LowGravity", &VkMultiPlayerOptions::LowGravity},   {"FastBullet", &VkMultiPlayerOptions::FastBullet},
      {"ShootBehind", &VkMultiPlayerOptions::ShootBehind},
  };
  for (const auto& [name, member] : table)
    if (pName == name) return &(pSettings.*member);
  return nullptr;
}

}  // namespace

void VkVersusDev::ApplyArguments(const std::map<std::string, std::string>& pArguments) {
  auto warn = [](const std::string& pName, const std::string& pValue) {
    Log::Warning("VersusDev: --" + pName + " " + pValue + " is not usable; the scene's value stays");
  };
  for (const auto& [name, value] : pArguments) {
    // The mode name is taken unchecked here, because Launch compares it with the modes it can
    // play.
    if (name == "mode") {
      GameMode = value;
    } else if (name == "difficulty") {
      bool found = false;
      for (const auto& [text, difficulty] : EnumNames<E_BotsDifficulty>::List())
        if (value == text) Difficulty = difficulty, found = true;
      if (!found) warn(name, value);
    } else if (name == "victories") {
      if (!ReadInt(value, 1, VkMultiPlayerOptions::MAX_NB_VICTORIES, NbVictories)) warn(name, value);
    } else if (name == "bots") {
      // 1 to 3 beside the person; 4 fills every seat.
      if (ReadInt(value, 1, 4, BotsCount)) HumanPlays = BotsCount < 4;
      else warn(name, value);
    } else if (name == "options") {
      // The argument replaces the scene's list instead of adding to it. Empty pieces are dropped,
      // so "Ghost,,Jetpack" gives two names; Launch warns about those it doesn't know.
      Options.clear();
      std::stringstream list(value);
      for (std::string item; std::getline(list, item, ',');)
        if (!item.empty()) Options.push_back(item);
    }
  }
}

void VkVersusDev::Start() {
  // Arguments come first, since both Launch and the HumanPlays test below read the fields they
  // change.
  ApplyArguments(Engine::Options().sceneArgs);
  if (VkGameOptions* options = VkGameOptions::Instance()) options->Init();
  if (VkGameSave* save = VkGameSave::Instance()) save->Init();
  if (VkServiceManager* services = VkServiceManager::Instance()) {
    services->InitUser();
    services->InitServices();
  }
  Launch();
  if (HumanPlays) return;
  GameObject* pilot = GameObject::Create("VersusDevPilot");
  // Keeps the pilot alive when another scene is loaded.
  DontDestroyOnLoad(pilot);
  auto* player = pilot->AddComponent<VkVersusDevPilot>();
  player->Taps = Taps;
  player->TapDelay = TapDelay;
}

void VkVersusDev::Launch() {
  // Null and random modes are filtered out, so the mode chosen below is a concrete one. The same
  // list later feeds the round provider.
  std::vector<VkMultiplayerDataPtr> modes;
  if (GameModes)
    for (const VkMultiplayerDataPtr& mode : GameModes->GameModes())
      if (mode && !mode->IsRandom()) modes.push_back(mode);
  if (modes.empty() || !LogicPrefab) {
    Log::Error("VersusDev: no game modes or no versus logic template; nothing is launched");
    return;
  }
  // The first mode is the fallback when no name matches. The loop does not stop at a match, so the
  // last of two modes with the same name wins.
  VkMultiplayerDataPtr chosen = modes.front();
  bool found = false;
  for (const VkMultiplayerDataPtr& mode : modes)
    if (mode->Name() == GameMode) chosen = mode, found = true;
  if (!found) Log::Warning("VersusDev: no mode named " + GameMode + "; " + chosen->Name() + " is played");

  VkGameManager* gm = VkGameManager::Instance();
  gm->ResetPlayerData();
  gm->SetPlayerColorIndex(0);
  const int human = HumanPlays ? 1 : 0;
  // Keeps the total between 2 and 4 fighters. With a person, a count of 4 becomes 3 bots; without
  // one, a count of 1 becomes 2.
  const int bots = std::clamp(BotsCount, 2 - human, 4 - human);
  for (int i = 0; i < static_cast<int>(gm->PlayerData.size()); ++i) {
    auto slot = static_cast<size_t>(i);
    // Seats fill from slot 0, the person first. With a person and two bots, slot 3 gets a null
    // costume, as does a slot beyond the end of Costumes.
    bool plays = i < human + bots && slot < Costumes.size();
    gm->PlayerData[slot].CostumeData = plays ? Costumes[slot] : nullptr;
    gm->PlayerData[slot].IsBot = i >= human;
    if (slot < gm->WeaponData.size()) gm->WeaponData[slot] = Weapon;
  }

  if (!VkMultiHelper::IsInit) VkMultiHelper::Init(modes);
  // Reset runs before the match settings are filled, so the values written below come after it.
  VkMultiHelper::Reset();
  VkMultiPlayerOptions& settings = VkMultiHelper::MatchSettings();
  settings.GameMode = chosen;
  settings.BotsDifficulty = Difficulty;
  // The command line is already range-checked, but a value set in the scene is not, hence the
  // clamp.
  settings.NbVictories = std::clamp(NbVictories, 1, VkMultiPlayerOptions::MAX_NB_VICTORIES);
  settings.IsChampionship = IsChampionship;
  settings.BotsCount = bots;
  // Each name here must exist in OptionByName's table, because the result is dereferenced at once.
  // Turning them all off first leaves on only what Options lists.
  for (const char* name : {"SpeedUp", "Invisible", "Handicap", "AutoJump", "Ghost", "Jetpack", "ShortRange",
                           "LowGravity", "FastBullet", "ShootBehind"})
    *OptionByName(settings, name) = E_Option::Off;
  for (const std::string& name : Options) {
    if (E_Option* option = OptionByName(settings, name)) *option = E_Option::On;
    else Log::Warning("VersusDev: no round option named " + name);
  }
  VkMultiHelper::Launch(E_MatchType::Custom);
  VkMultiHelper::RoundProvider = std::make_shared<VkCustomRoundOptionsProvider>(modes);
  gm->SetMenuState(E_MenuState::Multi);
  Log::Info("VersusDev: " + chosen->Name() + ", " + std::to_string(bots) + " bots, first to " +
            std::to_string(settings.NbVictories));
  // Comes last, once slots, settings and provider are in place.
  gm->LaunchMulti(LogicPrefab);
}

VK_REGISTER_TYPE(VkVersusDev);
