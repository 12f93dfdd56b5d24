/*
 * Formats values into translated text and keeps a label's font in step with the current language.
 * The font component finds its label in Awake, applies the font in Start and again on each
 * language change, and unsubscribes when destroyed. While no language is loaded it leaves the
 * label alone and waits for the change event.
 */
#include "engine/ui/MnLocalizedLabels.h"

#include "platform/core/Log.h"

namespace MorvinEngine::UI {

std::string MnFormatValue(std::string_view pFormat, std::string_view pValue) {
  std::string out;
  out.reserve(pFormat.size() + pValue.size());
  for (size_t i = 0; i < pFormat.size(); ++i) {
    char c = pFormat[i];
    // With the value 5, "{{0}} {0}" gives "{0} 5": the doubled brace is consumed as a pair, so the
    // "0" after it is plain text.
    if (c == '{' && pFormat.substr(i, 3) == "{0}") {
      out += pValue;
      i += 2;
    } else if ((c == '{' || c == '}') && i + 1 < pFormat.size() && pFormat[i + 1] == c) {
      out += c;
      ++i;
    } else {
      out += c;
    }
  }
  return out;
}

void MnLocalizedFont::Awake() {
  _localizedLabel = Ref<Label>(GetComponent<Label>());
  // A canvas label wins; the world label is looked up only without one.
  if (!_localizedLabel) _localizedWorldLabel = Ref<WorldLabel>(GetComponent<WorldLabel>());
}

void MnLocalizedFont::Start() {
  UpdateFont();
  MnLocalization::Instance()->OnLanguageChanged.Add(this, &MnLocalizedFont::UpdateFont);
}

void MnLocalizedFont::OnDestroy() {
  MnLocalization::Instance()->OnLanguageChanged.Remove(this, &MnLocalizedFont::UpdateFont);
}

void MnLocalizedFont::UpdateFont() {
  auto& lang = MnLocalization::Instance()->CurrentLang();
  if (!lang) return;
  std::shared_ptr<FontAsset> font = lang->GetFont(_fontAsset);
  if (!font) {
    // The language lacks this kind of font: the label keeps the one it has.
    if (!_reportedMissing) {
      // Set once per component, so a later language that lacks the font is not logged again.
      _reportedMissing = true;
      Log::Warning("MnLocalizedFont: " + lang->LanguageName() + " has no font " +
                   std::to_string(static_cast<int>(_fontAsset)) + " (" + GetGameObject()->Path() + ")");
    }
    return;
  }
  if (Label* l = _localizedLabel.Get()) {
    if (l->Font != font) l->Font = font;
  } else if (WorldLabel* w = _localizedWorldLabel.Get()) {
    if (w->Font != font) w->Font = font;
  }
}

VK_REGISTER_TYPE_AS(MnLocalizedString<>, "MnLocalizedString");
VK_REGISTER_TYPE_AS(MnLocalizedMeshString<>, "MnLocalizedMeshString");
VK_REGISTER_TYPE_AS(MnLocalized3DMeshString<>, "MnLocalized3DMeshString");
VK_REGISTER_TYPE_AS(MnLocalizedFont, "MnLocalizedFont");

}  // namespace MorvinEngine::UI
