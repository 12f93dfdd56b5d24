#pragma once
// The screens test scene: a versus round's intro, readouts and pause panel over the developer
// arena, played through on real time: the intro appears, its start is pressed, Ready and Go count
// down, then the game pauses.
#include <memory>
#include <vector>

#include "game/versus/VkMultiplayerData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"

class VkScreensTest : public Component {
 public:
  std::shared_ptr<Template> LoadingScreenPrefab;
  std::shared_ptr<Template> IntroPrefab;
  std::shared_ptr<Template> PausePrefab;
  std::shared_ptr<Template> ReadoutsPrefab;
  VkMultiplayerDataPtr GameMode;
  std::vector<int> CumulVictories;
  float StartAt = 2;  // seconds of real time from the first frame
  float PauseAt = 5;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("LoadingScreenPrefab", &VkScreensTest::LoadingScreenPrefab);
    f.Field("IntroPrefab", &VkScreensTest::IntroPrefab);
    f.Field("PausePrefab", &VkScreensTest::PausePrefab);
    f.Field("ReadoutsPrefab", &VkScreensTest::ReadoutsPrefab);
    f.Field("GameMode", &VkScreensTest::GameMode);
    f.Field("CumulVictories", &VkScreensTest::CumulVictories, {0, 99});
    f.Field("StartAt", &VkScreensTest::StartAt, {0, 600});
    f.Field("PauseAt", &VkScreensTest::PauseAt, {0, 600});
  }

  void Start() override;

 private:
  Routine PlayAsync();
};
