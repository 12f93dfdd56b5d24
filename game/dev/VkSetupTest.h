#pragma once
// The match set-up test scene, started on its own: makes the run-long objects the boot scene would
// have made, and opens the mode selection as a return from a custom match does.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"

class VkSetupTest : public Component {
 public:
  // Made when their singleton is missing: settings, progress save, music, loading screen.
  std::shared_ptr<Template> SettingsPrefab;
  std::shared_ptr<Template> GameSavePrefab;
  std::shared_ptr<Template> MusicPrefab;
  std::shared_ptr<Template> LoadingScreenPrefab;
  // Presses made one real second apart once the mode selection is open (screenshots): "options",
  // "continue", "validate".
  std::vector<std::string> Walk;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("SettingsPrefab", &VkSetupTest::SettingsPrefab);
    f.Field("GameSavePrefab", &VkSetupTest::GameSavePrefab);
    f.Field("MusicPrefab", &VkSetupTest::MusicPrefab);
    f.Field("LoadingScreenPrefab", &VkSetupTest::LoadingScreenPrefab);
    f.Field("Walk", &VkSetupTest::Walk);
  }

  void Awake() override;
  void Start() override;

 private:
  Routine WalkAsync();
};
