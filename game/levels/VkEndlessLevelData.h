#pragma once
// A story level: the scene it plays in and the keys of its name and description.
#include <string>

#include "platform/core/Resources.h"

class VkEndlessLevelData : public DataAsset {
 public:
  int Scene = 0;  // build index
  std::string NameKey;
  std::string DescriptionKey;

  template <typename F> static void Describe(F& f) {
    DataAsset::Describe(f);
    f.Field("Scene", &VkEndlessLevelData::Scene);
    f.Field("NameKey", &VkEndlessLevelData::NameKey);
    f.Field("DescriptionKey", &VkEndlessLevelData::DescriptionKey);
  }
};
