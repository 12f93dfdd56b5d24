#pragma once
// The words of the platform's own screens (achievements, leaderboards, the advertisement stand-in),
// translated into the player's language before one opens.
class VkServiceScreenTexts {
 public:
  static void Apply();
};
