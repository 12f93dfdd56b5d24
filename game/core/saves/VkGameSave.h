#pragma once
// The progress save: flags of the first-launch flow, gold, chests, the last choices in the menus.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/game/MnGameSave.h"
#include "platform/core/Event.h"

class VkGameSave : public MorvinEngine::Game::MnGameSave<VkGameSave> {
 public:
  static constexpr const char* KEY_DEVICE_ID = "DID";
  static constexpr const char* KEY_DID_TUTORIAL = "TUT";
  static constexpr const char* KEY_FIRST_LAUNCH = "FL";
  static constexpr const char* KEY_HAS_WATCHED_END = "WE";
  static constexpr const char* KEY_COINS = "CNS";
  static constexpr const char* KEY_PROGRESSION = "PRN";
  static constexpr const char* KEY_GOLD_CHEST = "GCP";
  static constexpr const char* KEY_GAME_VERSION = "GVN";
  static constexpr const char* LAST_PLAYED_CUP = "LPC";
  static constexpr const char* LAST_PLAYED_LEVEL = "LPL";
  static constexpr const char* LAST_PLAYED_CHARACTER = "LPCH";
  static constexpr const char* LAST_PLAYED_COLOR = "LPCOL";
  static constexpr const char* KEY_CAN_SHOW_RATE_US = "CSRU";
  static constexpr const char* KEY_SESSIONS = "SSIO";
  // What a progress file of another device is kept aside as before the progress starts anew.
  static constexpr const char* OTHER_DEVICE_SUFFIX = ".other-device";
  static constexpr int COINS_FACTOR = 10;
  // The most gold that can be held: its stored form still fits an int.
  static constexpr int MAX_COINS = INT32_MAX / COINS_FACTOR;

  // Raised after every change of gold.
  Event<> OnCoinsChanged;

  VkGameSave() { _name = "progress"; }

  template <typename F> static void Describe(F& f) { MnGameSave<VkGameSave>::Describe(f); }

  // This device's identifier by default.
  std::string DeviceId();
  void SetDeviceId(const std::string& pValue) { SetString(KEY_DEVICE_ID, pValue); }
  // The stored identifier differs from this device's: the progress belongs elsewhere.
  bool IsFromAnotherDevice();

  bool FirstLaunch() { return GetBool(KEY_FIRST_LAUNCH, true); }
  void SetFirstLaunch(bool pValue) { SetBool(KEY_FIRST_LAUNCH, pValue); }
  bool DidTutorial() { return GetBool(KEY_DID_TUTORIAL, false); }
  void SetDidTutorial(bool pValue) { SetBool(KEY_DID_TUTORIAL, pValue); }
  bool HasWatchedEnd() { return GetBool(KEY_HAS_WATCHED_END, false); }
  void SetHasWatchedEnd(bool pValue) { SetBool(KEY_HAS_WATCHED_END, pValue); }

  // Gold, stored ×10. Never negative, and at most MAX_COINS.
  int Coins() { return InternalGetCoins(); }
  void SetCoins(int pValue) { InternalSetCoins(pValue); }

  int Progression() { return GetInt(KEY_PROGRESSION, 0); }
  void SetProgression(int pValue) { SetInt(KEY_PROGRESSION, pValue); }
  int GoldChestPicked() { return GetInt(KEY_GOLD_CHEST, 0); }
  void SetGoldChestPicked(int pValue) { SetInt(KEY_GOLD_CHEST, pValue); }

  // The last version whose news were shown; none until the news panel sets it. Reading it does
  // not store an absent text, which the file could not hold.
  std::optional<std::string> GameVersion();
  void SetGameVersion(const std::string& pValue) { SetString(KEY_GAME_VERSION, pValue); }

  int LastCupPlayed() { return GetInt(LAST_PLAYED_CUP, 0); }
  void SetLastCupPlayed(int pValue) { SetInt(LAST_PLAYED_CUP, pValue); }
  int LastPlayedLevel() { return GetInt(LAST_PLAYED_LEVEL, 1); }
  void SetLastPlayedLevel(int pValue) { SetInt(LAST_PLAYED_LEVEL, pValue); }
  int LastPlayedCharacter() { return GetInt(LAST_PLAYED_CHARACTER, 0); }
  void SetLastPlayedCharacter(int pValue) { SetInt(LAST_PLAYED_CHARACTER, pValue); }
  int LastPlayedColor() { return GetInt(LAST_PLAYED_COLOR, 0); }
  void SetLastPlayedColor(int pValue) { SetInt(LAST_PLAYED_COLOR, pValue); }
  bool CanShowRateUs() { return GetBool(KEY_CAN_SHOW_RATE_US, true); }
  void SetCanShowRateUs(bool pValue) { SetBool(KEY_CAN_SHOW_RATE_US, pValue); }
  int Sessions() { return GetInt(KEY_SESSIONS, 0); }
  void SetSessions(int pValue) { SetInt(KEY_SESSIONS, pValue); }

  // A stored index read back for a list of pCount entries: pDefault (or 0) when it is outside.
  static int CheckedIndex(int pIndex, int pCount, int pDefault = 0);

  // A costume chest: gold chest run back to 0, the chest paid, one more costume chest; written.
  void ConsumeChest();
  // A gold chest: one more in a row, the chest paid, its gold given; written.
  void ConsumeGoldChest();

 protected:
  int InternalGetCoins();
  void InternalSetCoins(int pValue);
};

// The persistent singleton of the start-up scene that writes nothing of its own.
class VkPS4GameSave : public Component {};
