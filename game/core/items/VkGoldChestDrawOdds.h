#pragma once
#include <string>

#include "game/core/utils/VkFormat.h"

// One row of the chest table: the chance of gold in percent and how many gold chests may come in
// a row (-1: always gold, 0: never gold).
class VkGoldChestDrawOdds {
 public:
  VkGoldChestDrawOdds() = default;
  VkGoldChestDrawOdds(int pOdds, int pMaxDraws) : _odds(pOdds), _maxDraws(pMaxDraws) {}

  int Odds() const { return _odds; }
  int MaxDraws() const { return _maxDraws; }
  std::string ToString() const { return VkFormat::Format("{0} - {1}", _odds, _maxDraws); }

  template <typename F> static void Describe(F& f) {
    f.Field("Odds", &VkGoldChestDrawOdds::_odds, {0, 100});
    f.Field("MaxDraws", &VkGoldChestDrawOdds::_maxDraws, {-1, 1000});
  }

 private:
  int _odds = 0;
  int _maxDraws = 0;
};
