#pragma once
// The developer arena: the four slots filled (slot 0 played by touch or mouse, the others
// standing still) and fighters that play without rules.
#include <functional>
#include <memory>
#include <vector>

#include "game/core/items/VkCostumeData.h"
#include "game/core/flow/VkIGameLogic.h"
#include "game/core/items/VkWeaponData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"

class VkPlayerHealth;
class VkPlayerAmunitionsUI;

// In the scene, before its entry point: makes the settings when the game did not boot through
// its first scenes, fills the slots and stores the logic the entry point starts.
class VkDevArena : public Component {
 public:
  std::shared_ptr<Template> SettingsPrefab;
  std::shared_ptr<Template> LogicPrefab;
  std::vector<std::shared_ptr<VkCostumeData>> Costumes;  // one per slot
  std::shared_ptr<VkWeaponData> Weapon;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("SettingsPrefab", &VkDevArena::SettingsPrefab);
    f.Field("LogicPrefab", &VkDevArena::LogicPrefab);
    f.Field("Costumes", &VkDevArena::Costumes);
    f.Field("Weapon", &VkDevArena::Weapon);
  }

  void Awake() override;
  // Fills the game manager's four slots: the costume and weapon of each (none: an empty slot, the
  // default weapon), the first slot human unless told otherwise, the others bots.
  static void FillSlots(const std::function<std::shared_ptr<VkCostumeData>(size_t)>& pCostume,
                        const std::function<std::shared_ptr<VkWeaponData>(size_t)>& pWeapon, bool pFirstIsBot);
  // The stored logic is this scene's own: it goes with the scene.
  void OnDestroy() override;
};

// Creates and places the fighters, hands out the bullets and sets up the display and the camera.
class VkDevArenaLogic : public Component, public VkIGameLogic {
 public:
  int Bullets = 3;
  float HeartsDelay = 0.5f;  // the over-head hearts show once the fighters have landed
  std::vector<Ref<VkPlayerHealth>> HeartPanels;
  std::vector<Ref<VkPlayerAmunitionsUI>> BulletPanels;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Bullets", &VkDevArenaLogic::Bullets, {0, 50});
    f.Field("HeartsDelay", &VkDevArenaLogic::HeartsDelay, {0, 60});
    f.Field("HeartPanels", &VkDevArenaLogic::HeartPanels);
    f.Field("BulletPanels", &VkDevArenaLogic::BulletPanels);
  }

  void Init(VkEntryPoint* pEntryPoint) override;
  void StartLevel() override;

 private:
  Routine ShowHeartsAsync();
};
