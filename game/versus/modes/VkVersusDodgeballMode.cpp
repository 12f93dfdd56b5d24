/*
 * Ties the inherited cannon cycle to the stun rules and the bots. PostInit gathers the pool's
 * balls as obstacles, StartLevel gives the bots that list and starts the cycle, and each firing
 * hooks the ball's hit event, whose marks decide the winner's achievement.
 */
#include "game/versus/modes/VkVersusDodgeballMode.h"

#include <algorithm>

#include "game/bots/VkBotLoops.h"
#include "game/bots/VkBotObjectives.h"
#include "game/characters/VkPlayer.h"
#include "game/versus/VkMultiHelper.h"
#include "game/versus/VkVersusPlayer.h"

void VkVersusDodgeballMode::PreInit() {
  _shotByBall.fill(false);
  if (!_explosionFxPool.Get()) _explosionFxPool = VkMultiHelper::RocketExplosionPool;
  PlaceAtEnds();
}

void VkVersusDodgeballMode::PostInit() {
  ArmStunGuns();
  _allObstacles.clear();
  if (MorvinEngine::Design::MnPool* pool = _dodgeballPool.Get())
    for (int i = 0; i < pool->StartCount; ++i)
      if (VkDodgeball* ball = pool->Get<VkDodgeball>(i)) _allObstacles.push_back(ball);
}

void VkVersusDodgeballMode::InitPlayer(VkPlayer* pPlayer) {
  if (pPlayer) InitStunnedPlayer(pPlayer);
}

void VkVersusDodgeballMode::StartLevel(std::vector<VkBot*>& pBots) {
  _isPlaying = true;
  StartBots<VkDodgeballLoop, VkSeekTargetObjective>(pBots);
  // The bots are handed a pointer to the member list, not a copy, so this mode must outlive their
  // use of it.
  for (VkBot* bot : pBots)
    if (bot) bot->AllObstaclesToAvoid = &_allObstacles;
  _cycle.Start(CycleAsync(_shootFrequency), true);
  StartInvisible();
}

void VkVersusDodgeballMode::End() {
  _cycle.Stop();
  _isPlaying = false;
}

void VkVersusDodgeballMode::SetWinner(int pPlayerIndex, int) {
  if (pPlayerIndex >= 0 && !ShotByBall(pPlayerIndex))
    SetWinnerAchievement(pPlayerIndex, E_Achievements::VersusFatalDodgeball);
}

void VkVersusDodgeballMode::OnPlayerTouchedByBall(VkPlayer* pPlayer) {
  int slot = pPlayer ? pPlayer->PlayerIndex() : -1;
  if (_isPlaying && slot >= 0 && slot < NB_SLOTS) _shotByBall[static_cast<size_t>(slot)] = true;
}

void VkVersusDodgeballMode::OnBallFired(VkDodgeball* pBall) {
  // Balls come from a pool and can be fired again, so the handler of an earlier shot is dropped
  // first; otherwise one hit would call it several times.
  pBall->OnShootPlayer.Clear();
  pBall->OnShootPlayer.Add(this, &VkVersusDodgeballMode::OnPlayerTouchedByBall);
}

VK_REGISTER_TYPE(VkVersusDodgeballMode);
