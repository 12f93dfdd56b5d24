#pragma once
// Base of the hand weapons: guns, swords and hammers.
#include "game/characters/VkCharacter.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"

class VkCharacter;

class VkWeapon : public Component {
 public:
  Ref<VkCharacter> Character;  // the wielder, set by its controller's Init
  int Damages = 1;
  Ref<AudioSource> _audioSource;
  bool _enabled = true;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Character", &VkWeapon::Character);  // an enemy names itself; a fighter's controller sets it
    f.Field("Damages", &VkWeapon::Damages, {0, 100});
    f.Field("AudioSource", &VkWeapon::_audioSource);
    f.Field("Enabled", &VkWeapon::_enabled);
  }

  // A disabled weapon does not attack. (Component::Enabled is the component's own switch.)
  bool WeaponEnabled() const { return _enabled; }
  void SetWeaponEnabled(bool pEnabled) { _enabled = pEnabled; }

  // Takes the audio source of its own object when none is set.
  void Awake() override;
};
