/*
 * Guards the values of the progress save where they are read and written, and carries out chest
 * purchases. Every gold change here passes through InternalSetCoins, which limits the amount and
 * raises the event. A purchase changes gold and counters first and saves last, so one write covers
 * them all.
 */
#include "game/core/saves/VkGameSave.h"

#include <algorithm>
#include <cstdint>

#include "game/core/settings/VkSettings.h"
#include "platform/device/Device.h"

namespace {
constexpr int kDefaultChestCost = 100;
constexpr int kDefaultGoldChestValue = 30;
}  // namespace

std::string VkGameSave::DeviceId() {
  return GetString(KEY_DEVICE_ID, Device::UniqueIdentifier()).value_or(std::string());
}

// A save with no stored identifier reads as this device's own, so it is not taken for a foreign
// one.
bool VkGameSave::IsFromAnotherDevice() { return DeviceId() != Device::UniqueIdentifier(); }

std::optional<std::string> VkGameSave::GameVersion() {
  if (const auto* v = _stringData.Find(KEY_GAME_VERSION)) return *v;
  return std::nullopt;
}

int VkGameSave::CheckedIndex(int pIndex, int pCount, int pDefault) {
  if (pIndex >= 0 && pIndex < pCount) return pIndex;
  // Index 5 of 3 entries with default 1 gives 1, with default 4 gives 0. An empty list also gives
  // 0, so callers must check for it before indexing.
  return pDefault >= 0 && pDefault < pCount ? pDefault : 0;
}

int VkGameSave::InternalGetCoins() {
  int stored = GetInt(KEY_COINS, 0);
  return stored <= 0 ? 0 : std::min(stored / COINS_FACTOR, MAX_COINS);
}

void VkGameSave::InternalSetCoins(int pValue) {
  // Clamping comes before the multiplication: the largest product is 2147483640, which still fits
  // an int.
  int clamped = std::clamp(pValue, 0, MAX_COINS);
  SetInt(KEY_COINS, clamped * COINS_FACTOR);
  if (OnCoinsChanged) OnCoinsChanged();
}

void VkGameSave::ConsumeChest() {
  const VkSettings* settings = VkSettings::Instance();
  int cost = settings ? settings->ChestCost : kDefaultChestCost;
  SetGoldChestPicked(0);
  // In 64 bits: a huge price cannot wrap the gold round.
  InternalSetCoins(static_cast<int>(std::clamp<int64_t>(int64_t{Coins()} - cost, 0, MAX_COINS)));
  SetProgression(Progression() + 1);
  Save(true);
}

void VkGameSave::ConsumeGoldChest() {
  const VkSettings* settings = VkSettings::Instance();
  int cost = settings ? settings->ChestCost : kDefaultChestCost;
  int value = settings ? settings->GoldChestValue : kDefaultGoldChestValue;
  SetGoldChestPicked(GoldChestPicked() + 1);
  // Price and gift are clamped separately: 60 gold, a price of 100 and a gift of 30 end at 30,
  // since the debt is dropped at 0. The gold event is raised twice.
  InternalSetCoins(static_cast<int>(std::clamp<int64_t>(int64_t{Coins()} - cost, 0, MAX_COINS)));
  InternalSetCoins(static_cast<int>(std::clamp<int64_t>(int64_t{Coins()} + value, 0, MAX_COINS)));
  Save(true);
}

VK_REGISTER_TYPE(VkGameSave);
VK_REGISTER_TYPE(VkPS4GameSave);
