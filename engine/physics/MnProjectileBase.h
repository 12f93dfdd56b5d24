#pragma once
#include <optional>

#include "engine/design/MnCoroutine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"

namespace MorvinEngine::Physics {

// Moves its object along a ballistic arc computed in closed form from the time since launch.
class MnProjectileBase : public Component {
 public:
  bool HasBeenLaunch() const { return _hasBeenLaunch; }

  // Creates the move handle and solves the arc from where the object stands.
  void Awake() override;
  // Base: the start of the arc is the object's current world position.
  virtual void ComputeParameters();
  virtual Vec3 ComputePosition(float pTime) = 0;
  virtual void Launch(bool pComputeParameters);
  virtual void Launch(bool pComputeParameters, Vec3 pStartPosition);

  // Follows the arc on scaled time, one step per frame, until stopped.
  Routine UpdatePosition();
  // Puts the object at the arc's point for this time at once.
  void UpdatePosition(float pTime);
  void Stop();
  void ResetPosition();

 protected:
  Vec3 _initialPosition{};
  bool _hasBeenLaunch = false;
  Design::MnCoroutine _updateAsync{this};
};

}  // namespace MorvinEngine::Physics
