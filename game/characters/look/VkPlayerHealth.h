#pragma once
// A player slot's heart panel on the heads-up display, tinted in the player's colour.
#include <vector>

#include "engine/ui/MnAnimatedTexts.h"
#include "game/core/settings/VkEnums.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"

class VkPlayer;

class VkPlayerHealth : public Component {
 public:
  std::vector<Ref<Image>> _healths;  // one heart each, each on its own parent object
  std::vector<Ref<MorvinEngine::UI::MnScaledAnimatedText>> _scaledHearts;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Healths", &VkPlayerHealth::_healths);
    f.Field("ScaledHearts", &VkPlayerHealth::_scaledHearts);
  }

  void Init(VkPlayer* pPlayer, int pIndex);
  // For a slot without a fighter.
  void Disable();
  void ApplyColor(Color pColor);
  void UpdateHealth(VkPlayer* pPlayer, int pDamages, int pDirection, E_DeathType pDeathType);
  void RefreshHeath(VkPlayer* pPlayer);

  int Index() const { return _index; }

 private:
  int _index = 0;
  int _healthCount = 0;
};
