/*
 * One rocket chases the fighter in _currentPlayerIndex, who can hand the chase on by hitting
 * another. A pass in flight only redirects the rocket, while a blast goes through EndPursuit to
 * PassTargetAsync, which pauses, draws a new target and launches again. _canPass ties these
 * together: it is closed from the blast until the next target is set, which blocks passes and a
 * second ending of the same pursuit. MakeTarget and MakeRunner keep team and bot behaviour in line
 * with each change of role.
 */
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

void VkVersusRocketMode::PreInit() {
  // The mark stays hidden until SetTarget puts it on a fighter.
  if (SpriteRenderer* mark = _targetRenderer.Get()) mark->GetGameObject()->SetActive(false);
  if (VkMultiRocket* rocket = _rocket.Get()) rocket->OnExplode.Add(this, &VkVersusRocketMode::PlayRocketEffects);
}

void VkVersusRocketMode::StartCarrier(VkPlayer& pTarget) {
  _shootRoutine.Start(ShootAsync(Ref<VkPlayer>(&pTarget)));
  SetTarget(&pTarget);
  pTarget.PlayAlertFeedback();
  pTarget.Team = -1;
}

void VkVersusRocketMode::StartBot(VkBot& pBot, bool pTarget) {
  pBot.SingleObstacleToAvoid = _rocket.Get();
  pBot.CanShoot = true;
  pBot.ShouldCheckSingleObstacle = true;
  // The loop and first objective start here; MakeTarget or MakeRunner below then adds the team,
  // the caution and the chase flag.
  pBot.BeginMatch(Shared<VkAvoidSingleObstacleLoop>(), pTarget
                                                           ? VkBot::ObjectivePtr(Shared<VkSeekTargetObjective>())
                                                           : VkBot::ObjectivePtr(Shared<VkSoftRunAwayFromPlayers>()));
  if (VkPlayer* player = pBot.Player()) {
    if (pTarget) MakeTarget(player);
    else MakeRunner(player);
  }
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
  // Runners are no targets for one another, so the bots' search for enemies leads to the chased
  // fighter's side of the game only through MakeTarget.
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
  // The colour comes from _currentPlayerIndex, not from pPlayer, so callers must update the index
  // first.
  mark->SetColor(VkGameManager::Instance()->GetPlayerColor(_currentPlayerIndex));
}

Routine VkVersusRocketMode::ShootAsync(Ref<VkPlayer> pPlayer) {
  if (AudioSource* sfx = _targetSfx.Get()) sfx->Play();
  GameObject* start = _startPosition.Get();
  Vec3 from = start ? start->GetTransform().Position() : GetTransform().Position();
  // The rocket is given the delay itself, while the wait below only times the launch sound to
  // match.
  if (VkMultiRocket* rocket = _rocket.Get()) rocket->Begin(_rocketShotDelay, from, pPlayer.Get());
  co_await WaitForSeconds(_rocketShotDelay);
  if (AudioSource* sfx = _rocketShotFx.Get()) sfx->Play();
}

void VkVersusRocketMode::OnPlayerTouched(VkCharacter* pAssailant, VkCharacter* pVictim) {
  VkPlayer* passer = RoundFighter(pAssailant);
  VkPlayer* receiver = RoundFighter(pVictim);
  // Only the current target can pass. After slot 0 hits slot 2, further hits by 0 do nothing, but
  // 2 can pass it straight back.
  if (!CanPassBetween(passer, receiver) || passer->PlayerIndex() != _currentPlayerIndex) return;
  // CanPassBetween leaves the receiver's life unchecked, and a dead fighter must not become the
  // target.
  if (!HasLifeLeft(receiver)) return;
  VkMultiHelper::SpawnLoseFx(passer->GetTransform().Position());
  if (IsInvisibleRound()) ShowPlayer(passer, false);
  // The old target becomes a runner before the new one is set up, so no two bots are flagged as
  // chased.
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
  // A reset launches the rocket anew from its start position with the full delay; otherwise the
  // one in flight just turns to the new target.
  if (pReset) {
    _shootRoutine.Start(ShootAsync(Ref<VkPlayer>(pPlayer)));
    pPlayer->PlayAlertFeedback();
  } else if (VkMultiRocket* rocket = _rocket.Get()) {
    rocket->SetTarget(pPlayer);
  }
  // Reopens passing after the pause; on a pass by touch it was open already.
  _canPass = true;
  if (IsInvisibleRound()) ShowPlayer(pPlayer, true);
}

void VkVersusRocketMode::OnPlayerBeTouched(VkPlayer*, int, int, E_DeathType pDeathType) {
  // Other kinds of hit, such as the harmless passing shots, leave the pursuit running.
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
  // A rocket that hits a fighter can report both the touch and the explosion. The first one to
  // arrive closes passing through PassTargetAsync, and the other stops here.
  if (!_canPass) return;
  if (VkPlayer* target = PresentPlayer(_currentPlayerIndex)) {
    // A living target loses its visibility along with its role; a dead one is left as it is.
    if (IsInvisibleRound() && target->State() != E_CharacterState::Dead) ShowPlayer(target, false);
    MakeRunner(target);
  }
  _passRoutine.Start(PassTargetAsync());
}

Routine VkVersusRocketMode::PassTargetAsync() {
  _canPass = false;
  if (SpriteRenderer* mark = _targetRenderer.Get()) mark->GetGameObject()->SetActive(false);
  for (int slot : AvailablePlayers())
    if (VkBot* bot = Bot(slot)) {
      bot->ResetFreeze();
      // During the pause there is no rocket to dodge and nobody to hunt, so the bots just wander.
      bot->SetMainObjective(Shared<VkWanderObjective>());
      bot->SetBrainLoop(Shared<VkObjectiveOnlyLoop>(), false);
      bot->SingleObstacleToAvoid = nullptr;
      bot->ShouldAvoidPlayers = false;
      bot->PickTargetEnemy(nullptr);
      bot->IsChasedByObstacle = false;
    }
  co_await WaitForSeconds(_targetDelay);
  // Fighters may have died during the pause, so the count is read again; with one or none left,
  // passing stays closed.
  if (AvailablePlayers().size() <= 1) co_return;
  for (int slot : AvailablePlayers())
    if (VkBot* bot = Bot(slot)) {
      bot->SetBrainLoop(Shared<VkAvoidSingleObstacleLoop>(), false);
      // Every bot starts as a runner, and MakeTarget below then changes the drawn one.
      bot->SetMainObjective(Shared<VkSoftRunAwayFromPlayers>());
      bot->ShouldAvoidPlayers = true;
      bot->SingleObstacleToAvoid = _rocket.Get();
    }
  VkPlayer* target = PresentPlayer(DrawCarrier());
  // Also covers a draw that found nobody.
  if (!target) co_return;
  MakeTarget(target);
  PassTarget(target, true);
}

VK_REGISTER_TYPE(VkVersusRocketMode);
