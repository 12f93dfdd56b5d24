#pragma once
// A clashdome round: a mode with a few compatible modifiers.
#include <span>
#include <vector>

#include "game/versus/VkModifiers.h"
#include "game/versus/VkMultiplayerData.h"

class VkClashdomeData;

class VkPreset {
 public:
  VkPreset() = default;
  VkPreset(VkMultiplayerDataPtr pGameMode, std::vector<const VkIModifier*> pModifiers)
      : _gameMode(std::move(pGameMode)), _modifiers(std::move(pModifiers)) {}

  const VkMultiplayerDataPtr& GameMode() const { return _gameMode; }
  void SetGameMode(VkMultiplayerDataPtr pValue) { _gameMode = std::move(pValue); }
  const std::vector<const VkIModifier*>& Modifiers() const { return _modifiers; }
  void SetModifiers(std::vector<const VkIModifier*> pValue) { _modifiers = std::move(pValue); }

  // The count is drawn over the clashdome's odds (none when they are all 0), then the modifiers
  // among those of the mode that the clashdome allows, by weight (indexed by modifier value).
  static VkPreset CreatePreset(const VkClashdomeData& pClashdomeData, VkMultiplayerDataPtr pGameMode,
                               std::span<const int> pModifiersWeight);
  // The round options' mode, and each modifier on.
  void SetOptions() const;

 private:
  VkMultiplayerDataPtr _gameMode;
  std::vector<const VkIModifier*> _modifiers;
};
