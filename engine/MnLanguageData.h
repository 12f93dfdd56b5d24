#pragma once
// One language of the game: its display name, its texts by key and its fonts.
#include <memory>
#include <string>
#include <vector>

#include "engine/MnDictionary.h"
#include "platform/core/Reflect.h"
#include "platform/core/Resources.h"

#include "platform/ui/Label.h"

namespace MorvinEngine {

enum class E_Font { Normal = 0, Shadow = 1, Glow = 2 };
}  // namespace MorvinEngine
VK_ENUM_NAMES(MorvinEngine::E_Font, {"Normal", MorvinEngine::E_Font::Normal}, {"Shadow", MorvinEngine::E_Font::Shadow},
              {"Glow", MorvinEngine::E_Font::Glow})
namespace MorvinEngine {

class MnLanguageData : public DataAsset {
 public:
  const std::string& LanguageName() const { return _languageName; }
  MnStringDictionary& Dictionary() { return _dictionary; }
  const MnStringDictionary& Dictionary() const { return _dictionary; }
  const std::vector<std::shared_ptr<FontAsset>>& Fonts() const { return _fonts; }

  // The font for this selector, or none when the language has no such entry.
  std::shared_ptr<FontAsset> GetFont(E_Font pFont) const;

  void OnLoaded() override;

  template <typename F> static void Describe(F& f) {
    DataAsset::Describe(f);
    f.Field("LanguageName", &MnLanguageData::_languageName);
    f.Field("Dictionary", &MnLanguageData::_dictionary);
    f.Field("Fonts", &MnLanguageData::_fonts);
  }

  // Code-built languages (tools, tests).
  void SetLanguageName(std::string pName) { _languageName = std::move(pName); }
  std::vector<std::shared_ptr<FontAsset>>& MutableFonts() { return _fonts; }

 private:
  std::string _languageName;
  MnStringDictionary _dictionary;
  std::vector<std::shared_ptr<FontAsset>> _fonts;
};

}  // namespace MorvinEngine
