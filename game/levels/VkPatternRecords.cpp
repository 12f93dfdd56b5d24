/*
 * Picks hand-made patterns at random while avoiding recent ones as far as the lists allow.
 * VkDifficultySet::Next asks the current zone for a pattern, and moves on to another zone once the
 * visit has given its drawn number. Zones and patterns are drawn the same way: Candidates leaves
 * out the remembered indices, one of the rest is picked, and Remember stores it for the next draw.
 */
#include "game/levels/VkPatternRecords.h"

#include <algorithm>
#include <filesystem>

#include "game/core/utils/VkExcludedListComparer.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"

namespace {

std::string FlipName(E_FlipType pFlip) {
  for (auto& [name, value] : EnumNames<E_FlipType>::List())
    if (value == pFlip) return name;
  return std::to_string(static_cast<int>(pFlip));
}

// The indices 0..pCount-1 less the remembered ones, removed from the largest down. A memory that
// would leave nothing forgets its oldest entries until a candidate is left.
std::vector<int> Candidates(int pCount, std::vector<int>& pMemory) {
  // Must come before the loop below: with a count of 0 its condition would hold even for an empty
  // memory, and it would erase from nothing.
  if (pCount <= 0) return {};
  while (static_cast<int>(pMemory.size()) >= pCount) pMemory.erase(pMemory.begin());
  std::vector<int> candidates(static_cast<size_t>(pCount));
  for (int i = 0; i < pCount; ++i) candidates[static_cast<size_t>(i)] = i;
  // Sorting a copy keeps the memory itself in order of age, which dropping the oldest entry relies
  // on.
  std::vector<int> excluded = pMemory;
  std::sort(excluded.begin(), excluded.end(), VkExcludedListComparer());
  // Going from the largest down keeps smaller indices in place: 0 to 4 without 3 and 1 leaves 0,
  // 2, 4. A duplicate 3 would also take out the 4 that moved into its place.
  excluded.erase(std::unique(excluded.begin(), excluded.end()), excluded.end());
  for (int index : excluded)
    if (index >= 0 && index < pCount) candidates.erase(candidates.begin() + index);
  return candidates;
}

// Remembers pIndex, keeping only the last pSize entries.
void Remember(std::vector<int>& pMemory, int pIndex, int pSize) {
  pMemory.push_back(pIndex);
  while (static_cast<int>(pMemory.size()) > std::max(0, pSize)) pMemory.erase(pMemory.begin());
}

}  // namespace

std::string VkPatternSetData::ToString() const {
  std::string out;
  auto add = [&out](const std::string& pPart) { out += (out.empty() ? "" : " | ") + pPart; };
  if (_pattern) add(std::filesystem::path(_pattern->AssetPath()).stem().string() + "_" + FlipName(_flipY));
  if (SpawnCats()) add("Cats");
  if (SpawnJudges()) add("Judges");
  if (SpawnChickens()) add("Chickens");
  return out;
}

void VkZoneSet::Reset() {
  _currentCount = 0;
  _previousPatterns.clear();
  // The bounds may be given in either order. The draw excludes its upper end, hence hi + 1: 2 and
  // 4 give 2, 3 or 4.
  int lo = std::min(_zoneSetData._countMin, _zoneSetData._countMax);
  int hi = std::max(_zoneSetData._countMin, _zoneSetData._countMax);
  _count = Random::Range(lo, hi + 1);
}

std::shared_ptr<VkArenaPatternData> VkZoneSet::NextPattern() {
  // Counted even when no pattern is found, so a zone without patterns still finishes its visit.
  ++_currentCount;
  const VkZoneData* zone = _zoneSetData._zone.get();
  int count = zone ? static_cast<int>(zone->Patterns().size()) : 0;
  std::vector<int> candidates = Candidates(count, _previousPatterns);
  if (candidates.empty()) return nullptr;
  int index = candidates[static_cast<size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
  const std::shared_ptr<VkArenaPatternData>& pattern = zone->Patterns()[static_cast<size_t>(index)];
  // The first equal entry stands for it, as a repeated asset is one pattern.
  auto first = std::find(zone->Patterns().begin(), zone->Patterns().end(), pattern);
  Remember(_previousPatterns, static_cast<int>(first - zone->Patterns().begin()), _zoneSetData._memorySize);
  return pattern;
}

VkDifficultySet::VkDifficultySet(const VkDifficultySetData& pDifficultySetData)
    : _difficultySetData(pDifficultySetData) {
  for (size_t i = 0; i < _difficultySetData._zones.size(); ++i)
    _zoneSets.emplace_back(_difficultySetData._zones[i], static_cast<int>(i));
  NextZone();
}

void VkDifficultySet::NextZone() {
  std::vector<int> candidates = Candidates(static_cast<int>(_zoneSets.size()), _previousZones);
  if (candidates.empty()) {
    _currentZone = -1;
    return;
  }
  _currentZone = candidates[static_cast<size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
  // Without the reset, a zone visited before would still count as done and be left again at the
  // next call.
  _zoneSets[static_cast<size_t>(_currentZone)].Reset();
  Remember(_previousZones, _currentZone, _difficultySetData._memorySize);
}

std::shared_ptr<VkArenaPatternData> VkDifficultySet::Next() {
  if (_currentZone < 0) return nullptr;
  // A set with a current zone has at least one candidate, so NextZone cannot give -1 here. The
  // test is made once, so a zone just entered gives a pattern even if its drawn count is 0.
  if (_zoneSets[static_cast<size_t>(_currentZone)].IsDone()) NextZone();
  return _zoneSets[static_cast<size_t>(_currentZone)].NextPattern();
}

VK_REGISTER_TYPE(VkArenaPatternData);
VK_REGISTER_TYPE(VkChickenPatternData);
VK_REGISTER_TYPE(VkPatternData);
VK_REGISTER_TYPE(VkSpecialEnemyPatternData);
VK_REGISTER_TYPE(VkZoneData);
VK_REGISTER_TYPE(VkBrush);
VK_REGISTER_TYPE(VkChickenBrush);
