#pragma once
// A game mode of a story level: hazards and twists added to its waves. The level logic calls
// every mode of the level, in the order of the level's list.
#include <vector>

class DataAsset;
class VkEndlessGameLogic;
struct VkEnemyData;

class VkIGameMode {
 public:
  virtual ~VkIGameMode() = default;
  // Once, when the level starts, with the mode's entry of the level asset.
  virtual void Init(VkEndlessGameLogic* pGameLogic, DataAsset* pData, int pNbPlayers) = 0;
  // Once, when the countdown is over, before the first wave.
  virtual void StartGameMode(VkEndlessGameLogic* pGameLogic) = 0;
  // Before each pattern is spawned; the mode may change the list. By default it does not.
  virtual void PreNextPattern(VkEndlessGameLogic* pGameLogic, std::vector<VkEnemyData>& rpEnemyData) {}
  // After each pattern is spawned: the enemies or hazards it added that count toward the arena
  // (by default none).
  virtual int PostNextPattern(VkEndlessGameLogic* pGameLogic) { return 0; }
  // At each wave change, with the new 0-based wave step.
  virtual void ChangeDifficulty(int pNewDifficulty) = 0;
  // Once, when the level ends.
  virtual void StopGameMode() = 0;
  // Whether pData is the kind of data this mode's Init takes: a level entry that hands it
  // another kind is a content fault.
  virtual bool TakesData(const DataAsset*) const { return true; }
};
