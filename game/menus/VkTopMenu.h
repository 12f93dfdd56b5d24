#pragma once
// The bar every menu panel shares: one back button, which acts for the panel that has the focus,
// and the leaderboards and achievements buttons.
#include "game/menus/widgets/VkNavigableButton.h"
#include "platform/ui/Canvas.h"

class VkTopMenu : public Component {
 public:
  Ref<Canvas> _canvas;
  Ref<VkNavigableButton> _backButton;
  Ref<VkNavigableButton> _leaderboardButton;
  Ref<VkNavigableButton> _achivementButton;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Canvas", &VkTopMenu::_canvas);
    f.Field("BackButton", &VkTopMenu::_backButton);
    f.Field("LeaderboardButton", &VkTopMenu::_leaderboardButton);
    f.Field("AchivementButton", &VkTopMenu::_achivementButton);
  }

  void Show();
  void Hide();
  bool IsShown() const { return _canvas && _canvas->Enabled(); }
  void SetInteractable(bool pValue);

  template <typename C> void SubscribeBack(C* pTarget, void (C::*pHandler)()) {
    if (VkNavigableButton* b = _backButton.Get()) b->OnClick.Add(pTarget, pHandler);
  }
  template <typename C> void UnsubscribeBack(C* pTarget, void (C::*pHandler)()) {
    if (VkNavigableButton* b = _backButton.Get()) b->OnClick.Remove(pTarget, pHandler);
  }
  // Handlers on the back button now.
  size_t BackHandlerCount() const { return _backButton ? _backButton->OnClick.Count() : 0; }

  void ShowLeaderboards();
  void ShowAchievements();

  void Start() override;
  void OnDestroy() override;
};
