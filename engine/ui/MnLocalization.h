#pragma once
// The current language: translates keys and tells when the language changes.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/MnLanguageData.h"
#include "engine/design/MnSingleton.h"
#include "platform/core/Event.h"
#include "platform/core/Reflect.h"

namespace MorvinEngine::UI {

class MnLocalization : public Design::MnSingleton<MnLocalization> {
 public:
  const std::shared_ptr<MnLanguageData>& CurrentLang() const { return _currentLang; }

  // Makes the language current and raises OnLanguageChanged, unless it already is current.
  // No language is refused (logged) and changes nothing.
  void LoadLanguage(std::shared_ptr<MnLanguageData> pLang);

  // The text of the key in the current language, else the key itself. Each missing key is
  // logged once per language.
  std::string Translate(std::string_view pKey);

  Event<> OnLanguageChanged;

  // Content checks of localization keys: a key that some language of the shipped localization
  // data has no text for is a content fault of the field being read. Without that data (a test's
  // own content) nothing is checked.
  static void CheckKey(const std::string& pKey, LoadContext& pContext);
  static void CheckKeys(const std::vector<std::string>& pKeys, LoadContext& pContext);
  static inline const char* LOCALIZATION_DATA = "localization/localization.json";

  // Back to no language and no subscribers (tests).
  void Reset();

 private:
  friend class Design::MnSingleton<MnLocalization>;
  MnLocalization() = default;

  std::shared_ptr<MnLanguageData> _currentLang;
  std::unordered_set<std::string> _reportedKeys;
  bool _reportedNoLanguage = false;
};

}  // namespace MorvinEngine::UI
