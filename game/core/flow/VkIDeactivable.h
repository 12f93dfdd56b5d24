#pragma once

// A panel that switches itself off when the loading screen hands over to the vote.
class VkIDeactivable {
 public:
  virtual ~VkIDeactivable() = default;
  virtual void Deactivate() = 0;
};
