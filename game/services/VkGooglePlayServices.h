/*
 * Implements the user, achievement and leaderboard interfaces over the same services. One user
 * object is shared with the other two, which ask it for the sign-in state before they report and
 * listen to its OnInitialized to open a screen after login. The ids sit in arrays whose positions
 * are the indices callers pass, so their order must not change on its own.
 */
#pragma once
// Sign-in, achievements and leaderboards over the platform's game services.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "game/core/services/VkIAchievements.h"
#include "game/core/services/VkILeaderboard.h"
#include "game/core/services/VkIUser.h"

class GameServices;

// OnInitialized can be raised again by a later Login, so a listener that wants a single answer
// must remove itself, as the ShowAfterLogin methods do.
class VkGooglePlayUser : public VkIUser {
 public:
  explicit VkGooglePlayUser(GameServices* pServices = nullptr);

  // Asked of the services on each read.
  bool IsSignedIn() override;
  // No name or id is offered: the two getters below return empty strings, and this tells callers
  // not to display a name.
  bool ShouldDisplayName() override { return false; }
  std::string DisplayedName() override { return {}; }
  std::string Id() override { return {}; }
  void Init() override;
  // OnInitialized follows whatever the outcome, so the start-up never waits on a refused sign-in.
  void Login() override;

 private:
  GameServices& _services;
};

// Turns game statistics into achievement reports. SetStatValue compares a total with a target on
// this side, while IncrementValue forwards steps without a comparison; both use the enum value as
// the array index.
class VkGooglePlayAchievements : public VkIAchievements {
 public:
  // The position is the numeric value of E_Achievements and also indexes the target table in
  // VkConstants, so the three must change together: entry 0 is versus_1000, entry 2 is first_win.
  // With fewer ids than the stated size the rest would be null pointers; with more it does not
  // compile.
  static constexpr std::array<const char*, 40> ACHIEVEMENT_IDS = {"versus_1000",
                                                                  "complete_tutorial",
                                                                  "first_win",
                                                                  "finish_story",
                                                                  "village_3_stars",
                                                                  "warehouse_3_stars",
                                                                  "versus_ghost",
                                                                  "versus_cats",
                                                                  "versus_bombs",
                                                                  "versus_stun",
                                                                  "versus_pass_rocket",
                                                                  "versus_trampoline",
                                                                  "versus_invisible",
                                                                  "jungle_3_stars",
                                                                  "laboratory_3_stars",
                                                                  "versus_no_shooting",
                                                                  "versus_flag",
                                                                  "versus_predator",
                                                                  "versus_last_man_not_shot",
                                                                  "versus_100",
                                                                  "destroy_500",
                                                                  "temple_3_stars",
                                                                  "arena_3_stars",
                                                                  "versus_100_accurracy",
                                                                  "versus_all_rounds_all_hearts",
                                                                  "versus_500",
                                                                  "destroy_in_row",
                                                                  "cup_bronze",
                                                                  "versus_third_eye",
                                                                  "versus_hearts",
                                                                  "mountain_3_stars",
                                                                  "space_3_stars",
                                                                  "cup_silver",
                                                                  "versus_parasites",
                                                                  "versus_fatal_dodgeball",
                                                                  "stadium_3_stars",
                                                                  "cup_gold",
                                                                  "versus_alien_pet",
                                                                  "versus_gold_rush",
                                                                  "ship_3_stars"};

  // A null pUser is accepted and counts as signed out, so reports and Show then do nothing.
  explicit VkGooglePlayAchievements(std::shared_ptr<VkIUser> pUser, GameServices* pServices = nullptr);
  ~VkGooglePlayAchievements() override;

  bool ShowInMenu() override { return true; }
  // Raised at once, without a sign-in: initialized here does not mean that reports will get
  // through.
  void Init() override { OnInitialized.Invoke(); }
  // Reports the achievement complete, once per run, when the value reaches its target.
  void SetStatValue(E_Achievements pAchievement, uint32_t pValue) override;
  void IncrementValue(E_Achievements pAchievement, uint32_t pValue) override;
  // Signed out: signs in first and opens the screen only if that succeeds.
  void Show() override;

 private:
  bool SignedIn() const { return _user && _user->IsSignedIn(); }
  void ShowAfterLogin();

  // Kept in memory and starting false, so a new object reports a reached target again. Sized from
  // the id array, so one index check covers both.
  std::array<bool, ACHIEVEMENT_IDS.size()> _isUnlocked{};
  std::shared_ptr<VkIUser> _user;
  // Expected to be the client the user object signs in with, because SignedIn asks the user and
  // not this one.
  GameServices& _services;
};

// Answers score queries through an event and not a return value, so a caller must subscribe to
// OnGetResult before calling GetResult.
class VkGooglePlayLeaderboard : public VkILeaderboard {
 public:
  // One board per story level, from level 1.
  static constexpr std::array<const char*, 10> LEADERBOARD_IDS = {
      "level_1", "level_2", "level_3", "level_4", "level_5", "level_6", "level_7", "level_8", "level_9", "level_10"};

  explicit VkGooglePlayLeaderboard(std::shared_ptr<VkIUser> pUser, GameServices* pServices = nullptr);
  ~VkGooglePlayLeaderboard() override;

  E_LeaderboardUI UIType() override { return E_LeaderboardUI::Custom; }
  void Init() override { OnInitialized.Invoke(); }
  // Answers at once through OnGetResult: the board's best pRange entries (only the player's own
  // for MyScore); a network error when signed out, an empty list for a board that does not exist.
  void GetResult(int pLeaderboardIndex, E_LeaderboardType pType, int pRange) override;
  // The score is passed on as given; no best score is kept or compared here.
  void UpdateScore(int pLeaderboardIndex, int pScore) override;
  void Show() override;

 private:
  bool SignedIn() const { return _user && _user->IsSignedIn(); }
  void ShowAfterLogin();

  std::shared_ptr<VkIUser> _user;
  GameServices& _services;
};
