#pragma once
#include <string>

#include "platform/core/GameObject.h"

namespace MorvinEngine::Game {

// Loads a scene by name; meant for button and event bindings in content.
class MnSceneLoader : public Component {
 public:
  std::string Scene;

  // Replaces every loaded scene.
  void LoadLevel();
  // Loads in addition to the loaded scenes.
  void LoadLevelAdditive();

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Scene", &MnSceneLoader::Scene);
  }
};

}  // namespace MorvinEngine::Game
