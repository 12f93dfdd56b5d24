#pragma once
#include <memory>

#include "platform/anim/AnimationClip.h"
#include "platform/core/GameObject.h"

namespace MorvinEngine::Animation {

// Plays one clip on its object's animator, without the animator's state machine.
class MnAnimationClipPlayer : public Component {
 public:
  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("AnimationClip", &MnAnimationClipPlayer::_animationClip);
  }
  void Start() override;

  std::shared_ptr<AnimationClip> _animationClip;
};

}  // namespace MorvinEngine::Animation
