#pragma once
// The results test scene: the screens that follow a versus round, played through on real time in
// each language in turn: round results by victories, by points, the final results, the gold
// screen with a chest, and the outro menu.
#include <memory>
#include <vector>

#include "engine/MnLanguageData.h"
#include "game/core/items/VkCostumeData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"

class VkResultsTest : public Component {
 public:
  std::shared_ptr<Template> SettingsPrefab;
  std::shared_ptr<Template> SavePrefab;
  std::shared_ptr<Template> OptionsPrefab;
  std::shared_ptr<Template> MusicPrefab;
  std::shared_ptr<Template> ResultsPrefab;
  std::shared_ptr<Template> GoldPrefab;
  std::vector<std::shared_ptr<VkCostumeData>> Costumes;  // one per slot
  std::vector<std::shared_ptr<MorvinEngine::MnLanguageData>> Languages;
  float StepSeconds = 3;  // real seconds per screen

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("SettingsPrefab", &VkResultsTest::SettingsPrefab);
    f.Field("SavePrefab", &VkResultsTest::SavePrefab);
    f.Field("OptionsPrefab", &VkResultsTest::OptionsPrefab);
    f.Field("MusicPrefab", &VkResultsTest::MusicPrefab);
    f.Field("ResultsPrefab", &VkResultsTest::ResultsPrefab);
    f.Field("GoldPrefab", &VkResultsTest::GoldPrefab);
    f.Field("Costumes", &VkResultsTest::Costumes);
    f.Field("Languages", &VkResultsTest::Languages);
    f.Field("StepSeconds", &VkResultsTest::StepSeconds, {0, 60});
  }

  void Start() override;

 private:
  Routine PlayAsync();
  void Match(bool pChampionship);
};
