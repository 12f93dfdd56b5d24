/*
 * Sends waves of pooled cats in from both sides while everyone carries a stun gun. SpawnCat
 * prepares a whole wave, switched off and sorted by delay; CheckCats then switches cats on as
 * their time comes, and OnCatKilled turns a kill into a blast. One coroutine runs the waves and
 * another raises _catCount, which is read when the next wave is spawned. Register must see a cat
 * before it runs, since the bots dodge what stands in the two obstacle lists.
 */
#include "game/versus/modes/VkVersusCatManiaMode.h"

#include <algorithm>

#include "game/bots/VkBotLoops.h"
#include "game/bots/VkBotObjectives.h"
#include "game/characters/VkPlayer.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/flow/VkSignificantPositions.h"
#include "game/core/services/VkServiceManager.h"
#include "game/core/settings/VkArenaGeometry.h"
#include "game/versus/VkMultiHelper.h"
#include "game/versus/VkVersusPlayer.h"
#include "game/versus/modes/VkMultiExplosion.h"
#include "platform/core/Time.h"

namespace {
// Where cats come in when the level names no side points: the outer lanes, on the ground.
const Vec3 kLeft(VkArenaGeometry::FIRST_LANE_X, VkArenaGeometry::GROUND_Y, 0);
const Vec3 kRight(-VkArenaGeometry::FIRST_LANE_X, VkArenaGeometry::GROUND_Y, 0);

// Falls back separately for each side, so a level may name just one of its points. The two
// fallbacks mirror each other around x = 0.
Vec3 SidePoint(bool pLeft) {
  VkSignificantPositions* positions = VkGameManager::Instance()->SignificantPositions();
  Transform* t = positions ? (pLeft ? positions->Left() : positions->Right()) : nullptr;
  return t ? t->Position() : (pLeft ? kLeft : kRight);
}
}  // namespace

void VkVersusCatManiaMode::PreInit() { _catCount = 1; }

void VkVersusCatManiaMode::PostInit() {
  ArmStunGuns();
  // Cats already in the pool are registered before the level starts; those made later are caught
  // by SpawnCat.
  if (MorvinEngine::Design::MnPool* pool = _catPool.Get())
    for (int i = 0; i < pool->StartCount; ++i)
      if (VkMultiCat* cat = pool->Get<VkMultiCat>(i)) Register(cat);
}

void VkVersusCatManiaMode::Register(VkMultiCat* pCat) {
  VkIObstacle* obstacle = pCat;
  // SpawnCat calls this at every reuse, so a known cat leaves here: its values and authored orders
  // are taken once, and it stands in the obstacle list once.
  if (std::find(_allObstacles.begin(), _allObstacles.end(), obstacle) != _allObstacles.end()) return;
  pCat->SetValues();
  pCat->TakeAuthoredOrders();
  _allObstacles.push_back(obstacle);
  _activeObstacles.Add(obstacle, pCat->GetGameObject());
}

void VkVersusCatManiaMode::InitPlayer(VkPlayer* pPlayer) { InitStunnedPlayer(pPlayer); }

void VkVersusCatManiaMode::StartLevel(std::vector<VkBot*>& pBots) {
  StartBots<VkCatManiaLoop, VkSeekTargetObjective>(pBots);
  for (VkBot* bot : pBots)
    if (bot) {
      // The bots get pointers to the mode's own lists, not copies, so cats registered during the
      // round reach them too. The mode must outlive the bots' use of them.
      bot->AllObstaclesToAvoid = &_allObstacles;
      bot->ActiveObstaclesToAvoid = &_activeObstacles;
    }
  _spawnRoutine.Start(SpawnCatsAsync());
  _incrementRoutine.Start(IncrementCatCounterAsync());
  StartInvisible();
}

void VkVersusCatManiaMode::End() {
  _spawnRoutine.Stop();
  _incrementRoutine.Stop();
}

Routine VkVersusCatManiaMode::SpawnCatsAsync() {
  while (true) {
    SpawnCat(_catCount);
    float t = 0;
    // The clock starts at 0 for each wave and the pause begins only after its last cat is out, so
    // two waves never overlap in _wave.
    while (!CheckCats(t)) {
      t += Time::DeltaTime();
      co_await NextFrame();
    }
    for (t = _catDelay; t > 0; t -= Time::DeltaTime()) co_await NextFrame();
    // A wave that found no cat still waits a frame.
    if (_catDelay <= 0) co_await NextFrame();
  }
}

void VkVersusCatManiaMode::SpawnCat(int pCount) {
  MorvinEngine::Design::MnPool* pool = _catPool.Get();
  if (!pool) return;
  for (int i = 0; i < pCount; ++i) {
    bool left = _previousLeft.Flip(_randomMemory);
    VkMultiCat* cat = pool->Spawn<VkMultiCat>();
    // An exhausted pool makes the wave shorter; the cats already prepared still run.
    if (!cat) break;
    Register(cat);
    cat->IsACat = true;
    cat->IsFying = false;
    cat->EnemyType = E_EnemyType::Cat;
    cat->Revive();
    float offset =
        _offsets.empty() ? 0 : _offsets[static_cast<size_t>(Random::Range(0, static_cast<int>(_offsets.size())))];
    // Spreads the wave out: with a frequency of 0.5, three cats get delays of 0, 0.5 and 1 second.
    cat->Delay = _catFrequency * static_cast<float>(i);
    if (left) {
      // The offset pushes the start outwards on either side, so a larger one makes the cat arrive
      // later.
      cat->GetTransform().SetPosition(SidePoint(true) - Vec3(offset, 0, 0));
      cat->SetDirection(1);
    } else {
      cat->GetTransform().SetPosition(SidePoint(false) + Vec3(offset, 0, 0));
      cat->SetDirection(-1);
    }
    // The limit is tested before sorting, so no cat gets a base above it. Each cat starts from the
    // index the previous one returned, which keeps their sprite orders apart.
    if (_lastSpriteIndex > _sortingBaseLimit) _lastSpriteIndex = 0;
    _lastSpriteIndex = cat->SortAbove(_lastSpriteIndex);
    _wave.push_back(cat);
  }
  // By delay, equal ones in spawn order (an insertion sort: nothing to allocate).
  for (size_t i = 1; i < _wave.size(); ++i)
    for (size_t j = i; j > 0 && VkEnemyComparer()(_wave[j], _wave[j - 1]); --j) std::swap(_wave[j], _wave[j - 1]);
  for (VkEnemy* cat : _wave) cat->GetGameObject()->SetActive(false);
}

bool VkVersusCatManiaMode::CheckCats(float pTime) {
  size_t released = 0;
  // Relies on the sort by delay: the first cat that must wait ends the search. With delays 0, 0.5
  // and 1, a call at 0.6 releases those of the first two still waiting and keeps the third.
  while (released < _wave.size()) {
    VkEnemy* cat = _wave[released];
    if (pTime < cat->Delay) break;
    // Subscribed at release and removed in OnCatKilled, so a cat that was killed and comes back
    // from the pool does not report its next death twice.
    cat->OnKilled.Add(this, &VkVersusCatManiaMode::OnCatKilled);
    cat->GetGameObject()->SetActive(true);
    ++released;
  }
  _wave.erase(_wave.begin(), _wave.begin() + static_cast<std::ptrdiff_t>(released));
  return _wave.empty();
}

void VkVersusCatManiaMode::OnCatKilled(VkEnemy* pCat, bool pKilledByCharacter, VkCharacter* pAssailant) {
  pCat->OnKilled.Remove(this, &VkVersusCatManiaMode::OnCatKilled);
  // A cat that no character killed ends without a blast or a count towards the achievement.
  if (!pKilledByCharacter) return;
  if (MorvinEngine::Design::MnPool* pool = _explosionPool.Get())
    if (auto* explosion = pool->Spawn<VkMultiExplosion>()) explosion->Explode(pCat->GetTransform().Position());
  auto* player = VkCharacter::PlayerOf(pAssailant);
  if (player && !player->IsBot)
    if (VkIAchievements* achievements = VkServiceManager::Instance()->Achievements())
      achievements->IncrementValue(E_Achievements::VersusCats, 1);
}

Routine VkVersusCatManiaMode::IncrementCatCounterAsync() {
  // Ends by itself at the maximum: with the default values, one cat grows to five after four
  // steps, or 40 seconds.
  while (_catCount < _catCountMax) {
    co_await WaitForSeconds(_incrementFrequency);
    IncrementCatCounter();
  }
}

VK_REGISTER_TYPE(VkVersusCatManiaMode);
