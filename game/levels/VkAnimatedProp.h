#pragma once
// A piece of arena scenery that the game logic starts when the level begins.
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"

class VkAnimatedProp : public Component {
 public:
  bool _playOnStart = false;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("PlayOnStart", &VkAnimatedProp::_playOnStart);
  }

  void Start() override;
  // Sets the animator's "OnStart" trigger when there is an animator.
  virtual void StartLevel();

 protected:
  Ref<::Animator> _animator;
};
