/*
 * Fills the shared round options for the next round from one of four sources: the match settings,
 * a cup's record, a voted preset or a random draw. Each source switches all modifiers off before
 * it turns its own on, so none is left over from the previous round. The custom and clashdome
 * providers hold a playlist of modes and a table of modifier weights from round to round, which
 * Rematch resets. For a vote, GeneratePresets offers three modes, SetPreset makes the chosen one
 * into a preset, and SetOptions applies it.
 */
#include "game/versus/VkRoundOptionsProviders.h"

#include "game/menus/data/VkClashdomeData.h"
#include "game/menus/data/VkCupData.h"
#include "game/versus/VkMultiHelper.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

void VkModifierWeights::Chose(const std::vector<const VkIModifier*>& pChosen) {
  // The increment comes first so that a chosen modifier ends at 1, not 2: weights 3, 1, 2 with the
  // first chosen become 1, 2, 3.
  for (int& w : Values) ++w;
  for (const VkIModifier* m : pChosen) Values[static_cast<size_t>(m->Type())] = 1;
}

// ---------------------------------------------------------------- custom match

namespace {

std::vector<VkMultiplayerDataPtr> EnabledModes(std::span<const VkMultiplayerDataPtr> pGameModes) {
  std::vector<VkMultiplayerDataPtr> modes;
  // The flags are read once, when the provider is built; a later toggle does not change its list.
  for (const auto& mode : pGameModes)
    if (mode && mode->CanBeRandomized() && VkMultiHelper::MatchSettings().GetIsGameModeOn(mode->Name()))
      modes.push_back(mode);
  return modes;
}

}  // namespace

VkCustomRoundOptionsProvider::VkCustomRoundOptionsProvider(std::span<const VkMultiplayerDataPtr> pGameModes)
    : _allMultiplayerModes(EnabledModes(pGameModes)) {
  // The first playable mode serves as fallback even if it is switched off for draws.
  for (const auto& mode : pGameModes)
    if (mode && !mode->IsRandom()) {
      _fallback = mode;
      break;
    }
}

void VkCustomRoundOptionsProvider::SetOptions() {
  VkMultiPlayerOptions& settings = VkMultiHelper::MatchSettings();
  VkMultiPlayerOptions& round = VkMultiHelper::RoundOptions();
  round.GameMode = settings.GameMode;
  if (!settings.GameMode || settings.GameMode->IsRandom()) {
    round.GameMode = _allMultiplayerModes.Count() > 0 ? _allMultiplayerModes.Next() : nullptr;
    if (!round.GameMode) {
      Log::Warning("VkCustomRoundOptionsProvider: no game mode to draw; the first mode is played");
      round.GameMode = _fallback;
    }
  }
  round.Ghost = settings.Ghost == E_Option::On ? E_Option::On : E_Option::Off;
  round.Handicap = settings.Handicap == E_Option::On ? E_Option::On : E_Option::Off;
  // Needed before the loop, which leaves random modifiers untouched: those not drawn stay off.
  VkModifierFactory::SetAllOff();

  std::vector<E_Modifier> candidates;
  for (E_Modifier m : VkModifierFactory::InOptionOrder()) {
    const VkIModifier* modifier = VkModifierFactory::CreateModifier(m);
    E_Option wanted = modifier->OptionOf(settings);
    if (wanted == E_Option::Random) candidates.push_back(m);
    else modifier->Set(wanted == E_Option::On ? E_Option::On : E_Option::Off);
  }
  // From none to every candidate, all included.
  int count = Random::Range(0, static_cast<int>(candidates.size()) + 1);
  // Three candidates give a count from 0 to 3, worked out before the list is moved away.
  auto chosen = VkModifierFactory::Draw(std::move(candidates), _modifiersWeight.Values, count);
  for (const VkIModifier* m : chosen) m->Set(E_Option::On);
  _modifiersWeight.Chose(chosen);
}

void VkCustomRoundOptionsProvider::Rematch() {
  _allMultiplayerModes.ResetPlaylist();
  _modifiersWeight.Reset();
}

// ---------------------------------------------------------------- cup

VkCupOptionsProvider::VkCupOptionsProvider(std::shared_ptr<const VkCupData> pCupData) : _cupData(std::move(pCupData)) {
  if (!_cupData) Log::Error("VkCupOptionsProvider: no cup");
  _nbRounds = _cupData ? _cupData->NbRounds() : 0;
}

void VkCupOptionsProvider::SetOptions() {
  VkMultiPlayerOptions& round = VkMultiHelper::RoundOptions();
  static const VkCupRoundData none;
  const VkCupRoundData& record = _cupData ? _cupData->GetData(VkMultiHelper::Rounds()) : none;
  round.GameMode = record.GameMode;
  round.NbVictories = _nbRounds;
  round.IsChampionship = true;
  round.Ghost = E_Option::On;
  round.Handicap = E_Option::Off;
  VkModifierFactory::SetAllOff();
  for (E_Modifier m : record.Modifiers)
    if (const VkIModifier* modifier = VkModifierFactory::CreateModifier(m)) modifier->Set(E_Option::On);
}

// ---------------------------------------------------------------- clashdomes

VkClashdomeProvider::VkClashdomeProvider(std::shared_ptr<const VkClashdomeData> pData)
    : _data(std::move(pData)), _allGameModes(_data ? _data->GameModes : std::vector<VkMultiplayerDataPtr>{}) {
  if (!_data) Log::Error("clashdome provider: no clashdome");
}

void VkClashdomeProvider::Rematch() {
  _allGameModes.ResetPlaylist();
  _modifiersWeight.Reset();
}

VkPreset VkClashdomeProvider::MakePreset(VkMultiplayerDataPtr pGameMode) {
  static const VkClashdomeData none;
  VkPreset preset = VkPreset::CreatePreset(_data ? *_data : none, std::move(pGameMode), _modifiersWeight.Values);
  // Weights change when the preset is made, not when it is applied, so each preset made counts as
  // a draw.
  _modifiersWeight.Chose(preset.Modifiers());
  return preset;
}

VkMultiplayerDataPtr VkClashdomeProvider::FirstGameMode() const {
  if (!_data || _data->FirstGameModeToLaunch < 0 ||
      _data->FirstGameModeToLaunch >= static_cast<int>(_data->GameModes.size()))
    return nullptr;
  return _data->GameModes[static_cast<size_t>(_data->FirstGameModeToLaunch)];
}

void VkClashdomeProvider::Apply(const VkPreset& pPreset) {
  VkMultiPlayerOptions& round = VkMultiHelper::RoundOptions();
  // Must precede the preset's SetOptions, or the modifiers it turns on would be switched off
  // again.
  VkModifierFactory::SetAllOff();
  round.Handicap = E_Option::Off;
  pPreset.SetOptions();
  round.Ghost = E_Option::On;
}

const std::array<VkMultiplayerDataPtr, 3>& VkBattleRoundOptionsProvider::GeneratePresets() {
  const VkMultiplayerDataPtr played = VkMultiHelper::RoundOptions().GameMode;
  std::vector<VkMultiplayerDataPtr> setAside;
  bool refilled = false;
  // With modes A to D, A just played and only D left in the playlist, slot 0 takes D. Slot 1 finds
  // the playlist empty and refills it, then D and A are set aside, so slots 1 and 2 share B and C.
  for (size_t slot = 0; slot < _possibleGameModes.size(); ++slot) {
    if (_allGameModes.ElementsLeft() == 0) {
      _allGameModes.ResetPlaylist();
      // A second refill in one call may repeat modes: with only A and B, A just played and an
      // empty playlist, the slots become B, A, B.
      bool again = refilled;
      if (!refilled) {
        // The first refill of the call leaves out the mode just played and those already offered.
        refilled = true;
        // Runs one step past the earlier slots; that last step stands for the mode just played.
        for (size_t earlier = 0; earlier <= slot; ++earlier) {
          const VkMultiplayerDataPtr& mode = earlier < slot ? _possibleGameModes[earlier] : played;
          if (mode && _allGameModes.Contains(mode)) setAside.push_back(_allGameModes.Spawn(mode));
        }
        if (_allGameModes.ElementsLeft() == 0) {
          _allGameModes.ResetPlaylist();
          again = true;
        }
      }
      if (again && played && _allGameModes.Contains(played)) {
        // Nothing else is left: the mode just played comes again.
        _possibleGameModes[slot] = _allGameModes.Spawn(played);
        continue;
      }
    }
    // A playlist still empty after a refill has no modes to give, and the slot is null.
    _possibleGameModes[slot] = _allGameModes.ElementsLeft() > 0 ? _allGameModes.Next() : nullptr;
  }
  // Returned so that later calls can draw them; a second refill may have put them back already,
  // hence the check.
  for (const auto& mode : setAside) _allGameModes.AddIfDontContain(mode);
  return _possibleGameModes;
}

void VkBattleRoundOptionsProvider::SetPreset(VkMultiplayerDataPtr pGameMode) {
  _selectedPreset = MakePreset(std::move(pGameMode));
}

void VkBattleRoundOptionsProvider::SetFirstMatch() {
  VkMultiplayerDataPtr first = FirstGameMode();
  if (!first) {
    Log::Warning("VkBattleRoundOptionsProvider: the clashdome names no first mode; the next mode is played");
    first = _allGameModes.Next();
  }
  SetPreset(std::move(first));
}

void VkBattleRoundOptionsProvider::SetOptions() {
  if (!_selectedPreset.GameMode()) {
    Log::Warning("VkBattleRoundOptionsProvider: a round starts without a voted preset; the next mode is played");
    SetPreset(_allGameModes.Next());
  }
  Apply(_selectedPreset);
}

void VkBattleRandomOptionsProvider::SetOptions() {
  VkMultiplayerDataPtr mode = VkMultiHelper::Rounds() == 0 ? FirstGameMode() : nullptr;
  // The named first mode opens round 0 only, and Spawn takes it out of the playlist so that it is
  // not drawn again at once.
  mode = mode ? _allGameModes.Spawn(mode) : _allGameModes.Next();
  Apply(MakePreset(std::move(mode)));
}
