/*
 * Hands the level to the game manager on creation, and starts those of its animated props that
 * still exist.
 */
#include "game/core/flow/VkEntryPoint.h"

#include "game/core/flow/VkGameManager.h"
#include "platform/core/Reflect.h"

void VkEntryPoint::Awake() { VkGameManager::Instance()->InitLevel(this); }

void VkEntryPoint::StartAnimatedProps() const {
  for (const Ref<VkAnimatedProp>& prop : _animatedProps)
    if (VkAnimatedProp* p = prop.Get()) p->StartLevel();
}

VK_REGISTER_TYPE(VkEntryPoint);
VK_REGISTER_TYPE(VkSignificantPositions);
