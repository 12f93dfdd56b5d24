#pragma once
// The last screen of a story level or a versus match: retry (the level again, or a rematch of the
// whole match) and quit (back to the menu).
#include <memory>

#include "game/core/flow/VkIDeactivable.h"
#include "game/menus/widgets/VkNavigableButton.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/ui/Canvas.h"

class VkOutroMenuBase : public Component {
 public:
  Ref<Animator> _panelAnimator;
  Ref<AudioSource> _panelAppearSfx;
  Ref<VkNavigableButton> _retryButton;
  Ref<VkNavigableButton> _quitButton;
  Ref<GraphicRaycaster> _graphicRaycaster;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("PanelAnimator", &VkOutroMenuBase::_panelAnimator);
    f.Field("PanelAppearSfx", &VkOutroMenuBase::_panelAppearSfx);
    f.Field("RetryButton", &VkOutroMenuBase::_retryButton);
    f.Field("QuitButton", &VkOutroMenuBase::_quitButton);
    f.Field("GraphicRaycaster", &VkOutroMenuBase::_graphicRaycaster);
  }

  void ShowPanel();
  virtual void Retry();
  void Quit();

  bool IsInputOn() const;

  void Start() override;

 protected:
  void SetHitTesting(bool pValue);

 private:
  void SetUp();
  bool _isSetUp = false;
};

class VkMultiOutroMenu : public VkOutroMenuBase, public VkIDeactivable {
 public:
  std::shared_ptr<Template> _votePrefab;
  Ref<GameObject> _menuGO;

  template <typename F> static void Describe(F& f) {
    VkOutroMenuBase::Describe(f);
    f.Field("VotePrefab", &VkMultiOutroMenu::_votePrefab);
    f.Field("MenuGO", &VkMultiOutroMenu::_menuGO);
  }

  // A rematch: the match state reset and the same match launched again.
  void Retry() override;
  void Deactivate() override;

  // The vote screen over the loading screen, pDeactivable switched off first; false without one.
  static bool OpenVote(const std::shared_ptr<Template>& pVotePrefab, VkIDeactivable* pDeactivable);
  // The next round of the match: through the vote when the round provider asks for one, else at
  // once with the stored round controller.
  static void LaunchNextRound(const std::shared_ptr<Template>& pVotePrefab, VkIDeactivable* pDeactivable);
};

class VkCoopOutroMenu : public VkOutroMenuBase {
 public:
  template <typename F> static void Describe(F& f) { VkOutroMenuBase::Describe(f); }

  void Retry() override;
};
