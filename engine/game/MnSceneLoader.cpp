/*
 * Hands the component's scene name to the scene manager, in single or additive mode, and registers
 * the class by name.
 */
#include "engine/game/MnSceneLoader.h"

#include "platform/core/Reflect.h"
#include "platform/core/Scene.h"

namespace MorvinEngine::Game {

void MnSceneLoader::LoadLevel() { SceneManager::LoadScene(Scene, LoadSceneMode::Single); }
void MnSceneLoader::LoadLevelAdditive() { SceneManager::LoadScene(Scene, LoadSceneMode::Additive); }

}  // namespace MorvinEngine::Game

VK_REGISTER_TYPE_AS(MorvinEngine::Game::MnSceneLoader, "MnSceneLoader");
