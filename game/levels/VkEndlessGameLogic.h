/*
 * Takes a level through a set order: Init receives the entry point, StartLevel begins, Launch runs
 * the countdown once the intro has hidden, and HandlOnFirstWaveStarted opens play. From then on
 * the wave cycle turns a pattern into enemies taken from the pools, holds them in _wave and
 * activates each when its delay has run out. Deaths come back through OnEnemyKilled and
 * OnPlayerDied, and EndLevel closes the level. These steps are spread over callbacks and
 * coroutines and share the wave, the counters and the state flags, so one step can't assume that
 * another ran in the same frame.
 */
#pragma once
// The game logic of a story level: one fighter against waves of enemy patterns, with the
// level's game modes and the speed-up every few waves. A point per enemy killed by a hit, a
// combo, gold per second of play; the fighter's death ends the level on its stars, the high
// score, the replay and the outro.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/design/MnCoroutine.h"
#include "engine/design/MnPool.h"
#include "game/core/flow/VkIGameLogic.h"
#include "game/core/settings/VkEnums.h"
#include "game/core/utils/VkPreviousBool.h"
#include "game/levels/VkWaveGenerator.h"
#include "platform/anim/Animator.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"

namespace MorvinEngine::UI {
class MnScaledAnimatedTextMesh;
}
// Just pointers and Refs to these classes appear below, so declaring them is enough and keeps
// their headers out of every includer. An inline method that reaches into one of them would need
// its full header here.
class VkAlertFeedback;
class VkCharacter;
class VkCoopIntroScreen;
class VkCoopOutroScreen;
class VkDynamicCamera;
class VkEnemy;
class VkEntryPoint;
class VkIGameMode;
class VkPauseMenuPanel;
class VkPlayer;
class VkPlayerAmunitionsUI;
class VkPlayerHealth;
class VkStarDisplay;
class VkTimeAttackGameMode;
class VkValueLocalizedString;

class VkEndlessGameLogic : public Component, public VkIGameLogic {
 public:
  using PoolRef = Ref<MorvinEngine::Design::MnPool>;
  static constexpr int COMBO_VALUE = 50;
  // Animators find a trigger by its name, so this text must match the parameter in the animator
  // controllers exactly, including case.
  static constexpr const char* TRIGGER_SHOW = "Show";

  float _delayBeforeStopRecording = 1;
  float _starDuration = 1;
  float _delayAfterEnd = 1;
  // An enemy type of value 2 uses pool 2 on the ground and pool 6 in the air. The order is the one
  // VkEnemyTypes checks for its eight templates, so moving an entry changes which enemy appears.
  std::vector<PoolRef> _enemyPools;  // by pool index: the enemy type, + 4 flying
  PoolRef _judgePool;
  PoolRef _judgeFlyPool;
  std::vector<Ref<VkPlayerHealth>> _playerUIs;
  std::vector<Ref<VkPlayerAmunitionsUI>> _playerBullets;
  Ref<MorvinEngine::UI::MnScaledAnimatedTextMesh> _scoreLabel;
  Ref<Label> _highScoreLabel;
  Ref<VkCoopIntroScreen> _introScreen;
  std::shared_ptr<Template> _outroScreenPrefab;
  Ref<Canvas> _parentUI;
  std::shared_ptr<Template> _pauseMenuPrefab;
  Ref<VkTimeAttackGameMode> _timeAttackGameMode;
  std::shared_ptr<::Sprite> _outlineSprite;
  std::vector<Ref<VkAlertFeedback>> _alertFeedback;  // by player colour index
  std::shared_ptr<::Sprite> _catAngelWingsSprite;
  std::string _readyLoc;
  std::string _fightLoc;
  Ref<Canvas> _resultCanvas;
  Ref<Animator> _resultAnimator;
  Ref<Label> _resultLabel;
  Ref<Label> _newHighScoreLabel;
  Ref<Animator> _waveAnimator;
  Ref<VkValueLocalizedString> _waveLabel;
  float _preWaveDelay = 1;
  float _waveWaitDuration = 1;
  float _delay = 1;
  int _nbWavesBeforeSpeedUp = 3;  // wave changes per speed-up; 0 or 1: never
  std::vector<Ref<VkStarDisplay>> _stars;
  std::vector<std::shared_ptr<::Sprite>> _shortGunSprites;  // by player colour index

  // At every wave change.
  Event<> OnDifficultyChanged;

  // Ties each field to the name it has in the level's data. The names are plain strings, so
  // renaming a member leaves the data readable, while renaming a string cuts the field off from
  // its stored value. The pairs in braces are the lower and upper bounds of the numbers.
  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("DelayBeforeStopRecording", &VkEndlessGameLogic::_delayBeforeStopRecording, {0, 60});
    f.Field("StarDuration", &VkEndlessGameLogic::_starDuration, {0, 60});
    f.Field("DelayAfterEnd", &VkEndlessGameLogic::_delayAfterEnd, {0, 60});
    f.Field("EnemyPools", &VkEndlessGameLogic::_enemyPools);
    f.Field("JudgePool", &VkEndlessGameLogic::_judgePool);
    f.Field("JudgeFlyPool", &VkEndlessGameLogic::_judgeFlyPool);
    f.Field("PlayerUIs", &VkEndlessGameLogic::_playerUIs);
    f.Field("PlayerBullets", &VkEndlessGameLogic::_playerBullets);
    f.Field("ScoreLabel", &VkEndlessGameLogic::_scoreLabel);
    f.Field("HighScoreLabel", &VkEndlessGameLogic::_highScoreLabel);
    f.Field("IntroScreen", &VkEndlessGameLogic::_introScreen);
    f.Field("OutroScreenPrefab", &VkEndlessGameLogic::_outroScreenPrefab);
    f.Field("ParentUI", &VkEndlessGameLogic::_parentUI);
    f.Field("PauseMenuPrefab", &VkEndlessGameLogic::_pauseMenuPrefab);
    f.Field("TimeAttackGameMode", &VkEndlessGameLogic::_timeAttackGameMode);
    f.Field("OutlineSprite", &VkEndlessGameLogic::_outlineSprite);
    f.Field("AlertFeedback", &VkEndlessGameLogic::_alertFeedback);
    f.Field("CatAngelWingsSprite", &VkEndlessGameLogic::_catAngelWingsSprite);
    f.Field("ReadyLoc", &VkEndlessGameLogic::_readyLoc);
    f.Field("FightLoc", &VkEndlessGameLogic::_fightLoc);
    f.Field("ResultCanvas", &VkEndlessGameLogic::_resultCanvas);
    f.Field("ResultAnimator", &VkEndlessGameLogic::_resultAnimator);
    f.Field("ResultLabel", &VkEndlessGameLogic::_resultLabel);
    f.Field("NewHighScoreLabel", &VkEndlessGameLogic::_newHighScoreLabel);
    f.Field("WaveAnimator", &VkEndlessGameLogic::_waveAnimator);
    f.Field("WaveLabel", &VkEndlessGameLogic::_waveLabel);
    f.Field("PreWaveDelay", &VkEndlessGameLogic::_preWaveDelay, {0, 60});
    f.Field("WaveWaitDuration", &VkEndlessGameLogic::_waveWaitDuration, {0, 60});
    f.Field("Delay", &VkEndlessGameLogic::_delay, {0, 60});
    f.Field("NbWavesBeforeSpeedUp", &VkEndlessGameLogic::_nbWavesBeforeSpeedUp, {0, 1000});
    f.Field("Stars", &VkEndlessGameLogic::_stars);
    f.Field("ShortGunSprites", &VkEndlessGameLogic::_shortGunSprites);
  }

  VkEndlessGameLogic();
  ~VkEndlessGameLogic() override;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void Init(VkEntryPoint* pEntryPoint) override;
  void StartLevel() override;
  // The intro has hidden: the countdown.
  void Launch();
  // The countdown is over: play.
  void HandlOnFirstWaveStarted();
  void Quit();

  // Takes the same parameters as VkEnemy::OnBeKilled. An enemy that walks out through a wall is
  // reported too, with pKilledByPlayer false and pAssaillant null, so the flag must be read before
  // the assailant is used.
  void OnEnemyKilled(VkEnemy* pEnemy, bool pKilledByPlayer, VkCharacter* pAssaillant);
  void OnChickenExploded();
  void HandlePlayerTouched(VkPlayer* pPlayer, int pDamage, int pDirection, E_DeathType pDeathType);
  void OnPlayerDied(VkPlayer* pPlayer, E_DeathType pDeathType, const std::string& pData);
  void EndLevel(E_DeathType pDeathType);

  // The wave cycle.
  void NextPattern();
  bool CheckDifficulty();
  // The list comes in by non-const reference, so the caller's own vector can be changed by the
  // call.
  void NextPattern(std::vector<VkEnemyData>& pEnemies);
  // An enemy of pPool (pFlyingPool when it flies; a cat never does), placed and waiting.
  VkEnemy* CreateSpecialEnemy(const VkEnemyData& pEnemyData, MorvinEngine::Design::MnPool* pPool,
                              MorvinEngine::Design::MnPool* pFlyingPool);
  void UpdateSpriteOrder(VkEnemy* pEnemy);
  void ShowWave();
  // Activates the enemies due by pTime; true once none is left waiting.
  bool CheckEnemies(float pTime);

  // A reference to the live list, not a copy. A loop over it breaks if the wave gains or loses an
  // entry meanwhile, so copy it first when the loop can activate or spawn enemies.
  const std::vector<Ref<VkEnemy>>& Wave() const { return _wave; }
  int DifficultyIndex() const { return _difficultyIndex; }
  int Difficulty() const { return _difficulty; }
  int WaveNumber() const { return _waveNumber; }
  int EnemiesInArena() const { return _enemiesInArena; }
  int Score() const { return _score; }
  int Combo() const { return _combo; }
  float GoldToAdd() const { return _goldToAdd; }
  bool IsPlaying() const { return _isPlaying; }
  int NbPlayers() const { return _nbPlayers; }
  int StarsWon() const { return _starsWon; }
  bool IsFinished() const { return _isFinished; }
  // The pause menu and the outro are not described fields: the data holds their templates, and
  // these handles start empty. Callers must expect null until the objects have been made.
  VkPauseMenuPanel* PauseMenu() const { return _pauseMenu.Get(); }
  VkCoopOutroScreen* OutroScreen() const { return _outro.Get(); }
  VkEntryPoint* EntryPoint() const { return _entryPoint.Get(); }
  VkTimeAttackGameMode* TimeAttackGameMode() const { return _timeAttackGameMode.Get(); }
  const std::vector<VkIGameMode*>& GameModes() const { return _gameModes; }
  // The leaderboard and star flag of a level: its 1-based index less one, or -1 out of range.
  static int LevelSlot(int pLevelIndex, size_t pCount);

 private:
  void InitPlayer(VkPlayer* pPlayer);
  void Place(VkEnemy* pEnemy, const VkEnemyData& pEnemyData, bool pFlying);
  MorvinEngine::Design::MnPool* EnemyPool(int pIndex);
  // VkEnemy::OnBeKilled is static and outlives any one level. A handler left on it would be called
  // on a destroyed object by the next enemy death, so it has to come off before this component
  // goes.
  void Unsubscribe();

  Routine LaunchAsync();
  Routine UpdateEnemies();
  Routine WaitForArenaToBeEmpty();
  Routine LaunchAnimatedPropAsync();
  // The death type is passed by value, so the coroutine keeps its own copy across its waits. A
  // reference could point to a variable of a caller that has long returned.
  Routine FinishLevel(E_DeathType pDeathType);

  Ref<VkDynamicCamera> _dynamicCamera;
  Ref<VkEntryPoint> _entryPoint;
  // Shared ownership keeps the level's data alive for as long as this logic uses it, even if the
  // game manager is given another level.
  std::shared_ptr<VkEndlessLevelData> _endlessLevelData;
  Ref<VkPauseMenuPanel> _pauseMenu;
  Ref<VkCoopOutroScreen> _outro;
  // Runs parallel to _gameModeRefs: entry i of both is the same mode. A plain pointer can't show
  // that its object is gone, so the handle at the same index is the one to test. Add and remove in
  // both lists together, or the test looks at the wrong mode.
  std::vector<VkIGameMode*> _gameModes;
  std::vector<Ref<Component>> _gameModeRefs;  // the same, as handles that see them destroyed
  int _nbPlayers = 0;
  int _playersLeft = 0;
  // Both this and _isFinished start false. A false _isPlaying alone therefore doesn't tell a level
  // still in its countdown from one that is over; _isFinished settles that.
  bool _isPlaying = false;
  bool _isFinished = false;
  bool _subscribed = false;
  int _score = 0;
  int _combo = 0;
  bool _hasAwardedComboAchievement = false;
  float _goldStep = 0;
  // A float, so that the small share of gold earned in one frame can add up. An int would drop
  // each gain below 1 and the total would stay at 0.
  float _goldToAdd = 0;
  int _starsWon = 0;

  // Holds Refs because pooled enemies are owned elsewhere; the list merely tracks those not yet
  // activated.
  std::vector<Ref<VkEnemy>> _wave;  // spawned, waiting for their delay
  std::vector<VkEnemyData> _pattern;
  int _waveNumber = 0;
  int _waveBeforeSpeedUpCount = 0;
  int _difficulty = 0;
  int _difficultyIndex = 0;
  int _maxSet = 0;
  VkWaveGenerator _waveGenerator;
  bool _flipX = false;
  bool _flipY = false;
  VkPreviousBool _previousFlipX;
  VkPreviousBool _previousFlipY;
  int _enemiesInArena = 0;
  int _lastSpriteIndex = 0;
  bool _warnedPools = false;
  std::vector<SpriteRenderer*> _renderers;
  // Empty until a coroutine has been stored, so test it before using it.
  std::optional<MorvinEngine::Design::MnCoroutine> _updateEnemiesCoroutine;
};
