/*
 * Repeats a cycle in which firing is first free and then punished, following one eye. StartLevel
 * records the bots and starts the cycle, which moves the eye and flips _canShoot; the shot
 * handler, hooked to the fighters' shooters in PostInit, reads that flag and strikes back. Both
 * also switch the bots' IsGunEnabled, and _laserShots carries the strikes through to the winner's
 * achievement.
 */
#include "game/versus/modes/VkVersusDivineEyeMode.h"

#include "game/bots/VkBotLoops.h"
#include "game/bots/VkBotObjectives.h"
#include "game/characters/VkPlayer.h"
#include "game/characters/weapons/VkManualShooterController.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/fx/VkFxManager.h"
#include "game/core/fx/VkPooledFx.h"
#include "game/versus/VkMultiHelper.h"
#include "game/versus/VkVersusPlayer.h"
#include "platform/core/Time.h"

void VkVersusDivineEyeMode::PreInit() {
  int difficulty = static_cast<int>(VkMultiHelper::RoundOptions().BotsDifficulty);
  // A difficulty outside the table leaves the odds at 0, at which a bot nearly always keeps its
  // gun on.
  _currentOdds = difficulty >= 0 && difficulty < static_cast<int>(_odds.size()) ? _odds[difficulty] : 0;
  if (VkDivineEye* eye = _divineEye.Get()) eye->Init();
}

void VkVersusDivineEyeMode::PostInit() {
  ArmEveryoneForThemselves(E_GunType::Damage);
  for (int slot = 0; slot < NB_SLOTS; ++slot) {
    VkPlayer* player = PresentPlayer(slot);
    if (!player) continue;
    if (VkManualShooterController* shooter = player->PlayerInputManager()->ShooterController())
      shooter->OnShootBullet.Add(this, &VkVersusDivineEyeMode::HandlePlayerShoot);
    if (VkDivineEyeLaser* laser = LaserOf(slot)) laser->Init(player);
  }
}

VkDivineEyeLaser* VkVersusDivineEyeMode::LaserOf(int pSlot) const {
  int color = ColorIndex(pSlot);
  return color >= 0 && color < static_cast<int>(_lasers.size()) ? _lasers[color].Get() : nullptr;
}

void VkVersusDivineEyeMode::InitPlayer(VkPlayer* pPlayer) { SubscribeRevealHandlers(pPlayer); }

void VkVersusDivineEyeMode::StartLevel(std::vector<VkBot*>& pBots) {
  StartBots<VkShootLoop, VkSeekTargetObjective>(pBots);
  _loopCoroutine.Start(UpdateGameAsync());
  StartInvisible();
}

void VkVersusDivineEyeMode::End() {
  // The eye runs its own movement, so stopping the cycle is not enough to halt it.
  _loopCoroutine.Stop();
  if (VkDivineEye* eye = _divineEye.Get()) eye->StopMoving();
}

Routine VkVersusDivineEyeMode::MoveEye(bool pOpen) {
  VkDivineEye* eye = _divineEye.Get();
  if (!eye) co_return;
  eye->Move(pOpen ? eye->OpenEyeAsync() : eye->CloseEyeAsync());
  // A plain loop: a capturing predicate built inside the awaited expression was destroyed twice,
  // taking the eye's lifetime marker with it.
  while (VkDivineEye* moving = _divineEye.Get()) {
    if (!moving->IsMoving()) break;
    co_await NextFrame();
  }
}

void VkVersusDivineEyeMode::OnPlayerDied(VkPlayer*) { CheckTwoBotsLeft(); }

void VkVersusDivineEyeMode::SetWinner(int pPlayerIndex, int) {
  if (pPlayerIndex >= 0 && LaserShots(pPlayerIndex) == 0)
    SetWinnerAchievement(pPlayerIndex, E_Achievements::VersusThirdEye);
}

float VkVersusDivineEyeMode::PickDelay() const {
  if (_randomDelays.empty()) return DEFAULT_DELAY;
  return _randomDelays[Random::Range(0, static_cast<int>(_randomDelays.size()) - 1)];
}

Routine VkVersusDivineEyeMode::UpdateGameAsync() {
  while (true) {
    for (VkBot* bot : _bots)
      if (bot) bot->IsGunEnabled = true;
    // Stays true while the eye opens: a shot is punished only once the opening has finished.
    _canShoot = true;
    co_await WaitForSeconds(PickDelay());
    co_await MoveEye(true);
    // The draw runs from 0 to 100, afresh for each bot at each opening. With odds of 70, draws of
    // 0 to 70 hold fire and 71 to 100 leave the gun on; at 100 no draw can exceed the odds, so the
    // bot always holds.
    for (VkBot* bot : _bots)
      if (bot) bot->IsGunEnabled = _currentOdds < Random::Range(0, 101);
    _canShoot = false;
    co_await WaitForSeconds(PickDelay());
    co_await MoveEye(false);
  }
}

void VkVersusDivineEyeMode::HandlePlayerShoot(VkCharacter* pShooter) {
  if (_canShoot) return;
  auto* player = VkCharacter::PlayerOf(pShooter);
  if (!player) return;
  int slot = player->PlayerIndex();
  if (slot >= 0 && slot < NB_SLOTS) ++_laserShots[slot];
  // Read before the hit, so the effects appear where the shot was fired whatever Touch does to the
  // fighter.
  Vec3 at = player->GetTransform().Position();
  player->Touch(nullptr, 1, false, E_DeathType::God, std::string());
  if (MorvinEngine::Design::MnPool* pool = _explosionEffectsPool.Get())
    if (auto* fx = pool->Spawn<VkPooledFxWithSfx>()) {
      fx->GetTransform().SetPosition(at);
      fx->Play();
    }
  if (VkDivineEyeLaser* laser = LaserOf(slot)) laser->Shoot();
  if (VkFxManager* fxs = VkFxManager::Instance())
    if (VkPooledFx* impact = VkFxManager::Spawn(fxs->RangeImpactFxs, at)) {
      impact->ApplyColor(_atqColor);
      impact->Play();
    }
  // The cycle turns it on again once the eye has closed, so a struck bot does not keep firing into
  // the laser.
  if (VkBot* bot = Bot(slot)) bot->IsGunEnabled = false;
}

VK_REGISTER_TYPE(VkVersusDivineEyeMode);
