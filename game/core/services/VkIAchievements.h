#pragma once
#include <cstdint>

#include "game/core/settings/VkEnums.h"
#include "platform/core/Event.h"

class VkIAchievements {
 public:
  virtual ~VkIAchievements() = default;

  Event<> OnInitialized;

  virtual bool ShowInMenu() = 0;
  virtual void Init() = 0;
  // Progress of an achievement; it completes when the value reaches its target.
  virtual void SetStatValue(E_Achievements pAchievement, uint32_t pValue) = 0;
  // Adds steps to a counted achievement.
  virtual void IncrementValue(E_Achievements pAchievement, uint32_t pValue) = 0;
  // Opens the services' achievements screen.
  virtual void Show() = 0;
};
