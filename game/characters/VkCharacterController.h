#pragma once
// Base of the behaviours that act on one character (movement, jumps, dash, jetpack, weapons).
#include "platform/core/GameObject.h"

class VkCharacter;
class VkPlayer;

class VkCharacterController : public Component {
 public:
  VkCharacter* Character() const { return _character.Get(); }
  void SetCharacter(VkCharacter* pCharacter);

  // Takes the character on the same object (none on a weapon object).
  void Awake() override;
  void OnDestroy() override;
  // Binds the controller to its character; Revive then follows the character's revive.
  virtual void Init(VkCharacter* pCharacter);
  virtual void Revive() {}
  virtual void Assign(VkPlayer*) {}

 protected:
  Ref<VkCharacter> _character;

 private:
  Ref<VkCharacter> _reviveSource;  // whose OnRevive calls this controller
};
