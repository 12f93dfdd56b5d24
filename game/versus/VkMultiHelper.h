#pragma once
// The state of a versus match that outlives the scene reloads between its rounds.
#include <array>
#include <memory>
#include <span>
#include <vector>

#include "engine/design/MnPool.h"
#include "game/core/settings/VkEnums.h"
#include "game/versus/VkIRoundOptionsProvider.h"
#include "game/versus/VkMultiPlayerOptions.h"
#include "game/versus/VkMultiPlayerStats.h"
#include "platform/core/Math.h"

class VkPlayer;
class VkVersusPlayer;

class VkMultiHelper {
 public:
  using Pool = Ref<MorvinEngine::Design::MnPool>;

  static inline bool IsInit = false;
  static inline Pool PoofPool;
  static inline Pool LoseFxPool;
  static inline Pool PickUpFxPool;
  static inline Pool RocketExplosionPool;
  // How many previous draws PickPlayer remembers.
  static inline int DrawsCapacity = 0;
  static inline bool CanCollectStats = false;
  static inline std::shared_ptr<VkIRoundOptionsProvider> RoundProvider;
  static inline E_MatchType MatchType = E_MatchType::Clashdome;

  static int Rounds() { return _rounds; }
  static void SetRounds(int pValue) { _rounds = pValue; }
  static VkMultiPlayerOptions& MatchSettings() { return _matchSettings; }
  static VkMultiPlayerOptions& RoundOptions() { return _roundOptions; }
  static std::array<int, 4>& CumulVictories() { return _cumulVictories; }

  // Everything back to its value at program start (the world reset).
  static void ResetStatics();

  // Match set-up and flow.
  static void Init(std::span<const VkMultiplayerDataPtr> pGameModes);
  // A new match: round counter 0, no draws remembered, statistics cleared.
  static void Reset();
  static void ClearStats();
  // Stores the match type, writes the match settings silently, marks the slots that play.
  static void Launch(E_MatchType pMatchType);
  // The round options of the round being built: difficulty and scoring, then the provider's.
  static void StartRound();
  static void Rematch();
  // Whether the match is decided after the rounds played: in a championship once NbVictories
  // rounds are played, else once a player has NbVictories victories; a count below 1 counts as 1,
  // so every match ends.
  static bool IsMatchOver();

  // Fair draws: a player among the last DrawsCapacity picks is left out while another remains.
  // -1 for an empty list. A draw allocates nothing.
  static int PickPlayer(const std::vector<int>& pAvailablePlayers);
  static int PickPlayer(const std::vector<int>& pAvailablePlayers, int pExcludedPlayer);
  static int PickPlayer(const std::vector<int>& pAvailablePlayers, const std::vector<int>& pExcludedPlayers);

  // Shared effects; nothing plays when the pool is not set or has no free effect.
  static void SpawnPoof(Vec3 pPosition, const VkPlayer* pPlayer);
  static void SpawnLoseFx(Vec3 pPosition);
  static void SpawnPickUp(Vec3 pPosition);

  // The versus players of the running round, by slot; a player without a slot is ignored.
  static void RegisterPlayer(const VkPlayer* pPlayer, std::shared_ptr<VkVersusPlayer> pVersusPlayer);
  static VkVersusPlayer* GetPlayer(const VkPlayer* pPlayer);
  static void ClearPlayers() { _versusPlayers = {}; }

  // Menu operations on the match settings.
  static void SetGameMode(VkMultiplayerDataPtr pGameMode) { _matchSettings.GameMode = std::move(pGameMode); }
  static void SetNbVictories(int pValue) { _matchSettings.NbVictories = pValue; }
  static void ToogleMatchType() { _matchSettings.IsChampionship = !_matchSettings.IsChampionship; }
  // One step of an option of the match settings: the three-state ones run Off, On, Random and wrap
  // around; Handicap and Ghost flip between Off and On (Random counts as On).
  static void StepOption(E_Option VkMultiPlayerOptions::*pOption, int pStep);
  static void NextSpeedUp() { StepOption(&VkMultiPlayerOptions::SpeedUp, 1); }
  static void PreviousSpeedUp() { StepOption(&VkMultiPlayerOptions::SpeedUp, -1); }
  static void NextInvisible() { StepOption(&VkMultiPlayerOptions::Invisible, 1); }
  static void PreviousInvisible() { StepOption(&VkMultiPlayerOptions::Invisible, -1); }
  static void NextTrempoline() { StepOption(&VkMultiPlayerOptions::AutoJump, 1); }
  static void PreviousTrempoline() { StepOption(&VkMultiPlayerOptions::AutoJump, -1); }
  static void NextJetpack() { StepOption(&VkMultiPlayerOptions::Jetpack, 1); }
  static void PreviousJetpack() { StepOption(&VkMultiPlayerOptions::Jetpack, -1); }
  static void NextShortRange() { StepOption(&VkMultiPlayerOptions::ShortRange, 1); }
  static void PreviousShortRange() { StepOption(&VkMultiPlayerOptions::ShortRange, -1); }
  static void NextLowGravity() { StepOption(&VkMultiPlayerOptions::LowGravity, 1); }
  static void PreviousLowGravity() { StepOption(&VkMultiPlayerOptions::LowGravity, -1); }
  static void NextFastBullet() { StepOption(&VkMultiPlayerOptions::FastBullet, 1); }
  static void PreviousFastBullet() { StepOption(&VkMultiPlayerOptions::FastBullet, -1); }
  static void NextShootBehind() { StepOption(&VkMultiPlayerOptions::ShootBehind, 1); }
  static void PreviousShootBehind() { StepOption(&VkMultiPlayerOptions::ShootBehind, -1); }
  static void NextFairPlay() { StepOption(&VkMultiPlayerOptions::Handicap, 1); }
  static void PreviousFairPlay() { StepOption(&VkMultiPlayerOptions::Handicap, -1); }
  static void NextGhost() { StepOption(&VkMultiPlayerOptions::Ghost, 1); }
  static void PreviousGhost() { StepOption(&VkMultiPlayerOptions::Ghost, -1); }
  // The bots' difficulty wraps around; their number runs from pMinBots to pMaxBots and wraps.
  static void StepBotsDifficulty(int pStep);
  static void NextBotsDifficulty() { StepBotsDifficulty(1); }
  static void PreviousBotsDifficulty() { StepBotsDifficulty(-1); }
  static void StepBotsCount(int pStep, int pMinBots, int pMaxBots);
  static void NextBotsCount(int pMinBots, int pMaxBots) { StepBotsCount(1, pMinBots, pMaxBots); }
  static void PreviousBotsCount(int pMinBots, int pMaxBots) { StepBotsCount(-1, pMinBots, pMaxBots); }
  // How many of SpeedUp, Ghost, Jetpack, AutoJump, Invisible and Handicap are not Off.
  static int GetNbActiveModifers();

  // Statistics.
  static VkMultiPlayerStats GetStats(int pPlayerIndex);
  static VkMultiPlayerStats GetStats(const VkPlayer* pPlayer);
  static const VkMultiPlayerStats& TotalStats() { return _totalStats; }
  static void IncrementVictories(int pPlayerIndex);
  static void IncrementPoints(int pPlayerIndex, int pPoints);
  // Counted only while CanCollectStats, on the player's slot and the totals; no player, no count.
  static void IncrementShotsOnTarget(const VkPlayer* pPlayer);
  static void IncrementShotsTaken(const VkPlayer* pPlayer);
  static void InCrementTotalShots(const VkPlayer* pPlayer);
  static void IncrementDamages(const VkPlayer* pPlayer, int pDamages);
  static void IncrementSickMoves(const VkPlayer* pPlayer);
  static void IncrementEmptyShots(const VkPlayer* pPlayer);
  static void IncrementTimeAlive(const VkPlayer* pPlayer, float pTime);
  // FinalRank of every slot, best first; equal values share the best rank of their group (1, 1, 3, 4).
  static void SetRanksBasedOnVictories();
  static void SetRanksBasedOnPoints();
  // End of the match: every slot's ratios, then the awards into the stored records.
  static void SetAwards();

 private:
  // Off -> On -> Random -> Off, and back.
  static bool IsSlot(int pPlayerIndex) { return pPlayerIndex >= 0 && pPlayerIndex < 4; }
  // Adds to the player's record and the totals while stats are collected.
  template <typename T> static void Count(const VkPlayer* pPlayer, T VkMultiPlayerStats::*pField, T pAmount);
  template <typename TComparer> static void SetRanks(int VkMultiPlayerStats::*pField);

  static inline int _rounds = 0;
  static inline VkMultiPlayerOptions _matchSettings;
  static inline VkMultiPlayerOptions _roundOptions;
  static inline VkMultiPlayerStats _totalStats;
  static inline std::array<VkMultiPlayerStats, 4> _playerStats;
  static inline std::vector<int> _previousDraws;
  static inline std::array<int, 4> _cumulVictories{};
  static inline std::array<std::shared_ptr<VkVersusPlayer>, 4> _versusPlayers;
};
