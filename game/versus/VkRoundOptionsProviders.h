#pragma once
// The round-option providers of the custom match, the cup and the two clashdomes.
#include <array>
#include <memory>
#include <span>
#include <vector>

#include "engine/MnPlaylistedRandomList.h"
#include "game/versus/VkIRoundOptionsProvider.h"
#include "game/versus/VkModifiers.h"
#include "game/versus/VkMultiplayerData.h"
#include "game/versus/VkPreset.h"

class VkCupData;
class VkClashdomeData;

// One weight per modifier value: all 1 at first, each grows every round and falls back to 1
// when its modifier is chosen.
class VkModifierWeights {
 public:
  std::array<int, VkModifierFactory::NB_MODIFIERS> Values;

  VkModifierWeights() { Reset(); }
  void Reset() { Values.fill(1); }
  // Every weight raised by 1, then those of the chosen modifiers back to 1.
  void Chose(const std::vector<const VkIModifier*>& pChosen);
};

using VkModeList = MorvinEngine::MnPlaylistedRandomList<VkMultiplayerDataPtr>;

class VkCustomRoundOptionsProvider : public VkIRoundOptionsProvider {
 public:
  // Plays the randomisable modes enabled in the match settings, in list order.
  explicit VkCustomRoundOptionsProvider(std::span<const VkMultiplayerDataPtr> pGameModes);

  bool NeedVote() const override { return false; }
  bool ShowSpecialOptions() const override { return true; }
  // The chosen mode, or the next of the play list for the random entry; ghosts and fair play as
  // set; options at Random come on in a drawn number from 0 to all of them, by weight.
  void SetOptions() override;
  void Rematch() override;

  const std::array<int, VkModifierFactory::NB_MODIFIERS>& ModifiersWeight() const { return _modifiersWeight.Values; }

 private:
  VkModeList _allMultiplayerModes;
  VkModifierWeights _modifiersWeight;
  VkMultiplayerDataPtr _fallback;  // played when the random entry has nothing to draw
};

class VkCupOptionsProvider : public VkIRoundOptionsProvider {
 public:
  explicit VkCupOptionsProvider(std::shared_ptr<const VkCupData> pCupData);

  bool NeedVote() const override { return false; }
  bool ShowSpecialOptions() const override { return false; }
  // The record of this round: a points match of the cup's rounds, ghosts on, no fair play.
  void SetOptions() override;
  void Rematch() override {}

  const std::shared_ptr<const VkCupData>& CupData() const { return _cupData; }

 private:
  std::shared_ptr<const VkCupData> _cupData;
  int _nbRounds = 0;
};

// Shared by the two clashdome providers: the modes of the asset and the weights.
class VkClashdomeProvider : public VkIRoundOptionsProvider {
 public:
  bool ShowSpecialOptions() const override { return false; }
  void Rematch() override;

  const std::shared_ptr<const VkClashdomeData>& Data() const { return _data; }
  const std::array<int, VkModifierFactory::NB_MODIFIERS>& ModifiersWeight() const { return _modifiersWeight.Values; }

 protected:
  explicit VkClashdomeProvider(std::shared_ptr<const VkClashdomeData> pData);
  // A preset of that mode, the weights updated after it.
  VkPreset MakePreset(VkMultiplayerDataPtr pGameMode);
  // The asset's first mode, or none when it names none.
  VkMultiplayerDataPtr FirstGameMode() const;
  // The round options of a preset: every modifier and fair play off, the mode, its modifiers on, ghosts on.
  static void Apply(const VkPreset& pPreset);

  std::shared_ptr<const VkClashdomeData> _data;
  VkModeList _allGameModes;
  VkModifierWeights _modifiersWeight;
};

class VkBattleRoundOptionsProvider : public VkClashdomeProvider {
 public:
  explicit VkBattleRoundOptionsProvider(std::shared_ptr<const VkClashdomeData> pData)
      : VkClashdomeProvider(std::move(pData)) {}

  bool NeedVote() const override { return true; }
  // The selected preset; a round without one plays a preset of the next mode (logged).
  void SetOptions() override;

  // Three modes for the vote; at a refill of the play list, never the mode just played while
  // others remain.
  const std::array<VkMultiplayerDataPtr, 3>& GeneratePresets();
  void SetPreset(VkMultiplayerDataPtr pGameMode);
  // The preset of the asset's first mode (the next mode when it names none).
  void SetFirstMatch();

  const VkPreset& SelectedPreset() const { return _selectedPreset; }
  void SetSelectedPreset(VkPreset pPreset) { _selectedPreset = std::move(pPreset); }

 private:
  std::array<VkMultiplayerDataPtr, 3> _possibleGameModes;
  VkPreset _selectedPreset;
};

class VkBattleRandomOptionsProvider : public VkClashdomeProvider {
 public:
  explicit VkBattleRandomOptionsProvider(std::shared_ptr<const VkClashdomeData> pData)
      : VkClashdomeProvider(std::move(pData)) {}

  bool NeedVote() const override { return false; }
  // The asset's first mode in the first round when it names one, else the next mode; a preset of it.
  void SetOptions() override;
};
