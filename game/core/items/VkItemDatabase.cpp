/*
 * Draws the next arena and decides whether a chest is gold, both from the asset's tables. Load
 * must run before NextMap, as it builds the playlist; it also resets the game manager's player,
 * weapon and colour slots. IsGoldChest only reads the progress save.
 */
#include "game/core/items/VkItemDatabase.h"

#include "game/core/settings/VkConstants.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/saves/VkGameSave.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

void VkItemDatabase::OnLoaded() {
  if (_chestProgression.empty()) LogContentError(AssetPath(), "_chestProgression needs at least one row");
  if (_multiMapScenes.empty()) LogContentError(AssetPath(), "_multiMapScenes lists no arena");
}

void VkItemDatabase::Load() {
  _randomMaps = MorvinEngine::MnPlaylistedRandomList<int>(_multiMapScenes);
  VkGameManager* gm = VkGameManager::Instance();
  gm->PlayerData.assign(VkConstants::NB_PLAYERS, VkPlayerData{});
  gm->WeaponData.clear();
  // Each slot gets a weapon object of its own; filling the list with one shared pointer would make
  // the players share it.
  for (int i = 0; i < VkConstants::NB_PLAYERS; ++i) gm->WeaponData.push_back(std::make_shared<VkWeaponData>());
  gm->PlayerColorIndexs.assign(VkConstants::NB_PLAYERS, 0);
  for (int i = 0; i < VkConstants::NB_PLAYERS; ++i) gm->PlayerData[static_cast<size_t>(i)].IsBot = i != 0;
}

int VkItemDatabase::NextMap() {
  if (_randomMaps.Count() == 0) {
    Log::Error("VkItemDatabase::NextMap: no arena to draw (" + AssetPath() + ")");
    return -1;
  }
  return _randomMaps.Next();
}

bool VkItemDatabase::IsGoldChest() const {
  if (_chestProgression.empty()) {
    Log::Error("VkItemDatabase::IsGoldChest: no odds row (" + AssetPath() + ")");
    return false;
  }
  VkGameSave* save = VkGameSave::Instance();
  int progression = save ? save->Progression() : 0;
  int goldChestPicked = save ? save->GoldChestPicked() : 0;
  int rows = static_cast<int>(_chestProgression.size());
  // The stored row is checked against the table.
  int row = progression >= rows ? rows - 1 : (progression < 0 ? 0 : progression);
  // The row is clamped to the table: with 5 rows, a progression of 7 uses row 4 and a negative one
  // uses row 0.
  const VkGoldChestDrawOdds& odds = _chestProgression[static_cast<size_t>(row)];
  // Tested before the limit below, where any count from 0 up would reach -1 and refuse the gold.
  if (odds.MaxDraws() == -1) return true;
  if (odds.MaxDraws() == 0) return false;
  if (goldChestPicked >= odds.MaxDraws()) return false;
  // Adding 1 makes the lowest roll 1, so odds of 0 never give gold.
  int roll = Random::Range(0, 99) + 1;
  return roll <= odds.Odds();
}

VK_REGISTER_TYPE(VkItemDatabase);
