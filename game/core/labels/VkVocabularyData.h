/*
 * Carries a fixed set of key strings that Describe binds to named fields and the const getters
 * hand out. The getters return the keys themselves, not translations.
 */
#pragma once
#include <string>

#include "platform/core/Resources.h"

// Localization keys of the few words that code shows itself.
class VkVocabularyData : public DataAsset {
 public:
  // The getters return references into this asset, so a caller that may outlive it needs its own
  // copy.
  const std::string& TutorialKey() const { return _tutorialKey; }
  const std::string& EndlessKey() const { return _endlessKey; }
  const std::string& TutorialOpenChestKey() const { return _tutorialOpenChestKey; }
  const std::string& RankKey() const { return _rankKey; }
  const std::string& OnKey() const { return _onKey; }
  const std::string& OffKey() const { return _offKey; }
  const std::string& ReadyKey() const { return _readyKey; }
  const std::string& GoKey() const { return _goKey; }

  // Each key needs its member, its getter and its entry here; a member left out of this list is
  // not described and stays empty.
  template <typename F> static void Describe(F& f) {
    DataAsset::Describe(f);
    f.Field("TutorialKey", &VkVocabularyData::_tutorialKey);
    f.Field("EndlessKey", &VkVocabularyData::_endlessKey);
    f.Field("TutorialOpenChestKey", &VkVocabularyData::_tutorialOpenChestKey);
    f.Field("RankKey", &VkVocabularyData::_rankKey);
    f.Field("OnKey", &VkVocabularyData::_onKey);
    f.Field("OffKey", &VkVocabularyData::_offKey);
    f.Field("ReadyKey", &VkVocabularyData::_readyKey);
    f.Field("GoKey", &VkVocabularyData::_goKey);
  }

 private:
  std::string _tutorialKey;
  std::string _endlessKey;
  std::string _tutorialOpenChestKey;
  std::string _rankKey;
  std::string _onKey;
  std::string _offKey;
  std::string _readyKey;
  std::string _goKey;
};
