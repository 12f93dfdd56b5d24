/*
 * Manages a player's limited supply of bullets. Shoot takes the front one from PlayerBullets,
 * notes it in _shotBullets, has the gun launch it, and plays the effects; with an empty hand it
 * clicks and shows a sign instead. GetBackPlayerBullet reverses the move and re-arms the gun.
 * Awake prepares the effects and Init then links gun, input, sound and the two timed tasks, so
 * both belong before the first shot. Listeners hear of changes once the hand has been updated.
 */
#include "game/characters/weapons/VkManualShooterController.h"

#include <algorithm>
#include <cmath>

#include "engine/design/MnTaskManager.h"
#include "game/characters/VkPlayer.h"
#include "game/core/settings/VkSettings.h"
#include "game/characters/weapons/VkGun.h"
#include "game/characters/weapons/VkPlayerBullet.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/core/Engine.h"

namespace {
// The event is shared by all gun controllers, so its handlers must be dropped with the world they
// belong to.
const WorldReset::On kReset([] { VkManualShooterController::OnShoot.Clear(); });
}  // namespace

using MorvinEngine::MnTaskManager;

namespace {
// Particles emit around their up axis: turn it along the shot.
float AlongShot(int pDirection) { return -VkManualShooterController::PARTICLE_ANGLE * static_cast<float>(pDirection); }
}  // namespace

void VkManualShooterController::Awake() {
  VkCharacterController::Awake();
  if (GameObject* sign = EmptyShotGO.Get()) sign->SetActive(false);
  _canShoot = true;
  if (ParticleSystem* flash = ShootParticles.Get()) {
    flash->StartColor = ShootParticlesColor;
    // Keeps the muzzle offset before the flash is detached from its parent; Shoot needs it to find
    // the muzzle again.
    _shotFxLocalPosition = flash->GetTransform().LocalPosition();
    flash->GetGameObject()->SetParent(nullptr, true);
  }
  if (ParticleSystem* blast = DetonationParticles.Get()) blast->StartColor = DetonationParticlesColor;
  _angle = Inverse ? -PARTICLE_ANGLE : PARTICLE_ANGLE;
}

void VkManualShooterController::OnDestroy() {
  if (!MnTaskManager::IsApplicationQuitting()) {
    // These tasks run on the task manager, not on this object, so destroying the controller would
    // not end them by itself.
    if (_detonationTask) _detonationTask->Stop();
    if (_emptyShotTask) _emptyShotTask->Stop();
  }
  _detonationTask.reset();
  _emptyShotTask.reset();
  VkCharacterController::OnDestroy();
}

void VkManualShooterController::Init(VkCharacter* pCharacter) {
  VkCharacterController::Init(pCharacter);
  if (VkGun* gun = Gun.Get()) gun->Character = Ref<VkCharacter>(pCharacter);
  Assign(VkCharacter::PlayerOf(pCharacter));
  if (AudioSource* click = EmptySfx.Get(); click && pCharacter) {
    // Remembered before the move under the character, since Shoot plays the click at this original
    // holder.
    Transform* holder = click->GetTransform().Parent();
    _emptySfxParent = Ref<GameObject>(holder ? holder->GetGameObject() : nullptr);
    click->GetGameObject()->SetParent(pCharacter->GetGameObject(), true);
  }
  if (!MnTaskManager::IsApplicationQuitting()) {
    // On the task manager, so the sign and the blast end even when the weapon is switched off.
    _detonationTask.emplace(MnTaskManager::Instance()->CreateTask());
    _emptyShotTask.emplace(MnTaskManager::Instance()->CreateTask());
  }
}

void VkManualShooterController::Assign(VkPlayer* pPlayer) {
  VkCharacterController::Assign(pPlayer);
  if (pPlayer) pPlayer->PlayerInputManager()->SetShooterController(this);
}

// Leaves out _canShoot and the bullet count on purpose of the empty case: Shoot must still get
// through to click and show the sign.
bool VkManualShooterController::CanTryShooting() const {
  VkGun* gun = Gun.Get();
  VkCharacter* character = Character();
  return gun && gun->WeaponEnabled() && character && character->State() != E_CharacterState::Dead;
}

void VkManualShooterController::Shoot() {
  if (!CanTryShooting()) return;
  VkCharacter* character = Character();
  VkGun* gun = Gun.Get();
  // Bullets destroyed with their scene are dropped from the hand.
  std::erase_if(PlayerBullets, [](const Ref<VkPlayerBullet>& b) { return !b; });
  if (PlayerBullets.empty()) {
    if (AudioSource* click = EmptySfx.Get()) {
      if (GameObject* holder = _emptySfxParent.Get())
        click->GetTransform().SetPosition(holder->GetTransform().Position());
      click->Play();
    }
    if (_emptyShotTask) _emptyShotTask->Start(EmptyShotAsync());
    OnEmptyShot.Invoke(VkCharacter::PlayerOf(character));
    return;
  }

  Vec3 start = gun->GetTransform().Position();
  // Facing 1 with Inverse set gives -1, so the bullet leaves behind the character.
  int direction = character->Direction() * (Inverse ? -1 : 1);
  // A copy of the reference, so it stays valid when the front entry is erased below.
  Ref<VkPlayerBullet> bullet = PlayerBullets.front();
  _shotBullets.push_back(bullet);
  // A bullet that came back to the hand was switched off there and has to be on again for its
  // flight.
  bullet->GetGameObject()->SetActive(true);
  gun->Shoot(direction, start, bullet.Get(), _shotDistance);
  PlayerBullets.erase(PlayerBullets.begin());

  if (ParticleSystem* flash = ShootParticles.Get()) {
    Transform& t = flash->GetTransform();
    // Briefly parented to the gun so the stored offset resolves to the muzzle's current place,
    // then released with its world position kept so the flash does not follow later gun movement.
    t.SetParent(&gun->GetTransform(), false);
    t.SetLocalPosition(_shotFxLocalPosition);
    t.SetLocalScale({1, 1});
    t.SetParent(nullptr, true);
    // Direction 1 turns the effect to -90 degrees and direction -1 to 90.
    t.SetRotation(AlongShot(direction));
    // The rotation already carries the direction; a negative speed would send the particles the
    // opposite way.
    flash->StartSpeed = std::abs(flash->StartSpeed);
  }
  if (ParticleSystem* blast = DetonationParticles.Get()) {
    blast->GetTransform().SetRotation(AlongShot(direction));
    blast->Play();
    // Passes the character's facing rather than the shot direction, because the routine compares
    // it with the facing. With Inverse the two differ in sign and the blast would be cut at the
    // first check.
    if (_detonationTask) _detonationTask->Start(DetonationAsync(character->Direction()));
  }
  if (ParticleSystem* flash = ShootParticles.Get()) flash->Play();
  if (PlayerBullets.empty()) Deactivate();

  OnShoot.Invoke();
  OnShootBullet.Invoke(character);
  // Sent after the erase, so the count is what remains: firing one of three reports 2.
  OnNumberOfBulletsChanged.Invoke(this, BulletsInHand());
}

// Watches the blast for its duration and wipes it as soon as the character turns round, since it
// would then point the wrong way.
Routine VkManualShooterController::DetonationAsync(int pDirection) {
  ParticleSystem* blast = DetonationParticles.Get();
  float t = blast ? blast->Duration : 0;
  while (t > 0) {
    co_await NextFrame();
    t -= Time::DeltaTime();
    VkCharacter* character = Character();
    // Fetched again after the wait, as the effect may have been destroyed in the meantime.
    blast = DetonationParticles.Get();
    if (!blast) co_return;
    if (character && character->Direction() != pDirection) {
      blast->Stop();
      blast->Clear();
      co_return;
    }
  }
}

Routine VkManualShooterController::EmptyShotAsync() {
  if (GameObject* sign = EmptyShotGO.Get()) sign->SetActive(true);
  co_await WaitForSeconds(EmptyShotDisplayDuration);
  // Looked up anew because the sign may have gone during the wait.
  if (GameObject* sign = EmptyShotGO.Get()) sign->SetActive(false);
}

void VkManualShooterController::GetBackPlayerBullet(VkPlayerBullet* pBullet) {
  if (!pBullet) return;
  auto inHand = std::find_if(PlayerBullets.begin(), PlayerBullets.end(),
                             [&](const Ref<VkPlayerBullet>& b) { return b.Get() == pBullet; });
  // A second entry for the same bullet would raise the count and let one bullet be fired twice.
  if (inHand != PlayerBullets.end()) return;
  pBullet->GetGameObject()->SetActive(false);
  pBullet->GetGameObject()->SetParent(GetGameObject(), false);
  PlayerBullets.push_back(Ref<VkPlayerBullet>(pBullet));
  // Also clears out references to shot bullets that no longer exist.
  std::erase_if(_shotBullets, [&](const Ref<VkPlayerBullet>& b) { return !b || b.Get() == pBullet; });
  OnNumberOfBulletsChanged.Invoke(this, BulletsInHand());
  Activate();
}

void VkManualShooterController::Revive() {
  // Reviving does not refill the hand; it just brings the gun's state in line with the bullets
  // left.
  if (PlayerBullets.empty()) Deactivate();
  else Activate();
}

void VkManualShooterController::Activate() {
  _canShoot = true;
  if (SpriteRenderer* sprite = GunSprite.Get()) sprite->SetColor(Color::White());
}

void VkManualShooterController::Deactivate() {
  _canShoot = false;
  VkSettings* settings = VkSettings::Instance();
  if (SpriteRenderer* sprite = GunSprite.Get()) sprite->SetColor(settings ? settings->DisabeldColor : Color::White());
}

void VkManualShooterController::SetAmunitionsCount(int pCount, std::shared_ptr<::Sprite> pSprite) {
  if (PlayerBullets.empty() || !PlayerBullets.front()) {
    Log::Error("VkManualShooterController: " + GetGameObject()->name + " has no bullet to copy");
    return;
  }
  // The first bullet serves as the template, so its sprite and trigger height are changed before
  // any copy is made.
  VkPlayerBullet* first = PlayerBullets.front().Get();
  if (pSprite) {
    if (SpriteRenderer* renderer = first->BulletRenderer()) renderer->SetSprite(pSprite);
    if (VkSettings* settings = VkSettings::Instance()) {
      first->SetTriggerHeight(settings->FastBulletHeight);
      // Speed belongs to the gun, so it affects later shots with any bullet, not just the copies.
      if (VkGun* gun = Gun.Get()) gun->BulletSpeed = settings->FastBulletSpeed;
    }
  }
  first->SetCharacter(Character());
  Transform* parent = first->GetTransform().Parent();
  // The hand only grows here: with 1 bullet and a count of 3 two copies are added, with 4 bullets
  // none is removed.
  while (BulletsInHand() < pCount) {
    GameObject* copy = Instantiate(first->GetGameObject(), parent, false);
    auto* bullet = copy ? copy->GetComponent<VkPlayerBullet>() : nullptr;
    // Without a new bullet the count would not rise and the loop would never end.
    if (!bullet) break;
    bullet->SetCharacter(Character());
    PlayerBullets.push_back(Ref<VkPlayerBullet>(bullet));
  }
}

void VkManualShooterController::SetShotDistance(float pDistance) {
  // Handed to the gun with the next shot; bullets already launched keep the distance they were
  // given.
  _shotDistance = pDistance;
  if (VkGun* gun = Gun.Get()) gun->SetIsShortRange(true);
}

VK_REGISTER_TYPE(VkManualShooterController);
