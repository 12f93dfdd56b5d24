#pragma once
// The developer scene that plays a versus match before the menus exist: slot 0 is the person
// (or a bot too when HumanPlays is off), the next slots bots; the match settings come from its
// fields and the command line (--mode, --difficulty, --victories, --bots, --options), then the
// match is launched like the menus do. With no person, a pilot taps through the screens of the
// match as one would, and the run ends once the match is over.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/core/items/VkCostumeData.h"
#include "game/core/items/VkWeaponData.h"
#include "game/core/settings/VkEnums.h"
#include "game/versus/VkMultiplayerData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"

class VkVersusDev : public Component {
 public:
  std::shared_ptr<Template> LogicPrefab;
  std::shared_ptr<VkGameModeList> GameModes;
  std::vector<std::shared_ptr<VkCostumeData>> Costumes;
  std::shared_ptr<VkWeaponData> Weapon;
  std::string GameMode = "last_man_standing";
  E_BotsDifficulty Difficulty = E_BotsDifficulty::Medium;
  int NbVictories = 3;
  int BotsCount = 3;
  // Off: every fighter is a bot, BotsCount of them (2 to 4).
  bool HumanPlays = true;
  bool IsChampionship = false;
  // Round options switched on, by name (Ghost, Jetpack, SpeedUp, ...).
  std::vector<std::string> Options;
  // With no person: the buttons the pilot taps, by the end of their object path, the first listed
  // first, and the real seconds each waits for its tap.
  std::vector<std::string> Taps;
  float TapDelay = 1.5f;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("LogicPrefab", &VkVersusDev::LogicPrefab);
    f.Field("GameModes", &VkVersusDev::GameModes);
    f.Field("Costumes", &VkVersusDev::Costumes);
    f.Field("Weapon", &VkVersusDev::Weapon);
    f.Field("GameMode", &VkVersusDev::GameMode);
    f.Field("Difficulty", &VkVersusDev::Difficulty);
    f.Field("NbVictories", &VkVersusDev::NbVictories, {1, 20});
    f.Field("BotsCount", &VkVersusDev::BotsCount, {0, 4});
    f.Field("HumanPlays", &VkVersusDev::HumanPlays);
    f.Field("IsChampionship", &VkVersusDev::IsChampionship);
    f.Field("Options", &VkVersusDev::Options);
    f.Field("Taps", &VkVersusDev::Taps);
    f.Field("TapDelay", &VkVersusDev::TapDelay, ValueRange{0, 30});
  }

  // Takes the command line's values over the fields; a value it cannot use keeps the field and
  // logs a warning.
  void ApplyArguments(const std::map<std::string, std::string>& pArguments);
  // Slots, match settings, provider, then the launch through the game manager.
  void Launch();

  void Start() override;
};
