#pragma once
#include "platform/core/Routine.h"

class VkIConnectionChecker {
 public:
  virtual ~VkIConnectionChecker() = default;

  virtual bool CanConnect() = 0;
  // Finds out whether the network is reachable; may span frames.
  virtual Routine CheckConnection() = 0;
};
