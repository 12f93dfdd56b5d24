/*
 * Moves a bomb between fighters and shortens its timer after each explosion that counts. A holder
 * gets rid of it by hitting a runner, while after an explosion a pause leads to DrawHolder; both
 * ways end in PassBomb, which glues the bomb to the new holder and starts a routine that lights it
 * once that fighter can be touched. _currentPlayerIndex names the holder, and _canPass is closed
 * from an explosion until the next bomb is lit.
 */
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
  // Without a prefab for the kind of round there is no bomb, and PassBomb then returns at once.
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

void VkVersusBombMode::StartCarrier(VkPlayer& pHolder) {
  pHolder.Team = -1;
  if (VkBombMulti* bomb = _bomb.Get()) {
    bomb->Glue(&pHolder);
    bomb->GetGameObject()->SetActive(true);
    // The first bomb gets the full timer and starts at once, without the wait that
    // ActivateBombAsync adds to later ones.
    bomb->SetDuration(_bombTimer, true);
    bomb->StartBomb();
  }
  pHolder.PlayAlertFeedback();
}

void VkVersusBombMode::StartBot(VkBot& pBot, bool pHolder) {
  pBot.BeginMatch(Shared<VkShootLoop>(), pHolder ? VkBot::ObjectivePtr(Shared<VkSeekTargetObjective>())
                                                 : VkBot::ObjectivePtr(Shared<VkSoftRunAwayFromPlayers>()));
  // The holder has to get close to the others to pass the bomb on, so only runners keep away from
  // players.
  pBot.ShouldAvoidPlayers = !pHolder;
  if (pHolder) pBot.PickTargetEnemyFromAll();
  else pBot.PickTargetEnemy(nullptr);
}

// Changes team and bot only; the bomb itself moves in PassBomb, which callers run afterwards.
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
  // The attacker has to be the holder: a runner's hit on the holder or on another runner moves
  // nothing.
  if (!CanPassBetween(passer, receiver) || passer->PlayerIndex() != _currentPlayerIndex) return;
  // Only to a fighter still in the round.
  const std::vector<int>& left = AvailablePlayers();
  if (!HasLifeLeft(receiver) || std::find(left.begin(), left.end(), receiver->PlayerIndex()) == left.end()) return;
  VkMultiHelper::SpawnLoseFx(passer->GetTransform().Position());
  // The holder is the hidden one in an invisible round, so the passer shows again and PassBomb
  // hides the receiver.
  if (IsInvisibleRound()) ShowPlayer(passer, true);
  MakeRunner(passer);
  MakeHolder(receiver);
  PassBomb(receiver, false);
}

void VkVersusBombMode::PassBomb(VkPlayer* pPlayer, bool pResetTimer) {
  VkBombMulti* bomb = _bomb.Get();
  if (!pPlayer || !bomb) return;
  // Stopped first, so it does not run down while ActivateBombAsync waits for the new holder to be
  // touchable.
  bomb->StopBomb();
  if (pResetTimer) {
    bomb->SetDuration(_bombTimer, true);
    pPlayer->PlayAlertFeedback();
  } else {
    // The receiver inherits what is left, but at least 1: a counter at 4 gives 4, a counter at 0
    // gives 1.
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
    // Checked once a frame, so a holder who can't be hit yet does not lose time on the bomb.
    if (player->CanBeTouched()) break;
    // A holder gone before its bomb started: the bomb goes to someone else at once.
    if (player->State() == E_CharacterState::Dead) {
      if (_canPass) DrawHolder();
      co_return;
    }
    GameObject* body = player->Body.Get();
    // The counter shows and hides together with the holder's body while the start is held back.
    bomb->ShowCounter(body && body->ActiveSelf());
    co_await NextFrame();
  }
  if (VkBombMulti* bomb = _bomb.Get()) {
    bomb->ShowCounter(true);
    bomb->StartBomb();
  }
  // After an explosion this is where passing reopens, with the bomb already lit.
  _canPass = true;
}

void VkVersusBombMode::OnPlayerBeTouched(VkPlayer* pPlayer, int, int, E_DeathType pDeathType) {
  // The holder's own hit does not count; a human holder gains 1 for each other fighter hit by the
  // bomb.
  if (pDeathType != E_DeathType::Bomb || !pPlayer || pPlayer->PlayerIndex() == _currentPlayerIndex) return;
  VkPlayer* holder = PresentPlayer(_currentPlayerIndex);
  if (holder && !holder->IsBot)
    if (VkIAchievements* achievements = VkServiceManager::Instance()->Achievements())
      achievements->IncrementValue(E_Achievements::VersusBombs, 1);
}

void VkVersusBombMode::OnBombExploded() {
  if (!_canPass) return;
  // From a timer of 20, a step of 3 and a minimum of 14, successive bombs last 17, 15, 14 and 14:
  // the step shrinks by one each time, down to 1.
  _bombTimer = std::max(_bombTimer - static_cast<float>(_decrementValue), _minBombTimer);
  _decrementValue = std::max(_decrementValue - 1, 1);
  if (VkPlayer* holder = PresentPlayer(_currentPlayerIndex)) {
    if (IsInvisibleRound() && holder->State() != E_CharacterState::Dead) ShowPlayer(holder, true);
    // The old holder rejoins the runners before the draw, so DrawHolder has only one fighter to
    // change.
    MakeRunner(holder);
  }
  _passRoutine.Start(PassBombAsync());
}

Routine VkVersusBombMode::PassBombAsync() {
  _canPass = false;
  for (VkBot* bot : _bots)
    if (bot) {
      bot->SetMainObjective(Shared<VkWanderObjective>());
      bot->SetBrainLoop(Shared<VkObjectiveOnlyLoop>(), false);
    }
  co_await WaitForSeconds(_bombDelay);
  // The bots go back to running before the draw; done after it, this would overwrite the new
  // holder's seek objective.
  for (VkBot* bot : _bots)
    if (bot) {
      bot->SetMainObjective(Shared<VkSoftRunAwayFromPlayers>());
      bot->SetBrainLoop(Shared<VkShootLoop>(), false);
    }
  DrawHolder();
}

bool VkVersusBombMode::DrawHolder() {
  // If the draw yields no present fighter, teams and bomb are left as they are.
  VkPlayer* holder = PresentPlayer(DrawCarrier());
  if (!holder) return false;
  MakeHolder(holder);
  PassBomb(holder, true);
  return true;
}

VK_REGISTER_TYPE(VkVersusBombMode);
