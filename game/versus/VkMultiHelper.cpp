/*
 * Keeps a versus match's settings, scores, draw history and slot records in static members, so
 * they last from one round to the next. A match goes from Reset and Launch to a StartRound per
 * round, which fills the round options that IsMatchOver later reads. Gameplay events add to the
 * slot records and the totals through the Increment methods. At the end the ranks and awards are
 * computed from those same records, so they must run before the statistics are cleared.
 */
#include "game/core/utils/VkCycle.h"
#include "game/versus/VkMultiHelper.h"

#include <algorithm>

#include "game/characters/VkPlayer.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/fx/VkFxManager.h"
#include "game/core/fx/VkPooledFx.h"
#include "game/versus/VkAwards.h"
#include "game/versus/VkVersusPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace {
// Built during static initialisation, this object registers ResetStatics with the world reset
// without any explicit call.
const WorldReset::On kReset(&VkMultiHelper::ResetStatics);
}  // namespace

void VkMultiHelper::ResetStatics() {
  IsInit = false;
  PoofPool = nullptr;
  LoseFxPool = nullptr;
  PickUpFxPool = nullptr;
  RocketExplosionPool = nullptr;
  DrawsCapacity = 0;
  CanCollectStats = false;
  RoundProvider.reset();
  MatchType = E_MatchType::Clashdome;
  _rounds = 0;
  _matchSettings = VkMultiPlayerOptions{};
  _roundOptions = VkMultiPlayerOptions{};
  _totalStats = VkMultiPlayerStats{};
  _playerStats = {};
  _previousDraws.clear();
  _cumulVictories = {};
  ClearPlayers();
}

void VkMultiHelper::Init(std::span<const VkMultiplayerDataPtr> pGameModes) {
  _matchSettings.Load(pGameModes);
  IsInit = true;
}

void VkMultiHelper::Reset() {
  _rounds = 0;
  _previousDraws.clear();
  ClearStats();
}

void VkMultiHelper::ClearStats() {
  // Each record is given its own slot number, which SetRanks later uses to find its way back from
  // the sorted copy. The totals belong to no slot and get -1.
  for (int i = 0; i < 4; ++i) _playerStats[static_cast<size_t>(i)].Reset(i);
  _totalStats.Reset(-1);
}

void VkMultiHelper::Launch(E_MatchType pMatchType) {
  MatchType = pMatchType;
  _matchSettings.Save();
  const auto& slots = VkGameManager::Instance()->PlayerData;
  // A slot plays when it has a costume. Slots beyond the end of PlayerData are marked as not
  // playing.
  for (size_t i = 0; i < _playerStats.size(); ++i)
    _playerStats[i].IsPlaying = i < slots.size() && slots[i].CostumeData != nullptr;
}

void VkMultiHelper::StartRound() {
  // Three values are copied from the match settings before the provider is called. The menu edits
  // the match settings, so later changes there do not reach these copies until the next
  // StartRound.
  _roundOptions.BotsDifficulty = _matchSettings.BotsDifficulty;
  _roundOptions.IsChampionship = _matchSettings.IsChampionship;
  _roundOptions.NbVictories = _matchSettings.NbVictories;
  if (RoundProvider) RoundProvider->SetOptions();
  else Log::Error("VkMultiHelper: a round starts without a round-option provider");
}

void VkMultiHelper::Rematch() {
  // The reset has to come first: Launch marks the playing slots on the records that Reset clears.
  Reset();
  if (RoundProvider) RoundProvider->Rematch();
  Launch(MatchType);
}

bool VkMultiHelper::IsMatchOver() {
  int target = std::max(_roundOptions.NbVictories, 1);
  if (_roundOptions.IsChampionship) return _rounds >= target;
  return std::any_of(_playerStats.begin(), _playerStats.end(),
                     [target](const VkMultiPlayerStats& s) { return s.Victories >= target; });
}

namespace {
// The draw among the players that pExcluded lets through, in list order, without copying the list.
template <typename Excluded>
int PickAmong(const std::vector<int>& pAvailable, Excluded pExcluded, std::vector<int>& pPreviousDraws, int pCapacity) {
  auto drawnBefore = [&](int p) {
    return std::find(pPreviousDraws.begin(), pPreviousDraws.end(), p) != pPreviousDraws.end();
  };
  // The first pass counts the allowed players and those not drawn recently, so that one random
  // index can be drawn without building a filtered list.
  int candidates = 0, fresh = 0;
  for (int p : pAvailable)
    if (!pExcluded(p)) {
      ++candidates;
      fresh += !drawnBefore(p);
    }
  if (candidates == 0) return -1;
  bool onlyFresh = fresh > 0;
  // The upper bound is exclusive. When every candidate was drawn recently, all of them are
  // eligible again, so a non-empty choice always yields a player.
  int index = Random::Range(0, onlyFresh ? fresh : candidates);
  int pick = -1;
  // The index goes down on eligible players alone, thanks to the order of the tests. With players
  // 0 to 3, 1 and 3 drawn before and index 1, player 0 lowers it to 0 and player 2 is picked.
  for (int p : pAvailable)
    if (!pExcluded(p) && !(onlyFresh && drawnBefore(p)) && index-- == 0) {
      pick = p;
      break;
    }
  // The oldest draws fall out first: at capacity 2, history 1, 3 and pick 2 leave 3, 2. A capacity
  // of 0 or less empties the history. All PickPlayer overloads share it.
  pPreviousDraws.push_back(pick);
  while (static_cast<int>(pPreviousDraws.size()) > std::max(pCapacity, 0)) pPreviousDraws.erase(pPreviousDraws.begin());
  return pick;
}
}  // namespace

int VkMultiHelper::PickPlayer(const std::vector<int>& pAvailablePlayers) {
  return PickAmong(
      pAvailablePlayers, [](int) { return false; }, _previousDraws, DrawsCapacity);
}

int VkMultiHelper::PickPlayer(const std::vector<int>& pAvailablePlayers, int pExcludedPlayer) {
  return PickAmong(
      pAvailablePlayers, [=](int p) { return p == pExcludedPlayer; }, _previousDraws, DrawsCapacity);
}

int VkMultiHelper::PickPlayer(const std::vector<int>& pAvailablePlayers, const std::vector<int>& pExcludedPlayers) {
  return PickAmong(
      pAvailablePlayers,
      [&](int p) { return std::find(pExcludedPlayers.begin(), pExcludedPlayers.end(), p) != pExcludedPlayers.end(); },
      _previousDraws, DrawsCapacity);
}

namespace {

VkPooledFx* SpawnFx(const VkMultiHelper::Pool& pPool, Vec3 pPosition) {
  return pPool ? VkFxManager::Spawn(pPool, pPosition) : nullptr;
}

}  // namespace

void VkMultiHelper::SpawnPoof(Vec3 pPosition, const VkPlayer* pPlayer) {
  VkPooledFx* fx = SpawnFx(PoofPool, pPosition);
  if (!fx) return;
  // The colour is applied before Play, so the first particles already have it. Without a player
  // the effect is played with the colour it has.
  if (pPlayer) fx->ApplyColor(VkGameManager::Instance()->GetDarkPlayerColor(pPlayer->PlayerIndex()));
  fx->Play();
}

void VkMultiHelper::SpawnLoseFx(Vec3 pPosition) {
  if (VkPooledFx* fx = SpawnFx(LoseFxPool, pPosition)) fx->Play();
}

void VkMultiHelper::SpawnPickUp(Vec3 pPosition) {
  if (VkPooledFx* fx = SpawnFx(PickUpFxPool, pPosition)) fx->Play();
}

void VkMultiHelper::RegisterPlayer(const VkPlayer* pPlayer, std::shared_ptr<VkVersusPlayer> pVersusPlayer) {
  // The shared pointer keeps the versus player alive until its slot is registered again or
  // ClearPlayers runs.
  if (pPlayer && IsSlot(pPlayer->PlayerIndex()))
    _versusPlayers[static_cast<size_t>(pPlayer->PlayerIndex())] = std::move(pVersusPlayer);
}

VkVersusPlayer* VkMultiHelper::GetPlayer(const VkPlayer* pPlayer) {
  // The lookup goes by slot number and not by object, so a ghost with its fighter's slot finds the
  // fighter's record. The caller gets a pointer it does not own.
  return pPlayer && IsSlot(pPlayer->PlayerIndex()) ? _versusPlayers[static_cast<size_t>(pPlayer->PlayerIndex())].get()
                                                   : nullptr;
}

void VkMultiHelper::StepOption(E_Option VkMultiPlayerOptions::*pOption, int pStep) {
  // Comparing member pointers tells which option is being stepped, so one method serves them all
  // with the right number of states.
  bool twoStates = pOption == &VkMultiPlayerOptions::Handicap || pOption == &VkMultiPlayerOptions::Ghost;
  E_Option& value = _matchSettings.*pOption;
  value = VkCycle(value, pStep, twoStates ? 2 : 3);
}

void VkMultiHelper::StepBotsDifficulty(int pStep) {
  _matchSettings.BotsDifficulty = VkCycle(_matchSettings.BotsDifficulty, pStep, VkConstants::NB_DIFFICULTY);
}

void VkMultiHelper::StepBotsCount(int pStep, int pMinBots, int pMaxBots) {
  _matchSettings.BotsCount = VkCycleBetween(_matchSettings.BotsCount, pStep, pMinBots, pMaxBots);
}

int VkMultiHelper::GetNbActiveModifers() {
  const VkMultiPlayerOptions& s = _matchSettings;
  int n = 0;
  for (E_Option o : {s.SpeedUp, s.Ghost, s.Jetpack, s.AutoJump, s.Invisible, s.Handicap}) n += o != E_Option::Off;
  return n;
}

VkMultiPlayerStats VkMultiHelper::GetStats(int pPlayerIndex) {
  if (!IsSlot(pPlayerIndex)) {
    Log::Warning("VkMultiHelper: no statistics for slot " + std::to_string(pPlayerIndex));
    // The caller gets a copy, here a default one, so changing it leaves the stored statistics
    // alone.
    return VkMultiPlayerStats{};
  }
  return _playerStats[static_cast<size_t>(pPlayerIndex)];
}

VkMultiPlayerStats VkMultiHelper::GetStats(const VkPlayer* pPlayer) {
  return pPlayer ? GetStats(pPlayer->PlayerIndex()) : VkMultiPlayerStats{};
}

void VkMultiHelper::IncrementVictories(int pPlayerIndex) {
  // Victories and points are counted even while CanCollectStats is false, unlike the counters that
  // go through Count.
  if (!IsSlot(pPlayerIndex)) return;
  ++_playerStats[static_cast<size_t>(pPlayerIndex)].Victories;
  ++_totalStats.Victories;
}

void VkMultiHelper::IncrementPoints(int pPlayerIndex, int pPoints) {
  if (IsSlot(pPlayerIndex)) _playerStats[static_cast<size_t>(pPlayerIndex)].Points += pPoints;
}

// T is deduced from both the field and the amount, so their types must match exactly: an int for a
// float field does not compile.
template <typename T> void VkMultiHelper::Count(const VkPlayer* pPlayer, T VkMultiPlayerStats::*pField, T pAmount) {
  if (!CanCollectStats || !pPlayer || !IsSlot(pPlayer->PlayerIndex())) return;
  _playerStats[static_cast<size_t>(pPlayer->PlayerIndex())].*pField += pAmount;
  _totalStats.*pField += pAmount;
}

void VkMultiHelper::IncrementShotsOnTarget(const VkPlayer* pPlayer) {
  Count(pPlayer, &VkMultiPlayerStats::ShotsOnTarget, 1);
}
void VkMultiHelper::IncrementShotsTaken(const VkPlayer* pPlayer) { Count(pPlayer, &VkMultiPlayerStats::ShotsTaken, 1); }
void VkMultiHelper::InCrementTotalShots(const VkPlayer* pPlayer) { Count(pPlayer, &VkMultiPlayerStats::TotalShots, 1); }
void VkMultiHelper::IncrementDamages(const VkPlayer* pPlayer, int pDamages) {
  Count(pPlayer, &VkMultiPlayerStats::Damages, pDamages);
}
void VkMultiHelper::IncrementSickMoves(const VkPlayer* pPlayer) { Count(pPlayer, &VkMultiPlayerStats::SickMoves, 1); }
void VkMultiHelper::IncrementEmptyShots(const VkPlayer* pPlayer) { Count(pPlayer, &VkMultiPlayerStats::EmptyShots, 1); }
void VkMultiHelper::IncrementTimeAlive(const VkPlayer* pPlayer, float pTime) {
  Count(pPlayer, &VkMultiPlayerStats::TimeAlive, pTime);
}

template <typename TComparer> void VkMultiHelper::SetRanks(int VkMultiPlayerStats::*pField) {
  // Sorting a copy leaves _playerStats indexed by slot, which the other methods depend on.
  std::array<VkMultiPlayerStats, 4> sorted = _playerStats;
  std::stable_sort(sorted.begin(), sorted.end(), [](const VkMultiPlayerStats& a, const VkMultiPlayerStats& b) {
    return TComparer::Compare(a, b) < 0;
  });
  int rank = -1, previous = -1;
  for (size_t p = 0; p < sorted.size(); ++p) {
    // A new value takes its position plus one as rank, and a repeated value keeps the rank before
    // it. For 5, 5, 3 the third entry is at p = 2 and gets rank 3. The comparer must therefore
    // place equal values side by side.
    if (sorted[p].*pField != previous) rank = static_cast<int>(p) + 1;
    if (IsSlot(sorted[p].PlayerIndex)) _playerStats[static_cast<size_t>(sorted[p].PlayerIndex)].FinalRank = rank;
    previous = sorted[p].*pField;
  }
}

void VkMultiHelper::SetRanksBasedOnVictories() {
  SetRanks<VkMultiPlayerStatsVictoriesComparer>(&VkMultiPlayerStats::Victories);
}
void VkMultiHelper::SetRanksBasedOnPoints() { SetRanks<VkMultiPlayerStatsPointsComparer>(&VkMultiPlayerStats::Points); }

void VkMultiHelper::SetAwards() {
  // The ratios are computed first because the awards are given from these same records.
  for (VkMultiPlayerStats& stats : _playerStats) stats.SetRatios();
  VkAwards::GiveAwards(_playerStats, _totalStats);
}
