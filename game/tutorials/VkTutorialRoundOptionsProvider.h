#pragma once
// The versus tutorial's rounds: the chosen mode with every round option off.
#include "game/versus/VkIRoundOptionsProvider.h"

class VkTutorialRoundOptionsProvider : public VkIRoundOptionsProvider {
 public:
  bool NeedVote() const override { return false; }
  bool ShowSpecialOptions() const override { return false; }
  void SetOptions() override;
  void Rematch() override {}
};
