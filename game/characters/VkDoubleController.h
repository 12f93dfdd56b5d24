#pragma once
// The secondary controller that performs a horizontal dash; its active flag means a dash is on.
#include "game/characters/VkCharacterController.h"

class VkDoubleController : public VkCharacterController {
 public:
  virtual bool StartDash() = 0;
  virtual void StopDash() = 0;
};
