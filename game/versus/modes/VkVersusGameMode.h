#pragma once
// What every versus mode shares: the round's fighter count and remaining slots, the bot of each
// slot, and the common rules: starting the bots, hiding everyone in an invisible round, showing a
// fighter who hits, the duel of the last two bots and a human winner's achievement.
#include <array>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

#include "game/bots/VkBot.h"
#include "game/core/settings/VkEnums.h"
#include "game/versus/VkIMultiplayerGameMode.h"
#include "platform/core/GameObject.h"

class VkCharacter;

class VkVersusGameMode : public Component, public VkIMultiplayerGameMode {
 public:
  static constexpr int NB_SLOTS = 4;

  int PlayerCount() const override { return _playerCount; }
  void SetPlayerCount(int pValue) override { _playerCount = pValue; }
  std::vector<int>& AvailablePlayers() override { return _availablePlayers; }
  void SetAvailablePlayers(std::vector<int> pValue) override { _availablePlayers = std::move(pValue); }

  // The bot that drives a slot, none for a human, an empty slot or before StartLevel.
  VkBot* Bot(int pSlot) const { return pSlot >= 0 && pSlot < NB_SLOTS ? _bots[pSlot] : nullptr; }

  // Reveal handlers (on the assailant's OnTouch and OnKill): a hit that leaves its victim alive
  // shows the assailant for a blink and hides the victim again; a kill shows the killer.
  void OnPlayerTouched(VkCharacter* pAssailant, VkCharacter* pVictim);
  void OnPlayerKilled(VkCharacter* pAssailant, VkCharacter* pVictim);

  // The fighter of a slot, none where nobody plays.
  static VkPlayer* PresentPlayer(int pSlot);
  static bool IsInvisibleRound();
  // A fighter of the round in its slot; none for a ghost or a character that is no player.
  static VkPlayer* RoundFighter(VkCharacter* pCharacter);
  // The colour index of a slot (the slot itself when none is set).
  static int ColorIndex(int pSlot);
  // Shows or hides a fighter through its versus player.
  static void ShowPlayer(VkPlayer* pPlayer, bool pShow);

 protected:
  using LoopFactory = std::function<VkBot::LoopPtr()>;
  using ObjectiveFactory = std::function<VkBot::ObjectivePtr()>;

  // Each bot with a fighter in list order, kept by its slot, then started by pStart.
  void StartBots(std::vector<VkBot*>& pBots, const std::function<void(VkBot&, VkPlayer&)>& pStart);
  // Each bot in list order: a target among all, a fresh loop and objective, avoiding players,
  // kept by its slot.
  void StartBots(std::vector<VkBot*>& pBots, const LoopFactory& pLoop, const ObjectiveFactory& pObjective);
  template <typename Loop, typename Objective> void StartBots(std::vector<VkBot*>& pBots) {
    StartBots(
        pBots, [] { return std::make_shared<Loop>(); }, [] { return std::make_shared<Objective>(); });
  }
  // Free for all: every present fighter is its own team, its gun of pType hitting the others.
  static void ArmEveryoneForThemselves(E_GunType pType);
  // Unless the round's Invisible option is Off, every present fighter is hidden.
  void StartInvisible();
  // With Invisible On, the reveal handlers follow the fighter's hits.
  void SubscribeRevealHandlers(VkPlayer* pPlayer);
  // When the slots left are exactly two bots, one of them, drawn at random, stops avoiding
  // players so the duel ends.
  void CheckTwoBotsLeft();
  // When the slots left are exactly two bots, one of them drawn at random; -1 otherwise.
  int DrawFreeBotOfLastTwo() const;
  // A one-off achievement for a winner who is not a bot.
  static void SetWinnerAchievement(int pPlayerIndex, E_Achievements pAchievement);
  // The mode's one instance of a stateless loop or objective, made on first use and shared by
  // its bots, so that switching a bot's brain during play allocates nothing.
  template <typename T> std::shared_ptr<T> Shared() {
    for (const auto& [type, made] : _shared)
      if (type == &typeid(T)) return std::static_pointer_cast<T>(made);
    auto made = std::make_shared<T>();
    _shared.emplace_back(&typeid(T), made);
    return made;
  }

  std::array<VkBot*, NB_SLOTS> _bots{};

 private:
  int _playerCount = 0;
  std::vector<int> _availablePlayers;
  std::vector<std::pair<const std::type_info*, std::shared_ptr<void>>> _shared;
};
