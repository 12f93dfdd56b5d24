/*
 * Holds the lessons that count down a goal, and the record that sets a fighter's permissions for a
 * stage. Content starts a lesson by slot; BeginLesson then refills the goal, becomes the
 * authority's current lesson and unlocks what it needs. Progress goes through DoGoal, fed by shots
 * in the shoot lesson and by kills in the enemy lesson. The enemy lesson also runs timed routines
 * that stage its enemies one after another.
 */
#include "game/tutorials/VkTutorialLessons.h"

#include "game/characters/VkPlayer.h"
#include "game/characters/weapons/VkManualShooterController.h"
#include "game/core/flow/VkGameManager.h"
#include "platform/core/Methods.h"
#include "platform/core/Log.h"

// Gives null for a slot out of range, an empty slot, or a fighter whose input authority is of
// another kind, which the cast turns into null.
VkTutorialInputAuthority* TutorialAuthorityOf(int pSlot) {
  const auto& players = VkGameManager::Instance()->Players();
  VkPlayer* player =
      pSlot >= 0 && pSlot < static_cast<int>(players.size()) ? players[static_cast<size_t>(pSlot)].Get() : nullptr;
  return player ? dynamic_cast<VkTutorialInputAuthority*>(player->PlayerInputManager()->InputAuthority()) : nullptr;
}

namespace {
// The authority a content call names by its slot; an error when there is none.
VkTutorialInputAuthority* AuthorityForCall(int pSlot, const Component& pCaller) {
  VkTutorialInputAuthority* authority = TutorialAuthorityOf(pSlot);
  if (!authority)
    Log::Error(pCaller.GetGameObject()->name + ": the fighter of slot " + std::to_string(pSlot) +
               " has no tutorial input");
  return authority;
}
}  // namespace

void VkTutorialLessonBase::BeginLesson(VkTutorialInputAuthority* pAuthority) {
  // Refilled even without an authority, so a lesson can be begun again from its full count.
  _goalLeft = _goal;
  if (pAuthority) pAuthority->SetCurrentLesson(this);
}

void VkTutorialLessonBase::BeginLessonOnPlayer(int pSlot) {
  if (VkTutorialInputAuthority* authority = AuthorityForCall(pSlot, *this)) BeginLesson(authority);
}

void VkTutorialLessonBase::DoGoal() {
  if (_goalLeft <= 0) return;
  // Counted down before the event, so listeners get what remains: a goal of 3 reports 2, 1, 0, and
  // a fourth call does nothing.
  --_goalLeft;
  OnDoGoal.Invoke(_goalLeft);
}

VK_REGISTER_METHOD(VkTutorialLessonBase, BeginLessonOnPlayer);
VK_REGISTER_METHOD(VkTutorialLessonBase, OnDialogEnd);
VK_REGISTER_METHOD(VkTutorialLessonBase, DoGoal);

void VkCountingLesson::BeginLesson(VkTutorialInputAuthority* pAuthority) {
  VkTutorialLessonBase::BeginLesson(pAuthority);
  if (pAuthority) pAuthority->Unlock(Move());
}

VK_REGISTER_TYPE(VkJumpLesson);
VK_REGISTER_TYPE(VkDoubleJumpLesson);
VK_REGISTER_TYPE(VkHorizontalDashLesson);
VK_REGISTER_TYPE(VkVerticalDashLesson);
VK_REGISTER_TYPE(VkChangeDirectionLesson);

// ---------------------------------------------------------------- shots

void VkShootLesson::BeginLesson(VkTutorialInputAuthority* pAuthority) {
  VkTutorialLessonBase::BeginLesson(pAuthority);
  if (pAuthority) pAuthority->UnlockAll();
  // Removed first so that beginning the lesson again leaves one subscription; with two, a goal of
  // 4 would be used up after 2 shots.
  VkManualShooterController::OnShoot.Remove(this, &VkShootLesson::HandleShoot);
  VkManualShooterController::OnShoot.Add(this, &VkShootLesson::HandleShoot);
}

void VkShootLesson::HandleShoot() {
  DoGoal();
  // Read after the listeners of DoGoal have run: if one of them begins this lesson again, the goal
  // is refilled and the subscription stays.
  if (_goalLeft <= 0) VkManualShooterController::OnShoot.Remove(this, &VkShootLesson::HandleShoot);
}

// The event is static and outlives this lesson, so a lesson destroyed before its goal is met must
// take its handler out.
void VkShootLesson::OnDestroy() { VkManualShooterController::OnShoot.Remove(this, &VkShootLesson::HandleShoot); }

VK_REGISTER_TYPE(VkShootLesson);

// ---------------------------------------------------------------- free movement

void VkFreeMovementLesson::BeginLesson(VkTutorialInputAuthority* pAuthority) {
  VkTutorialLessonBase::BeginLesson(pAuthority);
  if (pAuthority) pAuthority->UnlockAll();
}

void VkFreeMovementLesson::OnDialogEnd() { StartRoutine(ShowNextAsync()); }

Routine VkFreeMovementLesson::ShowNextAsync() {
  co_await NextFrame();
  Button* next = _nextButton.Get();
  if (!next) co_return;
  next->GetGameObject()->SetActive(true);
  // The dialog can end more than once; this keeps a single click handler.
  next->OnClick.Remove(this, &VkFreeMovementLesson::Next);
  next->OnClick.Add(this, &VkFreeMovementLesson::Next);
}

void VkFreeMovementLesson::Next() {
  // Only hides the button; the goal is not touched here.
  if (Button* next = _nextButton.Get()) next->GetGameObject()->SetActive(false);
}

VK_REGISTER_TYPE(VkFreeMovementLesson);
VK_REGISTER_METHOD(VkFreeMovementLesson, Next);

// ---------------------------------------------------------------- staged enemies

void VkEnemyPatternLesson::BeginLesson(VkTutorialInputAuthority* pAuthority) {
  VkTutorialLessonBase::BeginLesson(pAuthority);
  if (pAuthority) {
    pAuthority->UnlockAll();
    // Has to follow UnlockAll, which switches shooting on as well.
    pAuthority->SetCanShoot(_enableShoot);
  }
  // NextEnemy increments before it reads, so -1 makes entry 0 the first one staged.
  _currentEnemyIndex = -1;
  // Drops a spawn still waiting from an earlier run, which would otherwise stage an extra enemy in
  // this one.
  StopAllRoutines();
  StartRoutine(StartAsync());
}

Routine VkEnemyPatternLesson::StartAsync() {
  co_await WaitForSeconds(_delay);
  NextEnemy();
}

const VkEnemyLessonPatternData* VkEnemyPatternLesson::Current() const {
  if (_enemies.empty() || _currentEnemyIndex < 0) return nullptr;
  // Wraps round, so the goal may exceed the number of entries: with 3 entries, index 4 gives entry
  // 1. The check above keeps a negative index out of the unsigned cast.
  return &_enemies[static_cast<size_t>(_currentEnemyIndex) % _enemies.size()];
}

void VkEnemyPatternLesson::NextEnemy() {
  if (_enemies.empty()) {
    Log::Error("Lesson " + GetGameObject()->name + ": no enemy to stage");
    return;
  }
  ++_currentEnemyIndex;
  // Each new entry starts unmirrored, whatever the last one ended on.
  _factor = 1;
  const VkEnemyLessonPatternData* entry = Current();
  Spawn(*entry);
  if (VkEnemy* enemy = entry->Enemy()) {
    // An entry staged again keeps one subscription.
    enemy->OnKilled.Remove(this, &VkEnemyPatternLesson::OnEnemyKilled);
    enemy->OnKilled.Add(this, &VkEnemyPatternLesson::OnEnemyKilled);
  }
}

void VkEnemyPatternLesson::Spawn(const VkEnemyLessonPatternData& pEntry) {
  VkEnemy* enemy = pEntry.Enemy();
  if (!enemy) {
    Log::Error("Lesson " + GetGameObject()->name + ": an entry has no enemy");
    return;
  }
  Vec3 at = pEntry.StartPosition();
  enemy->SetDirection(pEntry.StartDirection() * _factor);
  // Position and direction are mirrored together. An entry at x 5 with direction -1 comes first as
  // written, then at x -5 with direction 1, then as written again, because the factor flips at the
  // end of each spawn.
  enemy->GetTransform().SetPosition(Vec3(at.x * static_cast<float>(_factor), at.y, at.z));
  enemy->Revive();
  enemy->GetGameObject()->SetActive(true);
  _factor = -_factor;
}

void VkEnemyPatternLesson::OnEnemyKilled(VkEnemy*, bool pKilledByPlayer, VkCharacter*) {
  const VkEnemyLessonPatternData* entry = Current();
  if (!entry) return;
  if (!pKilledByPlayer) {
    // A death the player did not cause neither counts nor fails: the same entry returns at once,
    // mirrored.
    Spawn(*entry);
    return;
  }
  // A fighter blinking from a hit is still alive: only a dead one fails the kill.
  VkPlayer* first = VkGameManager::Instance()->Players()[0].Get();
  bool counted = first && first->State() != E_CharacterState::Dead;
  if (counted) DoGoal();
  else OnFail.Invoke();
  // Checked after DoGoal, so the kill that brings the goal to 0 stages nothing more. With a goal
  // of 2, the first kill leaves 1 and brings the next entry; a failed kill leaves the goal alone
  // and repeats the same entry.
  if (_goalLeft > 0) StartRoutine(SpawnAfterAsync(counted));
}

Routine VkEnemyPatternLesson::SpawnAfterAsync(bool pNext) {
  co_await WaitForSeconds(_interDelay);
  if (pNext) {
    NextEnemy();
  } else if (const VkEnemyLessonPatternData* entry = Current()) {
    Spawn(*entry);
  }
}

VK_REGISTER_TYPE(VkEnemyPatternLesson);

// ---------------------------------------------------------------- stage record

void VkTutorialLessonData::Init(VkTutorialInputAuthority* pInput) {
  if (!pInput) return;
  // Writes all six permissions, so unlike a lesson's Unlock it can also take a move away.
  pInput->SetCanGoLeftRight(_canChangeDirection);
  pInput->SetCanHDash(_canHDash);
  pInput->SetCanJump(_canJump);
  pInput->SetCanDoubleJump(_canDoubleJump);
  pInput->SetCanVDash(_canVDash);
  pInput->SetCanShoot(_canShoot);
}

// When the slot has no authority the error is logged and Init returns on the null.
void VkTutorialLessonData::InitPlayer(int pSlot) { Init(AuthorityForCall(pSlot, *this)); }

VK_REGISTER_TYPE(VkTutorialLessonData);
VK_REGISTER_METHOD(VkTutorialLessonData, InitPlayer);
