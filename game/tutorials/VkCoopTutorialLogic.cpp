/*
 * Runs the co-op tutorial from fighter setup to the end of the level, moving on by events.
 * StartLevel binds each fighter to the sign, panels and gun of its slot, then shows the intro.
 * While _isLastTutorial is set, bullet changes count _playerLefts down; at zero the enemy task
 * starts, and its OnDoGoal leads to EndLevel. VkEnemyWaveLesson makes its enemies in Awake, which
 * must come before BeginLesson, and brings them in one at a time.
 */
#include "game/tutorials/VkCoopTutorialLogic.h"

#include <algorithm>

#include "game/characters/VkMoveController.h"
#include "game/characters/VkPlayer.h"
#include "game/characters/look/VkCustomizedCharacter.h"
#include "game/characters/look/VkDynamicCamera.h"
#include "game/characters/look/VkFighterMarks.h"
#include "game/characters/look/VkHudHealth.h"
#include "game/characters/weapons/VkManualShooterController.h"
#include "game/core/flow/VkEntryPoint.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/saves/VkGameSave.h"
#include "game/core/settings/VkSettings.h"
#include "game/levels/VkEndlessLevelData.h"
#include "game/versus/VkMultiplayerGun.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"

namespace {
// Null for an index outside the list as well as for an empty reference, so callers can pass -1 or
// a slot the scene has nothing for.
template <typename T> T* At(const std::vector<Ref<T>>& pList, int pIndex) {
  return pIndex >= 0 && pIndex < static_cast<int>(pList.size()) ? pList[static_cast<size_t>(pIndex)].Get() : nullptr;
}
constexpr int kMaxFighters = 2;
}  // namespace

// ---------------------------------------------------------------- enemy task

void VkEnemyWaveLesson::Awake() {
  // Kept before TakeHeight overwrites the start position's y, as the fallback for an enemy without
  // a height.
  _authoredHeight = _startPosition.y;
  CreateEnemies();
}

void VkEnemyWaveLesson::CheckContent(LoadContext& pContext) {
  // Spare heights are accepted; only a shortage is an error, such as 3 enemies with 2 heights.
  if (_enemyHeights.size() >= _enemyPrefabs.size()) return;
  pContext.field = "EnemyHeights";
  pContext.Error("needs one height per enemy: " + std::to_string(_enemyPrefabs.size()) + " enemies, " +
                 std::to_string(_enemyHeights.size()) + " heights");
}

void VkEnemyWaveLesson::CreateEnemies() {
  for (const auto& prefab : _enemyPrefabs) {
    GameObject* made = prefab ? Instantiate(*prefab) : nullptr;
    VkEnemy* enemy = made ? made->GetComponentInChildren<VkEnemy>(true) : nullptr;
    if (!enemy) {
      Log::Error("Enemy lesson " + GetGameObject()->name + ": a template holds no enemy; it is left out");
      if (made) Destroy(made);
      continue;
    }
    // Stays inactive until SpawnEnemy; the searches for the enemy pass true so that inactive
    // children are found too.
    made->SetActive(false);
    enemy->OnKilled.Add(this, &VkEnemyWaveLesson::OnEnemyKilled);
    _enemies.emplace_back(enemy);
  }
}

void VkEnemyWaveLesson::BeginLesson() {
  _currentEnemyIndex = 0;
  // Ends any spawn still waiting from an earlier run, which would otherwise bring in an enemy
  // during the opening delay.
  StopAllRoutines();
  StartRoutine(Delay());
}

Routine VkEnemyWaveLesson::Delay() {
  co_await WaitForSeconds(_delay);
  // With no enemy to fight the task is over at once.
  if (_enemies.empty()) {
    OnDoGoal.Invoke();
    co_return;
  }
  TakeHeight();
  SpawnEnemy();
}

void VkEnemyWaveLesson::TakeHeight() {
  auto i = static_cast<size_t>(_currentEnemyIndex);
  _startPosition.y = i < _enemyHeights.size() ? _enemyHeights[i] : _authoredHeight;
}

void VkEnemyWaveLesson::SpawnEnemy() {
  VkEnemy* enemy = At(_enemies, _currentEnemyIndex);
  if (!enemy) return;
  // Direction, position and life are restored while the object is still inactive, so it appears
  // ready in its place. Revive is needed because an enemy not killed by a player comes back as the
  // same object.
  enemy->SetDirection(_startDirection);
  enemy->GetTransform().SetPosition(_startPosition);
  enemy->Revive();
  enemy->GetGameObject()->SetActive(true);
}

void VkEnemyWaveLesson::OnEnemyKilled(VkEnemy*, bool pKilledByPlayer, VkCharacter*) {
  // Every death swaps the side, whoever caused it. Starting at x = -8 with direction 1, the next
  // spawn is at x = 8 with direction -1, and the one after is back at -8.
  _startDirection = -_startDirection;
  _startPosition.x = -_startPosition.x;
  if (pKilledByPlayer) {
    // With 3 enemies, the third kill by a player raises the index from 2 to 3, which ends the task
    // with no further spawn. Any other death keeps the index and the height, so the same enemy
    // returns.
    if (++_currentEnemyIndex >= static_cast<int>(_enemies.size())) {
      OnDoGoal.Invoke();
      return;
    }
    TakeHeight();
  }
  StartRoutine(SpawnEnemyAsync());
}

Routine VkEnemyWaveLesson::SpawnEnemyAsync() {
  co_await WaitForSeconds(_interDelay);
  SpawnEnemy();
}

VK_REGISTER_TYPE(VkEnemyWaveLesson);

// ---------------------------------------------------------------- logic

VkMultiTutorialPlayerSign* VkCoopTutorialLogic::Sign(int pSlot) const { return At(_signs, pSlot); }

void VkCoopTutorialLogic::StartLevel() {
  VkGameManager* gm = VkGameManager::Instance();
  VkSettings* settings = VkSettings::Instance();
  _playerCount = gm->CreatePlayers(kMaxFighters, false, settings ? settings->NormalGravityScale : 1, false, false);
  // Counts the fighters who still have to complete the pick-up task.
  _playerLefts = _playerCount;
  // Slots without a costume have no fighter: they are passed over, not read as fighters.
  for (int slot = 0; slot < kMaxFighters; ++slot) {
    VkPlayer* player = gm->Players()[static_cast<size_t>(slot)].Get();
    if (!player) continue;
    if (VkMultiTutorialPlayerSign* sign = Sign(slot)) {
      sign->SetColor(gm->GetDarkPlayerColor(slot));
      sign->Follow(player->GetGameObject());
    }
    AddOutline(player, gm->GetPlayerColor(slot));
    if (VkHudHealth* hearts = player->GetComponentInChildren<VkHudHealth>(true))
      hearts->ApplyColor(gm->GetPlayerColor(slot));
    if (VkPlayerHealth* panel = At(_playerUIs, slot)) panel->Init(player, slot);
    auto* look = player->GetComponentInChildren<VkCustomizedCharacter>(true);
    VkCustomizedWeapon* weapon = look ? look->CustomizedWeapon() : nullptr;
    if (auto* shooter = weapon ? weapon->GetComponentInChildren<VkManualShooterController>(true) : nullptr) {
      // Set before the handler is added below, so this first bullet is not reported to it as a
      // pick-up.
      shooter->SetAmunitionsCount(1, nullptr);
      // Its shots are for the enemies of the last task.
      if (auto* gun = dynamic_cast<VkMultiplayerGun*>(shooter->Gun.Get()); gun && settings)
        gun->SetBulletLayer(settings->LayerPlayerBullet);
      shooter->OnNumberOfBulletsChanged.Add(this, &VkCoopTutorialLogic::HandlePlayerBulletsChanged);
      if (VkPlayerAmunitionsUI* bullets = At(_playerBullets, slot)) bullets->Init(shooter, slot);
    } else {
      Log::Error("Co-op tutorial: " + player->GetGameObject()->name + " has no gun");
    }
    gm->PlacePlayer(player, 1);
    std::vector<SpriteRenderer*> sprites;
    player->GetGameObject()->GetComponentsInChildren<SpriteRenderer>(sprites, true);
    // Lifts each slot's sprites as a block, so that two fighters who overlap do not mix their
    // layers: order 5 stays 5 in slot 0 and becomes 105 in slot 1. This holds while one fighter's
    // orders span less than 100.
    for (SpriteRenderer* s : sprites) s->SetSortingOrder(s->SortingOrder() + 100 * slot);
    InitPlayer(player);
  }
  // Every slot without a fighter shows nothing.
  int slots = static_cast<int>(std::max({_playerUIs.size(), _playerBullets.size(), _signs.size()}));
  // Runs to the longest of the three lists, so interface entries beyond the two fighters are
  // switched off too. The slot is compared with kMaxFighters first, which keeps Players from being
  // read past those two.
  for (int slot = 0; slot < slots; ++slot) {
    if (slot < kMaxFighters && gm->Players()[static_cast<size_t>(slot)].Get()) continue;
    if (VkPlayerHealth* panel = At(_playerUIs, slot)) panel->Disable();
    if (VkPlayerAmunitionsUI* bullets = At(_playerBullets, slot)) bullets->Disable();
    if (VkMultiTutorialPlayerSign* sign = Sign(slot)) sign->GetGameObject()->SetActive(false);
  }
  if (_playerCount == 0) Log::Error("Co-op tutorial: the first two slots have no fighter; there is nobody to teach");
  if (VkDynamicCamera* camera = DynamicCamera()) camera->Init();
  gm->StartLevel();
  gm->SetFactor(0);
  ShowIntro(_introScreen.Get());
}

void VkCoopTutorialLogic::InitPlayer(VkPlayer* pPlayer) {
  pPlayer->SetIsInvincible(true);
  pPlayer->AttackColor = VkGameManager::Instance()->GetDarkPlayerColor(pPlayer->PlayerIndex());
  if (auto* move = pPlayer->GetComponent<VkMoveController>()) move->SetAutoJump(false);
  if (WearsAngelCostume(pPlayer->PlayerIndex())) AddCostumeExtra(pPlayer, _catAngelWingsSprite);
  InstallAuthority(pPlayer);
}

void VkCoopTutorialLogic::ResetSigns() {
  for (const Ref<VkMultiTutorialPlayerSign>& sign : _signs)
    if (VkMultiTutorialPlayerSign* s = sign.Get()) s->Reset();
}

void VkCoopTutorialLogic::HandlePlayerBulletsChanged(VkManualShooterController* pShooter, int pCount) {
  // A count of 0 is the shot that empties the gun, so with one bullet, firing it (1 to 0) is
  // ignored and getting it back (0 to 1) counts. Changes during the earlier lessons are ignored as
  // well.
  if (pCount == 0 || !_isLastTutorial || !pShooter) return;
  VkPlayer* player = VkCharacter::PlayerOf(pShooter->Character());
  if (VkMultiTutorialPlayerSign* sign = Sign(player ? player->PlayerIndex() : -1)) sign->Succeed();
  // Each fighter counts once: without this, a second pick-up by the same one would lower
  // _playerLefts again and start the enemies before the other is done.
  pShooter->OnNumberOfBulletsChanged.Remove(this, &VkCoopTutorialLogic::HandlePlayerBulletsChanged);
  // With two fighters, the first pick-up takes the count from 2 to 1 and only plays the goal
  // sound; the second takes it to 0 and moves on.
  if (--_playerLefts > 0) {
    Play(_doGoalSfx);
    return;
  }
  Play(_lessonSucceedSfx);
  // Without the enemy task nothing would call HandleEnemyWaveTutorialDone, so the level is ended
  // from here.
  if (!_enemyWavesLesson.Get()) {
    Log::Error("Co-op tutorial: no enemy task; the tutorial ends here");
    EndLevel();
    return;
  }
  StartRoutine(LaunchEnemiesTutorials());
}

Routine VkCoopTutorialLogic::LaunchEnemiesTutorials() {
  std::string text = Translate(_enemyLessonKey);
  co_await SlideInAsync(text);
  // Read again after the slide, since the lesson may have been destroyed during the wait.
  VkEnemyWaveLesson* wave = _enemyWavesLesson.Get();
  if (!wave) co_return;
  ShowInstruction(text);
  // Added before the lesson begins, so its goal cannot be missed, even with no enemies, when it
  // comes right after the first delay.
  wave->OnDoGoal.Add(this, &VkCoopTutorialLogic::HandleEnemyWaveTutorialDone);
  wave->BeginLesson();
}

void VkCoopTutorialLogic::HandleEnemyWaveTutorialDone() {
  VkGameManager* gm = VkGameManager::Instance();
  // Only slots with a fighter are marked; StartLevel has hidden the signs of the others.
  for (int slot = 0; slot < kMaxFighters; ++slot)
    if (gm->Players()[static_cast<size_t>(slot)].Get())
      if (VkMultiTutorialPlayerSign* sign = Sign(slot)) sign->Succeed();
  Play(_lessonSucceedSfx);
  EndLevel();
}

void VkCoopTutorialLogic::EndLevel() {
  StopPlay();
  if (const std::shared_ptr<VkEndlessLevelData>& level = VkGameManager::Instance()->EndlessLevelData)
    VkArenaLevelScoreData(*level).SetStars(1);
  else Log::Error("Co-op tutorial: no level data to give its star to");
  // Has to come before FinishLevel is started, or it would stop that routine too.
  StopAllRoutines();
  StartRoutine(FinishLevel());
}

void VkCoopTutorialLogic::PrepareOutro() {
  // Direction 1 faces right, toward the wall that is opened below: as a trigger, its collider no
  // longer blocks the fighters.
  for (VkPlayer* player : Fighters()) player->SetDirection(1);
  // The left wall stays: the fighters run out through the right one.
  if (VkEntryPoint* entry = _entryPoint.Get())
    if (Collider2D* right = entry->RightWall()) right->SetIsTrigger(true);
  if (VkGameSave* save = VkGameSave::Instance()) save->SetLastPlayedLevel(1);
}

VK_REGISTER_TYPE(VkCoopTutorialLogic);
