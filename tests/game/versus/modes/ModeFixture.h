#pragma once
// A versus round set up the way the round controller does it, on the shipped settings, arena and
// blasters: fighters from the game manager, a bot for each bot slot, the mode told of each
// fighter before its versus player is registered.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../../bots/BotArena.h"
#include "Harness.h"
#include "game/bots/VkBot.h"
#include "game/characters/VkPlayer.h"
#include "game/characters/VkPlayerInput.h"
#include "game/characters/weapons/VkManualShooterController.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/services/VkServiceManager.h"
#include "game/core/settings/VkSettings.h"
#include "game/versus/VkMultiHelper.h"
#include "game/versus/VkVersusPlayer.h"
#include "game/versus/modes/VkVersusGameMode.h"

namespace vktest {

class RecordingAchievements : public VkIAchievements {
 public:
  std::vector<E_Achievements> set;
  bool ShowInMenu() override { return false; }
  void Init() override {}
  void SetStatValue(E_Achievements pAchievement, uint32_t) override { set.push_back(pAchievement); }
  void IncrementValue(E_Achievements, uint32_t) override {}
  void Show() override {}
};

// Stands in for the round controller that the versus players' routines run on.
class RoundHost : public Component {};

template <typename Mode> struct ModeRound : ::testing::Test {
  static constexpr float kFloor = 0.5f;
  Harness h{0.02};
  VkGameManager* manager = VkGameManager::Instance();
  VkSettings* settings = nullptr;
  RoundHost* host = nullptr;
  Mode* mode = nullptr;
  std::vector<VkPlayer*> fighters;
  std::vector<std::shared_ptr<VkVersusPlayer>> versus;
  std::vector<std::unique_ptr<VkBot>> brains;
  std::vector<VkBot*> bots;
  std::shared_ptr<RecordingAchievements> achievements = std::make_shared<RecordingAchievements>();
  // The mode is made from this template when set, from a bare component otherwise.
  std::string modeTemplate;

  void SetUp() override {
    Resources::SetContentRoot(VK_CONTENT_DIR);
    auto settingsTemplate = Resources::Load<Template>("templates/core/settings.json");
    auto stage = Resources::Load<Template>("templates/arena/stage_1.json");
    ASSERT_TRUE(settingsTemplate && stage);
    settings = Instantiate(*settingsTemplate)->GetComponent<VkSettings>();
    Instantiate(*stage);
    host = GameObject::Create("Logic")->AddComponent<RoundHost>();
    VkServiceManager::Instance()->SetAchievements(achievements);
  }

  // One fighter per entry (true: a bot) at the start positions, set up through the mode.
  void Round(const std::vector<bool>& pBots, E_Option pInvisible = E_Option::Off) {
    static constexpr float xs[] = {-3.6f, -1.2f, 1.2f, 3.6f};
    VkMultiHelper::RoundOptions().Invisible = pInvisible;
    manager->SetNormalGravity();
    manager->PlayerData.assign(4, VkPlayerData{});
    manager->WeaponData.assign(4, Resources::Load<VkWeaponData>("data/items/weapons/blaster.json"));
    for (size_t i = 0; i < pBots.size(); ++i) {
      manager->PlayerData[i].CostumeData = std::make_shared<VkCostumeData>();
      manager->PlayerData[i].IsBot = pBots[i];
    }
    manager->SetSignificantPositions(nullptr);
    int n = static_cast<int>(pBots.size());
    ASSERT_EQ(manager->CreatePlayers(n, true, settings->NormalGravityScale, false, false, settings->PlayerPrefab), n);
    if (modeTemplate.empty()) {
      mode = GameObject::Create("Mode")->AddComponent<Mode>();
    } else {
      auto made = Resources::Load<Template>(modeTemplate);
      ASSERT_TRUE(made) << modeTemplate;
      mode = Instantiate(*made)->template GetComponentInChildren<Mode>(true);
      ASSERT_NE(mode, nullptr) << modeTemplate;
    }
    mode->PreInit();
    std::vector<int> slots;
    for (int i = 0; i < n; ++i) {
      VkPlayer* p = manager->Players()[i].Get();
      p->GetTransform().SetPosition(Vec3(xs[i], kFloor, 0));
      fighters.push_back(p);
      slots.push_back(i);
    }
    manager->StartLevel();
    for (VkPlayer* p : fighters) {
      p->CurrentSpeed = 0;
      if (p->IsBot) {
        brains.push_back(std::make_unique<VkBot>());
        brains.back()->Init(p, p->GetComponent<VkPlayerInput>(), TestBotData(), true);
        bots.push_back(brains.back().get());
      }
      mode->InitPlayer(p);
      auto v = std::make_shared<VkVersusPlayer>();
      ASSERT_NE(v->Init(host, p, nullptr, nullptr, nullptr, nullptr), nullptr);
      VkMultiHelper::RegisterPlayer(p, v);
      versus.push_back(v);
    }
    mode->SetPlayerCount(n);
    mode->SetAvailablePlayers(slots);
    mode->PostInit();
    h.StepSeconds(0.1);
  }

  // Go: the mode starts, then every gun.
  void Go() {
    mode->StartLevel(bots);
    for (auto& v : versus) v->ActivateGun(true);
  }

  // The slot leaves the round, then the mode hears of it.
  void Dies(int pSlot) {
    auto& left = mode->AvailablePlayers();
    left.erase(std::remove(left.begin(), left.end(), pSlot), left.end());
    mode->OnPlayerDied(fighters[pSlot]);
  }

  VkManualShooterController* Shooter(size_t i) const {
    return fighters[i]->template GetComponentInChildren<VkManualShooterController>(true);
  }
};

}  // namespace vktest
