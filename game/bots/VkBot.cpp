/*
 * Steers a computer-controlled fighter by turning what it perceives into queued actions. Update
 * caches the positions first, then handles shooting and pending hazard checks, then runs the
 * objective and the brain loop when their timer is up, and last advances the actions. The
 * decisions work on the cached positions, so UpdateInfo has to come before them. Movement goes
 * through one queue, while a shot and a jetpack burst run beside it. The hazard code also sets
 * FreezeHorizontal and FreezeVertical, which make Move, Dash, Jump and Dive refuse the barred
 * direction until they are reset.
 */
#include "game/bots/VkBot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/bots/VkActiveObstacles.h"
#include "game/bots/VkBotLoops.h"
#include "game/bots/VkBotObjectives.h"
#include "game/characters/VkMoveController.h"
#include "game/characters/VkPlayer.h"
#include "game/characters/VkPlayerInput.h"
#include "game/characters/weapons/VkManualShooterController.h"
#include "game/characters/weapons/VkPlayerBullet.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/utils/VkMath.h"
#include "game/versus/VkMultiGhost.h"
#include "platform/core/Time.h"

VkBot::VkBot() { _potentialPlayerTargets.reserve(3); }

// ---- creation and start

void VkBot::Init(VkPlayer* pPlayer, VkPlayerInput* pPlayerInput, std::shared_ptr<const VkBotData> pBotData,
                 bool pAddInfo) {
  _player = Ref<VkPlayer>(pPlayer);
  _playerInput = Ref<VkPlayerInput>(pPlayerInput);
  // Missing data is replaced by defaults, so the rest of the class uses _botData without a null
  // check.
  _botData = pBotData ? std::move(pBotData) : std::make_shared<VkBotData>();
  IsGunEnabled = true;
  CanShoot = false;
  CanWonder = true;
  ShouldAvoidPlayers = false;
  NoMoreHumans = false;
  IsFrozen = false;
  // The side of a square around the fighter: a skin of 0.25 gives 2 * 0.25 + 0.5 = 1.
  float area = 2 * _botData->Skin() + 0.5f;
  _playerArea = Vec2(area, area);
  ResetFreeze();
  if (!pAddInfo || !pPlayer) return;
  const auto& players = VkGameManager::Instance()->Players();
  for (const Ref<VkPlayer>& ref : players) {
    VkPlayer* other = ref.Get();
    // The bot's own bullets are left out, since this list serves for dodging and stealing.
    if (!other || other->PlayerIndex() == pPlayer->PlayerIndex()) continue;
    if (VkManualShooterController* gun = other->PlayerInputManager()->ShooterController())
      for (const Ref<VkPlayerBullet>& b : gun->PlayerBullets)
        if (b.Get()) _bullets.push_back(b);
  }
  // The bot itself is in this list too; IsEnemy filters it out by its player index.
  _allPlayers.clear();
  for (const Ref<VkPlayer>& ref : players)
    if (ref.Get()) _allPlayers.push_back(ref);
}

void VkBot::BeginCountdown(float pMaxShotDistance) {
  MaxShotDistance = pMaxShotDistance;
  SetObjective(std::make_shared<VkWanderObjective>());
  _brainLoop = std::make_shared<VkObjectiveOnlyLoop>();
}

void VkBot::BeginMatch(LoopPtr pLoop, ObjectivePtr pBotObjective) {
  _brainLoop = std::move(pLoop);
  // Copied before the next line moves the pointer away: the bot returns to this objective after a
  // temporary one, such as collecting a bullet.
  _mainObjective = pBotObjective;
  SetObjective(std::move(pBotObjective));
  // The timers start full, so the bot neither shoots nor thinks on the first tick of the match.
  _checkShootTime = _botData->CheckShootFreq();
  _checkBrainTime = _botData->CheckBrainFreq();
  _changeTargetTime = _botData->ChangeTargetFreq();
}

void VkBot::Update(float pDeltaTime) {
  if (IsFrozen || !_player.Get()) return;
  // Runs even without a brain loop, so the cached positions are fresh when one is set.
  UpdateInfo();
  if (!_brainLoop) return;
  UpdateShoot(pDeltaTime);
  bool reacted = false;
  // One kind of check runs per tick, the full list first. Its flag stays set until a hazard is
  // met, so the check is repeated on later ticks.
  if (ShouldCheckObstacles) reacted = CheckObstacles(true);
  else if (ShouldCheckOneDirObstacles) reacted = CheckOneDirObstacles(true);
  else if (ShouldCheckSingleObstacle) reacted = CheckSingleObstacle(true);
  // A dodge restarts the brain timer; otherwise the loop could queue moves against it in this same
  // tick.
  if (reacted) _checkBrainTime = _botData->CheckBrainFreq();
  _checkBrainTime -= pDeltaTime;
  if (_checkBrainTime <= 0) {
    // The check may switch the objective: the loop then works on the new one.
    if (ObjectivePtr objective = _objective) objective->Check(*this);
    if (LoopPtr loop = _brainLoop) loop->Update(*this);
    _checkBrainTime = _botData->CheckBrainFreq();
  }
  // Comes last so that actions queued above are advanced from this tick on.
  UpdateActions(pDeltaTime);
}

// ---- perception

namespace {
// Kept out of line so that the common read of a visible fighter stays small enough to inline.
// A guess stays within the walls, or as far out as the fighter really stands: a fighter pressed
// against a wall stands past its line, and a guess pulled back to the line would put it nearer
// the middle than it ever is (two bots there took a bullet behind them for within reach, forever).
[[gnu::noinline]] Vec3 Blur(Vec3 p, Vec2 pError) {
  if (pError.x > 0)
    p.x = std::clamp(p.x + Random::Range(-pError.x, pError.x), std::min(-VkBot::ARENA_BORDER, p.x),
                     std::max(VkBot::ARENA_BORDER, p.x));
  // Height is bounded from below alone, by the ground or by the fighter's own height if that is
  // lower.
  if (pError.y > 0) p.y = std::max(p.y + Random::Range(-pError.y, pError.y), std::min(VkBot::ARENA_GROUND, p.y));
  return p;
}
}  // namespace

// The exact position, unless the fighter is invisible. Then each call draws a new error, so two
// calls in one tick disagree: keep the result where it is needed twice.
Vec3 VkBot::SamplePosition(const VkPlayer& pPlayer, Vec2 pError) {
  Vec3 p = pPlayer.GetTransform().LocalPosition();
  return pPlayer.IsInvisible ? Blur(p, pError) : p;
}

void VkBot::UpdateInfo() {
  VkPlayer* player = _player.Get();
  // Teams can change during a match, so a target that has joined the bot's team is replaced before
  // its position is used.
  if (VkPlayer* target = _targetEnemy.Get(); target && target->Team == player->Team) PickTargetEnemyFromAll();
  _playerPosition = SamplePosition(*player, _botData->PlayerInvisibleError());
  // IsInverse puts the muzzle on the fighter's other side; TryToShoot flips the direction in the
  // same way.
  int g = IsInverse ? -player->Direction() : player->Direction();
  _gunPosition = _playerPosition + Vec3(g * GUN_OFFSET_X, GUN_OFFSET_Y, 0);
  // Read again because the pick above may have replaced or cleared the target. Without one the
  // cached position is the origin.
  VkPlayer* target = _targetEnemy.Get();
  _targetEnemyPosition = target ? SamplePosition(*target, _botData->EnemyInvisibleError()) : Vec3();
}

// ---- shooting

void VkBot::UpdateShoot(float pDeltaTime) {
  // The timers stand still meanwhile, so no new target is picked here for a bot that has none.
  if (!IsGunEnabled || !CanShoot || !_targetEnemy.Get()) return;
  _checkShootTime -= pDeltaTime;
  _changeTargetTime -= pDeltaTime;
  if (_checkShootTime <= 0) {
    // Set before the try, because a try that leads to a shot overwrites it with the longer or
    // shorter ShootFreq.
    _checkShootTime = _botData->CheckShootFreq();
    TryToShoot();
  }
  if (_changeTargetTime <= 0) PickTargetEnemyFromAll();
}

void VkBot::TryToShoot() {
  if (std::fabs(_targetEnemyPosition.y - _gunPosition.y) > _botData->VerticalShootingSight()) return;
  // The sign points from target to gun. With the gun at 2, facing right (1), a target at 5 gives
  // -1 and passes, while one at 1 gives 1 and is refused.
  int s = Sign(_gunPosition.x - _targetEnemyPosition.x);
  int a = IsInverse ? -_player.Get()->Direction() : _player.Get()->Direction();
  if (s == a) return;  // behind the muzzle
  if (std::fabs(_gunPosition.x - _targetEnemyPosition.x) > MaxShotDistance) return;
  Shoot();
  _checkShootTime = _botData->ShootFreq();
}

// ---- targets

bool VkBot::IsEnemy(const VkPlayer& pOther) const {
  // Not checked for null: callers must have made sure that the bot still has its player.
  const VkPlayer* own = _player.Get();
  return pOther.PlayerIndex() != own->PlayerIndex() && pOther.State() != E_CharacterState::Dead &&
         pOther.Team != own->Team;
}

void VkBot::PickTargetEnemyFromAll() {
  // The picker takes over completely, the timer included: unless it calls PickTargetEnemy,
  // UpdateShoot asks it again on the next tick.
  if (_useTargetPickerOverride && _targetPickerOverride) {
    _targetPickerOverride->PickTargetForBot(*this);
    return;
  }
  _potentialPlayerTargets.clear();
  if (_player.Get())
    for (const Ref<VkPlayer>& ref : _allPlayers)
      if (VkPlayer* p = ref.Get(); p && IsEnemy(*p) && p->Team != TEAM_IGNORE) _potentialPlayerTargets.push_back(p);
  int count = static_cast<int>(_potentialPlayerTargets.size());
  // With no candidate the target becomes null, which stops the shooting. The upper bound of Range
  // is exclusive, so the index stays in the list.
  _targetEnemy = Ref<VkPlayer>(count > 0 ? _potentialPlayerTargets[Random::Range(0, count)] : nullptr);
  _changeTargetTime = _botData->ChangeTargetFreq();
}

void VkBot::PickTargetEnemy(VkPlayer* pEnemy) {
  _targetEnemy = Ref<VkPlayer>(pEnemy);
  _changeTargetTime = _botData->ChangeTargetFreq();
}

void VkBot::SetTargetPickerOverride(VkITargetPicker* pPicker) {
  // A raw pointer that the bot does not own: pass null before the picker is destroyed.
  _targetPickerOverride = pPicker;
  _useTargetPickerOverride = pPicker != nullptr;
}

void VkBot::HandlePlayerDied(VkPlayer* pPlayer) {
  VkPlayer* own = _player.Get();
  VkPlayer* target = _targetEnemy.Get();
  if (!own || own->State() == E_CharacterState::Dead || !target || !pPlayer) return;
  // The dead fighter's state must already be Dead here, or IsEnemy would let it be picked again.
  if (pPlayer->PlayerIndex() == target->PlayerIndex()) PickTargetEnemyFromAll();
}

// ---- objectives

void VkBot::SetObjective(ObjectivePtr pObjective) {
  // The order matters: End runs while the old objective is still current, then the queue is
  // emptied, so that neither its leftovers nor what End adds reach the new one. The action already
  // under way is kept. The local pointers keep an objective alive if it is replaced during its own
  // call.
  if (ObjectivePtr old = _objective) old->End(*this);
  _actionQueue.clear();
  _objective = std::move(pObjective);
  if (ObjectivePtr now = _objective) now->Begin(*this);
}

void VkBot::SetMainObjective(ObjectivePtr pObjective) {
  _mainObjective = pObjective;
  // A temporary objective is not interrupted; the new main one waits until the bot returns to it.
  if (!_objective || _objective->IsMain()) SetObjective(std::move(pObjective));
}

void VkBot::SetBrainLoop(LoopPtr pBrainLoop, bool pResetBrain) {
  _brainLoop = std::move(pBrainLoop);
  if (pResetBrain) _checkBrainTime = 0;
}

bool VkBot::DoObjective() {
  ObjectivePtr objective = _objective;
  return objective && objective->Update(*this);
}

void VkBot::UnFreeze() {
  IsFrozen = false;
  // Zeroed timers let the bot react at once instead of finishing the waits it had when it was
  // frozen.
  _checkShootTime = 0;
  _checkBrainTime = 0;
}

// ---- actions

VkMoveController* VkBot::MoveController() const {
  VkPlayer* p = _player.Get();
  return p ? p->PlayerInputManager()->MoveController() : nullptr;
}

VkManualShooterController* VkBot::ShooterController() const {
  VkPlayer* p = _player.Get();
  return p ? p->PlayerInputManager()->ShooterController() : nullptr;
}

void VkBot::SetBulletToCollect(VkPlayerBullet* pBullet) { _bulletToCollect = Ref<VkPlayerBullet>(pBullet); }

void VkBot::AddAction(const VkBotAction& pAction) {
  // The first action skips the queue. This keeps the rule that the queue is empty whenever there
  // is no current action, on which UpdateActions relies when it returns early.
  if (!_currentAction) _currentAction = pAction;
  else _actionQueue.push_back(pAction);
}

void VkBot::Move(int pDirection) {
  // FreezeHorizontal holds the barred direction itself, so the opposite one stays open.
  if (pDirection == FreezeHorizontal) return;
  AddAction(VkMoveAction(_botData->ReactionTime(), pDirection));
}

void VkBot::Face(int pDirection) {
  // Compares with the direction the fighter has now, not with turns still waiting in the queue.
  if (_player.Get()->Direction() != pDirection) Move(pDirection);
}

void VkBot::Dash(int pDirection) {
  if (pDirection == FreezeHorizontal) return;
  AddAction(VkDashAction(_botData->ReactionTime(), pDirection));
}

void VkBot::Jump() {
  // A positive FreezeVertical bars rising and a negative one bars diving.
  if (FreezeVertical > 0) return;
  VkMoveController* move = MoveController();
  // On the ground, or without a jetpack, a jump is an ordinary delayed action. In the air with a
  // jetpack the input is pressed at once, and calling again during the burst just restarts its
  // duration.
  if (!_player.Get()->IsJetpack || (move && move->IsGrounded())) {
    AddAction(VkJumpAction(_botData->ReactionTime()));
    return;
  }
  if (!_jetpackAction)
    if (VkPlayerInput* input = _playerInput.Get()) input->Jump();
  _jetpackAction = VkJetpackAction(_botData->JetpackDuration());
}

void VkBot::Dive() {
  if (FreezeVertical < 0) return;
  AddAction(VkDiveAction(_botData->ReactionTime()));
}

void VkBot::Shoot() {
  // A shot already waiting keeps its delay; restarting it on repeated calls could put the shot off
  // for as long as they come.
  if (_shootAction) return;
  _shootAction = VkShootAction(_botData->ReactionTime());
}

void VkBot::Wait(float pTime) { AddAction(VkWaitAction(pTime)); }

void VkBot::Wait() { Wait(_botData->ReactionTime()); }

void VkBot::NextAction() {
  if (_actionQueue.empty()) {
    _currentAction.reset();
    return;
  }
  _currentAction = _actionQueue.front();
  _actionQueue.pop_front();
}

void VkBot::ClearActions() {
  _actionQueue.clear();
  _currentAction.reset();
}

void VkBot::UpdateActions(float pDeltaTime) {
  // Actions that cannot be performed are dropped in this loop without costing a tick; the first
  // one that can be is advanced, and the call ends.
  while (true) {
    if (_shootAction) {
      if (::CanBePerformed(*_shootAction, *this)) {
        ::Update(*_shootAction, *this, pDeltaTime);
        // Tested again because the update may itself have cleared the action.
        if (_shootAction && ::IsDone(*_shootAction)) _shootAction.reset();
      } else {
        _shootAction.reset();
      }
    }
    if (_jetpackAction) {
      ::Update(*_jetpackAction, *this, pDeltaTime);
      if (::IsDone(*_jetpackAction)) _jetpackAction.reset();
    }
    if (!_currentAction) return;
    if (!::CanBePerformed(*_currentAction, *this)) {
      NextAction();
      continue;
    }
    ::Update(*_currentAction, *this, pDeltaTime);
    // The update can lead to a new objective or cleared actions, so there may be no current action
    // left to finish.
    if (_currentAction && ::IsDone(*_currentAction)) NextAction();
    return;
  }
}

void VkBot::Wonder(bool pCanDoubleJump, bool pCanDash) {
  VkPlayer* player = _player.Get();
  VkMoveController* move = MoveController();
  int d = player->Direction();
  float x = _playerPosition.x;
  // Facing outward at the border forces a turn; elsewhere it happens by chance, once in
  // ODDS_CHANGE_DIRECTION calls on average.
  bool turn = (d == -1 && x <= -BORDER) || (d == 1 && x >= BORDER);
  if (!turn) turn = Random::Range(0, ODDS_CHANGE_DIRECTION) == 0;
  bool dash = pCanDash && Random::Range(0, ODDS_DASH) == 0;
  bool mayJump = move && (move->IsGrounded() || (pCanDoubleJump && move->CanJump()));
  bool jump = mayJump && Random::Range(0, ODDS_JUMP) == 0;
  if (turn) {
    // Flipped before the dash below, so a dash in the same call goes the new way.
    d = -d;
    Move(d);
  }
  // At most one of the two is done, and a jump wins when both are drawn.
  if (jump) Jump();
  else if (dash) Dash(d);
}

void VkBot::OnShot() {
  VkManualShooterController* gun = ShooterController();
  if (!gun || gun->ShotBullets().empty()) {
    SetObjective(_mainObjective);
    return;
  }
  // Range gives 0 to 100, so odds of 50 succeed for 51 of the 101 values, and odds of 0 still
  // succeed for one. With PlayerBullets empty the bot goes without a draw.
  bool collect =
      gun->PlayerBullets.empty() || _botData->MultiBulletCollectOdds() >= static_cast<float>(Random::Range(0, 101));
  if (!collect) {
    SetObjective(_mainObjective);
    return;
  }
  _bulletToCollect = gun->ShotBullets().front();
  // Stateless: one for every bot, so that a shot makes no allocation.
  static const ObjectivePtr collectObjective = std::make_shared<VkCollectBulletObjective>();
  SetObjective(collectObjective);
}

void VkBot::CollectBullet() {
  VkPlayerBullet* bullet = _bulletToCollect.Get();
  if (!bullet) return;
  Vec3 b = bullet->GetTransform().Position();
  float dx = b.x - _playerPosition.x, dy = b.y - _playerPosition.y;
  int s = Sign(dx);
  VkMoveController* move = MoveController();
  if (dy >= 0) {
    // A small height difference is left alone, and without a jetpack the bot waits until it is
    // grounded, so it does not spend a second jump here.
    if (dy > BULLET_UP_DISTANCE && ((move && move->IsGrounded()) || _player.Get()->IsJetpack)) Jump();
  } else if (std::fabs(dx) <= COLLECT_MIN_DIVE_DISTANCE && _playerPosition.y >= DIVE_DISTANCE) {
    Dive();
  }
  // Close to the bullet the bot keeps its direction; otherwise it would turn back and forth while
  // passing over or under it.
  if (std::fabs(dx) >= COLLECT_CLOSE_DISTANCE && _player.Get()->Direction() != s) Move(s);
  if (std::fabs(dx) > COLLECT_DASH_MAX_DISTANCE) Dash(s);
}

void VkBot::SetGhost(VkMultiGhost* pGhost) { _ghost = Ref<VkMultiGhost>(pGhost); }

bool VkBot::FindBulletToSteal() {
  // Cleared first, so that a failed search leaves no old bullet to chase.
  _bulletToCollect.Reset();
  VkPlayer* own = _player.Get();
  if (!own) return false;
  float best = std::numeric_limits<float>::max();
  for (const Ref<VkPlayerBullet>& ref : _bullets) {
    VkPlayerBullet* b = ref.Get();
    // Skips bullets that are switched off, still in flight or held by a ghost. What remains is
    // ranked by horizontal distance alone.
    if (!b || !b->GetGameObject()->ActiveInHierarchy() || b->IsActive() || b->Ghost.Get()) continue;
    VkPlayer* owner = b->Player();
    if (!owner || owner->PlayerIndex() == own->PlayerIndex()) continue;
    float d = std::fabs(b->GetTransform().Position().x - _playerPosition.x);
    if (d > best) continue;
    best = d;
    _bulletToCollect = ref;
  }
  return _bulletToCollect.Get() != nullptr;
}

bool VkBot::CheckIfGhostStillHasBullets(bool pAssignWonder) {
  std::vector<VkPlayerBullet*> carried;
  if (VkMultiGhost* ghost = _ghost.Get())
    for (const Ref<VkPlayerBullet>& b : ghost->Bullets())
      if (b.Get()) carried.push_back(b.Get());
  // Without bullets the objective changes only on request; with bullets it is set to running away,
  // whatever pAssignWonder says.
  if (carried.empty()) {
    if (pAssignWonder) SetObjective(std::make_shared<VkWonderSeekBulletObjective>());
    return false;
  }
  _bulletToCollect = Ref<VkPlayerBullet>(carried[Random::Range(0, static_cast<int>(carried.size()))]);
  SetObjective(std::make_shared<VkRunAwayWithBulletObjective>());
  return true;
}

// ---- incoming bullets

bool VkBot::CheckBullets() {
  VkPlayer* own = _player.Get();
  Vec2 sight = _botData->BulletSightArea();
  float x = _playerPosition.x, y = _playerPosition.y;
  float best = std::numeric_limits<float>::max();
  VkPlayerBullet* chosen = nullptr;
  // Looks for the horizontally nearest visible enemy bullet inside the sight area, counting only
  // bullets that approach.
  for (const Ref<VkPlayerBullet>& ref : _bullets) {
    VkPlayerBullet* b = ref.Get();
    if (!b || !b->IsActive()) continue;
    const SpriteRenderer* sprite = b->BulletSprite();
    if (!sprite || !sprite->Enabled()) continue;
    VkPlayer* owner = b->Player();
    if (!owner || owner->PlayerIndex() == own->PlayerIndex() || owner->Team == own->Team) continue;
    Vec3 p = b->GetTransform().Position();
    float d = std::fabs(p.x - x);
    if (d > best || std::fabs(p.y - y) > sight.y || d > sight.x) continue;
    // With the bullet at 5 and the bot at 2 the sign is 1: direction 1 leads away, direction -1
    // comes closer.
    if (Sign(p.x - x) == b->Direction()) continue;  // flying away
    best = d;
    chosen = b;
  }
  if (!chosen) return false;
  AvoidBullet(chosen->GetTransform().Position().XY(), chosen->Direction());
  return true;
}

void VkBot::AvoidBullet(Vec2 pBulletPosition, int pBulletDirection) {
  float y = _playerPosition.y;
  float c = pBulletPosition.y >= y ? 1.0f : -1.0f;
  // The free space between the facing edges of bullet and fighter. For a bullet 3 above or 3 below
  // it is 3 - HALF_BULLET - Skin - HALF_PLAYER; zero or less means that it would hit.
  float gap = c * ((pBulletPosition.y - HALF_BULLET * c) - (y + c * (_botData->Skin() + HALF_PLAYER)));
  VkMoveController* move = MoveController();
  bool canJump = move && move->CanJump();
  bool high = y >= DIVE_DISTANCE;
  if (gap <= 0) {
    // On a hitting course the bot dives under a bullet from above and jumps over one from below,
    // taking the other way if the first is not possible.
    if (c > 0) {
      if (high) Dive();
      else if (canJump) Jump();
    } else {
      if (canJump) Jump();
      else if (high) Dive();
    }
    return;
  }
  // The bullet will miss, so the bot dashes against its flight to pass it sooner. The turn is
  // queued first, so that the dash finds the fighter facing that way.
  if (move && move->CanDash()) {
    if (_player.Get()->Direction() == pBulletDirection) Move(-pBulletDirection);
    Dash(-pBulletDirection);
  } else if (c < 0) {
    if (canJump) Jump();
  } else if (high) {
    Dive();
  }
}

// ---- enemies

bool VkBot::TryAvoidEnemies() { return ShouldAvoidPlayers && CheckEnemies(); }

bool VkBot::CheckEnemies() { return CheckEnemies(_botData->CheckEnemyDistance(), true); }

bool VkBot::CheckEnemies(float pDistanceMax, bool pCheckIfCanShoot) {
  float x = _playerPosition.x;
  float best = std::numeric_limits<float>::max();
  VkPlayer* chosen = nullptr;
  Vec3 chosenAt{};
  for (const Ref<VkPlayer>& ref : _allPlayers) {
    VkPlayer* e = ref.Get();
    if (!e || !IsEnemy(*e)) continue;
    if (pCheckIfCanShoot) {
      VkManualShooterController* gun = e->PlayerInputManager()->ShooterController();
      if (!gun || !gun->CanShoot()) continue;
    }
    Vec3 q = SamplePosition(*e, _botData->EnemyInvisibleError());
    float d = std::fabs(x - q.x);
    // Counts an enemy only if it faces the bot: with the enemy at 4 and the bot at 1 the sign is
    // -1, so it must be looking left.
    if (d > best || d > pDistanceMax || e->Direction() != Sign(x - q.x)) continue;
    best = d;
    chosen = e;
    // Kept for AvoidEnemy, because sampling an invisible enemy again would give another place.
    chosenAt = q;
  }
  if (!chosen) return false;
  AvoidEnemy(chosen, chosenAt);
  return true;
}

void VkBot::AvoidEnemy(VkPlayer*, Vec3 pEnemyPosition) {
  float x = _playerPosition.x, y = _playerPosition.y;
  // Flight is toward the half of the arena that the enemy is not in: an enemy at 3 sends the bot
  // left, whichever side of it the bot is on.
  int flee = -Sign(pEnemyPosition.x);
  Face(flee);
  if ((flee < 0 && x > -BORDER) || (flee > 0 && x < BORDER)) Dash(flee);
  // Far enough above or below the line of fire, no vertical dodge is needed.
  if (std::fabs(y - pEnemyPosition.y) >= _botData->VerticalShootingSight() + _botData->Skin()) return;
  bool higher = pEnemyPosition.y > y;
  VkMoveController* move = MoveController();
  if (move && move->IsGrounded()) {
    // On the ground with the enemy higher, diving and jumping are equally likely, which makes the
    // bot harder to predict.
    if (higher && y >= DIVE_DISTANCE && Random::Range(0, 2) != 0) Dive();
    else Jump();
  } else if (higher && y >= DIVE_DISTANCE) {
    Dive();
  } else if (pEnemyPosition.y < y && y > DIVE_DISTANCE) {
    Jump();
  }
}

VkPlayer* VkBot::NearestEnemy(Vec3& opPosition, float& opDistance) {
  // Without an enemy the result is null, the distance stays at the largest float and opPosition is
  // not written, so test the pointer first.
  opDistance = std::numeric_limits<float>::max();
  VkPlayer* chosen = nullptr;
  for (const Ref<VkPlayer>& ref : _allPlayers) {
    VkPlayer* e = ref.Get();
    if (!e || !IsEnemy(*e)) continue;
    Vec3 q = SamplePosition(*e, _botData->EnemyInvisibleError());
    float d = std::fabs(_playerPosition.x - q.x);
    if (d > opDistance) continue;
    opDistance = d;
    opPosition = q;
    chosen = e;
  }
  return chosen;
}

bool VkBot::CheckAnyEnemies() {
  Vec3 q;
  float d;
  VkPlayer* e = NearestEnemy(q, d);
  if (!e) return false;
  AvoidEnemy(e, q);
  return true;
}

bool VkBot::SoftCheckAnyEnemies() {
  Vec3 q;
  float d;
  VkPlayer* e = NearestEnemy(q, d);
  // Unlike CheckAnyEnemies, this reacts just within the check distance, and SoftAvoidEnemy adds no
  // jump or dive.
  if (!e || d >= _botData->CheckEnemyDistance()) return false;
  SoftAvoidEnemy(e, q);
  return true;
}

void VkBot::SoftAvoidEnemy(VkPlayer*, Vec3 pEnemyPosition) {
  float x = _playerPosition.x;
  int flee = -Sign(pEnemyPosition.x);
  Face(flee);
  VkMoveController* move = MoveController();
  bool grounded = move && move->IsGrounded();
  if ((flee < 0 && grounded && x > -BORDER) || (flee > 0 && x < BORDER)) Dash(flee);
}

void VkBot::Avoid(Vec3 pPosition) {
  int flee = -Sign(pPosition.x);
  Face(flee);
  Dash(flee);
  VkMoveController* move = MoveController();
  // A low position is jumped over; a higher one is dived under, provided the bot is high enough to
  // dive.
  if (pPosition.y <= MID_AIR_DISTANCE) {
    if (move && move->CanJump()) Jump();
  } else if (_playerPosition.y >= DIVE_DISTANCE) {
    Dive();
  }
}

// ---- spots

namespace {
constexpr int SPOT_COUNT = VkArenaGeometry::LANE_COUNT;
constexpr float SPOT_FIRST_X = VkArenaGeometry::FIRST_LANE_X;
constexpr float SPOT_STEP = VkArenaGeometry::LANE_STEP;
float SpotX(int pIndex) { return VkArenaGeometry::LaneX(pIndex); }
}  // namespace

bool VkBot::GetLeftSafeSpot(int pCurrentIndex, std::span<const bool> pSpots, int& opIndex) {
  // Walks outward from the current column, so the first hit is the nearest. opIndex is not written
  // when nothing is found.
  for (int i = pCurrentIndex - 1; i >= 0; --i)
    if (pSpots[i]) {
      opIndex = i;
      return true;
    }
  return false;
}

bool VkBot::GetRightSpot(int pCurrentIndex, std::span<const bool> pSpots, int& opIndex) {
  for (int i = pCurrentIndex + 1; i < static_cast<int>(pSpots.size()); ++i)
    if (pSpots[i]) {
      opIndex = i;
      return true;
    }
  return false;
}

void VkBot::FindChickenSafeSpot(std::span<const bool> pSafeSpots) {
  // Too short a list would be indexed past its end; Spot then keeps its old value, as it does when
  // no column is safe.
  if (pSafeSpots.size() < SPOT_COUNT) return;
  float x = _playerPosition.x;
  // Halves go to the even column (the default rounding mode).
  int i = static_cast<int>(std::nearbyint(std::clamp((x - SPOT_FIRST_X) / SPOT_STEP, 0.0f, SPOT_COUNT - 1.0f)));
  if (pSafeSpots[i]) {
    Spot = Vec3(SpotX(i), 0, 0);
    return;
  }
  int left = 0, right = 0;
  bool hasLeft = GetLeftSafeSpot(i, pSafeSpots, left);
  bool hasRight = GetRightSpot(i, pSafeSpots, right);
  // The nearer of the two columns wins, and equal distances go to the right one.
  if (hasLeft && hasRight)
    Spot = Vec3(SpotX(std::fabs(SpotX(left) - x) < std::fabs(SpotX(right) - x) ? left : right), 0, 0);
  else if (hasLeft) Spot = Vec3(SpotX(left), 0, 0);
  else if (hasRight) Spot = Vec3(SpotX(right), 0, 0);
}

void VkBot::GoToSpotAndStay() {
  // Bars left from an earlier call would otherwise refuse the moves below.
  ResetFreeze();
  float d = Spot.x - _playerPosition.x;
  int s = Sign(d);
  if (_playerPosition.y >= DIVE_DISTANCE) {
    Dive();
    FreezeVertical = 1;
  }
  Face(s);
  if (std::fabs(d) > COLLECT_DASH_MAX_DISTANCE) Dash(s);
  // Bars the way back: with the bot at 2 and the spot at 5, s is 1 and moving left is refused.
  // Once the bot has passed the spot, the next call turns it round.
  FreezeHorizontal = -s;
}

// ---- obstacles

bool VkBot::CheckObstacleList(bool pResetQueue, bool& pPending, bool (VkBot::*pAvoid)(const VkIObstacle&)) {
  ResetFreeze();
  // pPending refers to the caller's ShouldCheck flag. It stays true unless a hazard is met, which
  // is what makes Update repeat the check.
  pPending = true;
  SingleObstacleToAvoid = nullptr;
  float best = std::numeric_limits<float>::max();
  const std::vector<VkIObstacle*>* list = AllObstaclesToAvoid;
  // The shorter list is used only when it stands for exactly this list; otherwise hazards could be
  // missed.
  if (ActiveObstaclesToAvoid && ActiveObstaclesToAvoid->Covers(list)) list = &ActiveObstaclesToAvoid->Active();
  if (list)
    for (VkIObstacle* o : *list) {
      if (!o || !o->IsActive() || !o->Intersects(*this)) continue;
      Vec2 d = o->Position() - _playerPosition.XY();
      float d2 = d.x * d.x + d.y * d.y;
      // Squared distances are enough for ranking, and a tie keeps the earlier entry.
      if (d2 < best) {
        best = d2;
        SingleObstacleToAvoid = o;
      }
    }
  if (!SingleObstacleToAvoid) return false;
  // Drops the current action as well, so the dodge does not wait behind older moves.
  if (pResetQueue) ClearActions();
  (this->*pAvoid)(*SingleObstacleToAvoid);
  pPending = false;
  return true;
}

bool VkBot::CheckObstacles(bool pResetQueue) {
  return CheckObstacleList(pResetQueue, ShouldCheckObstacles, &VkBot::AvoidObstacle);
}

bool VkBot::CheckOneDirObstacles(bool pResetQueue) {
  return CheckObstacleList(pResetQueue, ShouldCheckOneDirObstacles, &VkBot::AvoidOneDirObstacle);
}

bool VkBot::CheckSingleObstacle(bool pResetQueue) {
  ResetFreeze();
  ShouldCheckSingleObstacle = true;
  // Checks one remembered hazard, for instance the one the last list check chose, instead of
  // searching again.
  VkIObstacle* o = SingleObstacleToAvoid;
  if (!o || !o->IsActive() || !o->Intersects(*this)) return false;
  if (pResetQueue) ClearActions();
  if (IsChasedByObstacle) RunAwayFromChasingObstacle(*o);
  else RunAwayFromObstacle(*o);
  ShouldCheckSingleObstacle = false;
  return true;
}

namespace {

// The hazard seen from the bot point b.
struct ObstacleView {
  Vec2 pos, look, size, b;
  int sx, sy, side;
  float H, V, dx, dy;
  bool W;

  ObstacleView(const VkIObstacle& o, Vec2 pB) : pos(o.Position()), look(o.LookDirection()), size(o.Size()), b(pB) {
    sx = VkBot::Sign(look.x);
    sy = VkBot::Sign(look.y);
    side = static_cast<int>(VkMath::SideSign(b, pos, look));
    // Zero or less means that the bot is at least one unit behind the hazard's rear edge, seen
    // along its look direction. Looking right from 4 with width 2, that edge is at 3: a bot at 1
    // gives -1, one at 2.5 gives 0.5. V is the same for height.
    H = sx * ((b.x + sx) - (pos.x - sx * size.x / 2));
    V = sy * ((b.y + sy) - (pos.y - sy * size.y / 2));
    dx = std::fabs(pos.x - b.x);
    dy = std::fabs(pos.y - b.y);
    // True for a hazard beyond the border that looks back toward the middle.
    W = std::fabs(pos.x) > VkBot::BORDER && VkBot::Sign(pos.x) != sx;
  }
  // The bot's height moved pMargin toward the hazard reaches past its near edge.
  float Vm(float pMargin) const {
    int s = VkBot::Sign(pos.y - b.y);
    // Positive when the margin closes the vertical gap. Bot at 1, hazard at 3 with height 2: the
    // near edge is at 2, so a margin of 1 gives 0 and 1.5 gives 0.5.
    return s * ((b.y + pMargin * s) - (pos.y - s * size.y / 2));
  }
};

// Near a wall: turn and dash toward the middle, barred from the wall.
void DashToMiddle(VkBot& pBot, const ObstacleView& o) {
  int d = -VkBot::Sign(o.b.x);
  pBot.Face(d);
  pBot.Dash(d);
  pBot.FreezeHorizontal = VkBot::Sign(o.b.x);
}

// Cornered: jump over a low hazard (dive when already very high), or dive under a high one.
void OverOrUnder(VkBot& pBot, const ObstacleView& o) {
  // The jump and dive calls come before the bars they set, here and in the methods below, so that
  // a bar for the new course is not applied to the move that starts it.
  if (o.pos.y < VkBot::DIVE_DISTANCE || o.side != o.sx) {
    if (o.b.y > VkBot::DOUBLE_JUMP_MAX_HEIGHT) {
      pBot.Dive();
      pBot.FreezeVertical = 1;
    } else {
      pBot.Jump();
      pBot.FreezeVertical = -1;
    }
  } else if ((o.b.y < o.pos.y || o.dy < 0.5f) && o.b.y >= VkBot::DIVE_DISTANCE) {
    // Reached for a high hazard when the bot is below it or within half a unit of its height, and
    // high enough to dive. Otherwise the height is left alone.
    pBot.Dive();
    pBot.FreezeVertical = 1;
  }
}

}  // namespace

bool VkBot::AvoidObstacle(const VkIObstacle& pObstacle) {
  ObstacleView o(pObstacle, _playerPosition.XY());
  VkMoveController* move = MoveController();
  float vy = move ? move->Velocity().y : 0;
  bool canJump = move && move->CanJump();
  bool canDash = move && move->CanDash();
  int facing = _player.Get()->Direction();
  bool nearWall = std::fabs(o.b.x) > BORDER;
  // Runs the way the hazard looks and bars turning back into it; the dash is saved for when it is
  // close.
  auto fleeAhead = [&] {
    Face(o.sx);
    FreezeHorizontal = -o.sx;
    if (o.dx < AVOID_DASH_DISTANCE) Dash(o.sx);
  };
  auto jumpOrDash = [&](int d) {
    // A hazard more beside than above or below is jumped, otherwise the bot slips out sideways: dx
    // 3 and dy 1 means a jump if one is possible.
    if (o.dx >= o.dy) {
      if (canJump) Jump();
      else Dash(d);
    } else if (canDash) {
      Dash(d);
    } else {
      Jump();
    }
  };
  if (o.H <= 0) {
    // The bot is already behind the hazard. Below one that looks up it just avoids rising; in the
    // other cases it turns away and is barred from following.
    if (o.V <= 0 && o.sy > 0) {
      if (facing == o.sx) {
        if (vy > 0) Dive();
        FreezeVertical = 1;
      }
    } else {
      Face(-o.sx);
      FreezeHorizontal = o.sx;
    }
  } else if (o.V <= 0) {
    // Past the rear edge sideways but still behind it vertically. The bot keeps to that side:
    // above a hazard that does not look up it may not dive, below one that does it may not jump.
    if (o.W) {
      fleeAhead();
    } else if (o.sy <= 0) {
      Face(-o.sx);
      FreezeHorizontal = o.sx;
      FreezeVertical = -1;
      jumpOrDash(-o.sx);
    } else {
      FreezeVertical = 1;
      // Still rising, so a dive is needed to stop the climb; barring jumps does not end one in
      // progress.
      if (vy > 0) Dive();
      if (nearWall) {
        Face(-o.sx);
        FreezeHorizontal = o.sx;
      }
    }
  } else if (o.side != o.sx) {
    // In the hazard's way on the side where going over is the way out, so diving is barred for all
    // the choices below.
    FreezeVertical = -1;
    if (o.W) {
      fleeAhead();
    } else if (o.sy <= 0) {
      Face(o.sx);
      FreezeHorizontal = -o.sx;
      // Near a wall there is no room to dash ahead, so the bot goes up instead.
      if (nearWall) Jump();
      else if (o.dx < AVOID_DASH_DISTANCE) Dash(o.sx);
    } else {
      Face(-o.sx);
      FreezeHorizontal = o.sx;
      jumpOrDash(-o.sx);
    }
  } else {
    // The mirror case: the way out is underneath, so jumping is barred.
    FreezeVertical = 1;
    if (o.W) {
      fleeAhead();
    } else if (o.sy <= 0) {
      Face(-o.sx);
      FreezeHorizontal = o.sx;
      if (vy > 0) Dive();
      else if (o.dx < o.dy) Dash(-o.sx);
    } else {
      Face(o.sx);
      FreezeHorizontal = -o.sx;
      if (!nearWall) {
        if (o.dx < o.dy && canDash) Dash(o.sx);
        else Dive();
      } else if (vy > 0) {
        Dive();
      }
    }
  }
  return false;
}

bool VkBot::AvoidOneDirObstacle(const VkIObstacle& pObstacle) {
  ObstacleView o(pObstacle, _playerPosition.XY());
  VkMoveController* move = MoveController();
  // c is the bot's top against the hazard's lower edge, t its bottom against the upper edge,
  // taking the bot as one unit each way. For edges at 2 and 4 and a bot at 0.5, c is -0.5 and t is
  // -4.5.
  float c = (o.b.y + 1) - (o.pos.y - o.size.y / 2);
  float t = (o.b.y - 1) - (o.pos.y + o.size.y / 2);
  auto backOff = [&] {
    Face(-o.sx);
    Dash(-o.sx);
    FreezeHorizontal = o.sx;
    FreezeVertical = -1;
  };
  if (o.H <= 0) {
    Face(-o.sx);
    FreezeHorizontal = o.sx;
  } else if (o.look.y == 0) {
    // A level hazard is met by going low and running ahead of it.
    Dive();
    Face(o.sx);
    FreezeHorizontal = -o.sx;
    FreezeVertical = 1;
  } else if (o.look.y == -1) {
    // It looks straight down. With its bottom under the hazard's top the bot jumps and runs ahead;
    // once above, it goes back over the hazard.
    if (t < 0) {
      Jump();
      Face(o.sx);
      FreezeHorizontal = -o.sx;
      FreezeVertical = -1;
    } else {
      if (move && move->CanJump()) Jump();
      backOff();
    }
  } else if (o.look.y == 1) {
    // Has to come before backOff, which bars diving.
    Dive();
    if (c > 0) {
      Face(o.sx);
      FreezeHorizontal = -o.sx;
      FreezeVertical = 1;
    } else {
      backOff();
    }
  }
  return false;
}

bool VkBot::RunAwayFromChasingObstacle(const VkIObstacle& pObstacle) {
  ObstacleView o(pObstacle, _playerPosition.XY());
  VkMoveController* move = MoveController();
  bool canDash = move && move->CanDash();
  // Already clear of the rear edge in one axis: slip past behind the hazard, against its look
  // direction.
  if (o.H <= 0 || o.V <= 0) {
    Face(-o.sx);
    if (std::fabs(o.b.x) < BORDER && o.dx < AVOID_DASH_DISTANCE) Dash(-o.sx);
    FreezeHorizontal = o.sx;
  } else if (std::fabs(o.b.x) <= BORDER) {
    int d;
    // Turns away if the hazard is to the side and close in height, if no dash is ready, or if it
    // is beyond the border. Otherwise the bot keeps its direction and dashes out from above or
    // below it.
    if ((o.dx >= 0.5f && o.Vm(1) > 0) || !canDash || std::fabs(o.pos.x) > BORDER) {
      d = Sign(o.b.x - o.pos.x);
      Face(d);
    } else {
      d = _player.Get()->Direction();
    }
    Dash(d);
    FreezeHorizontal = -d;
  } else if ((o.dx < 0.5f || o.Vm(1) <= 0) && canDash) {
    // At the wall with the hazard nearly overhead or with enough height between them, a dash to
    // the middle gets out of the corner.
    DashToMiddle(*this, o);
  } else {
    Face(o.sx);
    FreezeHorizontal = -o.sx;
    OverOrUnder(*this, o);
  }
  return false;
}

bool VkBot::RunAwayFromObstacle(const VkIObstacle& pObstacle) {
  ObstacleView o(pObstacle, _playerPosition.XY());
  VkMoveController* move = MoveController();
  bool canDash = move && move->CanDash();
  // A bot level with or above the hazard keeps a wider margin. Bot at 2.8, hazard at 1 with height
  // 1: 1.5 gives 0.2 and counts as close, while 1 would give -0.3.
  float m = o.b.y < o.pos.y ? 1.0f : 1.5f;
  if (o.H <= 0 || o.V <= 0) {
    // Flees from the hazard's position here, not along its look direction as in the chased case.
    int d = Sign(o.b.x - o.pos.x);
    Face(d);
    if (std::fabs(o.b.x) < BORDER && o.dx < AVOID_DASH_DISTANCE) Dash(d);
    FreezeHorizontal = -d;
  } else if (std::fabs(o.b.x) <= BORDER) {
    int d;
    if ((o.dx >= 0.5f && o.Vm(m) > 0) || !canDash || std::fabs(o.pos.x) > BORDER) {
      d = Sign(o.b.x - o.pos.x);
      Face(d);
      FreezeHorizontal = -d;
    } else {
      d = _player.Get()->Direction();
    }
    if (canDash) {
      Dash(d);
      FreezeHorizontal = -d;
    } else {
      FreezeHorizontal = -d;
      // Without a dash the bot gets out vertically, away from the hazard: up when level or above,
      // down when below.
      if (o.b.y >= o.pos.y) {
        Jump();
        FreezeVertical = -1;
      } else {
        Dive();
        FreezeVertical = 1;
      }
    }
  } else if ((o.dx < 0.5f || o.Vm(m) <= 0) && (canDash || o.dy > 1)) {
    DashToMiddle(*this, o);
  } else {
    Face(o.sx);
    FreezeHorizontal = -o.sx;
    // Cornered but still far enough away: running ahead will do, and the jump or dive is saved for
    // a later check.
    if (o.dx >= AVOID_DASH_DISTANCE) return false;
    OverOrUnder(*this, o);
  }
  return false;
}
