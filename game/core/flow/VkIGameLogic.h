#pragma once
// A level's game logic. The game manager calls only Init; each logic's Init ends with its own
// StartLevel.
class VkEntryPoint;

class VkIGameLogic {
 public:
  virtual ~VkIGameLogic() = default;
  virtual void Init(VkEntryPoint* pEntryPoint) = 0;
  virtual void StartLevel() = 0;
};
