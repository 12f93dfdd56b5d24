#pragma once
// Level game modes with no hazards of their own: the random mode runs one of its candidate modes
// at a time, another one at every wave change; the don't-kill-the-cats mode scars the screen for
// each cat shot and kills the fighter for one cat too many.
#include <optional>
#include <vector>

#include "engine/MnPlaylistedRandomNumber.h"
#include "engine/design/MnCoroutine.h"
#include "game/levels/VkEndlessLevelData.h"
#include "game/levels/VkIGameMode.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"

class VkCharacter;
class VkEnemy;

class VkRandomGameMode : public Component, public VkIGameMode {
 public:
  std::vector<VkGameModeData> _gameModeData;  // the candidates, each with its own data

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("GameModeData", &VkRandomGameMode::_gameModeData);
  }
  // Candidates that are game modes given the data they take.
  void CheckContent(LoadContext& pContext) override;

  const std::vector<VkGameModeData>& GameModeData() const { return _gameModeData; }

  void Awake() override;
  void OnDestroy() override;

  void Init(VkEndlessGameLogic* pGameLogic, DataAsset* pData, int pNbPlayers) override;
  void StartGameMode(VkEndlessGameLogic* pGameLogic) override;
  void PreNextPattern(VkEndlessGameLogic* pGameLogic, std::vector<VkEnemyData>& rpEnemyData) override;
  int PostNextPattern(VkEndlessGameLogic* pGameLogic) override;
  void ChangeDifficulty(int pNewDifficulty) override;
  void StopGameMode() override;

  // The current mode stops and a different one, drawn, starts.
  void NextGameMode();

  int Count() const { return static_cast<int>(_gameModes.size()); }
  VkIGameMode* GameMode(int pIndex) const;
  int CurrentIndex() const { return _current; }
  VkIGameMode* CurrentGameMode() const { return GameMode(_current); }

 private:
  std::vector<Ref<Component>> _gameModes;  // each candidate's mode component, in order
  MorvinEngine::MnPlaylistedRandomNumber _randomGameModes{0, -1};
  int _current = -1;
  Ref<Component> _gameLogic;
};

class VkDontKillTheCatsDudeGameMode : public Component, public VkIGameMode {
 public:
  int CatMax = 3;                         // cats the fighter may shoot; the next one kills him
  std::vector<Ref<GameObject>> Scars;     // one per cat shot, CatMax at least
  std::vector<Ref<GameObject>> EndScars;  // one after the other when he is killed
  float _scarFrequency = 0.15f;
  Ref<AudioSource> AttaqueSfx;  // with each end scar
  Ref<AudioSource> GroanSfx;    // once, as the end scars begin

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("CatMax", &VkDontKillTheCatsDudeGameMode::CatMax, {0, 50});
    f.Field("Scars", &VkDontKillTheCatsDudeGameMode::Scars);
    f.Field("EndScars", &VkDontKillTheCatsDudeGameMode::EndScars);
    f.Field("ScarFrequency", &VkDontKillTheCatsDudeGameMode::_scarFrequency, {0, 10});
    f.Field("AttaqueSfx", &VkDontKillTheCatsDudeGameMode::AttaqueSfx);
    f.Field("GroanSfx", &VkDontKillTheCatsDudeGameMode::GroanSfx);
  }
  // A scar for every cat the fighter may shoot.
  void CheckContent(LoadContext& pContext) override;

  void OnDestroy() override;

  void Init(VkEndlessGameLogic*, DataAsset*, int) override {}
  void StartGameMode(VkEndlessGameLogic* pGameLogic) override;
  // The waves change nothing here.
  void ChangeDifficulty(int) override {}
  void StopGameMode() override { _isGameOver = true; }

  void OnEnemyBeKilled(VkEnemy* pEnemy, bool pIsKilledByPlayer, VkCharacter* pAssaillant);

  int CatsKilled() const { return _catsKilled; }
  bool IsGameOver() const { return _isGameOver; }

 private:
  Routine ShowAllScars();

  int _catsKilled = 0;
  bool _isGameOver = false;
  bool _listening = false;
  MorvinEngine::Design::MnCoroutine _scarsRoutine{this};
};
