#pragma once
// Asks the player to rate the game in the store, from the title screen, once the game has been
// opened often enough or enough days have passed since the last answer. Rate and no close the
// question for good; later asks again after the same wait.
#include <ctime>
#include <functional>
#include <optional>
#include <string>

#include "engine/design/MnCoroutine.h"
#include "game/menus/widgets/VkNavigableButton.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Canvas.h"

class VkRateUsPanel : public Component {
 public:
  static constexpr const char* ANDROID_RATE_URL = "market://details?id=";
  static constexpr const char* IOS_RATE_URL = "itms-apps://itunes.apple.com/app/id";
  static constexpr const char* KEY_YEAR = "YYYY";
  static constexpr const char* KEY_MONTH = "MMMM";
  static constexpr const char* KEY_DAY = "DDDD";
  static constexpr const char* KEY_HOUR = "HHHH";
  static inline const int TRIGGER_SHOW = Animator::StringToHash("Show");
  // The clock the rule reads; none reads the system's (tests set it).
  static inline std::function<std::time_t()> Now;

  Ref<Animator> _panelAnimator;
  Ref<AudioSource> _panelAppearSfx;
  float _focusDelay = 0.5f;
  Ref<VkNavigableButton> _rateUsButton;
  Ref<VkNavigableButton> _laterButton;
  Ref<VkNavigableButton> _noButton;
  Ref<GraphicRaycaster> _graphicRaycaster;
  std::string _applicationId = "com.vkarena.game";

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("PanelAnimator", &VkRateUsPanel::_panelAnimator);
    f.Field("PanelAppearSfx", &VkRateUsPanel::_panelAppearSfx);
    f.Field("FocusDelay", &VkRateUsPanel::_focusDelay);
    f.Field("RateUsButton", &VkRateUsPanel::_rateUsButton);
    f.Field("LaterButton", &VkRateUsPanel::_laterButton);
    f.Field("NoButton", &VkRateUsPanel::_noButton);
    f.Field("GraphicRaycaster", &VkRateUsPanel::_graphicRaycaster);
    f.Field("ApplicationId", &VkRateUsPanel::_applicationId);
  }

  static bool ShouldShowRateUs();
  // The stored reference date, read as the save reads (a missing key takes the current hour).
  // A stored date that is no real date is replaced by the current hour, with a warning.
  static std::time_t ReferenceDate();
  static void SetReferenceDate(std::time_t pWhen);

  void ShowPanel(std::function<void()> pCallback);
  void Rate();
  void Later();
  void No();
  void Hide();
  bool TakesTouches() const;

  void Awake() override;
  void OnDestroy() override;

 private:
  static std::time_t Clock();
  Routine FocusAsync();
  Routine HideAsync();
  void SetTouches(bool pValue);
  std::function<void()> _callback;
  MorvinEngine::Design::MnCoroutine _coroutine{this};
};
