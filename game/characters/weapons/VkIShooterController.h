#pragma once
// The one operation of a fighter's attack controllers (gun, mines, hammer).
class VkIShooterController {
 public:
  virtual ~VkIShooterController() = default;
  virtual void Shoot() = 0;
};
