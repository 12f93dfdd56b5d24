#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/core/items/VkCostumeData.h"
#include "platform/core/Object.h"
#include "platform/core/Resources.h"

// A costume still locked: its sprite's name and where it sits in the skin asset.
struct VkUnlockableCostume {
  std::string Name;
  int CharacterIndex = 0;
  int CostumeIndex = 0;

  VkUnlockableCostume() = default;
  VkUnlockableCostume(std::string pName, int pCharacterIndex, int pCostumeIndex)
      : Name(std::move(pName)), CharacterIndex(pCharacterIndex), CostumeIndex(pCostumeIndex) {}

  // Stores its progress-save flag as unlocked (the file is not written).
  void Unlock() const;
};

// One character's costumes, in display order.
class VkCharacterSkinData : public DataAsset {
 public:
  const std::vector<std::shared_ptr<VkCostumeData>>& Costumes() const { return _costumes; }

  // Appends a record for each of its locked costumes, in array order.
  void LoadUnlockables(std::vector<VkUnlockableCostume>& pUnlockables, int pCharacterIndex) const;
  void ImportData(std::vector<std::shared_ptr<VkCostumeData>> pCostumeData) { _costumes = std::move(pCostumeData); }

  template <typename F> static void Describe(F& f) {
    DataAsset::Describe(f);
    f.Field("Costumes", &VkCharacterSkinData::_costumes);
  }

 private:
  std::vector<std::shared_ptr<VkCostumeData>> _costumes;
};

class VkSkinUnlocker;

// Every character's costumes, by character index.
class VkSkinData : public DataAsset {
 public:
  const std::vector<std::shared_ptr<VkCharacterSkinData>>& Characters() const { return _characters; }

  // An unlocker over the costumes still locked.
  std::unique_ptr<VkSkinUnlocker> CreateUnlocker() const;
  // Replaces the characters by one holding these costumes (an authoring aid).
  void ImportSecret(std::vector<std::shared_ptr<VkCostumeData>> pCostumeData);

  // The costume at these indices, or none when they are outside the lists.
  std::shared_ptr<VkCostumeData> CostumeAt(int pCharacterIndex, int pCostumeIndex) const;

  template <typename F> static void Describe(F& f) {
    DataAsset::Describe(f);
    f.Field("Characters", &VkSkinData::_characters);
  }

 private:
  std::vector<std::shared_ptr<VkCharacterSkinData>> _characters;
};

// Opens costume chests: draws one locked costume at a time, never the same twice.
class VkSkinUnlocker {
 public:
  VkSkinUnlocker(std::vector<VkUnlockableCostume> pCostumes, const VkSkinData* pAllSkins)
      : _costumes(std::move(pCostumes)), _allSkins(pAllSkins) {}

  const VkSkinData* AllSkins() const { return _allSkins.Get(); }
  bool CanUnlock() const { return !_costumes.empty(); }
  int Count() const { return static_cast<int>(_costumes.size()); }

  // Draws a costume, unlocks it, counts it off and pays the chest. With nothing left (callers
  // test CanUnlock first) it draws nothing, pays nothing and returns none.
  std::shared_ptr<VkCostumeData> Unlock();

 private:
  std::vector<VkUnlockableCostume> _costumes;
  Ref<const VkSkinData> _allSkins;
};

// Draws prizes among the locked ones, each once.
class VkRandomPrizePicker {
 public:
  explicit VkRandomPrizePicker(const std::vector<std::shared_ptr<VkCostumeData>>& pAllCostumes);

  // None when no prize is left, or when the prize drawn is not a costume.
  std::shared_ptr<VkCostumeData> PickCostume();
  // Takes a prize out of the list, uniformly; none from an empty list.
  static std::shared_ptr<VkIPrize> PickPrize(std::vector<std::shared_ptr<VkIPrize>>& pPrizes);

 private:
  std::vector<std::shared_ptr<VkIPrize>> _availableCostumes;
};
