#pragma once
// Fixed numbers and names of the game.
#include <array>
#include <cstdint>
#include <vector>

#include "game/core/settings/VkEnums.h"

class VkConstants {
 public:
  static constexpr const char* PATH_COSTUMES = "Costumes";
  static constexpr const char* PATH_WEAPONS = "Weapons";
  static constexpr int MAX_LEVEL = 25;
  static constexpr int MAX_STARS_PER_LEVEL = 3;
  static constexpr int MAX_STARS_PER_CHARACTER = 75;
  static constexpr int MAX_STARS = 300;
  static constexpr int LEVEL_PER_ENV = 5;
  static constexpr float CONNECTION_TIMEOUT = 4.0f;
  static constexpr int MAX_HEARTS = 3;
  static constexpr int NB_DIFFICULTY = 4;
  static constexpr const char* PATH_ITEM_DATA_BASE = "Assets/Data/Items.asset";
  static constexpr int NB_TIPS = 4;
  static constexpr int NB_PLAYERS = 4;
  static constexpr int NB_GAME_MODES = 7;
  static constexpr int NB_VOTE_PRESETS = 3;
  // Target value of each achievement, by E_Achievements value.
  static constexpr std::array<uint32_t, 40> ACHIEVEMENTS_MAX_VALUES = {
      500, 1, 1, 1, 3, 3,   20, 50, 10, 50,   // 0 Versus1000 .. 9 VersusStun
      50,  1, 1, 3, 3, 1,   1,  1,  1,  100,  // 10 VersusPassRocket .. 19 Versus100
      500, 3, 3, 1, 1, 250, 1,  1,  1,  50,   // 20 Destroy500 .. 29 VersusHearts
      3,   3, 1, 1, 1, 3,   1,  1,  1,  3};   // 30 Mountain3Stars .. 39 Ship3Stars
  static inline const std::vector<E_Modifier> NO_MODIFIER{};
  static constexpr const char* REPLAY = "qel_replay.gif";

  // The target of an achievement; 0 for a value outside the list.
  static uint32_t AchievementMaxValue(E_Achievements pAchievement) {
    int i = static_cast<int>(pAchievement);
    return i >= 0 && i < static_cast<int>(ACHIEVEMENTS_MAX_VALUES.size()) ? ACHIEVEMENTS_MAX_VALUES[i] : 0;
  }
};
