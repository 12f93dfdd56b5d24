#pragma once
// The brain that plays one versus fighter in place of a person. It presses the same inputs a
// touch player does, through the fighter's VkPlayerInput, after a reaction time; the round
// controller steps it once per frame.
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "game/bots/VkBotActions.h"
#include "game/bots/VkBotData.h"
#include "game/bots/VkBotInterfaces.h"
#include "game/core/settings/VkArenaGeometry.h"
#include "platform/core/Object.h"
#include "platform/core/Math.h"

class VkPlayer;
class VkPlayerInput;
class VkPlayerBullet;
class VkMoveController;
class VkManualShooterController;
class VkMultiGhost;
class VkActiveObstacles;

class VkBot {
 public:
  static constexpr int TEAM_IGNORE = -1;
  static constexpr int TEAM_GHOST = -2;
  static constexpr float PLAYER_RADIUS = 1.0f;
  static constexpr float HALF_BULLET = 0.15f;
  static constexpr float HALF_PLAYER = 0.5f;
  static constexpr float GUN_OFFSET_X = 1.0f;
  static constexpr float GUN_OFFSET_Y = 0.2f;
  static constexpr float BORDER = 3.0f;
  static constexpr float COLLECT_MIN_DIVE_DISTANCE = 1.0f;
  static constexpr float COLLECT_CLOSE_DISTANCE = 0.45f;
  static constexpr float COLLECT_DASH_MAX_DISTANCE = 1.75f;
  static constexpr int ODDS_CHANGE_DIRECTION = 5;
  static constexpr int ODDS_JUMP = 2;
  static constexpr int ODDS_DASH = 3;
  static constexpr float DIVE_DISTANCE = 2.0f;
  static constexpr float DOUBLE_JUMP_DISTANCE = 2.0f;
  static constexpr float DASH_DISTANCE = 1.0f;
  static constexpr float MID_AIR_DISTANCE = 3.0f;
  static constexpr float BULLET_UP_DISTANCE = 1.0f;
  static constexpr float DOUBLE_JUMP_MAX_HEIGHT = 4.0f;
  static constexpr float AVOID_DASH_DISTANCE = 1.5f;
  static constexpr float AVOID_MIN_CARE_DISTANCE = 1.5f;
  static constexpr float INVERSE_MARGIN = 0.3f;
  static constexpr float MOVE_LIMIT = 4.0f;
  static constexpr float ARENA_BORDER = VkArenaGeometry::SIDE_WALL_X;
  static constexpr float ARENA_GROUND = VkArenaGeometry::GROUND_Y;

  using ObjectivePtr = std::shared_ptr<VkIBotObjective>;
  using LoopPtr = std::shared_ptr<VkIBotBrainLoop>;

  VkBot();

  // Gathers the other fighters' bullets in hand and every present fighter, once, when pAddInfo.
  void Init(VkPlayer* pPlayer, VkPlayerInput* pPlayerInput, std::shared_ptr<const VkBotData> pBotData, bool pAddInfo);
  // Before Go: wanders, never shoots.
  void BeginCountdown(float pMaxShotDistance);
  void BeginMatch(LoopPtr pLoop, ObjectivePtr pBotObjective);
  void Update(float pDeltaTime);

  // Objectives and loop.
  void SetObjective(ObjectivePtr pObjective);
  // A running temporary objective keeps running and hands back to this one itself.
  void SetMainObjective(ObjectivePtr pObjective);
  void SetBrainLoop(LoopPtr pBrainLoop, bool pResetBrain);
  bool DoObjective();
  const ObjectivePtr& Objective() const { return _objective; }
  const ObjectivePtr& MainObjective() const { return _mainObjective; }
  const LoopPtr& BrainLoop() const { return _brainLoop; }

  // Targets.
  void PickTargetEnemyFromAll();
  void PickTargetEnemy(VkPlayer* pEnemy);
  void SetTargetPickerOverride(VkITargetPicker* pPicker);
  void HandlePlayerDied(VkPlayer* pPlayer);

  void Freeze() { IsFrozen = true; }
  void UnFreeze();
  void ResetFreeze() {
    FreezeHorizontal = 0;
    FreezeVertical = 0;
  }

  // Behaviours: each queues a timed action (silently refused under the locks).
  void Move(int pDirection);
  // Calls Move unless the fighter already faces that side.
  void Face(int pDirection);
  void Dash(int pDirection);
  void Jump();
  void Dive();
  void Shoot();
  void Wait(float pTime);
  void Wait();
  void AddAction(const VkBotAction& pAction);
  void UpdateActions(float pDeltaTime);
  void Wonder(bool pCanDoubleJump, bool pCanDash);
  void OnShot();
  void CollectBullet();
  // A ghost's pick: the other fighters' bullet lying free nearest horizontally.
  bool FindBulletToSteal();
  // Runs away with one of the ghost's carried bullets, drawn at random; false when it carries
  // none (then wanders again when pAssignWonder).
  bool CheckIfGhostStillHasBullets(bool pAssignWonder);
  // The queue and the running action dropped; the shoot and jetpack slots stay.
  void ClearActions();

  // Threats.
  bool CheckBullets();
  void AvoidBullet(Vec2 pBulletPosition, int pBulletDirection);

  // Enemies: a fighter of another slot and team, not dead. Positions as the bot sees them.
  bool TryAvoidEnemies();
  bool CheckEnemies();
  // The nearest enemy within pDistanceMax that faces the bot (and holds a bullet, when asked).
  bool CheckEnemies(float pDistanceMax, bool pCheckIfCanShoot);
  void AvoidEnemy(VkPlayer* pEnemy, Vec3 pEnemyPosition);
  bool CheckAnyEnemies();
  bool SoftCheckAnyEnemies();
  void SoftAvoidEnemy(VkPlayer* pEnemy, Vec3 pEnemyPosition);
  // Flees a point toward the other half of the arena.
  void Avoid(Vec3 pPosition);

  // Spots: seven columns at x = i * 1.5 - 4.5; Spot becomes the nearest safe one.
  void FindChickenSafeSpot(std::span<const bool> pSafeSpots);
  static bool GetLeftSafeSpot(int pCurrentIndex, std::span<const bool> pSpots, int& opIndex);
  static bool GetRightSpot(int pCurrentIndex, std::span<const bool> pSpots, int& opIndex);
  void GoToSpotAndStay();

  // Obstacles.
  bool CheckObstacles(bool pResetQueue);
  bool CheckOneDirObstacles(bool pResetQueue);
  bool CheckSingleObstacle(bool pResetQueue);
  bool AvoidObstacle(const VkIObstacle& pObstacle);
  bool AvoidOneDirObstacle(const VkIObstacle& pObstacle);
  bool RunAwayFromChasingObstacle(const VkIObstacle& pObstacle);
  bool RunAwayFromObstacle(const VkIObstacle& pObstacle);

  // What the actions, objectives and loops read.
  VkPlayer* Player() const { return _player.Get(); }
  // The ghost body this bot steers after its fighter died; none otherwise.
  VkMultiGhost* Ghost() const { return _ghost.Get(); }
  void SetGhost(VkMultiGhost* pGhost);
  VkPlayerInput* PlayerInput() const { return _playerInput.Get(); }
  VkMoveController* MoveController() const;
  VkManualShooterController* ShooterController() const;
  const VkBotData& BotData() const { return *_botData; }
  Vec3 PlayerPosition() const { return _playerPosition; }
  Vec3 GunPosition() const { return _gunPosition; }
  Vec3 TargetEnemyPosition() const { return _targetEnemyPosition; }
  VkPlayer* TargetEnemy() const { return _targetEnemy.Get(); }
  VkPlayerBullet* BulletToCollect() const { return _bulletToCollect.Get(); }
  void SetBulletToCollect(VkPlayerBullet* pBullet);
  bool CanDive() const { return _playerPosition.y >= DIVE_DISTANCE; }
  bool CanDoubleJump() const { return _playerPosition.y >= DOUBLE_JUMP_DISTANCE; }
  Vec2 PlayerArea() const { return _playerArea; }
  const std::vector<Ref<VkPlayerBullet>>& Bullets() const { return _bullets; }
  const std::vector<Ref<VkPlayer>>& AllPlayers() const { return _allPlayers; }

  // The queue, for labels and tests.
  const std::optional<VkBotAction>& CurrentAction() const { return _currentAction; }
  const VkBotActionQueue& ActionQueue() const { return _actionQueue; }
  const std::optional<VkBotAction>& ShootAction() const { return _shootAction; }
  const std::optional<VkBotAction>& JetpackAction() const { return _jetpackAction; }

  // Set by modes, the round controller and the obstacle checks.
  const std::vector<VkIObstacle*>* AllObstaclesToAvoid = nullptr;  // the mode's list
  // The mode's keeper of that list's active entries, when its hazards are on exactly while active.
  VkActiveObstacles* ActiveObstaclesToAvoid = nullptr;
  VkIObstacle* SingleObstacleToAvoid = nullptr;
  bool IsChasedByObstacle = false;
  Vec2 WarningArea{};
  Vec2 DangerArea{};
  Vec3 Spot{};
  bool IsGunEnabled = true;
  bool CanShoot = false;
  bool CanWonder = true;
  bool ShouldAvoidPlayers = false;
  bool ShouldCheckObstacles = false;
  bool ShouldCheckOneDirObstacles = false;
  bool ShouldCheckSingleObstacle = false;
  bool NoMoreHumans = false;
  bool IsFrozen = false;
  bool IsInverse = false;
  int FreezeHorizontal = 0;  // the side the bot may neither turn nor dash toward
  int FreezeVertical = 0;    // +1: no jumping, -1: no diving
  float MaxShotDistance = 0;

  static int Sign(float pValue) { return static_cast<int>(Mathf::Sign(pValue)); }

 private:
  void UpdateInfo();
  void UpdateShoot(float pDeltaTime);
  void TryToShoot();
  bool IsEnemy(const VkPlayer& pOther) const;
  // The fighter's local position; while it is invisible, off by up to pError on each axis.
  static Vec3 SamplePosition(const VkPlayer& pPlayer, Vec2 pError);
  // The running action gives way to the next one of the queue.
  void NextAction();
  // The nearest enemy horizontally, as sampled now (any facing, no distance limit).
  VkPlayer* NearestEnemy(Vec3& opPosition, float& opDistance);
  bool CheckObstacleList(bool pResetQueue, bool& pPending, bool (VkBot::*pAvoid)(const VkIObstacle&));

  // What every frame's update reads comes first, next to the flags above: a few cache lines.
  Ref<VkPlayer> _player;
  std::shared_ptr<const VkBotData> _botData;
  LoopPtr _brainLoop;
  float _checkShootTime = 0;
  float _checkBrainTime = 0;
  float _changeTargetTime = 0;
  Vec3 _playerPosition{};
  Vec3 _gunPosition{};
  Vec3 _targetEnemyPosition{};
  Ref<VkPlayer> _targetEnemy;
  std::optional<VkBotAction> _shootAction;
  std::optional<VkBotAction> _jetpackAction;
  std::optional<VkBotAction> _currentAction;
  ObjectivePtr _objective;
  Ref<VkMultiGhost> _ghost;
  Ref<VkPlayerInput> _playerInput;
  Ref<VkPlayerBullet> _bulletToCollect;
  VkBotActionQueue _actionQueue;
  bool _useTargetPickerOverride = false;
  VkITargetPicker* _targetPickerOverride = nullptr;
  ObjectivePtr _mainObjective;
  Vec2 _playerArea{};
  std::vector<Ref<VkPlayerBullet>> _bullets;
  std::vector<VkPlayer*> _potentialPlayerTargets;
  std::vector<Ref<VkPlayer>> _allPlayers;
};
