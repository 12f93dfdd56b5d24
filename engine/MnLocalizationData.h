#pragma once
// The languages the game offers, the fallback one and the language for each system language.
#include <memory>
#include <vector>

#include "engine/MnLanguageData.h"
#include "platform/core/Resources.h"

namespace MorvinEngine {

class MnLocalizationData : public DataAsset {
 public:
  const std::shared_ptr<MnLanguageData>& DefaultLanguage() const { return _defaultLanguage; }
  const std::vector<std::shared_ptr<MnLanguageData>>& AllLangs() const { return _allLangs; }
  const std::vector<std::shared_ptr<MnLanguageData>>& DefaultLangs() const { return _defaultLangs; }

  // The language of the device's system language.
  std::shared_ptr<MnLanguageData> SystemDefaultLanguage() const;
  // The entry for this system-language number when there is one, else the fallback language.
  std::shared_ptr<MnLanguageData> GetLanguage(int pIndex) const;
  // The first position in AllLangs holding the language; 0 when it is not listed.
  int IndexOf(const MnLanguageData* pLanguageData) const;
  int IndexOf(const std::shared_ptr<MnLanguageData>& pLanguageData) const { return IndexOf(pLanguageData.get()); }

  template <typename F> static void Describe(F& f) {
    DataAsset::Describe(f);
    f.Field("DefaultLanguage", &MnLocalizationData::_defaultLanguage);
    f.Field("AllLangs", &MnLocalizationData::_allLangs);
    f.Field("DefaultLangs", &MnLocalizationData::_defaultLangs);
  }

  // Code-built tables (tools, tests).
  void SetDefaultLanguage(std::shared_ptr<MnLanguageData> p) { _defaultLanguage = std::move(p); }
  std::vector<std::shared_ptr<MnLanguageData>>& MutableAllLangs() { return _allLangs; }
  std::vector<std::shared_ptr<MnLanguageData>>& MutableDefaultLangs() { return _defaultLangs; }

 private:
  std::shared_ptr<MnLanguageData> _defaultLanguage;
  std::vector<std::shared_ptr<MnLanguageData>> _allLangs;
  std::vector<std::shared_ptr<MnLanguageData>> _defaultLangs;
};

}  // namespace MorvinEngine
