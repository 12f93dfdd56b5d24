#include "game/versus/modes/VkVersusRocketMode.h"

#include "game/bots/VkBotLoops.h"
#include "game/bots/VkBotObjectives.h"
#include "game/characters/VkPlayer.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/fx/VkFxManager.h"
#include "game/core/fx/VkPooledFx.h"
#include "game/core/services/VkServiceManager.h"
#include "game/versus/VkMultiHelper.h"
#include "game/versus/VkVersusPlayer.h"

void VkVersusRocketMode::Awake() {}

void VkVersusRocketMode::PreInit() {
  if (SpriteRenderer* mark = _targetRenderer.Get()) mark->GetGameObject()->SetActive(false);
  if (VkMultiRocket* rocket = _rocket.Get()) rocket->OnExplode.Add(this, &VkVersusRocketMode::PlayRocketEffects);
}

void VkVersusRocketMode::PostInit() {
  _currentPlayerIndex = _previousTarget = VkMultiHelper::PickPlayer(AvailablePlayers());
  for (int slot = 0; slot < NB_SLOTS; ++slot) {
    VkPlayer* player = PresentPlayer(slot);
    if (!player) continue;
    player->Team = TEAM_NO_TARGET;
    if (VkVersusPlayer* v = VkMultiHelper::GetPlayer(player)) {
      v->TagGunToKillPlayers();
      v->UseHarmlessBullets(true);
      v->SetGunType(E_GunType::Give);
    }
  }
}

void VkVersusRocketMode::InitPlayer(VkPlayer* pPlayer) {
  if (!pPlayer) return;
  pPlayer->SetIsInvincible(true);
  pPlayer->OnTouch.Add(this, &VkVersusRocketMode::OnPlayerTouched);
  pPlayer->OnBeTouched.Add(this, &VkVersusRocketMode::OnPlayerBeTouched);
}

void VkVersusRocketMode::StartLevel(std::vector<VkBot*>& pBots) {
  VkPlayer* target = PresentPlayer(_currentPlayerIndex);
  if (target) {
    _shootRoutine.Start(ShootAsync(Ref<VkPlayer>(target)));
    SetTarget(target);
    target->PlayAlertFeedback();
    target->Team = -1;
  }
  for (VkBot* bot : pBots) {
    VkPlayer* player = bot ? bot->Player() : nullptr;
    if (!player) continue;
    bot->SingleObstacleToAvoid = _rocket.Get();
    bot->CanShoot = true;
    bot->ShouldCheckSingleObstacle = true;
    int slot = player->PlayerIndex();
    if (slot >= 0 && slot < NB_SLOTS) _bots[slot] = bot;
    bool chased = player == target;
    bot->BeginMatch(Shared<VkAvoidSingleObstacleLoop>(), chased
                                                             ? VkBot::ObjectivePtr(Shared<VkSeekTargetObjective>())
                                                             : VkBot::ObjectivePtr(Shared<VkSoftRunAwayFromPlayers>()));
    if (chased) MakeTarget(player);
    else MakeRunner(player);
  }
  if (VkMultiHelper::RoundOptions().Invisible != E_Option::Off)
    for (int slot = 0; slot < NB_SLOTS; ++slot) ShowPlayer(PresentPlayer(slot), slot == _currentPlayerIndex);
}

void VkVersusRocketMode::MakeTarget(VkPlayer* pPlayer) {
  pPlayer->Team = -1;
  if (VkBot* bot = Bot(pPlayer->PlayerIndex())) {
    bot->SetMainObjective(Shared<VkSeekTargetObjective>());
    bot->ShouldAvoidPlayers = false;
    bot->PickTargetEnemyFromAll();
    bot->IsChasedByObstacle = true;
  }
}

void VkVersusRocketMode::MakeRunner(VkPlayer* pPlayer) {
  pPlayer->Team = TEAM_NO_TARGET;
  if (VkBot* bot = Bot(pPlayer->PlayerIndex())) {
    bot->SetMainObjective(Shared<VkSoftRunAwayFromPlayers>());
    bot->ShouldAvoidPlayers = true;
    bot->PickTargetEnemy(nullptr);
    bot->IsChasedByObstacle = false;
  }
}

void VkVersusRocketMode::SetTarget(VkPlayer* pPlayer) {
  SpriteRenderer* mark = _targetRenderer.Get();
  if (!mark || !pPlayer) return;
  mark->GetTransform().SetParent(&pPlayer->GetTransform(), false);
  mark->GetTransform().SetLocalPosition(Vec3(0, 0, 0));
  mark->GetGameObject()->SetActive(true);
  mark->Color = VkGameManager::Instance()->GetPlayerColor(_currentPlayerIndex);
}

Routine VkVersusRocketMode::ShootAsync(Ref<VkPlayer> pPlayer) {
  if (AudioSource* sfx = _targetSfx.Get()) sfx->Play();
  GameObject* start = _startPosition.Get();
  Vec3 from = start ? start->GetTransform().Position() : GetTransform().Position();
  if (VkMultiRocket* rocket = _rocket.Get()) rocket->Begin(_rocketShotDelay, from, pPlayer.Get());
  co_await WaitForSeconds(_rocketShotDelay);
  if (AudioSource* sfx = _rocketShotFx.Get()) sfx->Play();
}

void VkVersusRocketMode::OnPlayerTouched(VkCharacter* pAssailant, VkCharacter* pVictim) {
  VkPlayer* passer = RoundFighter(pAssailant);
  VkPlayer* receiver = RoundFighter(pVictim);
  if (!_canPassTarget || !passer || !receiver || passer == receiver) return;
  if (passer->CurrentLife() <= 0 || passer->PlayerIndex() != _currentPlayerIndex) return;
  if (receiver->State() == E_CharacterState::Dead) return;
  VkMultiHelper::SpawnLoseFx(passer->GetTransform().Position());
  if (IsInvisibleRound()) ShowPlayer(passer, false);
  MakeRunner(passer);
  MakeTarget(receiver);
  PassTarget(receiver, false);
  if (!passer->IsBot)
    if (VkIAchievements* achievements = VkServiceManager::Instance()->Achievements())
      achievements->IncrementValue(E_Achievements::VersusPassRocket, 1);
}

void VkVersusRocketMode::PassTarget(VkPlayer* pPlayer, bool pReset) {
  if (!pPlayer) return;
  _currentPlayerIndex = pPlayer->PlayerIndex();
  SetTarget(pPlayer);
  if (pReset) {
    _shootRoutine.Start(ShootAsync(Ref<VkPlayer>(pPlayer)));
    pPlayer->PlayAlertFeedback();
  } else if (VkMultiRocket* rocket = _rocket.Get()) {
    rocket->SetTarget(pPlayer);
  }
  _canPassTarget = true;
  if (IsInvisibleRound()) ShowPlayer(pPlayer, true);
}

void VkVersusRocketMode::OnPlayerBeTouched(VkPlayer*, int, int, E_DeathType pDeathType) {
  if (pDeathType == E_DeathType::Rocket) EndPursuit();
}

void VkVersusRocketMode::PlayRocketEffects() {
  if (VkMultiRocket* rocket = _rocket.Get())
    if (VkPooledFx* blast = VkFxManager::Spawn(VkMultiHelper::RocketExplosionPool, rocket->GetTransform().Position()))
      blast->Play();
  // Whoever it reached, or none, the pursuit is over.
  EndPursuit();
}

void VkVersusRocketMode::EndPursuit() {
  if (!_canPassTarget) return;
  if (VkPlayer* target = PresentPlayer(_currentPlayerIndex)) {
    if (IsInvisibleRound() && target->State() != E_CharacterState::Dead) ShowPlayer(target, false);
    MakeRunner(target);
  }
  _passRoutine.Start(PassTargetAsync());
}

Routine VkVersusRocketMode::PassTargetAsync() {
  _canPassTarget = false;
  if (SpriteRenderer* mark = _targetRenderer.Get()) mark->GetGameObject()->SetActive(false);
  for (int slot : AvailablePlayers())
    if (VkBot* bot = Bot(slot)) {
      bot->ResetFreeze();
      bot->SetMainObjective(Shared<VkWanderObjective>());
      bot->SetBrainLoop(Shared<VkObjectiveOnlyLoop>(), false);
      bot->SingleObstacleToAvoid = nullptr;
      bot->ShouldAvoidPlayers = false;
      bot->PickTargetEnemy(nullptr);
      bot->IsChasedByObstacle = false;
    }
  co_await WaitForSeconds(_targetDelay);
  if (AvailablePlayers().size() <= 1) co_return;
  for (int slot : AvailablePlayers())
    if (VkBot* bot = Bot(slot)) {
      bot->SetBrainLoop(Shared<VkAvoidSingleObstacleLoop>(), false);
      bot->SetMainObjective(Shared<VkSoftRunAwayFromPlayers>());
      bot->ShouldAvoidPlayers = true;
      bot->SingleObstacleToAvoid = _rocket.Get();
    }
  int slot = VkMultiHelper::PickPlayer(AvailablePlayers(), _previousTarget);
  VkPlayer* target = PresentPlayer(slot);
  if (!target) co_return;
  _currentPlayerIndex = _previousTarget = slot;
  MakeTarget(target);
  PassTarget(target, true);
}

VK_REGISTER_TYPE(VkVersusRocketMode);
