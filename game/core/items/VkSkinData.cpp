/*
 * Collects the costumes that report themselves locked and grants them by random draw.
 * CreateUnlocker flattens the characters into one list of records; VkSkinUnlocker::Unlock draws a
 * record, flags it in the save and finds the costume again through its two indices.
 * VkRandomPrizePicker is a separate path that draws from a plain costume list and does not write
 * to the save.
 */
#include "game/core/items/VkSkinData.h"

#include "game/core/flow/VkGameManager.h"
#include "game/core/saves/VkGameSave.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

void VkUnlockableCostume::Unlock() const {
  VkGameSave* save = VkGameSave::Instance();
  if (!save) {
    Log::Warning("costume " + Name + ": no progress save to keep its flag");
    return;
  }
  save->SetBool(Name + VkCostumeData::IS_UNLOCKED, true);
}

void VkCharacterSkinData::LoadUnlockables(std::vector<VkUnlockableCostume>& pUnlockables, int pCharacterIndex) const {
  for (size_t i = 0; i < _costumes.size(); ++i) {
    const auto& costume = _costumes[i];
    // Empty slots are skipped but still counted by i, so the recorded index is the position in
    // _costumes that CostumeAt looks up.
    if (costume && !costume->IsUnlocked())
      pUnlockables.emplace_back(costume->SpriteName(), pCharacterIndex, static_cast<int>(i));
  }
}

std::unique_ptr<VkSkinUnlocker> VkSkinData::CreateUnlocker() const {
  std::vector<VkUnlockableCostume> list;
  for (size_t i = 0; i < _characters.size(); ++i)
    if (_characters[i]) _characters[i]->LoadUnlockables(list, static_cast<int>(i));
  return std::make_unique<VkSkinUnlocker>(std::move(list), this);
}

void VkSkinData::ImportSecret(std::vector<std::shared_ptr<VkCostumeData>> pCostumeData) {
  auto character = std::make_shared<VkCharacterSkinData>();
  character->ImportData(std::move(pCostumeData));
  // Create unlockers after this step: records made earlier hold indices into the old list, which
  // may now lead to another costume or to none.
  _characters.clear();
  _characters.push_back(std::move(character));
}

std::shared_ptr<VkCostumeData> VkSkinData::CostumeAt(int pCharacterIndex, int pCostumeIndex) const {
  if (pCharacterIndex < 0 || pCharacterIndex >= static_cast<int>(_characters.size())) return nullptr;
  const auto& character = _characters[static_cast<size_t>(pCharacterIndex)];
  if (!character) return nullptr;
  const auto& costumes = character->Costumes();
  if (pCostumeIndex < 0 || pCostumeIndex >= static_cast<int>(costumes.size())) return nullptr;
  return costumes[static_cast<size_t>(pCostumeIndex)];
}

std::shared_ptr<VkCostumeData> VkSkinUnlocker::Unlock() {
  if (_costumes.empty()) {
    Log::Warning("VkSkinUnlocker::Unlock: no costume left to unlock");
    return nullptr;
  }
  // The draw is used directly as an index, so the upper bound has to be exclusive: 3 records need
  // 0, 1 or 2.
  size_t index = static_cast<size_t>(Random::Range(0, static_cast<int>(_costumes.size())));
  VkUnlockableCostume record = _costumes[index];
  record.Unlock();
  std::shared_ptr<VkCostumeData> costume;
  if (const VkSkinData* skins = _allSkins.Get()) costume = skins->CostumeAt(record.CharacterIndex, record.CostumeIndex);
  // From here the draw is settled whether or not a costume was found: the count drops by one, the
  // record leaves the list and the chest is consumed if there is a save.
  VkGameManager::Instance()->SetNbUnlocksLeft(VkGameManager::Instance()->NbUnlocksLeft() - 1);
  _costumes.erase(_costumes.begin() + static_cast<std::ptrdiff_t>(index));
  if (VkGameSave* save = VkGameSave::Instance()) save->ConsumeChest();
  else Log::Warning("VkSkinUnlocker::Unlock: no progress save to pay the chest");
  return costume;
}

VkRandomPrizePicker::VkRandomPrizePicker(const std::vector<std::shared_ptr<VkCostumeData>>& pAllCostumes) {
  for (const auto& costume : pAllCostumes)
    if (costume && !costume->IsUnlocked()) _availableCostumes.push_back(costume);
}

std::shared_ptr<VkCostumeData> VkRandomPrizePicker::PickCostume() {
  if (_availableCostumes.empty()) return nullptr;
  // The list holds prizes by their interface, so the costume is recovered by a cast. The prize has
  // already left the list by then, even if the cast gives null.
  return std::dynamic_pointer_cast<VkCostumeData>(PickPrize(_availableCostumes));
}

std::shared_ptr<VkIPrize> VkRandomPrizePicker::PickPrize(std::vector<std::shared_ptr<VkIPrize>>& pPrizes) {
  if (pPrizes.empty()) return nullptr;
  size_t index = static_cast<size_t>(Random::Range(0, static_cast<int>(pPrizes.size())));
  auto prize = pPrizes[index];
  // Removing the prize is what keeps it from being drawn twice; the caller's own list is changed.
  pPrizes.erase(pPrizes.begin() + static_cast<std::ptrdiff_t>(index));
  return prize;
}

VK_REGISTER_TYPE(VkCharacterSkinData);
VK_REGISTER_TYPE(VkSkinData);
