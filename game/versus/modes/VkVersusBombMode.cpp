#include "game/versus/modes/VkVersusBombMode.h"

#include <algorithm>

#include "game/bots/VkBotLoops.h"
#include "game/bots/VkBotObjectives.h"
#include "game/characters/VkPlayer.h"
#include "game/core/services/VkServiceManager.h"
#include "game/versus/VkMultiHelper.h"
#include "game/versus/VkVersusPlayer.h"

void VkVersusBombMode::PreInit() {
  VkMultiExplosion* explosion = nullptr;
  if (_explosionPrefab) {
    GameObject* made = Instantiate(*_explosionPrefab);
    explosion = made->GetComponentInChildren<VkMultiExplosion>(true);
    made->SetActive(false);
  }
  const auto& bombPrefab = IsInvisibleRound() ? _invisibleBombPrefab : _bombPrefab;
  if (!bombPrefab) return;
  GameObject* made = Instantiate(*bombPrefab);
  if (auto* bomb = made->GetComponentInChildren<VkBombMulti>(true)) {
    _bomb = Ref<VkBombMulti>(bomb);
    bomb->Init(this, explosion);
    bomb->OnExplode.Add(this, &VkVersusBombMode::OnBombExploded);
  }
  made->SetActive(false);
}

void VkVersusBombMode::PostInit() {
  _currentPlayerIndex = _previousHolder = VkMultiHelper::PickPlayer(AvailablePlayers());
  for (int slot = 0; slot < NB_SLOTS; ++slot) {
    VkPlayer* player = PresentPlayer(slot);
    if (!player) continue;
    player->Team = TEAM_NO_BOMB;
    if (VkVersusPlayer* v = VkMultiHelper::GetPlayer(player)) {
      v->TagGunToKillPlayers();
      v->UseHarmlessBullets(true);
      v->SetGunType(E_GunType::Give);
    }
  }
}

void VkVersusBombMode::InitPlayer(VkPlayer* pPlayer) {
  pPlayer->SetIsInvincible(true);
  pPlayer->OnTouch.Add(this, &VkVersusBombMode::OnPlayerTouched);
  pPlayer->OnBeTouched.Add(this, &VkVersusBombMode::OnPlayerBeTouched);
}

void VkVersusBombMode::StartLevel(std::vector<VkBot*>& pBots) {
  VkPlayer* holder = PresentPlayer(_currentPlayerIndex);
  if (holder) {
    holder->Team = -1;
    if (VkBombMulti* bomb = _bomb.Get()) {
      bomb->Glue(holder);
      bomb->GetGameObject()->SetActive(true);
      bomb->SetDuration(_bombTimer, true);
      bomb->StartBomb();
    }
    holder->PlayAlertFeedback();
  }
  for (VkBot* bot : pBots) {
    VkPlayer* player = bot ? bot->Player() : nullptr;
    if (!player) continue;
    bool holds = player == holder;
    if (holds) {
      bot->BeginMatch(Shared<VkShootLoop>(), Shared<VkSeekTargetObjective>());
      bot->ShouldAvoidPlayers = false;
      bot->PickTargetEnemyFromAll();
    } else {
      bot->BeginMatch(Shared<VkShootLoop>(), Shared<VkSoftRunAwayFromPlayers>());
      bot->ShouldAvoidPlayers = true;
      bot->PickTargetEnemy(nullptr);
    }
    int slot = player->PlayerIndex();
    if (slot >= 0 && slot < NB_SLOTS) _bots[slot] = bot;
  }
  if (VkMultiHelper::RoundOptions().Invisible != E_Option::Off)
    for (int slot = 0; slot < NB_SLOTS; ++slot) ShowPlayer(PresentPlayer(slot), slot != _currentPlayerIndex);
}

void VkVersusBombMode::MakeHolder(VkPlayer* pPlayer) {
  pPlayer->Team = -1;
  if (VkBot* bot = Bot(pPlayer->PlayerIndex())) {
    bot->ShouldAvoidPlayers = false;
    bot->PickTargetEnemyFromAll();
    bot->SetMainObjective(Shared<VkSeekTargetObjective>());
  }
}

void VkVersusBombMode::MakeRunner(VkPlayer* pPlayer) {
  pPlayer->Team = TEAM_NO_BOMB;
  if (VkBot* bot = Bot(pPlayer->PlayerIndex())) {
    bot->ShouldAvoidPlayers = true;
    bot->PickTargetEnemy(nullptr);
    bot->SetMainObjective(Shared<VkSoftRunAwayFromPlayers>());
  }
}

void VkVersusBombMode::OnPlayerTouched(VkCharacter* pAssailant, VkCharacter* pVictim) {
  VkPlayer* passer = RoundFighter(pAssailant);
  VkPlayer* receiver = RoundFighter(pVictim);
  if (!_canPassBomb || !passer || !receiver || passer == receiver) return;
  if (passer->State() == E_CharacterState::Dead || passer->PlayerIndex() != _currentPlayerIndex) return;
  // Only to a fighter still in the round: never a ghost.
  const std::vector<int>& left = AvailablePlayers();
  if (receiver->State() == E_CharacterState::Dead ||
      std::find(left.begin(), left.end(), receiver->PlayerIndex()) == left.end())
    return;
  VkMultiHelper::SpawnLoseFx(passer->GetTransform().Position());
  if (IsInvisibleRound()) ShowPlayer(passer, true);
  MakeRunner(passer);
  MakeHolder(receiver);
  PassBomb(receiver, false);
}

void VkVersusBombMode::PassBomb(VkPlayer* pPlayer, bool pResetTimer) {
  VkBombMulti* bomb = _bomb.Get();
  if (!pPlayer || !bomb) return;
  bomb->StopBomb();
  if (pResetTimer) {
    bomb->SetDuration(_bombTimer, true);
    pPlayer->PlayAlertFeedback();
  } else {
    bomb->SetDuration(static_cast<float>(std::max(1, bomb->Counter())), false);
    VkMultiHelper::SpawnPickUp(pPlayer->GetTransform().Position());
  }
  _currentPlayerIndex = pPlayer->PlayerIndex();
  if (IsInvisibleRound()) ShowPlayer(pPlayer, false);
  bomb->Glue(pPlayer);
  _activateRoutine.Start(ActivateBombAsync(Ref<VkPlayer>(pPlayer)));
}

Routine VkVersusBombMode::ActivateBombAsync(Ref<VkPlayer> pPlayer) {
  while (true) {
    VkPlayer* player = pPlayer.Get();
    VkBombMulti* bomb = _bomb.Get();
    if (!player || !bomb) co_return;
    if (player->CanBeTouched()) break;
    // A holder gone before its bomb started: the bomb goes to someone else at once.
    if (player->State() == E_CharacterState::Dead) {
      if (_canPassBomb) DrawHolder();
      co_return;
    }
    GameObject* body = player->Body.Get();
    bomb->ShowCounter(body && body->ActiveSelf());
    co_await NextFrame();
  }
  if (VkBombMulti* bomb = _bomb.Get()) {
    bomb->ShowCounter(true);
    bomb->StartBomb();
  }
  _canPassBomb = true;
}

void VkVersusBombMode::OnPlayerBeTouched(VkPlayer* pPlayer, int, int, E_DeathType pDeathType) {
  if (pDeathType != E_DeathType::Bomb || !pPlayer || pPlayer->PlayerIndex() == _currentPlayerIndex) return;
  VkPlayer* holder = PresentPlayer(_currentPlayerIndex);
  if (holder && !holder->IsBot)
    if (VkIAchievements* achievements = VkServiceManager::Instance()->Achievements())
      achievements->IncrementValue(E_Achievements::VersusBombs, 1);
}

void VkVersusBombMode::OnBombExploded() {
  if (!_canPassBomb) return;
  _bombTimer = std::max(_bombTimer - static_cast<float>(_decrementValue), _minBombTimer);
  _decrementValue = std::max(_decrementValue - 1, 1);
  if (VkPlayer* holder = PresentPlayer(_currentPlayerIndex)) {
    if (IsInvisibleRound() && holder->State() != E_CharacterState::Dead) ShowPlayer(holder, true);
    MakeRunner(holder);
  }
  _passRoutine.Start(PassBombAsync());
}

Routine VkVersusBombMode::PassBombAsync() {
  _canPassBomb = false;
  for (VkBot* bot : _bots)
    if (bot) {
      bot->SetMainObjective(Shared<VkWanderObjective>());
      bot->SetBrainLoop(Shared<VkObjectiveOnlyLoop>(), false);
    }
  co_await WaitForSeconds(_bombDelay);
  for (VkBot* bot : _bots)
    if (bot) {
      bot->SetMainObjective(Shared<VkSoftRunAwayFromPlayers>());
      bot->SetBrainLoop(Shared<VkShootLoop>(), false);
    }
  DrawHolder();
}

bool VkVersusBombMode::DrawHolder() {
  if (AvailablePlayers().size() <= 1) return false;
  int slot = VkMultiHelper::PickPlayer(AvailablePlayers(), _previousHolder);
  VkPlayer* holder = PresentPlayer(slot);
  if (!holder) return false;
  _currentPlayerIndex = _previousHolder = slot;
  MakeHolder(holder);
  PassBomb(holder, true);
  return true;
}

VK_REGISTER_TYPE(VkVersusBombMode);
