#pragma once
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Resources.h"
#include "platform/render/Sprite.h"

// A reward a chest can grant.
class VkIPrize {
 public:
  virtual ~VkIPrize() = default;
  virtual bool IsUnlocked() const = 0;
  virtual void SetIsUnlocked(bool pValue) = 0;
};

// A fighter's costume: body sprite and the colours of legs and hands. Its sprite's name (the file
// name without extension) identifies it in the progress save.
class VkCostumeData : public DataAsset, public VkIPrize {
 public:
  static constexpr const char* IS_UNLOCKED = "CU";

  const std::shared_ptr<::Sprite>& Sprite() const { return _sprite; }
  const Color& LightLegColor() const { return _lightLegColor; }
  const Color& DarkLegColor() const { return _darkLegColor; }
  const Color& RightHandColor() const { return _rightHandColor; }
  const Color& LeftHandColor() const { return _leftHandColor; }

  // The sprite's name, empty without a sprite.
  std::string SpriteName() const { return NameOf(_sprite.get()); }
  std::string ToString() const { return SpriteName(); }

  // Every costume with a named sprite is available.
  bool IsUnlocked() const override { return !SpriteName().empty(); }
  // Stores the flag in the progress save (the file is not written); nothing without a name.
  void SetIsUnlocked(bool pValue) override;

  // The name of a sprite: its file name without folder and extension.
  static std::string NameOf(const ::Sprite* pSprite);

  template <typename F> static void Describe(F& f) {
    DataAsset::Describe(f);
    f.Field("Sprite", &VkCostumeData::_sprite);
    f.Field("LightLegColor", &VkCostumeData::_lightLegColor);
    f.Field("DarkLegColor", &VkCostumeData::_darkLegColor);
    f.Field("RightHandColor", &VkCostumeData::_rightHandColor);
    f.Field("LeftHandColor", &VkCostumeData::_leftHandColor);
  }

 protected:
  std::shared_ptr<::Sprite> _sprite;
  Color _lightLegColor = Color::White();
  Color _darkLegColor = Color::White();
  Color _rightHandColor{250 / 255.0f, 230 / 255.0f, 180 / 255.0f, 1};
  Color _leftHandColor{178 / 255.0f, 163 / 255.0f, 130 / 255.0f, 1};
};
