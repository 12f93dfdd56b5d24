/*
 * Passes gestures on to the player's router and drops them once the player is reported dead. Awake
 * attaches this component to the router; Register, called separately, decides on touch reading and
 * vibration. The requests are unforced, so the router's own gate still applies.
 */
#include "game/characters/VkPlayerInput.h"

#include "game/characters/VkPlayer.h"
#include "game/characters/VkTouchInputs.h"

void VkPlayerInput::Awake() {
  if (VkPlayer* player = _player.Get()) player->PlayerInputManager()->SetPlayerInput(this);
}

void VkPlayerInput::OnDestroy() {
  // Unsubscribes from the player remembered at registration, which is the one holding the handler.
  if (VkPlayer* source = _vibrationSource.Get())
    source->OnBeTouched.Remove(this, &VkPlayerInput::HandlePlayerBeTouched);
  _vibrationSource.Reset();
}

void VkPlayerInput::Register(bool pRegisterVibrations) {
  VkPlayer* player = _player.Get();
  if (!player) return;
  if (player->IsBot) {
    if (auto* touch = GetComponent<VkTouchInputs>()) touch->SetEnabled(false);
    return;
  }
  // Comparing with the remembered source keeps a repeated call from subscribing twice, which would
  // vibrate twice per hit.
  if (!pRegisterVibrations || _vibrationSource.Get() == player) return;
  player->OnBeTouched.Add(this, &VkPlayerInput::HandlePlayerBeTouched);
  _vibrationSource = player;
}

void VkPlayerInput::HandlePlayerBeTouched(VkPlayer*, int pDamages, int, E_DeathType) {
  // Hits with 0 damages, such as those on an invincible player, don't vibrate.
  if (pDamages > 0) VkTouchInputs::Vibrate();
}

void VkPlayerInput::Jump() {
  if (_isPlayerDead) return;
  if (VkPlayer* p = _player.Get()) p->PlayerInputManager()->Up();
}

void VkPlayerInput::Shoot() {
  if (_isPlayerDead) return;
  if (VkPlayer* p = _player.Get()) p->PlayerInputManager()->Shoot();
}

void VkPlayerInput::Horizontal(int pSign) {
  if (_isPlayerDead) return;
  VkPlayer* p = _player.Get();
  if (!p) return;
  if (pSign <= 0) p->PlayerInputManager()->Left();
  else p->PlayerInputManager()->Right();
}

void VkPlayerInput::Vertical(int pSign) {
  if (_isPlayerDead) return;
  VkPlayer* p = _player.Get();
  if (!p) return;
  if (pSign < 0) p->PlayerInputManager()->Down();
  else p->PlayerInputManager()->Up();
}

VK_REGISTER_TYPE(VkPlayerInput);
