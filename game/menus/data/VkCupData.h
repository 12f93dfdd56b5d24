#pragma once
// A cup: its fixed rounds, each a mode with its modifiers, and the medals won at each bot
// difficulty, kept in the progress under the save key followed by the difficulty's digit.
#include <memory>
#include <string>
#include <vector>

#include "game/versus/VkMultiplayerData.h"

struct VkCupRoundData {
  VkMultiplayerDataPtr GameMode;
  std::vector<E_Modifier> Modifiers;

  bool ContainsModifier(E_Modifier pModifier) const;

  template <typename F> static void Describe(F& f) {
    f.Field("GameMode", &VkCupRoundData::GameMode);
    f.Field("Modifiers", &VkCupRoundData::Modifiers);
  }
};

class VkCupData : public DataAsset {
 public:
  static constexpr int MEDAL_MAX = 4;
  static constexpr int NB_DIFFICULTIES = 4;

  const std::string& SaveKey() const { return _saveKey; }
  const std::string& NameKey() const { return _nameKey; }
  const std::shared_ptr<::Sprite>& Icon() const { return _icon; }
  // The cup's entry in the game manager's medal table.
  int Index() const { return _index; }
  void SetIndex(int pValue) { _index = pValue; }
  void SetSaveKey(std::string pValue) { _saveKey = std::move(pValue); }

  int NbRounds() const { return static_cast<int>(_rounds.size()); }
  // The record of that round, 0-based; the last one past the end, an empty one when there is none.
  const VkCupRoundData& GetData(int pRound) const;
  std::vector<VkCupRoundData>& MutableRounds() { return _rounds; }
  bool ContainsModifier(E_Modifier pModifier) const;

  // The progress key of a difficulty: the save key and the difficulty's digit.
  std::string MedalKey(E_BotsDifficulty pDifficulty) const;
  // The best medal stored at that difficulty; a stored value that is no medal reads as none.
  E_Medal GetMedal(E_BotsDifficulty pDifficulty) const;
  bool HasNewMedal(E_Medal pMedal, E_BotsDifficulty pDifficulty) const { return GetMedal(pDifficulty) < pMedal; }
  // That medal at the difficulty and every easier one where a lower one is stored; not written.
  void WinMedal(E_Medal pMedal, E_BotsDifficulty pDifficulty) const;
  // The medal of a final rank: gold for 1, silver for 2, bronze for 3, none for any other rank.
  static E_Medal ConvertRankToMedal(int pRank) {
    return pRank >= 1 && pRank <= 3 ? static_cast<E_Medal>(4 - pRank) : E_Medal::None;
  }

  // A round that switches on modifiers the game keeps apart is a content fault.
  void CheckContent(LoadContext& pContext) override;
  // Drops rounds without a mode, with a warning each; a cup without a save key is named after its file.
  void OnLoaded() override;

  template <typename F> static void Describe(F& f) {
    DataAsset::Describe(f);
    f.Field("SaveKey", &VkCupData::_saveKey);
    f.Field("NameKey", &VkCupData::_nameKey);
    f.Field("Icon", &VkCupData::_icon);
    f.Field("Index", &VkCupData::_index, {0, 99});
    f.Field("Rounds", &VkCupData::_rounds);
  }

 private:
  std::string _saveKey;
  std::string _nameKey;
  std::shared_ptr<::Sprite> _icon;
  int _index = 0;
  std::vector<VkCupRoundData> _rounds;
};
