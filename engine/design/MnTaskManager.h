#pragma once
#include "engine/design/MnCoroutine.h"
#include "engine/design/MnSingleton.h"

namespace MorvinEngine {

// Owns routine handles that must outlive their requester: its object survives scene loads.
class MnTaskManager : public MnAutoSingletonComponent<MnTaskManager> {
 public:
  Design::MnCoroutine CreateTask() { return Design::MnCoroutine(this); }
};

}  // namespace MorvinEngine
