/*
 * Moves the alien from holder to holder and keeps teams, leashes, visibility and bots in step with
 * it. _currentPlayerIndex names the holder, and _canPass tells whether an explosion still has to
 * lead to a new draw. A steal runs from OnPlayerTouched straight into PassTarget, which only
 * redirects the alien. An explosion runs through OnExplode into PassTargetAsync, which closes
 * passing, waits, draws a holder and calls PassTarget with a reset, so the alien starts over from
 * its start position.
 */
#include "game/versus/modes/VkVersusAlienPetMode.h"

#include "game/bots/VkBotLoops.h"
#include "game/bots/VkBotObjectives.h"
#include "game/characters/VkPlayer.h"
#include "game/characters/look/VkCustomizedCharacter.h"
#include "game/core/audio/VkSfxPlayers.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/fx/VkFxPlayers.h"
#include "game/core/fx/VkPooledFx.h"
#include "game/versus/VkMultiHelper.h"
#include "game/versus/VkMultiplayerGun.h"
#include "game/versus/VkVersusPlayer.h"

void VkVersusAlienPetMode::PreInit() {
  // Stays closed until StartLevel, so an explosion before then draws no new holder.
  _canPass = false;
  VkAlienPet* alien = _alien.Get();
  if (alien) {
    alien->OnExplode.Add(this, &VkVersusAlienPetMode::PlayEffects);
    if (GameObject* start = _startPosition.Get()) alien->GetTransform().SetPosition(start->GetTransform().Position());
  }
  if (_explodeVfxPrefab) {
    GameObject* made = Instantiate(*_explodeVfxPrefab);
    _explodeVfx = Ref<VkColoredVfx>(made->GetComponentInChildren<VkColoredVfx>(true));
  }
  _alienLost.fill(0);
}

void VkVersusAlienPetMode::PostInit() {
  VkVersusPassMode::PostInit();
  // Needs both the option and its prefab; with the prefab missing, the normal leash is used, in
  // the right hand.
  bool inverted = VkMultiHelper::RoundOptions().ShootBehind == E_Option::On && _invertedLeashPrefab;
  const std::shared_ptr<Template>& prefab = inverted ? _invertedLeashPrefab : _leashPrefab;
  VkAlienPet* alien = _alien.Get();
  for (int slot = 0; slot < NB_SLOTS; ++slot) {
    VkPlayer* player = PresentPlayer(slot);
    if (!player || !prefab) continue;
    auto* look = player->GetComponentInChildren<VkCustomizedCharacter>(true);
    VkCustomizedWeapon* weapon = look ? look->CustomizedWeapon() : nullptr;
    SpriteRenderer* hand = weapon ? (inverted ? weapon->LeftHand() : weapon->RightHand()) : nullptr;
    // Hangs from the hand so that it moves with it; a fighter without a customized weapon carries
    // it on its own transform.
    GameObject* made = Instantiate(*prefab, hand ? &hand->GetTransform() : &player->GetTransform());
    made->GetTransform().SetLocalPosition(Vec3(0, 0, 0));
    made->GetTransform().SetLocalScale(Vec2(1, 1));
    auto* leash = made->GetComponentInChildren<VkAlienLeash>(true);
    if (!leash) continue;
    _leashs[static_cast<size_t>(slot)] = Ref<VkAlienLeash>(leash);
    VkVersusPlayer* v = VkMultiHelper::GetPlayer(player);
    VkMultiplayerGun* gun = v ? v->Gun() : nullptr;
    // Sprite and line go by the fighter's colour index, not its slot. An index outside a list
    // gives no sprite, or the slot's player colour for the line.
    int color = ColorIndex(slot);
    std::shared_ptr<Sprite> sprite = color >= 0 && color < static_cast<int>(_leashSprites.size())
                                         ? _leashSprites[static_cast<size_t>(color)]
                                         : nullptr;
    Color line = color >= 0 && color < static_cast<int>(_leashMaterials.size())
                     ? _leashMaterials[static_cast<size_t>(color)]
                     : VkGameManager::Instance()->GetPlayerColor(slot);
    leash->Init(gun, gun ? gun->_gunRenderer.Get() : nullptr, sprite, alien ? alien->GetGameObject() : nullptr, line);
  }
}

// Turns a bot into the holder in mid-match; StartBot gives the first holder the same loop and
// objective through BeginMatch.
void VkVersusAlienPetMode::MakeHolderBot(VkBot* pBot) {
  if (!pBot) return;
  pBot->ResetFreeze();
  pBot->IsGunEnabled = false;
  pBot->ShouldCheckSingleObstacle = false;
  pBot->SetMainObjective(MeleeObjective());
  pBot->SetBrainLoop(Shared<VkShootLoop>(), false);
}

VkBot::ObjectivePtr VkVersusAlienPetMode::MeleeObjective() {
  // One objective is shared by successive holders and rebuilt only when the alien it was made for
  // is no longer the current one.
  if (!_meleeObjective || _meleeAlien != _alien.Get()) {
    _meleeAlien = _alien.Get();
    _meleeObjective = std::make_shared<VkMeleeObjective>(_alien.Get());
  }
  return _meleeObjective;
}

// pResetBrain is true for a bot that has just lost the alien, and false after the pause, when
// PassTargetAsync has already reset the brains.
void VkVersusAlienPetMode::MakeChaserBot(VkBot* pBot, bool pResetBrain) {
  if (!pBot) return;
  pBot->IsGunEnabled = true;
  pBot->ShouldCheckSingleObstacle = true;
  pBot->SetMainObjective(Shared<VkSeekTargetObjective>());
  pBot->SetBrainLoop(Shared<VkAvoidSingleObstacleLoop>(), pResetBrain);
}

void VkVersusAlienPetMode::StartLevel(std::vector<VkBot*>& pBots) {
  // The delay is started before the base sets the level going; ShootAsync looks up the holder only
  // after its wait.
  _shootRoutine.Start(ShootAsync());
  VkVersusPassMode::StartLevel(pBots);
  _canPass = true;
}

void VkVersusAlienPetMode::StartCarrier(VkPlayer& pHolder) {
  pHolder.PlayAlertFeedback();
  pHolder.Team = TEAM_ALIEN;
  if (VkAlienLeash* leash = Leash(pHolder.PlayerIndex())) leash->Show();
}

void VkVersusAlienPetMode::StartBot(VkBot& pBot, bool pHolder) {
  pBot.CanShoot = true;
  pBot.SingleObstacleToAvoid = _alien.Get();
  pBot.IsChasedByObstacle = true;
  pBot.PickTargetEnemyFromAll();
  pBot.ShouldAvoidPlayers = true;
  if (pHolder) pBot.BeginMatch(Shared<VkShootLoop>(), MeleeObjective());
  else pBot.BeginMatch(Shared<VkAvoidSingleObstacleLoop>(), Shared<VkSeekTargetObjective>());
  // The two flags are opposites of the holder's role: a chaser fires its gun and watches for the
  // alien, the holder does neither.
  pBot.IsGunEnabled = !pHolder;
  pBot.ShouldCheckSingleObstacle = !pHolder;
}

void VkVersusAlienPetMode::SetWinner(int pPlayerIndex, int) {
  // A single steal, counted in OnPlayerTouched, rules the achievement out; losing the alien to an
  // explosion does not count.
  if (pPlayerIndex >= 0 && AlienLost(pPlayerIndex) == 0)
    SetWinnerAchievement(pPlayerIndex, E_Achievements::VersusAlienPet);
}

GameObject* VkVersusAlienPetMode::LeashPoint(int pSlot) const {
  // Where no leash was made, the alien is tied to the fighter's own object; with no fighter in the
  // slot either, the result is null.
  if (VkAlienLeash* leash = Leash(pSlot)) return leash->AlienTarget();
  VkPlayer* player = PresentPlayer(pSlot);
  return player ? player->GetGameObject() : nullptr;
}

Routine VkVersusAlienPetMode::ShootAsync() {
  VkAlienPet* alien = _alien.Get();
  GameObject* start = _startPosition.Get();
  // Put back before the wait, so the alien spends the delay at its start position.
  if (alien && start) alien->GetTransform().SetPosition(start->GetTransform().Position());
  co_await WaitForSeconds(_rocketShotDelay);
  // Both are read again after the wait: the alien may be gone, and if the leash was taken
  // meanwhile, the alien goes to the new holder.
  if ((alien = _alien.Get())) alien->Begin(_currentPlayerIndex, LeashPoint(_currentPlayerIndex));
}

void VkVersusAlienPetMode::OnPlayerTouched(VkCharacter* pAssailant, VkCharacter* pVictim) {
  VkPlayer* thief = RoundFighter(pAssailant);
  VkPlayer* holder = RoundFighter(pVictim);
  // The attacker is the one who gains the alien, so the victim has to be the current holder; a
  // chaser hitting another chaser changes nothing.
  if (!CanPassBetween(thief, holder) || holder->PlayerIndex() != _currentPlayerIndex) return;
  VkMultiHelper::SpawnLoseFx(holder->GetTransform().Position());
  // Visibility follows the leash: the old holder is hidden here and PassTarget shows the new one.
  if (IsInvisibleRound()) ShowPlayer(holder, false);
  thief->Team = TEAM_ALIEN;
  holder->Team = TEAM_NO_ALIEN;
  MakeHolderBot(Bot(thief->PlayerIndex()));
  MakeChaserBot(Bot(holder->PlayerIndex()), true);
  // Done after both teams have changed, so the bots choose their targets with the new sides in
  // place.
  for (int slot : AvailablePlayers())
    if (VkBot* bot = Bot(slot)) bot->PickTargetEnemyFromAll();
  if (VkAlienLeash* leash = Leash(holder->PlayerIndex())) leash->Hide();
  ++_alienLost[static_cast<size_t>(holder->PlayerIndex())];
  PassTarget(thief, false);
}

void VkVersusAlienPetMode::PassTarget(VkPlayer* pPlayer, bool pReset) {
  if (!pPlayer) return;
  int slot = pPlayer->PlayerIndex();
  _currentPlayerIndex = slot;
  // A reset launches the alien anew after _rocketShotDelay; without one it stays in play and only
  // changes target.
  if (pReset) {
    _shootRoutine.Start(ShootAsync());
    pPlayer->PlayAlertFeedback();
  } else if (VkAlienPet* alien = _alien.Get()) {
    alien->SetTarget(slot, LeashPoint(slot), false);
  }
  if (VkAlienLeash* leash = Leash(slot)) leash->Show();
  _canPass = true;
  if (IsInvisibleRound()) ShowPlayer(pPlayer, true);
}

void VkVersusAlienPetMode::OnPlayerBeTouched(VkPlayer*, int, int, E_DeathType pDeathType) {
  // This and PlayEffects can both report the same blast. Whichever comes first starts the pass
  // routine, whose cleared _canPass turns the other away.
  if (pDeathType == E_DeathType::Rocket && _canPass) OnExplode();
}

void VkVersusAlienPetMode::PlayEffects(bool pTouchedByPlayer) {
  VkAlienPet* alien = _alien.Get();
  Vec3 at = alien ? alien->GetTransform().Position() : GetTransform().Position();
  int owner = alien ? alien->PlayerIndex() : -1;
  if (VkColoredVfx* vfx = _explodeVfx.Get()) {
    vfx->GetTransform().SetPosition(at);
    VkGameManager* gm = VkGameManager::Instance();
    vfx->ApplyColor(VkParticleGradient{gm->GetPlayerColor(owner), gm->GetDarkPlayerColor(owner)});
  }
  if (AudioSource* pop = _popSfx.Get()) {
    pop->GetTransform().SetPosition(at);
    pop->SetPitch(VkRandomPitch::Draw());
    pop->Play();
  }
  // A burst that met no fighter gives the pop alone.
  if (pTouchedByPlayer) {
    if (AudioSource* attack = _attackSfx.Get()) {
      attack->GetTransform().SetPosition(at);
      attack->SetPitch(VkRandomPitch::Draw());
      attack->Play();
    }
  }
  // Once per alien, whatever it met: a burst, or a blast the fighter's hit report did not end.
  if (_canPass) OnExplode();
}

void VkVersusAlienPetMode::OnExplode() {
  if (VkPlayer* holder = PresentPlayer(_currentPlayerIndex)) {
    // A dead holder's visibility is left alone.
    if (IsInvisibleRound() && holder->State() != E_CharacterState::Dead) ShowPlayer(holder, false);
    holder->Team = TEAM_NO_ALIEN;
  }
  MakeChaserBot(Bot(_currentPlayerIndex), true);
  if (VkAlienLeash* leash = Leash(_currentPlayerIndex)) leash->Hide();
  _passRoutine.Start(PassTargetAsync());
}

Routine VkVersusAlienPetMode::PassTargetAsync() {
  // Closed for the whole pause, so nothing else can start a second draw; PassTarget opens it again
  // at the end.
  _canPass = false;
  for (int slot : AvailablePlayers())
    if (VkBot* bot = Bot(slot)) {
      // Nobody holds the alien during the pause, so the bots wander without a target.
      bot->ResetFreeze();
      bot->ShouldCheckSingleObstacle = false;
      bot->SetMainObjective(Shared<VkWanderObjective>());
      bot->SetBrainLoop(Shared<VkObjectiveOnlyLoop>(), true);
      bot->PickTargetEnemy(nullptr);
    }
  co_await WaitForSeconds(_targetDelay);
  // Checked after the wait because fighters may have dropped out during it; with one or none left
  // there is nobody to chase.
  if (AvailablePlayers().size() <= 1) co_return;
  int next = DrawCarrier();
  VkPlayer* holder = PresentPlayer(next);
  if (!holder) co_return;
  // Set before the loop, since each bot in it picks its target.
  holder->Team = TEAM_ALIEN;
  for (int slot : AvailablePlayers()) {
    VkBot* bot = Bot(slot);
    if (!bot) continue;
    if (slot == next) MakeHolderBot(bot);
    else MakeChaserBot(bot, false);
    bot->PickTargetEnemyFromAll();
  }
  // Comes last: it names the new holder and reopens passing, once team and bots are ready.
  PassTarget(holder, true);
}

VK_REGISTER_TYPE(VkVersusAlienPetMode);
