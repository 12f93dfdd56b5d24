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
  static void NextSpeedUp() { Next(_matchSettings.SpeedUp); }
  static void PreviousSpeedUp() { Previous(_matchSettings.SpeedUp); }
  static void NextInvisible() { Next(_matchSettings.Invisible); }
  static void PreviousInvisible() { Previous(_matchSettings.Invisible); }
  static void NextTrempoline() { Next(_matchSettings.AutoJump); }
  static void PreviousTrempoline() { Previous(_matchSettings.AutoJump); }
  static void NextJetpack() { Next(_matchSettings.Jetpack); }
  static void PreviousJetpack() { Previous(_matchSettings.Jetpack); }
  static void NextShortRange() { Next(_matchSettings.ShortRange); }
  static void PreviousShortRange() { Previous(_matchSettings.ShortRange); }
  static void NextLowGravity() { Next(_matchSettings.LowGravity); }
  static void PreviousLowGravity() { Previous(_matchSettings.LowGravity); }
  static void NextFastBullet() { Next(_matchSettings.FastBullet); }
  static void PreviousFastBullet() { Previous(_matchSettings.FastBullet); }
  static void NextShootBehind() { Next(_matchSettings.ShootBehind); }
  static void PreviousShootBehind() { Previous(_matchSettings.ShootBehind); }
  // Fair play and ghosts are on or off: both steps flip them, and any other value becomes Off.
  static void NextFairPlay() { Flip(_matchSettings.Handicap); }
  static void PreviousFairPlay() { Flip(_matchSettings.Handicap); }
  static void NextGhost() { Flip(_matchSettings.Ghost); }
  static void PreviousGhost() { Flip(_matchSettings.Ghost); }
  static void NextBotsDifficulty();
  static void PreviousBotsDifficulty();
  static void NextBotsCount(int pMinBots, int pMaxBots);
  static void PreviousBotsCount(int pMinBots, int pMaxBots);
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
  static void Next(E_Option& pOption);
  static void Previous(E_Option& pOption);
  static void Flip(E_Option& pOption) { pOption = pOption == E_Option::Off ? E_Option::On : E_Option::Off; }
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
