#pragma once
// The first arena on real physics with the shipped settings (side walls from x 5.5 to 7.5, floor
// top at 0.5), and fighters of the shipped player template on demand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Harness.h"
#include "game/characters/VkPlayer.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/settings/VkSettings.h"
#include "game/core/items/VkCostumeData.h"
#include "game/core/items/VkWeaponData.h"
#include "platform/core/Resources.h"

namespace vktest {

struct LevelArena : ::testing::Test {
  static constexpr float kFloor = 0.5f;
  Harness h{0.02};
  VkGameManager* manager = VkGameManager::Instance();
  VkSettings* settings = nullptr;

  void SetUp() override {
    Resources::SetContentRoot(VK_CONTENT_DIR);
    auto settingsTemplate = Resources::Load<Template>("templates/core/settings.json");
    auto stage = Resources::Load<Template>("templates/arena/stage_1.json");
    ASSERT_TRUE(settingsTemplate && stage);
    settings = Instantiate(*settingsTemplate)->GetComponent<VkSettings>();
    Instantiate(*stage);
    manager->SetNormalGravity();
  }

  template <typename T> T* Make(const std::string& pTemplate, Vec3 pAt) {
    auto made = Resources::Load<Template>(pTemplate);
    EXPECT_TRUE(made) << pTemplate;
    if (!made) return nullptr;
    GameObject* g = Instantiate(*made);
    g->GetTransform().SetPosition(pAt);
    return g->GetComponentInChildren<T>(true);
  }

  // Fighters of the shipped player template standing at these x.
  std::vector<VkPlayer*> Fighters(const std::vector<float>& pXs) {
    manager->PlayerData.assign(4, VkPlayerData{});
    manager->WeaponData.assign(4, Resources::Load<VkWeaponData>("data/items/weapons/blaster.json"));
    for (size_t i = 0; i < pXs.size(); ++i) manager->PlayerData[i].CostumeData = std::make_shared<VkCostumeData>();
    manager->SetSignificantPositions(nullptr);
    int n = static_cast<int>(pXs.size());
    EXPECT_EQ(manager->CreatePlayers(n, true, settings->NormalGravityScale, false, false, settings->PlayerPrefab), n);
    std::vector<VkPlayer*> out;
    for (int i = 0; i < n; ++i) {
      VkPlayer* p = manager->Players()[i].Get();
      p->GetTransform().SetPosition(Vec3(pXs[i], kFloor, 0));
      out.push_back(p);
    }
    manager->StartLevel();
    for (VkPlayer* p : out) p->CurrentSpeed = 0;
    return out;
  }

  // Steps until the condition holds or the time runs out; true when it held.
  template <typename F> bool StepUntil(F pDone, double pSeconds) {
    double end = Time::UnscaledTime() + pSeconds;
    while (Time::UnscaledTime() < end) {
      if (pDone()) return true;
      h.Step();
    }
    return pDone();
  }
};

}  // namespace vktest
