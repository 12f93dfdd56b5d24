/*
 * Runs a character's stock of mines. Init sizes the gun's pool to MineCount and hooks RecoverMine
 * to the return event of each pooled mine; Shoot then lowers the count for a drop that succeeds,
 * and RecoverMine raises it when a mine comes back. The count also decides what the hand shows:
 * the mine while some are left, the empty hand at zero.
 */
#include "game/characters/weapons/VkMineShooterController.h"

#include "game/characters/VkCharacter.h"
#include "game/characters/VkPlayer.h"
#include "game/core/audio/VkSfxPlayers.h"
#include "game/characters/look/VkCustomizedCharacter.h"
#include "game/characters/weapons/VkGun.h"
#include "game/characters/weapons/VkMine.h"
#include "platform/core/Engine.h"

namespace {
// The event is static and outlives a world, so its listeners are dropped at each world reset.
const WorldReset::On kReset([] { VkMineShooterController::OnDropMine.Clear(); });
}  // namespace

namespace {
void PlayAtRandomPitch(AudioSource* pSource) {
  if (!pSource) return;
  pSource->SetPitch(VkRandomPitch::Draw());
  pSource->Play();
}
}  // namespace

void VkMineShooterController::Awake() {
  VkCharacterController::Awake();
  if (GameObject* hand = EmptyHandGO.Get()) hand->SetActive(false);
}

void VkMineShooterController::Init(VkCharacter* pCharacter) {
  VkCharacterController::Init(pCharacter);
  GameObject* hand = EmptyHandGO.Get();
  SpriteRenderer* handSprite = hand ? hand->GetComponent<SpriteRenderer>() : nullptr;
  auto* weapon = GetComponentInParent<VkCustomizedWeapon>();
  if (handSprite && weapon && weapon->LeftHand()) handSprite->SetColor(weapon->LeftHand()->Color());
  if (pCharacter) {
    for (Component* c : {static_cast<Component*>(RecoverFx.Get()), static_cast<Component*>(ShotFx.Get()),
                         static_cast<Component*>(EmptySfx.Get())})
      if (c) c->GetGameObject()->SetParent(pCharacter->GetGameObject(), true);
  }
  if (ParticleSystem* recover = RecoverFx.Get()) _recoverSfx = Ref<AudioSource>(recover->GetComponent<AudioSource>());
  // With no gun or pool the count is still filled, but no mine is hooked up to come back.
  _currentMineCount = MineCount;
  VkGun* gun = Gun.Get();
  if (gun) {
    gun->Character = Ref<VkCharacter>(pCharacter);
    if (MorvinEngine::Design::MnPool* pool = gun->Pool.Get()) {
      // StartCount has to be set before CreatePool, which builds the pool from it.
      pool->StartCount = MineCount;
      pool->CreatePool();
      // Lets go of mines from an earlier Init; hooked twice, one returning mine would be counted
      // twice.
      Unsubscribe();
      std::vector<VkMine*> mines;
      // The true argument includes inactive objects, as mines waiting in the pool may be.
      pool->GetGameObject()->GetComponentsInChildren<VkMine>(mines, true);
      for (VkMine* mine : mines) {
        mine->OnReturnToPool().Add(this, &VkMineShooterController::RecoverMine);
        _mines.push_back(Ref<VkMine>(mine));
      }
    }
  }
  // Gives null for a character that is not a player, and Assign then leaves the input alone.
  Assign(VkCharacter::PlayerOf(pCharacter));
}

void VkMineShooterController::Assign(VkPlayer* pPlayer) {
  VkCharacterController::Assign(pPlayer);
  if (!pPlayer) return;
  pPlayer->PlayerInputManager()->SetShooterController(nullptr);
  pPlayer->PlayerInputManager()->SetAttackController(this);
}

void VkMineShooterController::OnDestroy() {
  Unsubscribe();
  VkCharacterController::OnDestroy();
}

// Dropped mines leave the hierarchy and may outlive the controller.
void VkMineShooterController::Unsubscribe() {
  for (auto& mine : _mines)
    if (VkMine* m = mine.Get()) m->OnReturnToPool().Remove(this, &VkMineShooterController::RecoverMine);
  _mines.clear();
}

void VkMineShooterController::Shoot() {
  VkGun* gun = Gun.Get();
  if (!gun || !gun->WeaponEnabled()) return;
  if (_currentMineCount <= 0) {
    PlayAtRandomPitch(EmptySfx.Get());
    return;
  }
  GameObject* inHand = MineGO.Get();
  VkCharacter* character = Character();
  Vec3 at = inHand ? inHand->GetTransform().Position() : GetTransform().Position();
  // A refused shot leaves the count, the hand and the listeners untouched.
  if (!gun->Shoot(character ? character->Direction() : 1, at, nullptr, 0)) return;
  PlayAtRandomPitch(ShotFx.Get());
  // With MineCount 3, the third drop brings the count to 0 and swaps the hand; a fourth press only
  // plays EmptySfx.
  if (--_currentMineCount == 0) {
    if (inHand) inHand->SetActive(false);
    if (GameObject* hand = EmptyHandGO.Get()) hand->SetActive(true);
  }
  // Raised last, so listeners that read CurrentMineCount see the lowered value.
  OnDropMine.Invoke();
}

// Tests the count before raising it: going from 0 to 1 brings the mine back into the hand with its
// effects, while going from 1 to 2 only changes the number.
void VkMineShooterController::RecoverMine() {
  if (_currentMineCount == 0) {
    if (GameObject* inHand = MineGO.Get()) inHand->SetActive(true);
    if (GameObject* hand = EmptyHandGO.Get()) hand->SetActive(false);
    if (ParticleSystem* recover = RecoverFx.Get()) recover->Play();
    PlayAtRandomPitch(_recoverSfx.Get());
  }
  ++_currentMineCount;
}

VK_REGISTER_TYPE(VkMineShooterController);
