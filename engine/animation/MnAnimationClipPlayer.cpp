/*
 * Once started, hands its clip to the animator on the same object; if the animator or the clip is
 * missing, it logs an error with the object's path and plays nothing.
 */
#include "engine/animation/MnAnimationClipPlayer.h"

#include "platform/anim/Animator.h"
#include "platform/core/Log.h"

namespace MorvinEngine::Animation {

void MnAnimationClipPlayer::Start() {
  auto* animator = GetComponent<Animator>();
  if (!animator) {
    Log::Error("MnAnimationClipPlayer on " + GetGameObject()->Path() + ": no animator to play the clip on");
    return;
  }
  if (!_animationClip) {
    Log::Error("MnAnimationClipPlayer on " + GetGameObject()->Path() + ": no clip to play");
    return;
  }
  animator->PlayClip(_animationClip, 0);
}

VK_REGISTER_TYPE_AS(MnAnimationClipPlayer, "MnAnimationClipPlayer");

}  // namespace MorvinEngine::Animation
