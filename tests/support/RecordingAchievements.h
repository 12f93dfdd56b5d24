/*
 * Nothing passed in leaves the object: the two recording overrides append to public vectors that a
 * test reads afterwards, and the remaining overrides do nothing.
 */
#pragma once
// An achievements service that notes what is set and incremented, in order.
#include <cstdint>
#include <utility>
#include <vector>

#include "game/core/services/VkIAchievements.h"

class RecordingAchievements : public VkIAchievements {
 public:
  std::vector<E_Achievements> set;
  std::vector<std::pair<E_Achievements, uint32_t>> incremented;
  bool ShowInMenu() override { return false; }
  void Init() override {}
  // The value is dropped, so a test sees which achievement was set and how often, not to what.
  void SetStatValue(E_Achievements pAchievement, uint32_t) override { set.push_back(pAchievement); }
  void IncrementValue(E_Achievements pAchievement, uint32_t pValue) override {
    incremented.emplace_back(pAchievement, pValue);
  }
  void Show() override {}
  int CountSet(E_Achievements pAchievement) const {
    int n = 0;
    for (E_Achievements a : set) n += a == pAchievement;
    return n;
  }
};
