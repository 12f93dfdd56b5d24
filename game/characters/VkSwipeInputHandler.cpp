/*
 * Maps each gesture straight to one router move, with a tap as the shot; the touch state is
 * ignored and pForce stays false, so gate and authority apply.
 */
#include "game/characters/VkSwipeInputHandler.h"

#include "game/characters/VkPlayerInputManager.h"

void VkSwipeInputHandler::SwipeLeft(TouchState&, VkPlayerInputManager& pRouter) { pRouter.Left(); }
void VkSwipeInputHandler::SwipeRight(TouchState&, VkPlayerInputManager& pRouter) { pRouter.Right(); }
void VkSwipeInputHandler::SwipeUp(TouchState&, VkPlayerInputManager& pRouter) { pRouter.Up(); }
void VkSwipeInputHandler::SwipeDown(TouchState&, VkPlayerInputManager& pRouter) { pRouter.Down(); }
void VkSwipeInputHandler::Tap(TouchState&, VkPlayerInputManager& pRouter) { pRouter.Shoot(); }
