#pragma once
// Asks the player to rate the game in the store, from the title screen, once the game has been
// opened often enough or enough days have passed since the last answer. Rate and no close the
// question for good; later asks again after the same wait.
#include <ctime>
#include <functional>
#include <optional>
#include <string>

#include "game/menus/widgets/VkNavigableButton.h"
#include "game/services/VkModalPanel.h"

class VkRateUsPanel : public VkModalPanel {
 public:
  static constexpr const char* ANDROID_RATE_URL = "market://details?id=";
  static constexpr const char* IOS_RATE_URL = "itms-apps://itunes.apple.com/app/id";
  static constexpr const char* KEY_YEAR = "YYYY";
  static constexpr const char* KEY_MONTH = "MMMM";
  static constexpr const char* KEY_DAY = "DDDD";
  static constexpr const char* KEY_HOUR = "HHHH";
  // The clock the rule reads; none reads the system's (tests set it).
  static inline std::function<std::time_t()> Now;

  Ref<VkNavigableButton> _rateUsButton;
  Ref<VkNavigableButton> _laterButton;
  Ref<VkNavigableButton> _noButton;
  std::string _applicationId = "com.vkarena.game";

  template <typename F> static void Describe(F& f) {
    VkModalPanel::Describe(f);
    f.Field("RateUsButton", &VkRateUsPanel::_rateUsButton);
    f.Field("LaterButton", &VkRateUsPanel::_laterButton);
    f.Field("NoButton", &VkRateUsPanel::_noButton);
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
  // The answer's date and a fresh session count are saved, then the panel closes.
  void Hide() override;

  void Awake() override;
  void OnDestroy() override;

 private:
  static std::time_t Clock();
};
