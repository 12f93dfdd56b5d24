/*
 * Drives the tutorial for the fighter in slot 0, from its creation to the switch to the next game
 * mode. StartLevel creates and dresses the fighter, InitGameMode arms it through a registered
 * versus player, and OnGo activates the gun. Each completed lesson comes in through
 * HandlePlayerDoGoal, which moves on to the next one. The last task is judged by the bullet count
 * instead, and its success leads to EndLevel.
 */
#include "game/tutorials/VkMultiplayerTutorialLogic.h"

#include "game/characters/VkMoveController.h"
#include "game/characters/VkPlayer.h"
#include "game/characters/look/VkDynamicCamera.h"
#include "game/characters/look/VkFighterMarks.h"
#include "game/characters/look/VkHudHealth.h"
#include "game/characters/look/VkPlayerHealth.h"
#include "game/characters/weapons/VkManualShooterController.h"
#include "game/core/flow/VkEntryPoint.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/fx/VkPooledFx.h"
#include "game/core/saves/VkGameSave.h"
#include "game/core/settings/VkSettings.h"
#include "game/menus/screens/VkIntroScreen.h"
#include "game/menus/screens/VkPauseMenuPanel.h"
#include "game/versus/VkMultiHelper.h"
#include "game/versus/VkVersusPlayer.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"

namespace {
// The player list must already have its first entry; the entry itself may be empty, which gives
// null.
VkPlayer* FirstFighter() { return VkGameManager::Instance()->Players()[0].Get(); }
}  // namespace

void VkMultiplayerTutorialLogic::Awake() {
  VkMultiHelper::StartRound();
  VkTutorialLogicBase::Awake();
}

void VkMultiplayerTutorialLogic::Init(VkEntryPoint* pEntryPoint) {
  VkTutorialLogicBase::Init(pEntryPoint);
  VkGameSave* save = VkGameSave::Instance();
  // Without a save, or once the tutorial has been done, the pause button is left as it is.
  if (save && !save->DidTutorial())
    if (VkPauseMenuPanel* pause = _pauseMenu.Get())
      if (Button* button = pause->PauseButton()) button->GetGameObject()->SetActive(false);
}

void VkMultiplayerTutorialLogic::StartLevel() {
  VkGameManager* gm = VkGameManager::Instance();
  VkSettings* settings = VkSettings::Instance();
  gm->CreatePlayers(4, false, settings ? settings->NormalGravityScale : 1, false, false);
  VkPlayer* player = FirstFighter();
  if (!player) {
    Log::Error("Tutorial: slot 0 has no fighter; there is nobody to teach");
    return;
  }
  if (VkMultiTutorialPlayerSign* sign = _sign.Get()) {
    // The sign ignores text until it has a colour, so this has to come before any Reset or Succeed
    // that should show.
    sign->SetColor(gm->GetDarkPlayerColor(0));
    sign->Follow(player->GetGameObject());
  }
  AddOutline(player, gm->GetPlayerColor(0));
  if (VkHudHealth* hearts = player->GetComponentInChildren<VkHudHealth>(true))
    hearts->ApplyColor(gm->GetPlayerColor(0));
  gm->PlacePlayerAtCenter(player);
  if (VkDynamicCamera* camera = DynamicCamera()) camera->Init();
  InitGameMode();
  gm->StartLevel();
  gm->SetFactor(0);
  ShowIntro(_introScreen.Get());
}

// Uses the fighter without a null check; StartLevel returns before this call when slot 0 is empty.
void VkMultiplayerTutorialLogic::InitGameMode() {
  VkPlayer* player = FirstFighter();
  if (VkPlayerHealth* hearts = _playerUI.Get()) hearts->Init(player, 0);
  // Registers the versus player that the lookup below finds, so it has to run first.
  InitPlayer(player);
  player->SetIsInvincible(true);
  if (VkVersusPlayer* versus = VkMultiHelper::GetPlayer(player)) {
    versus->TagGunToKillPlayers();
    versus->UseHarmlessBullets(true);
    versus->SetGunType(E_GunType::Damage);
  }
}

void VkMultiplayerTutorialLogic::InitPlayer(VkPlayer* pPlayer) {
  VkGameManager* gm = VkGameManager::Instance();
  int slot = pPlayer->PlayerIndex();
  pPlayer->AttackColor = gm->GetDarkPlayerColor(slot);
  if (auto* move = pPlayer->GetComponent<VkMoveController>()) move->SetAutoJump(false);
  std::shared_ptr<::Sprite> extra = WearsAngelCostume(slot) ? _catAngelWingsSprite : nullptr;
  // Stays null when no override pool is set or the pool yields nothing, and is handed on to the
  // versus player as it is.
  VkPooledFx* impact = nullptr;
  if (MorvinEngine::Design::MnPool* pool = _overrideImpactVfxPool.Get()) impact = pool->Spawn<VkPooledFx>();
  auto versus = std::make_shared<VkVersusPlayer>();
  if (VkManualShooterController* shooter = versus->Init(this, pPlayer, impact, extra, _playerBulletUI.Get(), nullptr))
    shooter->OnNumberOfBulletsChanged.Add(this, &VkMultiplayerTutorialLogic::HandlePlayerBulletsChanged);
  VkMultiHelper::RegisterPlayer(pPlayer, versus);
  InstallAuthority(pPlayer);
}

void VkMultiplayerTutorialLogic::OnGo() {
  // The gun was set up in InitGameMode but is activated only here, before the shared start.
  if (VkVersusPlayer* versus = VkMultiHelper::GetPlayer(FirstFighter())) versus->ActivateGun(true);
  VkTutorialLogicBase::OnGo();
}

void VkMultiplayerTutorialLogic::ResetSigns() {
  if (VkMultiTutorialPlayerSign* sign = _sign.Get()) sign->Reset();
}

void VkMultiplayerTutorialLogic::HandlePlayerDoGoal() {
  Play(_doGoalSfx);
  // The tick goes up before NextTutorial moves the lessons on.
  if (VkMultiTutorialPlayerSign* sign = _sign.Get()) sign->Succeed();
  NextTutorial();
}

void VkMultiplayerTutorialLogic::HandlePlayerBulletsChanged(VkManualShooterController* pShooter, int pCount) {
  // Zero never completes the task. Firing the last bullet takes the count from 1 to 0 and is
  // ignored; getting it back reports 1 and succeeds. A shot that takes the count from 3 to 2
  // succeeds too. Changes during earlier lessons are ignored as well.
  if (pCount == 0 || !_isLastTutorial) return;
  if (VkMultiTutorialPlayerSign* sign = _sign.Get()) sign->Succeed();
  // Unsubscribed before EndLevel, so later bullet changes of this shooter cannot end the level
  // again.
  if (pShooter)
    pShooter->OnNumberOfBulletsChanged.Remove(this, &VkMultiplayerTutorialLogic::HandlePlayerBulletsChanged);
  Play(_lessonSucceedSfx);
  Play(_doGoalSfx);
  EndLevel();
}

void VkMultiplayerTutorialLogic::EndLevel() {
  StopPlay();
  VkMultiHelper::CanCollectStats = false;
  // The next mode is set before the match settings are saved and before the versus players are
  // cleared.
  VkMultiHelper::SetGameMode(_nextGameMode);
  VkMultiHelper::MatchSettings().Save();
  VkMultiHelper::ClearPlayers();
  // Has to precede StartRoutine: the other way round it would stop FinishLevel as well.
  StopAllRoutines();
  StartRoutine(FinishLevel());
}

void VkMultiplayerTutorialLogic::PrepareOutro() {
  VkEntryPoint* entry = _entryPoint.Get();
  if (!entry) return;
  // A trigger collider reports contacts but no longer blocks, so bodies can pass through the side
  // walls in the outro.
  if (Collider2D* right = entry->RightWall()) right->SetIsTrigger(true);
  if (Collider2D* left = entry->LeftWall()) left->SetIsTrigger(true);
}

VK_REGISTER_TYPE(VkMultiplayerTutorialLogic);

void VkTutorialStarter::Start() {
  if (Button* button = GetComponent<Button>()) button->OnClick.Add(this, &VkTutorialStarter::StartLevel);
}

void VkTutorialStarter::StartLevel() {
  VkGameManager::Instance()->StartLevel();
  // The button sits on this same object, so destroying it also removes the means of starting the
  // level twice.
  Destroy(GetGameObject());
}

VK_REGISTER_TYPE(VkTutorialStarter);
