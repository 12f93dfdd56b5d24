/*
 * Carries match settings between memory and the options save, one key per field, and keeps a flag
 * for each mode that may be drawn at random. Load range-checks the numbers, finds the stored mode
 * by name in the list it is given and rebuilds the flags; Save writes the same keys back. The flag
 * map and the count of flags that are on form one state, so code that changes a flag must change
 * the count too. Before a Load there are no flags: GetIsGameModeOn answers false and
 * ToggleGameModeOn refuses.
 */
#include "game/versus/VkMultiPlayerOptions.h"

#include "game/core/saves/VkGameOptions.h"
#include "platform/core/Log.h"

namespace {

// The stored int of pKey, or pDefault (with a warning) when it lies outside [pMin, pMax].
int ReadInt(VkGameOptions& pOptions, const char* pKey, int pDefault, int pMin, int pMax) {
  // A bad value is replaced by the default, not clamped: 150 victories against the range 1 to 99
  // gives 3, not 99.
  int v = pOptions.GetInt(pKey, pDefault);
  if (v >= pMin && v <= pMax) return v;
  Log::Warning(std::string("match options: ") + pKey + " = " + std::to_string(v) + " is out of range [" +
               std::to_string(pMin) + ", " + std::to_string(pMax) + "]; " + std::to_string(pDefault) + " is used");
  return pDefault;
}

template <typename E> E ReadEnum(VkGameOptions& pOptions, const char* pKey, E pDefault, E pMax) {
  // The check runs on the int before the cast, and its lower bound is fixed at 0, so the enum's
  // values must run from 0 to pMax without gaps.
  return static_cast<E>(ReadInt(pOptions, pKey, static_cast<int>(pDefault), 0, static_cast<int>(pMax)));
}

}  // namespace

bool IsValidOption(E_Option pOption) {
  return pOption == E_Option::Off || pOption == E_Option::On || pOption == E_Option::Random;
}

bool IsValidDifficulty(E_BotsDifficulty pDifficulty) {
  int v = static_cast<int>(pDifficulty);
  return v >= static_cast<int>(E_BotsDifficulty::Easy) && v <= static_cast<int>(E_BotsDifficulty::Insane);
}

void VkMultiPlayerOptions::Load(std::span<const VkMultiplayerDataPtr> pGameModes) {
  if (VkGameOptions* options = VkGameOptions::Instance()) Load(*options, pGameModes);
  else Log::Error("match options: there is no options save to load them from");
}

void VkMultiPlayerOptions::Load(VkGameOptions& pOptions, std::span<const VkMultiplayerDataPtr> pGameModes) {
  ClashdomeMode = ReadEnum(pOptions, CLASHDOME_MODE, E_ClashdomeMode::Vote, E_ClashdomeMode::Random);
  PlayerLevel = ReadInt(pOptions, PLAYER_LEVEL, 0, 0, INT32_MAX);
  IsChampionship = pOptions.GetBool(MATCH_TYPE, false);
  NbVictories = ReadInt(pOptions, NB_VICTORIES, DEFAULT_NB_VICTORIES, 1, MAX_NB_VICTORIES);
  // The default is also the maximum: a stored 0 stays 0, while 5 becomes 4.
  BotsCount = ReadInt(pOptions, BOTS_COUNT, DEFAULT_BOTS_COUNT, 0, DEFAULT_BOTS_COUNT);
  BotsDifficulty = ReadEnum(pOptions, BOTS_DIFFICULTY, E_BotsDifficulty::Easy, E_BotsDifficulty::Insane);
  SpeedUp = ReadEnum(pOptions, SPEED_UP, E_Option::Off, E_Option::Random);
  Invisible = ReadEnum(pOptions, INVISIBLE, E_Option::Off, E_Option::Random);
  // Fair play and ghosts are on or off, never drawn.
  Handicap = ReadEnum(pOptions, HANDICAP, E_Option::Off, E_Option::On);
  AutoJump = ReadEnum(pOptions, AUTO_JUMP, E_Option::Off, E_Option::Random);
  Ghost = ReadEnum(pOptions, GHOST, E_Option::Off, E_Option::On);
  Jetpack = ReadEnum(pOptions, JETPACK, E_Option::Off, E_Option::Random);
  ShortRange = ReadEnum(pOptions, SHORT_RANGE, E_Option::Off, E_Option::Random);
  LowGravity = ReadEnum(pOptions, LOW_GRAVITY, E_Option::Off, E_Option::Random);
  FastBullet = ReadEnum(pOptions, FAST_BULLET, E_Option::Off, E_Option::Random);
  ShootBehind = ReadEnum(pOptions, SHOOT_BEHIND, E_Option::Off, E_Option::Random);

  std::optional<std::string> firstName;
  if (!pGameModes.empty() && pGameModes.front()) firstName = pGameModes.front()->Name();
  std::optional<std::string> gameMode = pOptions.GetString(GAME_MODE, firstName);

  // Cleared first so that a second Load neither counts a mode twice nor keeps one from an earlier
  // list.
  _availableGameModesCount = 0;
  _availableGameModes.clear();
  for (const auto& mode : pGameModes) {
    if (!mode) continue;
    // Tested before the random-draw filter, because a mode that cannot be drawn may still be the
    // chosen one.
    if (!GameMode && gameMode && mode->Name() == *gameMode) GameMode = mode;
    // A repeated name must not reach the count, since the map holds it once.
    if (!mode->CanBeRandomized() || _availableGameModes.contains(mode->Name())) continue;
    bool on = pOptions.GetBool(GameModeOnKey(mode->Name()), true);
    _availableGameModes[mode->Name()] = on;
    _availableGameModesCount += on ? 1 : 0;
  }
  if (!GameMode && !pGameModes.empty()) {
    Log::Warning("match options: " + std::string(GAME_MODE) + " = " + gameMode.value_or("(none)") +
                 " names no game mode; " + firstName.value_or("(none)") + " is used");
    GameMode = pGameModes.front();
  }
  // Three modes all switched off give a count of 0 and become three switched on; with no drawable
  // mode at all the count stays 0.
  if (_availableGameModesCount == 0 && !_availableGameModes.empty()) {
    Log::Warning("match options: every game mode is switched off for random draws; all are switched on");
    for (auto& [name, on] : _availableGameModes) on = true;
    _availableGameModesCount = static_cast<int>(_availableGameModes.size());
  }
}

void VkMultiPlayerOptions::Save() {
  if (VkGameOptions* options = VkGameOptions::Instance()) Save(*options);
  else Log::Error("match options: there is no options save to write them to");
}

void VkMultiPlayerOptions::Save(VkGameOptions& pOptions) {
  // Enums are stored as their numbers, so renumbering one changes what existing saves mean.
  pOptions.SetInt(CLASHDOME_MODE, static_cast<int>(ClashdomeMode));
  pOptions.SetInt(PLAYER_LEVEL, PlayerLevel);
  pOptions.SetBool(MATCH_TYPE, IsChampionship);
  pOptions.SetInt(NB_VICTORIES, NbVictories);
  pOptions.SetInt(BOTS_COUNT, BotsCount);
  pOptions.SetInt(BOTS_DIFFICULTY, static_cast<int>(BotsDifficulty));
  pOptions.SetInt(SPEED_UP, static_cast<int>(SpeedUp));
  pOptions.SetInt(INVISIBLE, static_cast<int>(Invisible));
  pOptions.SetInt(HANDICAP, static_cast<int>(Handicap));
  pOptions.SetInt(AUTO_JUMP, static_cast<int>(AutoJump));
  pOptions.SetInt(GHOST, static_cast<int>(Ghost));
  pOptions.SetInt(JETPACK, static_cast<int>(Jetpack));
  pOptions.SetInt(SHORT_RANGE, static_cast<int>(ShortRange));
  pOptions.SetInt(LOW_GRAVITY, static_cast<int>(LowGravity));
  pOptions.SetInt(FAST_BULLET, static_cast<int>(FastBullet));
  pOptions.SetInt(SHOOT_BEHIND, static_cast<int>(ShootBehind));
  if (GameMode) pOptions.SetString(GAME_MODE, GameMode->Name());
  else Log::Warning("match options: no game mode is set; GM is not written");
  for (const auto& [name, on] : _availableGameModes) pOptions.SetBool(GameModeOnKey(name), on);
  pOptions.Save(false);
}

bool VkMultiPlayerOptions::GetIsGameModeOn(const std::string& pGameMode) const {
  auto it = _availableGameModes.find(pGameMode);
  return it != _availableGameModes.end() && it->second;
}

bool VkMultiPlayerOptions::ToggleGameModeOn(const std::string& pGameMode) {
  // Unlike operator[], find does not insert an unknown mode as a new flag.
  auto it = _availableGameModes.find(pGameMode);
  if (it == _availableGameModes.end()) {
    Log::Warning("match options: " + pGameMode + " cannot be drawn at random; it has no flag to toggle");
    return false;
  }
  it->second = !it->second;
  // Keeps the count equal to the flags that are on: with 5 on, switching one off gives 4. It may
  // reach 0 here; Load is what switches them all back on.
  _availableGameModesCount += it->second ? 1 : -1;
  return it->second;
}
