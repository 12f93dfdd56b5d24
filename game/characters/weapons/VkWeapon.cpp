/*
 * Fills in a missing audio source on waking; one already set is kept.
 */
#include "game/characters/weapons/VkWeapon.h"

#include "game/characters/VkCharacter.h"

void VkWeapon::Awake() {
  if (!_audioSource) _audioSource = Ref<AudioSource>(GetComponent<AudioSource>());
}

VK_REGISTER_TYPE(VkWeapon);
