/*
 * Answers questions about a cup's rounds and keeps its medals in the game save, one number per
 * difficulty. Medals fill downwards: a win also counts at the easier difficulties, and a better
 * medal is not replaced by a lower one. OnLoaded settles the rounds and the save key that the
 * other methods rely on.
 */
#include "game/menus/data/VkCupData.h"

#include <algorithm>

#include "game/core/saves/VkGameSave.h"
#include "game/versus/VkModifiers.h"
#include "platform/core/Log.h"

bool VkCupRoundData::ContainsModifier(E_Modifier pModifier) const {
  return std::ranges::find(Modifiers, pModifier) != Modifiers.end();
}

const VkCupRoundData& VkCupData::GetData(int pRound) const {
  static const VkCupRoundData none;
  // Has to come before the clamp, whose upper bound would be -1 here, below its lower one.
  if (_rounds.empty()) return none;
  // With 3 rounds, round 5 gives the last record and round -1 the first.
  return _rounds[static_cast<size_t>(std::clamp(pRound, 0, NbRounds() - 1))];
}

bool VkCupData::ContainsModifier(E_Modifier pModifier) const {
  return std::ranges::any_of(_rounds, [&](const VkCupRoundData& r) { return r.ContainsModifier(pModifier); });
}

std::string VkCupData::MedalKey(E_BotsDifficulty pDifficulty) const {
  return _saveKey + std::to_string(static_cast<int>(pDifficulty));
}

E_Medal VkCupData::GetMedal(E_BotsDifficulty pDifficulty) const {
  VkGameSave* save = VkGameSave::Instance();
  if (!save) return E_Medal::None;
  int stored = save->GetInt(MedalKey(pDifficulty), 0);
  // Only 0 to 3 may be cast; a stored 4 or -1 is refused.
  if (stored < 0 || stored >= MEDAL_MAX) {
    Log::Warning("VkCupData: stored medal " + std::to_string(stored) + " under " + MedalKey(pDifficulty) +
                 " is no medal; none is used");
    return E_Medal::None;
  }
  return static_cast<E_Medal>(stored);
}

void VkCupData::WinMedal(E_Medal pMedal, E_BotsDifficulty pDifficulty) const {
  VkGameSave* save = VkGameSave::Instance();
  if (!save) return;
  // A medal of 3 won at difficulty 2, over stored 1, 3 and 0 for difficulties 0 to 2, writes
  // entries 2 and 0 and leaves 1 alone.
  for (int d = std::min(static_cast<int>(pDifficulty), NB_DIFFICULTIES - 1); d >= 0; --d) {
    auto difficulty = static_cast<E_BotsDifficulty>(d);
    if (GetMedal(difficulty) < pMedal) save->SetInt(MedalKey(difficulty), static_cast<int>(pMedal));
  }
}

void VkCupData::CheckContent(LoadContext& pContext) {
  auto name = [](E_Modifier m) -> std::string {
    for (auto& [n, e] : EnumNames<E_Modifier>::List())
      if (e == m) return n;
    return std::to_string(static_cast<int>(m));
  };
  for (size_t r = 0; r < _rounds.size(); ++r) {
    const std::vector<E_Modifier>& on = _rounds[r].Modifiers;
    for (size_t i = 0; i < on.size(); ++i)
      for (size_t j = i + 1; j < on.size(); ++j) {
        // Each pair is looked up once, in the list of the modifier that comes first in the round.
        if (std::ranges::find(VkIncompatibleModifiers(on[i]), on[j]) == VkIncompatibleModifiers(on[i]).end()) continue;
        pContext.field = "Rounds[" + std::to_string(r) + "].Modifiers";
        pContext.Error(name(on[i]) + " and " + name(on[j]) + " are never on in the same round");
      }
  }
  pContext.field.clear();
}

void VkCupData::OnLoaded() {
  size_t before = _rounds.size();
  // Later rounds move down to fill the gap, so round numbers count only the rounds kept.
  std::erase_if(_rounds, [](const VkCupRoundData& r) { return !r.GameMode; });
  if (_rounds.size() != before)
    Log::Warning(AssetPath() + ": " + std::to_string(before - _rounds.size()) + " round(s) without a mode left out");
  // Cups without a key would share the same medal entries. A path ending in "/Desert.asset" gives
  // "Desert", so renaming such a file leaves its stored medals behind.
  if (_saveKey.empty()) {
    Log::Warning(AssetPath() + ": no save key; the file name is used");
    std::string path = AssetPath();
    size_t slash = path.find_last_of('/');
    _saveKey = path.substr(slash == std::string::npos ? 0 : slash + 1);
    if (size_t dot = _saveKey.rfind('.'); dot != std::string::npos) _saveKey.resize(dot);
  }
}

VK_REGISTER_TYPE(VkCupData);
