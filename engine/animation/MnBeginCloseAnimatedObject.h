#pragma once
// The open and close state of a panel whose animator plays its opening and closing.
#include "platform/anim/Animator.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"

namespace MorvinEngine::Animation {

class MnBeginCloseAnimatedObject : public Component {
 public:
  static const int OPEN_STATE_HASH;
  static const int FORCE_OPEN_STATE_HASH;
  static const int CLOSE_STATE_HASH;
  static const int FORCE_CLOSE_STATE_HASH;

  Event<> OnBeginOpen, OnEndOpen, OnBeginClose, OnEndClose, OnForceOpen, OnForceClose;

  void Awake() override;
  void BeginOpen();
  void EndOpen();  // called by the end of the opening animation
  void ForceOpen();
  void BeginClose();
  void EndClose();  // called by the end of the closing animation
  void ForceClose();
  bool IsOpen() const { return _isOpen; }

 private:
  void Fire(int hash);
  Ref<Animator> _animator;
  bool _isOpen = false;
};

}  // namespace MorvinEngine::Animation
