#pragma once
// The co-op tutorial, played as an entry of the story's level list by the fighters of the first
// two slots: the moves lesson by lesson, then each fighter picks its bullet up again, then a short
// series of enemies is killed one by one. It gives its level one star.
#include <memory>
#include <vector>

#include "game/characters/look/VkPlayerAmunitionsUI.h"
#include "game/characters/look/VkPlayerHealth.h"
#include "game/levels/VkEnemy.h"
#include "game/menus/screens/VkIntroScreen.h"
#include "game/tutorials/VkTutorialLogicBase.h"

// The enemy task: one enemy after the other, each coming in on the side the last one left from
// the other way; only a player's kill moves on to the next.
class VkEnemyWaveLesson : public Component {
 public:
  // The last enemy has been killed by a player.
  Event<> OnDoGoal;

  float _delay = 1;
  float _interDelay = 0.5f;
  std::vector<std::shared_ptr<Template>> _enemyPrefabs;  // in order of appearance
  std::vector<float> _enemyHeights;                      // one per template
  Vec3 _startPosition{0, 0, 0};
  int _startDirection = 1;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Delay", &VkEnemyWaveLesson::_delay, {0, 10});
    f.Field("InterDelay", &VkEnemyWaveLesson::_interDelay, {0, 10});
    f.Required("EnemyPrefabs", &VkEnemyWaveLesson::_enemyPrefabs);
    f.Field("EnemyHeights", &VkEnemyWaveLesson::_enemyHeights);
    f.Field("StartPosition", &VkEnemyWaveLesson::_startPosition);
    f.Field("StartDirection", &VkEnemyWaveLesson::_startDirection, {-1, 1});
  }

  // Every enemy needs its height.
  void CheckContent(LoadContext& pContext) override;
  // Makes the enemies, hidden until their turn.
  void Awake() override;
  void BeginLesson();

  int CurrentEnemyIndex() const { return _currentEnemyIndex; }
  const std::vector<Ref<VkEnemy>>& Enemies() const { return _enemies; }

 private:
  void CreateEnemies();
  void SpawnEnemy();
  // The next enemy's height; a template without one keeps the start position's own.
  void TakeHeight();
  void OnEnemyKilled(VkEnemy* pEnemy, bool pKilledByPlayer, VkCharacter* pAssaillant);
  Routine Delay();
  Routine SpawnEnemyAsync();

  int _currentEnemyIndex = 0;
  float _authoredHeight = 0;
  std::vector<Ref<VkEnemy>> _enemies;
};

class VkCoopTutorialLogic : public VkTutorialLogicBase {
 public:
  std::vector<Ref<VkPlayerHealth>> _playerUIs;            // by slot
  std::vector<Ref<VkPlayerAmunitionsUI>> _playerBullets;  // by slot
  std::string _enemyLessonKey;
  std::vector<Ref<VkMultiTutorialPlayerSign>> _signs;  // by slot
  Ref<VkCoopIntroScreen> _introScreen;
  Ref<VkEnemyWaveLesson> _enemyWavesLesson;

  template <typename F> static void Describe(F& f) {
    VkTutorialLogicBase::Describe(f);
    f.Field("PlayerUIs", &VkCoopTutorialLogic::_playerUIs);
    f.Field("PlayerBullets", &VkCoopTutorialLogic::_playerBullets);
    f.Field("EnemyLessonKey", &VkCoopTutorialLogic::_enemyLessonKey);
    f.Required("Signs", &VkCoopTutorialLogic::_signs);
    f.Field("IntroScreen", &VkCoopTutorialLogic::_introScreen);
    f.Required("EnemyWavesLesson", &VkCoopTutorialLogic::_enemyWavesLesson);
  }

  void StartLevel() override;
  // The pick-up task: each fighter's first bullet got back, or a shot that leaves one.
  void HandlePlayerBulletsChanged(VkManualShooterController* pShooter, int pCount);
  void HandleEnemyWaveTutorialDone();

  int PlayerCount() const { return _playerCount; }
  int PlayerLefts() const { return _playerLefts; }

 protected:
  void ResetSigns() override;
  void PrepareOutro() override;

 private:
  void InitPlayer(VkPlayer* pPlayer);
  Routine LaunchEnemiesTutorials();
  void EndLevel();
  VkMultiTutorialPlayerSign* Sign(int pSlot) const;

  int _playerLefts = 0;
  int _playerCount = 0;
};
