/*
 * Registers the component's type under a fixed name for reflection.
 */
#include "engine/game/MnFrameRate.h"

#include "platform/core/Reflect.h"

VK_REGISTER_TYPE_AS(MorvinEngine::Game::MnFrameRate, "MnFrameRate");
