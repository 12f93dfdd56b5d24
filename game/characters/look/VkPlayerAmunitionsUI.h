#pragma once
// A player slot's bullet panel on the heads-up display, tinted in the player's colour.
#include <vector>

#include "engine/ui/MnAnimatedTexts.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"

class VkManualShooterController;

class VkPlayerAmunitionsUI : public Component {
 public:
  std::vector<Ref<Image>> _bulletImages;  // one per bullet, each on its own parent object
  std::vector<Ref<MorvinEngine::UI::MnScaledAnimatedText>> _scaledBullets;
  std::vector<float> _spacings;  // the row's spacing by bullet maximum (entry m - 1 for m bullets)

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("BulletImages", &VkPlayerAmunitionsUI::_bulletImages);
    f.Field("ScaledBullets", &VkPlayerAmunitionsUI::_scaledBullets);
    f.Field("Spacings", &VkPlayerAmunitionsUI::_spacings);
  }

  // With the shooter's current number of bullets as maximum.
  void Init(VkManualShooterController* pShooter, int pIndex);
  void Init(VkManualShooterController* pShooter, int pIndex, int pBulletsMax);
  void Disable();
  void ApplyColor(Color pColor);
  void UpdateAmunitions(VkManualShooterController* pShooter, int pBulletsCount);

  int Index() const { return _index; }
  int BulletsMax() const { return _bulletsMax; }
  // The spacing entry for a bullet maximum: the nearest one when the list is short, none when empty.
  static int SpacingIndex(int pBulletsMax, int pSpacingCount);

 private:
  int _index = 0;
  int _bulletsMax = 0;
};
