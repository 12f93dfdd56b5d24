#pragma once
// The game logic of one versus round: takes the round's mode and options from the match, makes
// the fighters, their bots and ghosts, shows the intro, runs the Ready/Go countdown, steps the
// bots, accrues gold and ends the round when at most one fighter is left.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/design/MnCoroutine.h"
#include "engine/design/MnPool.h"
#include "game/core/flow/VkIGameLogic.h"
#include "game/core/settings/VkEnums.h"
#include "game/versus/VkIMultiplayerGameMode.h"
#include "game/versus/VkMultiPlayerStats.h"
#include "game/versus/VkRoundScoring.h"
#include "game/menus/screens/VkIInGameScreens.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"

class VkAlertFeedback;
class VkBot;
class VkBotData;
class VkCharacter;
class VkDynamicCamera;
class VkEntryPoint;
class VkPlayer;
class VkPlayerAmunitionsUI;
class VkPlayerHealth;
class VkTimeAttackGameMode;

class VkMultiPlayerLogic : public Component, public VkIGameLogic {
 public:
  using PoolRef = Ref<MorvinEngine::Design::MnPool>;

  Ref<VkTimeAttackGameMode> _timeAttackGameMode;
  float _delayBeforeStopRecording = 1;
  float _delayAfterEnd = 1;
  std::shared_ptr<Template> _pauseMenuPrefab;
  std::shared_ptr<::Sprite> _playerOutlineSprite;
  std::shared_ptr<Template> _outroScreenPrefab;
  float _wallOffset = 0;
  std::vector<Ref<VkAlertFeedback>> _alterFeedback;  // by player colour index
  PoolRef _overrideImpactVfxPool;
  PoolRef _poofPool;
  PoolRef _ghostApparitionFxPool;
  PoolRef _loseFxPool;
  PoolRef _pickUpFxPool;
  PoolRef _rocketExplosionPool;
  Ref<VkIIntroScreen> _introScreen;
  std::shared_ptr<::Sprite> _catAngelWingsSprite;
  std::vector<Ref<VkPlayerHealth>> _playerUIs;            // by slot
  std::vector<Ref<VkPlayerAmunitionsUI>> _playerBullets;  // by slot
  float _speedUpFrequency = 0;
  Ref<Canvas> _parentUI;
  std::shared_ptr<Template> _jetpackPlayerPrefab;
  std::vector<std::shared_ptr<::Sprite>> _jetpackSprites;  // by player colour index
  std::vector<std::shared_ptr<Template>> _ghostPrefabs;    // by slot
  float _ghostSpeedFactor = 1;
  float _ghostAlpha = 1;
  float _spawnGhostDelay = 0;
  std::string _roundLoc;
  std::string _fightLoc;
  std::string _finalRoundLoc;
  Ref<Animator> _resultAnimator;
  Ref<Label> _resultLabel;
  std::vector<Ref<Graphic>> _resultImages;
  std::string _drawKey;
  std::string _playerKey;
  std::string _winKey;
  float _scaleMin = 0;
  float _scaleMax = 0;
  float _heightMin = 0;
  float _heightMax = 0;
  std::vector<std::shared_ptr<VkBotData>> _botsData;  // by difficulty
  std::shared_ptr<Template> _lowGravityFxPrefab;
  std::shared_ptr<::Sprite> _fastBulletSprite;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("TimeAttackGameMode", &VkMultiPlayerLogic::_timeAttackGameMode);
    f.Field("DelayBeforeStopRecording", &VkMultiPlayerLogic::_delayBeforeStopRecording, {0, 60});
    f.Field("DelayAfterEnd", &VkMultiPlayerLogic::_delayAfterEnd, {0, 60});
    f.Field("PauseMenuPrefab", &VkMultiPlayerLogic::_pauseMenuPrefab);
    f.Field("PlayerOutlineSprite", &VkMultiPlayerLogic::_playerOutlineSprite);
    f.Field("OutroScreenPrefab", &VkMultiPlayerLogic::_outroScreenPrefab);
    f.Field("WallOffset", &VkMultiPlayerLogic::_wallOffset);
    f.Field("AlterFeedback", &VkMultiPlayerLogic::_alterFeedback);
    f.Field("OverrideImpactVfxPool", &VkMultiPlayerLogic::_overrideImpactVfxPool);
    f.Field("PoofPool", &VkMultiPlayerLogic::_poofPool);
    f.Field("GhostApparitionFxPool", &VkMultiPlayerLogic::_ghostApparitionFxPool);
    f.Field("LoseFxPool", &VkMultiPlayerLogic::_loseFxPool);
    f.Field("PickUpFxPool", &VkMultiPlayerLogic::_pickUpFxPool);
    f.Field("RocketExplosionPool", &VkMultiPlayerLogic::_rocketExplosionPool);
    f.Field("IntroScreen", &VkMultiPlayerLogic::_introScreen);
    f.Field("CatAngelWingsSprite", &VkMultiPlayerLogic::_catAngelWingsSprite);
    f.Field("PlayerUIs", &VkMultiPlayerLogic::_playerUIs);
    f.Field("PlayerBullets", &VkMultiPlayerLogic::_playerBullets);
    f.Field("SpeedUpFrequency", &VkMultiPlayerLogic::_speedUpFrequency, {0, 600});
    f.Field("ParentUI", &VkMultiPlayerLogic::_parentUI);
    f.Field("JetpackPlayerPrefab", &VkMultiPlayerLogic::_jetpackPlayerPrefab);
    f.Field("JetpackSprites", &VkMultiPlayerLogic::_jetpackSprites);
    f.Field("GhostPrefabs", &VkMultiPlayerLogic::_ghostPrefabs);
    f.Field("GhostSpeedFactor", &VkMultiPlayerLogic::_ghostSpeedFactor, {0, 10});
    f.Field("GhostAlpha", &VkMultiPlayerLogic::_ghostAlpha, {0, 1});
    f.Field("SpawnGhostDelay", &VkMultiPlayerLogic::_spawnGhostDelay, {0, 60});
    f.Field("RoundLoc", &VkMultiPlayerLogic::_roundLoc);
    f.Field("FightLoc", &VkMultiPlayerLogic::_fightLoc);
    f.Field("FinalRoundLoc", &VkMultiPlayerLogic::_finalRoundLoc);
    f.Field("ResultAnimator", &VkMultiPlayerLogic::_resultAnimator);
    f.Field("ResultLabel", &VkMultiPlayerLogic::_resultLabel);
    f.Field("ResultImages", &VkMultiPlayerLogic::_resultImages);
    f.Field("DrawKey", &VkMultiPlayerLogic::_drawKey);
    f.Field("PlayerKey", &VkMultiPlayerLogic::_playerKey);
    f.Field("WinKey", &VkMultiPlayerLogic::_winKey);
    f.Field("ScaleMin", &VkMultiPlayerLogic::_scaleMin, {0, 10});
    f.Field("ScaleMax", &VkMultiPlayerLogic::_scaleMax, {0, 10});
    f.Field("HeightMin", &VkMultiPlayerLogic::_heightMin);
    f.Field("HeightMax", &VkMultiPlayerLogic::_heightMax);
    f.Field("BotsData", &VkMultiPlayerLogic::_botsData);
    f.Field("LowGravityFxPrefab", &VkMultiPlayerLogic::_lowGravityFxPrefab);
    f.Field("FastBulletSprite", &VkMultiPlayerLogic::_fastBulletSprite);
  }

  VkMultiPlayerLogic();
  ~VkMultiPlayerLogic() override;

  void Awake() override;
  void Update() override;
  void LateUpdate() override;

  void Init(VkEntryPoint* pEntryPoint) override;
  void StartLevel() override;
  // The intro's start button: the countdown.
  void Launch();
  // Go.
  void HandleLaunch();
  void SpeedUp();
  void Quit();
  void RemoveBot(int pPlayerIndex);
  Routine SpawnGhostAsync(VkPlayer* pPlayer);

  // Round scoring by victories: the winner slot, or -1 for a draw. pBeginWinCrown (may be
  // empty) gets the winner and its new victories, for its score widget's crown.
  int ShowResults(const std::function<void(int, int)>& pBeginWinCrown);
  // Championship points by groups of fighters who left close together. pShow sees each ranked
  // fighter before its points are added, pUpdateRank each slot once the ranks are set; both may
  // be empty.
  void ShowResults(const std::function<void(const VkRoundScoring::PointsEntry&)>& pShow,
                   const std::function<void(int)>& pUpdateRank);

  VkTimeAttackGameMode* TimeAttackGameMode() const { return _timeAttackGameMode.Get(); }
  // The round's screens, as the menus made them (T: their concrete type, for the tests).
  template <typename T = VkIPauseScreen> T* PauseMenu() const { return dynamic_cast<T*>(_pauseMenu.Get()); }
  template <typename T = VkIOutroScreen> T* OutroScreen() const { return dynamic_cast<T*>(_outro.Get()); }
  VkIMultiplayerGameMode* GameMode() const { return _gameMode.Get(); }
  VkEntryPoint* EntryPoint() const { return _entryPoint.Get(); }
  const std::vector<VkMultiRanking>& Ranking() const { return _ranking; }
  const std::vector<VkBot*>& Bots() const { return _bots; }
  VkPlayer* GhostPlayer(int pSlot) const;
  VkBot* GhostBot(int pSlot) const;
  int Winner() const { return _winner; }
  int NbPlayers() const { return _nbPlayers; }
  int NbHumanPlayers() const { return _nbHumanPlayers; }
  float RoundTime() const { return _time; }
  float GoldToAdd() const { return _goldToAdd; }
  bool HasShot(int pSlot) const { return pSlot >= 0 && pSlot < 4 && _hasShot[static_cast<size_t>(pSlot)]; }
  int HeartsLost(int pSlot) const { return pSlot >= 0 && pSlot < 4 ? _heartsLost[static_cast<size_t>(pSlot)] : 0; }
  bool CanUpdate() const { return _canUpdate; }
  bool IsEnding() const { return !_canCheckEnd; }

  // The bot data of a stored difficulty; an index out of range takes the default difficulty,
  // with one warning per controller.
  std::shared_ptr<VkBotData> BotData(E_BotsDifficulty pDifficulty);
  // The song start of a later round: a uniform draw over every entry; 0 when there is none.
  static float DrawSongEntryPoint(const std::vector<float>& pEntryPoints);
  // The number a player is called by: its colour index counted from 1.
  static int PlayerNumber(int pSlot);
  // The gold handed to the outro: the whole part of the accrued gold, plus 1.
  static int GoldToGive(float pGoldToAdd);

 private:
  // The mode component of the template's copy; false, with the copy gone, when it has none.
  bool MakeGameMode(const std::shared_ptr<Template>& pPrefab);
  void InitGameMode();
  void InitPlayer(VkPlayer* pPlayer, VkAlertFeedback* pAlertFeedback);
  void PrepareGhost(VkPlayer* pPlayer);
  GameObject* AddOutline(VkPlayer* pPlayer, Color pColor);
  Routine IncrementTimeAsync();
  Routine WaitForSpeedUp();
  Routine LaunchAnimatedPropAsync();
  Routine EndLevelAsync();
  void EndLevel();
  void SetResultColor(Color pColor);
  Routine FinishLevel();
  static bool IsOn(E_Option pOption) { return pOption == E_Option::On; }

  void OnPlayerShot(VkCharacter* pCharacter);
  void HandlePlayerIsNotAPeaceLover(VkCharacter* pCharacter);
  void OnPlayerTouchOnTarget(VkCharacter* pAssailant, VkCharacter* pVictim);
  void OnPlayerTouch(VkCharacter* pAssailant, VkCharacter* pVictim);
  void HandlePlayerBeTouched(VkPlayer* pPlayer, int pDamages, int pDirection, E_DeathType pDeathType);
  void HandlePlayerEmptyShot(VkPlayer* pPlayer);
  void HandlePlayerDashed(VkPlayer* pPlayer);
  void HandlePlayerJumped(VkPlayer* pPlayer);
  void OnPlayerDied(VkPlayer* pPlayer, E_DeathType pDeathType, const std::string& pData);

  // What every frame's updates read, together.
  bool _canUpdate = false;
  bool _canCheckEnd = true;
  float _time = 0;
  float _goldToAdd = 0;
  float _goldStep = 0;
  Ref<VkIMultiplayerGameMode> _gameMode;
  Ref<VkIPauseScreen> _pauseMenu;
  std::vector<VkBot*> _bots;
  Ref<VkDynamicCamera> _dynamicCamera;
  Ref<VkEntryPoint> _entryPoint;
  std::vector<VkMultiRanking> _ranking;
  MorvinEngine::Design::MnCoroutine _speedUpCoroutine{this};
  MorvinEngine::Design::MnCoroutine _incrementTimeAliveCoroutine{this};
  std::array<Ref<VkPlayer>, 4> _ghostPlayers;
  std::array<std::unique_ptr<VkBot>, 4> _ghostBots;
  std::vector<std::unique_ptr<VkBot>> _ownedBots;
  int _winner = -1;
  std::array<bool, 4> _hasShot{};
  int _nbPlayers = 0;
  int _nbHumanPlayers = 0;
  std::array<int, 4> _heartsLost{};
  bool _warnedBotsData = false;
  Ref<VkIOutroScreen> _outro;
};
