/*
 * Picks a language from the localization table by index and makes it current, at Awake and again
 * on each toggle change.
 */
#include "engine/ui/MnLanguageSwitch.h"

#include "engine/ui/MnLocalization.h"
#include "platform/core/Reflect.h"

namespace MorvinEngine::UI {

void MnLanguageSwitch::Awake() {
  if (::Toggle* t = Toggle.Get()) {
    t->OnValueChanged.Add(this, &MnLanguageSwitch::OnToggle);
    // Remembered apart from the public field, so OnDestroy unsubscribes from this toggle even if
    // the field changes later.
    _subscribed = Toggle;
    OnToggle(t->IsOn());
  } else {
    Load(LanguageIndex);
  }
}

void MnLanguageSwitch::OnDestroy() {
  if (::Toggle* t = _subscribed.Get()) t->OnValueChanged.Remove(this, &MnLanguageSwitch::OnToggle);
}

void MnLanguageSwitch::OnToggle(bool pIsOn) { Load(pIsOn ? AlternateIndex : LanguageIndex); }

void MnLanguageSwitch::Load(int pIndex) {
  if (!Localization) return;
  auto& all = Localization->AllLangs();
  std::shared_ptr<MnLanguageData> lang;
  // With three languages, 2 takes the last, -1 asks for the system language, and 3 finds nothing
  // and ends at the default.
  if (pIndex < 0) lang = Localization->SystemDefaultLanguage();
  else if (static_cast<size_t>(pIndex) < all.size()) lang = all[pIndex];
  if (!lang) lang = Localization->DefaultLanguage();
  MnLocalization::Instance()->LoadLanguage(lang);
}

VK_REGISTER_TYPE_AS(MnLanguageSwitch, "MnLanguageSwitch");

}  // namespace MorvinEngine::UI
