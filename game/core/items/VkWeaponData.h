#pragma once
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Resources.h"

// A weapon of the selection: its attack colour and the resource paths of its templates
// (relative to the content root, without extension, under "Weapons").
class VkWeaponData : public DataAsset {
 public:
  const Color& AttackColor() const { return _attackColor; }
  // The weapon template's path. (DataAsset::AssetPath, the file of this record, is hidden here.)
  const std::string& AssetPath() const { return _assetPath; }
  // The template used with inverted controls.
  const std::string& InvertedAssetPath() const { return _invertedAssetPath; }

  // The last element of AssetPath split at "/".
  std::string ToString() const;

  template <typename F> static void Describe(F& f) {
    DataAsset::Describe(f);
    f.Field("AttackColor", &VkWeaponData::_attackColor);
    f.Field("AssetPath", &VkWeaponData::_assetPath);
    f.Field("InvertedAssetPath", &VkWeaponData::_invertedAssetPath);
  }

 private:
  Color _attackColor = Color::White();
  std::string _assetPath;
  std::string _invertedAssetPath;
};
