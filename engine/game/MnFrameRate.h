#pragma once
#include "platform/core/GameObject.h"

namespace MorvinEngine::Game {

// Designer record of the wanted frame rate; the options save applies the real target.
class MnFrameRate : public Component {
 public:
  int FrameRate = 60;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("FrameRate", &MnFrameRate::FrameRate, {-1, 1000});
  }
};

}  // namespace MorvinEngine::Game
