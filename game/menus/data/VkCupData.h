#pragma once
// A cup: its fixed rounds, each a mode with its modifiers.
#include <vector>

#include "game/versus/VkMultiplayerData.h"

struct VkCupRoundData {
  VkMultiplayerDataPtr GameMode;
  std::vector<E_Modifier> Modifiers;

  template <typename F> static void Describe(F& f) {
    f.Field("GameMode", &VkCupRoundData::GameMode);
    f.Field("Modifiers", &VkCupRoundData::Modifiers);
  }
};

class VkCupData : public DataAsset {
 public:
  int NbRounds() const { return static_cast<int>(_rounds.size()); }
  // The record of that round, 0-based; the last one past the end, an empty one when there is none.
  const VkCupRoundData& GetData(int pRound) const;
  std::vector<VkCupRoundData>& MutableRounds() { return _rounds; }
  // The medal of a final rank: gold for 1, silver for 2, bronze for 3, none for any other rank.
  static E_Medal ConvertRankToMedal(int pRank) { return pRank >= 1 && pRank <= 3 ? static_cast<E_Medal>(4 - pRank) : E_Medal::None; }

  // Drops rounds without a mode, with a warning each.
  void OnLoaded() override;

  template <typename F> static void Describe(F& f) {
    DataAsset::Describe(f);
    f.Field("Rounds", &VkCupData::_rounds);
  }

 private:
  std::vector<VkCupRoundData> _rounds;
};
