/*
 * Resolves the stored language against the localization's list and loads it only if another is
 * current.
 */
#include "engine/MnLocalizationData.h"
#include "engine/ui/MnLocalization.h"
#include "game/core/saves/VkGameOptions.h"

using MorvinEngine::MnLocalizationData;
using MorvinEngine::UI::MnLocalization;

bool VkGameOptions::ApplyLanguage(const MnLocalizationData& pLocalization) {
  const auto& langs = pLocalization.AllLangs();
  int index = LangIndex(static_cast<int>(langs.size()));
  if (index < 0) return false;
  const auto& lang = langs[static_cast<size_t>(index)];
  // A slot in the list can be empty; it then counts as no language, and the current one stays.
  if (!lang) return false;
  MnLocalization* localization = MnLocalization::Instance();
  if (localization->CurrentLang() != lang) localization->LoadLanguage(lang);
  return true;
}
