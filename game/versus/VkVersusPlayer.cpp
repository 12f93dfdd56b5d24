/*
 * Init ties this handle to one fighter, its look and its gun, and the other methods act through
 * the references it keeps, doing nothing where one is empty. The gun calls are passed on to the
 * bound gun, while the tag calls write layers read from the settings. Visibility has one path:
 * Show, ShowFor and the delayed hide all end in Apply, and they share a single coroutine runner,
 * so at most one hide is pending. That runner exists only after Init has been given a fighter.
 */
#include "game/versus/VkVersusPlayer.h"

#include <algorithm>

#include "game/characters/VkPlayer.h"
#include "game/characters/look/VkCustomizedCharacter.h"
#include "game/characters/look/VkFighterMarks.h"
#include "game/characters/look/VkPlayerAmunitionsUI.h"
#include "game/characters/weapons/VkManualShooterController.h"
#include "game/core/settings/VkSettings.h"
#include "game/versus/VkMultiHelper.h"
#include "platform/core/Log.h"

VkVersusPlayer::~VkVersusPlayer() {
  // The pending hide calls Apply on this object, so it must not run on after the object is gone.
  if (_showCoroutine) _showCoroutine->Stop();
}

VkManualShooterController* VkVersusPlayer::Init(Component* pCaller, VkPlayer* pPlayer, VkPooledFx* pOverrideImpactVfx,
                                                std::shared_ptr<::Sprite> pSpriteToAdd,
                                                VkPlayerAmunitionsUI* pPlayerAmunitionsUI,
                                                std::shared_ptr<::Sprite> pBulletSpriteOverride) {
  if (!pPlayer) return nullptr;
  _isShown = true;
  // A hide left from an earlier Init would otherwise act on the newly bound fighter.
  if (_showCoroutine) _showCoroutine->Stop();
  _showCoroutine.emplace(pCaller);
  _player = Ref<VkPlayer>(pPlayer);
  auto* look = pPlayer->GetComponentInChildren<VkCustomizedCharacter>(true);
  _customizedCharacter = Ref<VkCustomizedCharacter>(look);
  const VkMultiPlayerOptions& options = VkMultiHelper::RoundOptions();
  _useSpringLegs = options.AutoJump == E_Option::On;

  VkCustomizedWeapon* weapon = look ? look->CustomizedWeapon() : nullptr;
  AddCostumeExtra(pPlayer, pSpriteToAdd);

  // The weapon's own controller comes first; the whole fighter is searched only when the look, the
  // weapon or its controller is missing.
  auto* shooter = weapon ? weapon->GetComponentInChildren<VkManualShooterController>(true) : nullptr;
  if (!shooter) shooter = pPlayer->GetComponentInChildren<VkManualShooterController>(true);
  auto* gun = shooter ? dynamic_cast<VkMultiplayerGun*>(shooter->Gun.Get()) : nullptr;
  if (!gun) {
    Log::Error("VkVersusPlayer: " + pPlayer->GetGameObject()->name +
               "'s weapon has no versus gun; it cannot play a versus round");
    return nullptr;
  }

  int count = 1;
  // With Handicap on, a final rank of 3 gives three bullets; a rank of 0 still gives one.
  if (options.Handicap == E_Option::On) count = std::max(1, VkMultiHelper::GetStats(pPlayer).FinalRank);
  shooter->SetAmunitionsCount(count, std::move(pBulletSpriteOverride));
  if (pPlayerAmunitionsUI) pPlayerAmunitionsUI->Init(shooter, pPlayer->PlayerIndex());

  _gun = Ref<VkMultiplayerGun>(gun);
  gun->RegisterVfx(pOverrideImpactVfx);
  // Emptied first, so that a second Init does not keep switching the renderers of the previous
  // fighter.
  _spriteRenders.clear();
  if (GameObject* body = pPlayer->Body.Get()) {
    std::vector<SpriteRenderer*> renderers;
    body->GetComponentsInChildren<SpriteRenderer>(renderers, true);
    for (SpriteRenderer* r : renderers) _spriteRenders.emplace_back(r);
  }
  gun->SetWeaponEnabled(false);
  return shooter;
}

void VkVersusPlayer::ActivateGun(bool pActivate) {
  if (VkMultiplayerGun* gun = _gun.Get()) gun->SetWeaponEnabled(pActivate);
}

void VkVersusPlayer::UseHarmlessBullets(bool pHarmless) {
  if (VkMultiplayerGun* gun = _gun.Get()) gun->SetIsHarmless(pHarmless);
}

void VkVersusPlayer::SetGunType(E_GunType pType) {
  if (VkMultiplayerGun* gun = _gun.Get()) gun->SetGunType(pType);
}

namespace {
// The member pointer names which settings field to use, so the layer is read at the time of the
// call. Without settings the current layer stays.
void SetLayer(VkPlayer* pPlayer, int VkSettings::*pLayer) {
  VkSettings* settings = VkSettings::Instance();
  if (pPlayer && settings) pPlayer->GetGameObject()->layer = settings->*pLayer;
}
void SetBulletLayer(VkMultiplayerGun* pGun, int VkSettings::*pLayer) {
  VkSettings* settings = VkSettings::Instance();
  if (pGun && settings) pGun->SetBulletLayer(settings->*pLayer);
}
}  // namespace

void VkVersusPlayer::TagAsPlayer() { SetLayer(_player.Get(), &VkSettings::LayerPlayer); }
void VkVersusPlayer::TagAsEnemy() { SetLayer(_player.Get(), &VkSettings::LayerEnemy); }
void VkVersusPlayer::TagGunToKillPlayers() { SetBulletLayer(_gun.Get(), &VkSettings::LayerMultiplayerBullet); }
void VkVersusPlayer::TagGunToKillEnemies() { SetBulletLayer(_gun.Get(), &VkSettings::LayerPlayerBullet); }

// The two pairs must stay matched: here the enemy layer goes with multiplayer bullets, in
// TagToKillEnemies the player layer goes with player bullets.
void VkVersusPlayer::TagToKillPlayers() {
  TagAsEnemy();
  TagGunToKillPlayers();
}

void VkVersusPlayer::TagToKillEnemies() {
  TagAsPlayer();
  TagGunToKillEnemies();
}

void VkVersusPlayer::Show(bool pShow) {
  if (_showCoroutine) _showCoroutine->Stop();
  Apply(pShow);
}

void VkVersusPlayer::Apply(bool pShow) {
  VkPlayer* player = _player.Get();
  // Compared before _isShown is overwritten, so repeating the same state plays no second poof.
  if (player && pShow != _isShown) VkMultiHelper::SpawnPoof(player->GetTransform().Position(), player);
  _isShown = pShow;
  if (player) player->IsInvisible = !pShow;
  // A shot bullet has left the body: hiding or showing the fighter no longer touches it.
  GameObject* body = player ? player->Body.Get() : nullptr;
  // The list dates from Init, but the parent is checked at each call. With no body to compare
  // with, every renderer still alive is switched.
  for (auto& ref : _spriteRenders)
    if (SpriteRenderer* r = ref.Get(); r && (!body || r->GetTransform().IsChildOf(&body->GetTransform())))
      r->SetEnabled(pShow);
}

void VkVersusPlayer::ShowFor(float pDuration) {
  // Show also cancels an earlier hide, so the delay starts afresh: ShowFor(2) at 0 s and again at
  // 1 s hides at 3 s, not at 2 s.
  Show(true);
  if (_showCoroutine) _showCoroutine->Start(HideAfterAsync(pDuration));
}

Routine VkVersusPlayer::HideAfterAsync(float pDuration) {
  co_await WaitForSeconds(pDuration);
  Apply(false);  // the routine ends here: no stopping itself
}

void VkVersusPlayer::DeactivateBullets(Component* pLogic) {
  if (VkMultiplayerGun* gun = _gun.Get()) gun->DeactivateBullets(pLogic);
}

void VkVersusPlayer::ApplySkin(const std::shared_ptr<VkCostumeData>& pCostume) {
  // The spring legs follow the AutoJump option as it stood at Init; a later change of the option
  // has no effect here.
  if (VkCustomizedCharacter* look = _customizedCharacter.Get()) look->ApplyCostumeSkin(pCostume, false, _useSpringLegs);
}
