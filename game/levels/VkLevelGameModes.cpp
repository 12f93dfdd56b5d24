/*
 * Runs the level modes that add chickens, cats, a bomb or a blob to a level. The chicken and cat
 * modes share a count generator, fed again at each wave change, and spawn from pools as many as
 * they draw. The cat mode works in two halves: entries taken out before a pattern is spawned are
 * created as cats after it. The bomb and blob modes each hold a reference to one hazard and drive
 * it from the start, wave and stop calls.
 */
#include "game/levels/VkLevelGameModes.h"

#include <algorithm>

#include "game/core/flow/VkGameManager.h"
#include "game/core/fx/VkFxManager.h"
#include "game/levels/VkCat.h"
#include "game/levels/VkChicken.h"
#include "game/levels/VkEndlessGameLogic.h"
#include "game/levels/VkEnemy.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

// ---------------------------------------------------------------- spawn data

bool VkSpawnDataGameMode::TakesData(const DataAsset* pData) const {
  return dynamic_cast<const VkSpecialEnemySpawnData*>(pData) != nullptr;
}

void VkSpawnDataGameMode::Init(VkEndlessGameLogic*, DataAsset* pData, int) {
  _data = dynamic_cast<const VkSpecialEnemySpawnData*>(pData);
  // Wrong data leaves the mode with nothing to draw, said once.
  if (pData && !_data)
    Log::Error(GetGameObject()->name + ": the game mode takes a VkSpecialEnemySpawnData, not " + pData->AssetPath() +
               "; it adds nothing");
  // Feeds the odds of step 0 at once, so the generator is set up before any wave change arrives.
  ChangeDifficulty(0);
}

void VkSpawnDataGameMode::ChangeDifficulty(int pNewDifficulty) {
  // Without data or steps the generator gets a default food, and the clamp below never sees a last
  // index of -1.
  if (!_data || _data->EnemyFood().empty()) {
    _generator.Feed(VkSpecialEnemyFood());
    return;
  }
  int last = static_cast<int>(_data->EnemyFood().size()) - 1;
  // Steps past the end stay on the last entry: with 3 entries, step 5 is clamped to index 2.
  _generator.Feed(_data->EnemyFood()[static_cast<size_t>(std::clamp(pNewDifficulty, 0, last))]);
}

// ---------------------------------------------------------------- chickens

void VkChickenGameMode::Init(VkEndlessGameLogic* pGameLogic, DataAsset* pData, int pNbPlayers) {
  VkSpawnDataGameMode::Init(pGameLogic, pData, pNbPlayers);
  if (VkFxManager* fx = VkFxManager::Instance()) fx->ReserveChickenFxs(_chickenCountMax);
}

int VkChickenGameMode::PostNextPattern(VkEndlessGameLogic*) {
  MorvinEngine::Design::MnPool* pool = _chickenPool.Get();
  if (!pool || !_data) return 0;
  // A draw of 5 with a maximum of 3 launches 3 chickens, the same maximum Init reserved effects
  // for.
  int n = std::min(_generator.GetCount(), _chickenCountMax);
  // The lanes start over with each pattern, so those used by the last one do not narrow this one's
  // choice.
  _randomChickensPlaylist.ResetPlaylist();
  int spawned = 0;
  for (int i = 0; i < n; ++i) {
    VkChicken* chicken = pool->Spawn<VkChicken>();
    // A pool with no chicken to give ends the launch early; the result counts only those really
    // launched.
    if (!chicken) break;
    E_StartPosition side = Random::Range(0, 2) == 0 ? E_StartPosition::Left : E_StartPosition::Right;
    int order = 0;
    chicken->Init(side, _randomChickensPlaylist.Next(), order);
    chicken->LaunchChicken(_chickenDelay);
    ++spawned;
  }
  return spawned;
}

// ---------------------------------------------------------------- cats

void VkCatGameMode::PreNextPattern(VkEndlessGameLogic*, std::vector<VkEnemyData>& rpEnemyData) {
  // Cleared before the data check, or PostNextPattern would create the previous pattern's cats a
  // second time.
  _catsToSpawn.clear();
  if (!_data) return;
  // At least one entry of the pattern stays an ordinary enemy.
  int n = std::min(_generator.GetCount(), static_cast<int>(rpEnemyData.size()) - 1);
  // With 4 entries and a draw of 6, n is 3 and one enemy stays. An empty pattern gives -1 and the
  // loop does not run.
  for (int i = 0; i < n; ++i) {
    auto at = static_cast<size_t>(Random::Range(0, static_cast<int>(rpEnemyData.size())));
    // Copied before the erase below destroys the entry; the cat keeps the enemy's other values,
    // but on the ground.
    VkEnemyData cat = rpEnemyData[at];
    cat.EnemyType = E_EnemyType::Cat;
    cat.IsFlying = false;
    _catsToSpawn.push_back(cat);
    // The erase also shrinks the range of the next draw, so no entry is turned into two cats.
    rpEnemyData.erase(rpEnemyData.begin() + static_cast<std::ptrdiff_t>(at));
  }
}

void VkCatGameMode::Init(VkEndlessGameLogic* pGameLogic, DataAsset* pData, int pNbPlayers) {
  VkSpawnDataGameMode::Init(pGameLogic, pData, pNbPlayers);
  // Room is made here so that filling the list with up to this many cats allocates nothing during
  // play.
  _catsToSpawn.reserve(VkWaveGenerator::NB_SLOTS);
  if (MorvinEngine::Design::MnPool* pool = _catPool.Get())
    for (int i = 0; VkEnemy* cat = pool->Get<VkEnemy>(i); ++i) Follow(cat);
}

// Each cat is followed once, for all its lives: a subscription at each spawn would cost a cat's
// first life an allocation in play. Only this mode spawns the cats of its pool.
void VkCatGameMode::Follow(VkEnemy* pCat) {
  for (const Ref<VkEnemy>& c : _followed)
    if (c.Get() == pCat) return;
  _followed.emplace_back(pCat);
  pCat->OnKilled.Add(this, &VkCatGameMode::OnCatKilled);
}

int VkCatGameMode::PostNextPattern(VkEndlessGameLogic* pGameLogic) {
  if (!pGameLogic) return 0;
  int made = 0;
  for (const VkEnemyData& cat : _catsToSpawn)
    if (VkEnemy* enemy = pGameLogic->CreateSpecialEnemy(cat, _catPool.Get(), nullptr)) {
      // Covers a cat the pool did not hold at Init; Follow returns at once for one it already
      // knows.
      Follow(enemy);
      ++made;
    }
  return made;
}

void VkCatGameMode::OnCatKilled(VkEnemy* pCat, bool pKilledByPlayer, VkCharacter* pAssaillant) {
  // A cat that dies by other means than a player leaves no blast, nor does any cat when the
  // optional explosion pool is unset.
  if (!pCat || !pKilledByPlayer) return;
  MorvinEngine::Design::MnPool* pool = _explosionPool.Get();
  if (VkCatExplosion* blast = pool ? pool->Spawn<VkCatExplosion>() : nullptr) blast->Explode(pCat, pAssaillant);
}

// ---------------------------------------------------------------- bomb

void VkBombGameMode::StartGameMode(VkEndlessGameLogic*) {
  if (!BombGO) return;
  GameObject* made = Instantiate(*BombGO);
  VkBomb* bomb = made ? made->GetComponentInChildren<VkBomb>(true) : nullptr;
  // Stored even when null, which makes BombExplode and StopGameMode do nothing if the template has
  // no bomb.
  _bomb = Ref<VkBomb>(bomb);
  if (!bomb) return;
  bomb->StartBomb(BombTimer);
  bomb->OnBombExplode.Add(this, &VkBombGameMode::BombExplode);
}

void VkBombGameMode::BombExplode() {
  VkBomb* bomb = _bomb.Get();
  if (!bomb) return;
  if (ParticleSystem* fx = bomb->ExplosionFx.Get()) {
    // Detached first, as switching off the bomb's root below would switch off the particles with
    // it.
    fx->GetTransform().SetParent(static_cast<Transform*>(nullptr), true);
    fx->Play();
  }
  // When sound and particles share one object, the step above has already detached it, so only a
  // separate sound object is moved here.
  if (AudioSource* sfx = bomb->ExplosionSfx.Get()) {
    // It outlives the bomb, whose root goes off with it.
    if (sfx->GetGameObject() != (bomb->ExplosionFx ? bomb->ExplosionFx->GetGameObject() : nullptr))
      sfx->GetTransform().SetParent(static_cast<Transform*>(nullptr), true);
    sfx->Play();
  }
  VkGameManager::Instance()->KillAllPlayers(E_DeathType::Bomb);
  if (GameObject* root = bomb->Root()) root->SetActive(false);
}

void VkBombGameMode::StopGameMode() {
  if (VkBomb* bomb = _bomb.Get()) bomb->StopBomb();
}

// ---------------------------------------------------------------- blob

void VkBlobGameMode::CheckContent(LoadContext& pContext) {
  if (_durations.empty()) {
    pContext.field = "Durations";
    pContext.Error("needs a life for the first wave step at least");
  }
  if (_startPositions.empty()) {
    pContext.field = "StartPositions";
    pContext.Error("needs a launch point at least");
  }
  pContext.field.clear();
}

void VkBlobGameMode::Init(VkEndlessGameLogic*, DataAsset*, int) {
  _currentDuration = _durations.empty() ? 0 : _durations[0];
  if (VkBlob* blob = _blob.Get()) blob->Init();
}

bool VkBlobGameMode::BlobInPlay() const {
  const VkBlob* blob = _blob.Get();
  return blob && blob->Enabled();
}

void VkBlobGameMode::PreNextPattern(VkEndlessGameLogic*, std::vector<VkEnemyData>&) {
  // Set at the start and at each wave change, and used up by the first pattern that follows, so a
  // wave of several patterns gets one blob. It is cleared before the checks: a launch that cannot
  // happen is dropped, not tried again at the next pattern.
  if (!_shouldLaunch) return;
  _shouldLaunch = false;
  VkBlob* blob = _blob.Get();
  if (!blob || _startPositions.empty()) return;
  auto at = static_cast<size_t>(_currentStartPosition) % _startPositions.size();
  GameObject* start = _startPositions[at].Get();
  blob->Launch(start ? start->GetTransform().LocalPosition() : Vec3(0, 0, 0), _currentDuration);
  // The points take turns: with 3 of them the launches go 0, 1, 2, then 0 again.
  _currentStartPosition = static_cast<int>((at + 1) % _startPositions.size());
}

void VkBlobGameMode::ChangeDifficulty(int pNewDifficulty) {
  if (!_durations.empty())
    _currentDuration =
        _durations[static_cast<size_t>(std::clamp(pNewDifficulty, 0, static_cast<int>(_durations.size()) - 1))];
  // The old blob pops before the flag is set, so the coming launch does not find it still
  // bouncing.
  if (BlobInPlay()) _blob->Explode();
  _shouldLaunch = true;
}

void VkBlobGameMode::StopGameMode() {
  if (BlobInPlay()) _blob->Explode();
}

VK_REGISTER_TYPE(VkChickenGameMode);
VK_REGISTER_TYPE(VkCatGameMode);
VK_REGISTER_TYPE(VkBombGameMode);
VK_REGISTER_TYPE(VkBlobGameMode);
