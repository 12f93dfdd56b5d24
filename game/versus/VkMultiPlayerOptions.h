#pragma once
// One set of versus options: the match settings kept in the options save, or the options of the
// round being played.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>

#include "game/core/settings/VkEnums.h"
#include "game/versus/VkMultiplayerData.h"

class VkGameOptions;

class VkMultiPlayerOptions {
 public:
  static constexpr const char* CLASHDOME_MODE = "CDM";
  static constexpr const char* PLAYER_LEVEL = "PLV";
  static constexpr const char* MATCH_TYPE = "MTY";
  static constexpr const char* NB_VICTORIES = "NBV";
  static constexpr const char* BOTS_COUNT = "BTC";
  static constexpr const char* BOTS_DIFFICULTY = "BTD";
  static constexpr const char* SPEED_UP = "SPU";
  static constexpr const char* INVISIBLE = "INV";
  static constexpr const char* HANDICAP = "HP";
  static constexpr const char* AUTO_JUMP = "JU";
  static constexpr const char* GHOST = "GH";
  static constexpr const char* JETPACK = "JK";
  static constexpr const char* SHORT_RANGE = "SRG";
  static constexpr const char* LOW_GRAVITY = "LGY";
  static constexpr const char* FAST_BULLET = "FBT";
  static constexpr const char* SHOOT_BEHIND = "SHD";
  static constexpr const char* GAME_MODE = "GM";
  static constexpr const char* AIR_DASHES = "AD";
  // A mode's enabled flag is kept under this prefix and its name, apart from every other key.
  static constexpr const char* GAME_MODE_ON_PREFIX = "GM_";

  static constexpr int DEFAULT_NB_VICTORIES = 3;
  static constexpr int MAX_NB_VICTORIES = 99;
  static constexpr int DEFAULT_BOTS_COUNT = 4;

  E_ClashdomeMode ClashdomeMode = E_ClashdomeMode::Vote;
  int PlayerLevel = 0;
  VkMultiplayerDataPtr GameMode;
  bool IsChampionship = false;
  int NbVictories = 0;
  int BotsCount = 0;
  E_BotsDifficulty BotsDifficulty = E_BotsDifficulty::Easy;
  E_Option SpeedUp = E_Option::Off;
  E_Option Invisible = E_Option::Off;
  E_Option Handicap = E_Option::Off;
  E_Option AutoJump = E_Option::Off;
  E_Option Ghost = E_Option::Off;
  E_Option Jetpack = E_Option::Off;
  E_Option ShortRange = E_Option::Off;
  E_Option LowGravity = E_Option::Off;
  E_Option FastBullet = E_Option::Off;
  E_Option ShootBehind = E_Option::Off;

  static std::string GameModeOnKey(const std::string& pGameMode) { return GAME_MODE_ON_PREFIX + pGameMode; }

  // Reads the settings from the options save. A value out of range takes its default and logs a
  // warning; so does a stored mode that is not in the list, and a list with every mode switched off.
  void Load(std::span<const VkMultiplayerDataPtr> pGameModes);
  void Load(VkGameOptions& pOptions, std::span<const VkMultiplayerDataPtr> pGameModes);
  // Writes every persisted field and the file, without notification.
  void Save();
  void Save(VkGameOptions& pOptions);

  // The enabled flag of a randomisable mode; false for any other name.
  bool GetIsGameModeOn(const std::string& pGameMode) const;
  // Flips a randomisable mode's flag and gives the new one; false (logged) for any other name.
  bool ToggleGameModeOn(const std::string& pGameMode);
  const std::map<std::string, bool>& AvailableGameModes() const { return _availableGameModes; }
  int AvailableGameModesCount() const { return _availableGameModesCount; }

 private:
  std::map<std::string, bool> _availableGameModes;
  int _availableGameModesCount = 0;
};

// Option values as the match settings may hold them.
bool IsValidOption(E_Option pOption);
bool IsValidDifficulty(E_BotsDifficulty pDifficulty);
