#pragma once
// A clashdome: the modes it draws, the modifiers its presets may hold and how many they hold.
#include <string>
#include <vector>

#include "game/versus/VkMultiplayerData.h"

class VkClashdomeData : public DataAsset {
 public:
  std::string NameKey;
  std::string DescriptionKey;
  // The index in GameModes of the first round's mode; -1 for none.
  int FirstGameModeToLaunch = -1;
  std::vector<VkMultiplayerDataPtr> GameModes;
  std::vector<E_Modifier> AvailableModifier;
  // Entry k: the weight of a preset with k modifiers.
  std::vector<int> NbModifiersOdds;

  // Drops missing modes; a first mode out of range becomes -1 and a negative odd 0, with a warning
  // each; odds that are all 0 are warned of (presets then hold no modifier).
  void OnLoaded() override;

  template <typename F> static void Describe(F& f) {
    DataAsset::Describe(f);
    f.Field("NameKey", &VkClashdomeData::NameKey);
    f.Field("DescriptionKey", &VkClashdomeData::DescriptionKey);
    f.Field("FirstGameModeToLaunch", &VkClashdomeData::FirstGameModeToLaunch, {-1, 99});
    f.Field("GameModes", &VkClashdomeData::GameModes);
    f.Field("AvailableModifier", &VkClashdomeData::AvailableModifier);
    f.Field("NbModifiersOdds", &VkClashdomeData::NbModifiersOdds, {0, 1000});
  }
};
