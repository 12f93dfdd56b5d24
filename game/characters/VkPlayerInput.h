#pragma once
// Turns gestures into requests to its player's router, until the player is dead. Bots call the
// same four gesture operations.
#include "game/core/settings/VkEnums.h"
#include "platform/core/GameObject.h"

class VkPlayer;

class VkPlayerInput : public Component {
 public:
  Ref<VkPlayer> _player;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Player", &VkPlayerInput::_player);
  }

  // Becomes its player's router's PlayerInput.
  void Awake() override;
  void OnDestroy() override;

  // A bot's touch reader is switched off; a person's hits vibrate when asked.
  void Register(bool pRegisterVibrations);
  void HandlePlayerBeTouched(VkPlayer* pPlayer, int pDamages, int pDirection, E_DeathType pDeathType);
  void OnPlayerDied() { _isPlayerDead = true; }
  bool IsPlayerDead() const { return _isPlayerDead; }

  void Jump();
  void Shoot();
  // Sign 0 or less turns left.
  void Horizontal(int pSign);
  // Sign below 0 dives, otherwise jumps.
  void Vertical(int pSign);

 private:
  bool _isPlayerDead = false;
  Ref<VkPlayer> _vibrationSource;
};
