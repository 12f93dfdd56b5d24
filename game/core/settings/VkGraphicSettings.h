#pragma once
// The graphics option: post effects, which always read off.
#include "platform/core/Event.h"

class VkGameOptions;

class VkGraphicSettings {
 public:
  static constexpr const char* KEY_POST_FXS = "PFX";
  static inline Event<bool> OnEnablePostFxs;

  VkGraphicSettings() = default;
  VkGraphicSettings(const VkGraphicSettings&) {}
  explicit VkGraphicSettings(bool) {}
  VkGraphicSettings& operator=(const VkGraphicSettings&) { return *this; }

  bool PostFxs() const { return false; }
  void SetPostFxs(bool) {}

  // Reads PFX (true when missing, and then stored) and gives post effects off all the same.
  static VkGraphicSettings Load(VkGameOptions& pGameOptions);
  static VkGraphicSettings ResetToDefault() { return {}; }
  // Writes PFX = false; the file is not written.
  void Save(VkGameOptions& pGameOptions) const;
  // Tells the post-effect switches to turn their effects off.
  void Apply() const {
    if (OnEnablePostFxs) OnEnablePostFxs(false);
  }

  bool operator==(const VkGraphicSettings&) const { return true; }
  bool operator!=(const VkGraphicSettings&) const { return false; }
};
