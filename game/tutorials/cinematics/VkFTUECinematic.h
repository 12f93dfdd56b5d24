#pragma once
// The menu's first-launch animation: its authored clip calls these as animation events, moving
// the menu camera and the fighters shown in the menu, and ends by handing over to the menu manager.
#include <string>
#include <vector>

#include "engine/design/MnCoroutine.h"
#include "game/menus/VkMenuCamera.h"
#include "platform/anim/Animator.h"
#include "platform/render/Renderer.h"

class VkFTUECinematic : public Component {
 public:
  static inline const int IS_JUMPING = Animator::StringToHash("isJumping");

  std::vector<Ref<Animator>> _playerAnimators;
  std::vector<Ref<RendererComponent>> _playerRenderers;
  std::string _newLayer;  // a sorting layer
  Ref<VkMenuCamera> _menuCamera;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("PlayerAnimators", &VkFTUECinematic::_playerAnimators);
    f.Field("PlayerRenderers", &VkFTUECinematic::_playerRenderers);
    f.Field("NewLayer", &VkFTUECinematic::_newLayer);
    f.Field("MenuCamera", &VkFTUECinematic::_menuCamera);
  }

  void Shake();
  void Breath();
  // The camera's animation slows to a stop over this many scaled seconds, then breathes.
  void SlowDown(float pDuration);
  void ChangePlayersLayer();
  void PlayMusic();
  void End();
  void EnableAnimators();
  void Jump();
  void Walk();

  bool IsSlowingDown() const { return _slowDown.IsRunning(); }

 private:
  Routine SlowDownAsync(float pDuration);
  Animator* CameraAnimator() const;
  MorvinEngine::Design::MnCoroutine _slowDown{this};
};
