/*
 * Checks level data when it is loaded, turns a score into stars, and keeps each level's best score
 * and stars in the save. The CheckContent methods report faults through one helper and carry on,
 * so a single load can list several. The score methods build their save keys from the level's name
 * key, which is why an empty one is a fault. The launcher passes its level to the game manager,
 * whose star total also grows when a level gains stars.
 */
#include "game/levels/VkEndlessLevelData.h"

#include "game/core/flow/VkGameManager.h"
#include "game/core/saves/VkGameSave.h"
#include "game/core/settings/VkSettings.h"
#include "game/levels/VkGameModeData.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

namespace {
// The field is cleared after the report, so a later error on the same context isn't blamed on this
// one.
void FaultAt(LoadContext& pContext, const std::string& pField, const std::string& pMessage) {
  pContext.field = pField;
  pContext.Error(pMessage);
  pContext.field.clear();
}

// A list may be shorter than the enum: a type past its end weighs 0.
int WeightOf(const std::vector<int>& pWeights, E_EnemyType pType) {
  auto i = static_cast<size_t>(pType);
  return i < pWeights.size() ? pWeights[i] : 0;
}
}  // namespace

void VkArenaWavesData::CheckContent(LoadContext& pContext) {
  if (_waves.empty()) FaultAt(pContext, "Waves", "a level needs at least one wave");
  for (size_t i = 0; i < _waves.size(); ++i) {
    const VkWaveData& w = _waves[i];
    std::string at = "Waves[" + std::to_string(i) + "]";
    // The bounds in VkWaveData keep weights at 0 or more, so a sum of 0 means that every entry is
    // 0 or the list is empty.
    int total = 0, sizes = 0;
    for (int v : w.EnemiesWeights()) total += v;
    for (int v : w.NbEnemiesOdds()) sizes += v;
    if (w.EnemiesWeights().size() > NB_ENEMY_TYPES)
      FaultAt(pContext, at + ".EnemiesWeights", "more weights than the 6 enemy types");
    // The zero case must come first, since 0 would also equal the sum tested next. With Shooter 5,
    // Special 3 and nothing else, the total 8 equals 5 + 3 and is a fault; give another type
    // weight 1 and 9 differs from 8, so a pattern without both can still be filled.
    if (total == 0) FaultAt(pContext, at + ".EnemiesWeights", "no enemy type has weight");
    else if (total ==
             WeightOf(w.EnemiesWeights(), E_EnemyType::Special) + WeightOf(w.EnemiesWeights(), E_EnemyType::Shooter))
      FaultAt(pContext, at + ".EnemiesWeights", "only Shooter and Special have weight, and a pattern can exclude both");
    if (WeightOf(w.EnemiesWeights(), E_EnemyType::Cat) > 0)
      FaultAt(pContext, at + ".EnemiesWeights", "Cat has no pool of its own: cats come from the cat modes");
    if (sizes == 0) FaultAt(pContext, at + ".NbEnemiesOdds", "no pattern size has weight");
  }
}

void VkEnemyTypes::CheckContent(LoadContext& pContext) {
  if (_enemies.size() != NB_POOLS) {
    FaultAt(pContext, "Enemies",
            "needs " + std::to_string(NB_POOLS) + " templates (4 kinds, then their flyers), not " +
                std::to_string(_enemies.size()));
  }
  // Runs even when the count is wrong, so empty entries are reported in the same pass.
  for (size_t i = 0; i < _enemies.size(); ++i)
    if (!_enemies[i]) FaultAt(pContext, "Enemies[" + std::to_string(i) + "]", "no enemy template");
}

void VkSpecialEnemySpawnData::CheckContent(LoadContext& pContext) {
  if (_enemyFood.empty()) FaultAt(pContext, "EnemyFood", "needs at least one entry");
  for (size_t i = 0; i < _enemyFood.size(); ++i) {
    int total = 0;
    for (int v : _enemyFood[i].Odds()) total += v;
    if (total == 0) FaultAt(pContext, "EnemyFood[" + std::to_string(i) + "].Odds", "no count has weight");
  }
}

int VkEndlessLevelData::GetStarsNumber(int pScore) const {
  // With values 10, 20 and 30, a score of 9 gives 0 stars, 10 gives 1, 25 gives 2 and 30 gives all
  // 3. The first value not reached ends the search, so the order must be ascending. No values give
  // 0.
  for (size_t i = 0; i < _starValues.size(); ++i)
    if (pScore < _starValues[i]) return static_cast<int>(i);
  return StarCount();
}

void VkEndlessLevelData::CheckContent(LoadContext& pContext) {
  if (_nameKey.empty()) FaultAt(pContext, "NameKey", "a level needs a name key: its save keys start from it");
  // Equal neighbours pass: with 10, 10, 20 a score of 10 earns two stars at once.
  for (size_t i = 1; i < _starValues.size(); ++i)
    if (_starValues[i] < _starValues[i - 1]) FaultAt(pContext, "StarValues", "star values must be ascending");
  if (_level && !_enemyTypes) FaultAt(pContext, "EnemyTypes", "a level with waves needs its enemy templates");
  for (size_t i = 0; i < _gameModeData.size(); ++i)
    VkCheckGameModeData(_gameModeData[i], "GameModeData[" + std::to_string(i) + "]", pContext);
}

namespace {
// None outside the game's scenes (a scene opened on its own): the scores read as 0.
VkGameSave* Save() { return VkGameSave::Instance(); }
}  // namespace

int VkArenaLevelScoreData::HighScore() const {
  VkGameSave* save = Save();
  return save ? save->GetInt(KEY_HIGH_SCORE + _name, 0) : 0;
}

void VkArenaLevelScoreData::SetHighScore(int pValue) const {
  if (VkGameSave* save = Save()) save->SetInt(KEY_HIGH_SCORE + _name, pValue);
}

int VkArenaLevelScoreData::Stars() const {
  VkGameSave* save = Save();
  return save ? save->GetInt(KEY_STARS + _name, 0) : 0;
}

void VkArenaLevelScoreData::SetStars(int pValue) const {
  VkGameSave* save = Save();
  if (!save) return;
  // Read before the write, because the gain is measured against it. From 1 star to 3, the total
  // grows by 2; a later result of 2 leaves both the 3 and the total as they are.
  int old = Stars();
  save->SetInt(KEY_STARS + _name, std::max(pValue, old));
  if (old < pValue) {
    VkGameManager* gm = VkGameManager::Instance();
    gm->SetNbStars(gm->NbStars() + pValue - old);
  }
}

bool VkArenaLevelScoreData::RecordHighScore(int pNewScore) const {
  // With no save the best reads as 0, so a score above 0 still returns true although nothing is
  // stored.
  if (HighScore() >= pNewScore) return false;
  SetHighScore(pNewScore);
  return true;
}

void VkEndlessLevelLauncher::Start() {
  if (!VkSettings::Instance()) Log::Warning("VkEndlessLevelLauncher: no settings object in the scene");
  VkGameManager::Instance()->EndlessLevelData = EndlessLevelData;
}

// Assets and components are registered; nested values such as VkWaveData are reached through their
// owner's fields.
VK_REGISTER_TYPE(VkArenaWavesData);
VK_REGISTER_TYPE(VkEnemyTypes);
VK_REGISTER_TYPE(VkSpecialEnemySpawnData);
VK_REGISTER_TYPE(VkEndlessLevelData);
VK_REGISTER_TYPE(VkEndlessLevelLauncher);
