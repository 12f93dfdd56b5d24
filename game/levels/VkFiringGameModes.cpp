/*
 * Runs two attacks alongside the waves: a rocket sent after one drawn player, and two wall cannons
 * that fire in turn. In both modes Init must come before StartGameMode, because it supplies the
 * duration data without which the start flag stays false and nothing fires. The rocket mode
 * launches at the start and on difficulty changes, and reads its target marker's active state to
 * know whether a rocket is out. The cannon mode keeps itself going, as each turn's coroutine ends
 * by starting the other side's turn.
 */
#include "game/levels/VkFiringGameModes.h"

#include <algorithm>
#include <string>

#include "game/characters/VkPlayer.h"
#include "game/core/audio/VkSfxPlayers.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/fx/VkFxManager.h"
#include "game/core/fx/VkPooledFx.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace {
// A null asset and one of another type both fail the cast, so both are logged and give null. The
// modes keep the returned pointer without owning it, so the asset has to outlive them.
const VkDurationSpawnData* DurationData(const Component& pMode, DataAsset* pData) {
  auto* data = dynamic_cast<const VkDurationSpawnData*>(pData);
  if (!data)
    Log::Error(pMode.GetGameObject()->name + ": the game mode takes a VkDurationSpawnData" +
               (pData ? ", not " + pData->AssetPath() : std::string()) + "; it fires nothing");
  return data;
}

void PlayAtRandomPitch(AudioSource* pSource) {
  if (!pSource) return;
  pSource->SetPitch(VkRandomPitch::Draw());
  pSource->Play();
}
}  // namespace

void VkDurationSpawnData::CheckContent(LoadContext& pContext) {
  if (!_durations.empty()) return;
  pContext.field = "Durations";
  pContext.Error("needs the seconds of the first wave step at least");
  pContext.field.clear();
}

// Steps outside the list are clamped to its ends: with {8, 6, 4}, step 5 gives 4 and step -1 gives
// 8.
int VkDurationSpawnData::At(int pStep, int pFallback) const {
  if (_durations.empty()) return pFallback;
  return _durations[static_cast<size_t>(std::clamp(pStep, 0, static_cast<int>(_durations.size()) - 1))];
}

// ---------------------------------------------------------------- rocket

bool VkRocketGameMode::TakesData(const DataAsset* pData) const {
  return dynamic_cast<const VkDurationSpawnData*>(pData) != nullptr;
}

void VkRocketGameMode::Awake() { HideTarget(); }

void VkRocketGameMode::OnDestroy() {
  for (const Ref<VkPlayer>& p : _watched)
    if (VkPlayer* player = p.Get()) player->OnDie.Remove(this, &VkRocketGameMode::OnPlayerDied);
}

void VkRocketGameMode::HideTarget() {
  if (SpriteRenderer* marker = _targetRenderer.Get()) marker->GetGameObject()->SetActive(false);
}

bool VkRocketGameMode::RocketOnItsWay() const {
  const SpriteRenderer* marker = _targetRenderer.Get();
  return marker && marker->GetGameObject()->ActiveSelf();
}

void VkRocketGameMode::Init(VkEndlessGameLogic*, DataAsset* pData, int pNbPlayers) {
  _rocketSpawnData = DurationData(*this, pData);
  _currentDuration = _rocketSpawnData ? _rocketSpawnData->At(0, _currentDuration) : _currentDuration;
  // Asking for 4 with 2 players present gives n = 2, so the draw is bounded by 0 and 1 and the
  // loop below stays inside the list.
  int n = std::clamp(pNbPlayers, 0, static_cast<int>(VkGameManager::Instance()->Players().size()));
  _randomPlayerIndex = MorvinEngine::MnPlaylistedRandomNumber(0, n - 1);
  _playersLeft = n;
  for (int i = 0; i < n; ++i)
    if (VkPlayer* player = VkGameManager::Instance()->Players()[static_cast<size_t>(i)].Get()) {
      player->OnDie.Add(this, &VkRocketGameMode::OnPlayerDied);
      _watched.emplace_back(player);
    }
}

// Unsubscribing first makes each death count once. The index taken out of the draw is later used
// as a slot in Players(), so PlayerIndex() has to match that order. The last player's index is
// left in, which keeps the draw from being emptied.
void VkRocketGameMode::OnPlayerDied(VkPlayer* pPlayer, E_DeathType, const std::string&) {
  if (!pPlayer) return;
  pPlayer->OnDie.Remove(this, &VkRocketGameMode::OnPlayerDied);
  --_playersLeft;
  if (_playersLeft > 0) _randomPlayerIndex.Remove(pPlayer->PlayerIndex());
}

void VkRocketGameMode::StartGameMode(VkEndlessGameLogic*) {
  _canLaunchRocket = _rocketSpawnData != nullptr;
  if (_canLaunchRocket) LaunchRocket(_preShotDelay);
}

void VkRocketGameMode::LaunchRocket(float pDelay) { _launchCoroutine.Start(LaunchRocketAsync(pDelay), true); }

Routine VkRocketGameMode::LaunchRocketAsync(float pDelay) {
  HideTarget();
  co_await WaitForSeconds(pDelay);
  VkRocket* rocket = _rocket.Get();
  // Drawn after the wait, so a player who died during the countdown is already out of the draw.
  int slot = _randomPlayerIndex.Next();
  const auto& players = VkGameManager::Instance()->Players();
  VkPlayer* player =
      slot >= 0 && slot < static_cast<int>(players.size()) ? players[static_cast<size_t>(slot)].Get() : nullptr;
  if (!rocket || !player) co_return;
  // A rocket that was sent away without exploding may still hold this handler; removing it first
  // keeps one explosion from being handled twice.
  rocket->OnExplode.Remove(this, &VkRocketGameMode::HandleRocketExploded);
  rocket->OnExplode.Add(this, &VkRocketGameMode::HandleRocketExploded);
  // Showing the marker makes RocketOnItsWay() true from here, before the shot delay has run.
  SetTarget(player);
  player->PlayAlertFeedback();
  if (AudioSource* sfx = _targetSfx.Get()) sfx->Play();
  rocket->LoadData(_currentDuration);
  GameObject* start = _startPosition.Get();
  rocket->Begin(_rocketShotDelay, start ? start->GetTransform().LocalPosition() : Vec3(0, 0, 0), player);
  co_await WaitForSeconds(_rocketShotDelay);
  if (AudioSource* sfx = _rocketShotFx.Get()) sfx->Play();
}

void VkRocketGameMode::SetTarget(VkPlayer* pPlayer) {
  SpriteRenderer* marker = _targetRenderer.Get();
  if (!marker || !pPlayer) return;
  marker->GetGameObject()->SetParent(pPlayer->GetGameObject(), false);
  marker->GetTransform().SetLocalPosition(Vec3(0, 0, 0));
  marker->GetGameObject()->SetActive(true);
  marker->SetColor(VkGameManager::Instance()->GetPlayerColor(pPlayer->PlayerIndex()));
}

// Hiding the marker lets the next ChangeDifficulty launch again; no new rocket starts from here.
void VkRocketGameMode::HandleRocketExploded() {
  VkRocket* rocket = _rocket.Get();
  if (!rocket) return;
  rocket->OnExplode.Remove(this, &VkRocketGameMode::HandleRocketExploded);
  if (VkPooledFx* fx = VkFxManager::Spawn(_explosionEffectsPool, rocket->GetTransform().Position())) fx->Play();
  HideTarget();
}

void VkRocketGameMode::ChangeDifficulty(int pNewDifficulty) {
  // Stored even while a rocket is out, since the next launch reads it only when it loads the
  // rocket.
  if (_rocketSpawnData) _currentDuration = _rocketSpawnData->At(pNewDifficulty, _currentDuration);
  // A rocket still on its way is not doubled.
  if (RocketOnItsWay() || !_canLaunchRocket) return;
  LaunchRocket(_preShotDelay);
}

void VkRocketGameMode::StopGameMode() {
  _canLaunchRocket = false;
  _launchCoroutine.Stop();
  // Has to be asked before HideTarget, which turns the answer to false. During the countdown the
  // marker is still hidden, so stopping the coroutine is enough.
  if (!RocketOnItsWay()) return;
  HideTarget();
  if (VkRocket* rocket = _rocket.Get()) {
    rocket->SetTarget(_leavePosition.Get());
    rocket->Deactivate();
  }
}

// ---------------------------------------------------------------- cannons

bool VkCannonGameMode::TakesData(const DataAsset* pData) const {
  return dynamic_cast<const VkDurationSpawnData*>(pData) != nullptr;
}

void VkCannonGameMode::Init(VkEndlessGameLogic*, DataAsset* pData, int pNbPlayers) {
  _data = DurationData(*this, pData);
  _currentDuration = _data ? _data->At(0, _currentDuration) : _currentDuration;
  for (VkCannon* cannon : {_leftCannon.Get(), _rightCannon.Get()})
    if (cannon) {
      cannon->Rotate(_rotationMin);
      cannon->SetTargets(pNbPlayers);
    }
}

void VkCannonGameMode::StartGameMode(VkEndlessGameLogic*) {
  _canShoot = _data != nullptr;
  ActivateCannon();
}

void VkCannonGameMode::ActivateCannon() {
  if (!_canShoot) return;
  Ref<VkCannon> cannon = _isLeft ? _leftCannon : _rightCannon;
  // Flipped before the turn starts, so during a turn _isLeft already names the next side.
  _isLeft = !_isLeft;
  _cannonCoroutine.Start(UpdateGameModeAsync(cannon), true);
}

void VkCannonGameMode::Tick(VkCannon& pCannon, float& rTimer, float pDeltaTime) {
  rTimer -= pDeltaTime;
  if (rTimer > 0) return;
  PlayAtRandomPitch(pCannon.CannonMovingSfx.Get());
  rTimer = 1;
}

// The duration is copied at the start, so a difficulty change takes effect from the next turn.
// Both loops share one sweep: with a duration of 5, a target time of 2 and angles -30 to 15, the
// first loop turns the barrel from -30 to -3 and the second carries on from -3 towards 15.
Routine VkCannonGameMode::UpdateGameModeAsync(Ref<VkCannon> pCannon) {
  const auto d = static_cast<float>(_currentDuration);
  // A turn of no length has no swing to share out: the barrel stands at its end.
  auto angle = [&](float pLeft) { return Mathf::Lerp(_rotationMax, _rotationMin, d > 0 ? pLeft / d : 0); };
  _canBeDeactivated = true;
  if (VkCannon* cannon = pCannon.Get()) PlayAtRandomPitch(cannon->CannonMovingSfx.Get());
  float timer = 1;
  for (float r = d - _targetDuration; r > 0; r -= static_cast<float>(Time::DeltaTime())) {
    // Looked up again every frame, because the cannon may be gone after a wait.
    VkCannon* cannon = pCannon.Get();
    if (!cannon) co_return;
    cannon->Rotate(angle(r + _targetDuration));
    Tick(*cannon, timer, static_cast<float>(Time::DeltaTime()));
    co_await NextFrame();
  }
  // From here StopGameMode leaves the turn alone, so a marker already shown is followed by its
  // shot.
  _canBeDeactivated = false;
  if (VkCannon* cannon = pCannon.Get()) cannon->SetTarget(0);
  timer = 1;
  for (float r = _targetDuration; r > 0; r -= static_cast<float>(Time::DeltaTime())) {
    VkCannon* cannon = pCannon.Get();
    if (!cannon) co_return;
    cannon->Rotate(angle(r));
    Tick(*cannon, timer, static_cast<float>(Time::DeltaTime()));
    co_await NextFrame();
  }
  if (VkCannon* cannon = pCannon.Get()) {
    if (AudioSource* moving = cannon->CannonMovingSfx.Get()) moving->Stop();
    cannon->AcquireTarget();
  }
  co_await WaitForSeconds(_shotDelay);
  if (VkCannon* cannon = pCannon.Get()) {
    cannon->Shoot();
    cannon->GoBackToNormal(_rotationMin, _rotationMax, _backToNormalDuration);
  }
  // The other side starts without waiting for this barrel to swing back. After a stop, the closed
  // flag ends the chain here. This restarts the coroutine handle that is running this turn, so it
  // has to stay the last step.
  ActivateCannon();
}

void VkCannonGameMode::ChangeDifficulty(int pNewDifficulty) {
  if (_data) _currentDuration = _data->At(pNewDifficulty, _currentDuration);
}

void VkCannonGameMode::StopGameMode() {
  _canShoot = false;
  // A turn already aiming still fires and turns back.
  if (!_canBeDeactivated) return;
  // Cleared so that a second stop does not send the barrels back again.
  _canBeDeactivated = false;
  _cannonCoroutine.Stop();
  for (VkCannon* cannon : {_leftCannon.Get(), _rightCannon.Get()})
    if (cannon) cannon->Stop(_rotationMin, _rotationMax, _backToNormalDuration);
}

VK_REGISTER_TYPE(VkDurationSpawnData);
VK_REGISTER_TYPE(VkRocketGameMode);
VK_REGISTER_TYPE(VkCannonGameMode);
