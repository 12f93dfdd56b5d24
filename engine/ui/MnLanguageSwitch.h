#pragma once
// Developer scenes: loads a language of the localization table when created, and a second one while
// a toggle is on.
#include <memory>

#include "engine/MnLocalizationData.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Widgets.h"

namespace MorvinEngine::UI {

class MnLanguageSwitch : public Component {
 public:
  std::shared_ptr<MnLocalizationData> Localization;
  int LanguageIndex = 0;   // in AllLangs; -1 for the system language
  int AlternateIndex = 1;  // in AllLangs, while the toggle is on
  Ref<::Toggle> Toggle;

  void Awake() override;  // before the labels start, so that they show the language at once
  void OnDestroy() override;
  // Loads the language of this AllLangs index (an index out of range gives the fallback language).
  void Load(int pIndex);

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Localization", &MnLanguageSwitch::Localization);
    f.Field("LanguageIndex", &MnLanguageSwitch::LanguageIndex, {0, 99});
    f.Field("AlternateIndex", &MnLanguageSwitch::AlternateIndex, {0, 99});
    f.Field("Toggle", &MnLanguageSwitch::Toggle);
  }

 private:
  void OnToggle(bool pIsOn);
  Ref<::Toggle> _subscribed;
};

}  // namespace MorvinEngine::UI
