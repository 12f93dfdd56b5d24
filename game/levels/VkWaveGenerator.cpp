/*
 * Turns the odds of a wave step into bags and draws enemy patterns from them. Feed must come
 * before NextPattern: it enters each size and type as often as its weight says. NextPattern then
 * draws a first type, a size, and a type and slot for each further enemy. The exclusion list,
 * emptied for each pattern, carries the limits on Special and Shooter from one draw to the next.
 */
#include "game/levels/VkWaveGenerator.h"

#include <algorithm>

namespace {
// The first enemy of every pattern takes (0 s, left, ground): that slot is not in the bag.
std::vector<VkEnemyPosition> Slots() {
  using P = E_StartPosition;
  // Three delays, two sides, and ground or air make 12 slots; without the first enemy's, 11
  // remain.
  return {{1, P::Left, false}, {2, P::Left, false},  {0, P::Left, true},   {1, P::Left, true},
          {2, P::Left, true},  {0, P::Right, false}, {1, P::Right, false}, {2, P::Right, false},
          {0, P::Right, true}, {1, P::Right, true},  {2, P::Right, true}};
}

bool Has(const std::vector<E_EnemyType>& pList, E_EnemyType pType) {
  return std::find(pList.begin(), pList.end(), pType) != pList.end();
}
void Exclude(std::vector<E_EnemyType>& pList, E_EnemyType pType) {
  if (!Has(pList, pType)) pList.push_back(pType);
}
}  // namespace

VkWaveGenerator::VkWaveGenerator() : _randomPositions(Slots()) {
  // Special and Shooter are the two types that NextPattern excludes.
  _excluded.reserve(2);
  _weightedTypes.reserve(VkArenaWavesData::NB_ENEMY_TYPES);
}

// Index i of the odds stands for a group of i + 1: odds {0, 2, 1} fill the sizes with 2, 2, 3.
// Type weights use the index itself, and a weight of 0 keeps the type out.
void VkWaveGenerator::Feed(const VkWaveData& pWaveData) {
  // The bags are refilled in place: a wave change allocates nothing once they have grown.
  _sizes.clear();
  const std::vector<int>& odds = pWaveData.NbEnemiesOdds();
  for (size_t i = 0; i < odds.size(); ++i)
    for (int k = 0; k < odds[i]; ++k) _sizes.push_back(static_cast<int>(i) + 1);
  _types.clear();
  _weightedTypes.clear();
  const std::vector<int>& weights = pWaveData.EnemiesWeights();
  for (size_t j = 0; j < weights.size(); ++j) {
    auto type = static_cast<E_EnemyType>(j);
    for (int k = 0; k < weights[j]; ++k) _types.push_back(type);
    if (weights[j] > 0) _weightedTypes.push_back(type);
  }
  _randomNbEnemies.Assign(_sizes);
  _randomEnemies.Assign(_types);
}

// With no weighted type at all the test also holds, so the result is false and NextPattern gives
// an empty list.
bool VkWaveGenerator::NextType(E_EnemyType& pType) {
  // A bag left with nothing but excluded types would have no type to give.
  if (std::all_of(_weightedTypes.begin(), _weightedTypes.end(), [this](E_EnemyType t) { return Has(_excluded, t); }))
    return false;
  pType = _randomEnemies.NextBut(_excluded);
  return true;
}

std::vector<VkEnemyData> VkWaveGenerator::NextPattern() {
  std::vector<VkEnemyData> out;
  NextPattern(out);
  return out;
}

void VkWaveGenerator::NextPattern(std::vector<VkEnemyData>& pOut) {
  pOut.clear();
  // Makes the slots of the previous pattern available again.
  _randomPositions.ResetPlaylist();
  _excluded.clear();
  int shooters = 0;
  E_EnemyType type = E_EnemyType::CqcSmall;
  if (!NextType(type)) return;
  pOut.push_back({0, false, E_StartPosition::Left, type});
  if (type == E_EnemyType::Shooter) shooters = 1;
  bool special = type == E_EnemyType::Special;
  if (special) Exclude(_excluded, E_EnemyType::Special);

  int n = _randomNbEnemies.Next();
  // The size includes the first enemy: n = 3 makes two passes. The pattern ends shorter when no
  // type is left.
  for (int i = 1; i < n; ++i) {
    if (!NextType(type)) break;
    VkEnemyPosition slot = _randomPositions.Next();
    pOut.push_back({slot.Delay, slot.IsFlying, slot.StartPosition, type});
    if (type == E_EnemyType::Special) {
      special = true;
      Exclude(_excluded, E_EnemyType::Special);
      // One Shooter beside a Special is the limit, whichever comes first; the branch below handles
      // the Shooter drawn second.
      if (shooters == 1) Exclude(_excluded, E_EnemyType::Shooter);
    } else if (type == E_EnemyType::Shooter) {
      ++shooters;
      if (shooters == 2) {
        Exclude(_excluded, E_EnemyType::Shooter);
        Exclude(_excluded, E_EnemyType::Special);
      } else if (special) {
        Exclude(_excluded, E_EnemyType::Shooter);
      }
    }
  }
}

// Here index i means i enemies, so zero can be drawn: odds {1, 3} enter 0 once and 1 three times.
void VkEnemyCountGenerator::Feed(const VkSpecialEnemyFood& pFood) {
  _counts.clear();
  const std::vector<int>& odds = pFood.Odds();
  for (size_t i = 0; i < odds.size(); ++i)
    for (int k = 0; k < odds[i]; ++k) _counts.push_back(static_cast<int>(i));
  _randomCount.Assign(_counts);
}

int VkEnemyCountGenerator::GetCount() { return _randomCount.Count() == 0 ? 0 : _randomCount.Next(); }
