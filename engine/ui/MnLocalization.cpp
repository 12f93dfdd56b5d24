/*
 * Holds the current language and turns keys into its text, with lookup helpers for the language
 * assets. LoadLanguage swaps the language and then notifies subscribers, which can read the new
 * one through Translate or CurrentLang. Lookups fall back instead of failing: a missing text gives
 * the key, a missing system language the default. The key checks read the shipped data rather than
 * the current language, so they work before one is loaded.
 */
#include "engine/ui/MnLocalization.h"

#include <filesystem>

#include "engine/MnLocalizationData.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/device/Device.h"

namespace MorvinEngine {

std::shared_ptr<FontAsset> MnLanguageData::GetFont(E_Font pFont) const {
  auto i = static_cast<size_t>(pFont);
  // A negative enum value becomes a huge size_t here, so the one test covers both ends of the
  // range.
  return i < _fonts.size() ? _fonts[i] : nullptr;
}

void MnLanguageData::OnLoaded() {
  auto& k = _dictionary.Keys();
  auto& v = _dictionary.Values();
  if (k.size() != v.size())
    LogContentError(AssetPath(), "the dictionary has " + std::to_string(k.size()) + " keys and " +
                                     std::to_string(v.size()) + " values; keys without a value are not found");
}

std::shared_ptr<MnLanguageData> MnLocalizationData::SystemDefaultLanguage() const {
  return GetLanguage(static_cast<int>(Device::GetSystemLanguage()));
}

std::shared_ptr<MnLanguageData> MnLocalizationData::GetLanguage(int pIndex) const {
  // The index is into _defaultLangs, not the _allLangs list that IndexOf searches; a null slot
  // falls back just like an index out of range.
  if (pIndex >= 0 && static_cast<size_t>(pIndex) < _defaultLangs.size() && _defaultLangs[pIndex])
    return _defaultLangs[pIndex];
  return _defaultLanguage;
}

int MnLocalizationData::IndexOf(const MnLanguageData* pLanguageData) const {
  for (size_t i = 0; i < _allLangs.size(); ++i)
    if (pLanguageData && _allLangs[i].get() == pLanguageData) return static_cast<int>(i);
  // 0 also stands for null or an unknown language, so it does not prove that the first entry
  // matched.
  return 0;
}

VK_REGISTER_TYPE_AS(MnLanguageData, "MnLanguageData");
VK_REGISTER_TYPE_AS(MnLocalizationData, "MnLocalizationData");

}  // namespace MorvinEngine

namespace MorvinEngine::UI {

void MnLocalization::LoadLanguage(std::shared_ptr<MnLanguageData> pLang) {
  if (!pLang) {
    Log::Warning("MnLocalization: no language to load; the current one stays");
    return;
  }
  if (pLang == _currentLang) return;
  // Set before the event, since subscribers read the current language while it is raised.
  _currentLang = std::move(pLang);
  _reportedKeys.clear();
  if (OnLanguageChanged) OnLanguageChanged.Invoke();
}

std::string MnLocalization::Translate(std::string_view pKey) {
  if (!_currentLang) {
    if (!_reportedNoLanguage) {
      _reportedNoLanguage = true;
      // Normal for labels that start before the boot picks the language: they follow the change.
      Log::Debug("MnLocalization: no language is loaded yet; keys show as they are");
    }
    return std::string(pKey);
  }
  std::string key(pKey);
  if (const std::string* text = _currentLang->Dictionary().Find(key)) return *text;
  if (_reportedKeys.insert(key).second)
    Log::Warning("MnLocalization: no text for \"" + key + "\" in " + _currentLang->LanguageName());
  return key;
}

void MnLocalization::Reset() {
  _currentLang.reset();
  _reportedKeys.clear();
  _reportedNoLanguage = false;
  OnLanguageChanged.Clear();
}

void MnLocalization::CheckKey(const std::string& pKey, LoadContext& pContext) {
  if (pKey.empty()) return;  // no key; a field that must have one says so itself
  auto file = Resources::Resolve(LOCALIZATION_DATA);
  std::error_code ec;
  if (!file || !std::filesystem::exists(*file, ec)) return;
  auto data = Resources::Load<MnLocalizationData>(LOCALIZATION_DATA);
  if (!data) return;
  for (const auto& lang : data->AllLangs()) {
    if (!lang) continue;
    const std::string* text = lang->Dictionary().Find(pKey);
    // An empty text is an error here although Translate would return it as found; two languages
    // without a text give two errors.
    if (!text || text->empty()) pContext.Error("no " + lang->LanguageName() + " text for the key \"" + pKey + "\"");
  }
}

void MnLocalization::CheckKeys(const std::vector<std::string>& pKeys, LoadContext& pContext) {
  for (const auto& key : pKeys) CheckKey(key, pContext);
}

}  // namespace MorvinEngine::UI
