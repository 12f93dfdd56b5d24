#pragma once
// Two dodgeball cannons on stilts fire across the arena while the waves run, as in the versus
// mode; at each wave change they go back to the middle, and the next moves take the new wave
// step's time.
#include <optional>
#include <vector>

#include "engine/design/MnCoroutine.h"
#include "game/levels/VkIGameMode.h"
#include "game/versus/modes/VkDodgeball.h"

class VkDodgeballGameMode : public Component, public VkIGameMode, public VkDodgeballCannons {
 public:
  std::vector<float> _shootFrequencies{1.5f};  // seconds of a move, per wave step
  float _goBackDuration = 1;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    DescribeCannons(f);
    f.Field("ShootFrequencies", &VkDodgeballGameMode::_shootFrequencies, {0, 30});
    f.Field("GoBackDuration", &VkDodgeballGameMode::_goBackDuration, {0, 30});
  }
  // Three heights at least, a stilt height for each, and a move time.
  void CheckContent(LoadContext& pContext) override;

  void Init(VkEndlessGameLogic* pGameLogic, DataAsset* pData, int pNbPlayers) override;
  void StartGameMode(VkEndlessGameLogic*) override {}
  void PreNextPattern(VkEndlessGameLogic* pGameLogic, std::vector<VkEnemyData>& rpEnemyData) override;
  void ChangeDifficulty(int pNewDifficulty) override;
  void StopGameMode() override;

  float CurrentShootFreq() const { return _currentShootFreq; }
  bool IsGoingBack() const { return _isGoingBack; }
  bool IsPlayable() const { return _positionsCount >= 2; }

 private:
  Routine GoBackAsync();

  MorvinEngine::Design::MnCoroutine _shootCoroutine{this};
  bool _isGoingBack = true;
  float _currentShootFreq = 1.5f;
};
