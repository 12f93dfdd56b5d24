#pragma once
#include <vector>

#include "engine/MnPlaylistedRandomList.h"
#include "game/core/items/VkGoldChestDrawOdds.h"
#include "platform/core/Resources.h"

// The versus arenas, drawn in playlisted order, and the odds of gold chests.
class VkItemDatabase : public DataAsset {
 public:
  // Makes the arena playlist and the game manager's four player slots: slot 0 human, 1 to 3 bots.
  void Load();
  // The build index of the next arena; -1 (logged) when there is none.
  int NextMap();
  // Whether the next chest gives gold; may make one random draw.
  bool IsGoldChest() const;
  int ProgressionMax() const { return static_cast<int>(_chestProgression.size()) - 1; }

  const std::vector<int>& MultiMapScenes() const { return _multiMapScenes; }
  const std::vector<VkGoldChestDrawOdds>& ChestProgression() const { return _chestProgression; }
  // Code-built tables (tools, tests).
  std::vector<int>& MutableMultiMapScenes() { return _multiMapScenes; }
  std::vector<VkGoldChestDrawOdds>& MutableChestProgression() { return _chestProgression; }

  void OnLoaded() override;

  template <typename F> static void Describe(F& f) {
    DataAsset::Describe(f);
    f.Field("MultiMapScenes", &VkItemDatabase::_multiMapScenes, {0, 99});
    f.Field("ChestProgression", &VkItemDatabase::_chestProgression);
  }

 private:
  std::vector<int> _multiMapScenes;
  std::vector<VkGoldChestDrawOdds> _chestProgression;
  MorvinEngine::MnPlaylistedRandomList<int> _randomMaps;
};
