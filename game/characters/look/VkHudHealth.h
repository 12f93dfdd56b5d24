#pragma once
// The row of hearts over a fighter's head: hidden, shown for a moment after each hit.
#include <optional>
#include <vector>

#include "engine/design/MnCoroutine.h"
#include "game/core/settings/VkEnums.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/render/SpriteRenderer.h"

class VkPlayer;

class VkHudHealth : public Component {
 public:
  Ref<VkPlayer> Player;
  Ref<GameObject> Parent;  // the row, with a horizontal layout
  std::vector<Ref<SpriteRenderer>> Healths;
  float SpecialSpacingValue = 0;  // the row's spacing at exactly 2 hearts

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Player", &VkHudHealth::Player);
    f.Field("Parent", &VkHudHealth::Parent);
    f.Field("Healths", &VkHudHealth::Healths);
    f.Field("SpecialSpacingValue", &VkHudHealth::SpecialSpacingValue);
  }

  void Start() override;

  // Shows the hearts for a moment; after Disable, stops listening to hits for good.
  void ShowAsync();
  void Disable() { _enabled = false; }
  bool IsEnabled() const { return _enabled; }
  void ApplyColor(Color pColor);
  void UpdateHealth(VkPlayer* pPlayer, int pDamages, int pDirection, E_DeathType pDeathType);

 private:
  Routine ShowRoutine();

  bool _enabled = true;
  bool _hasShown = false;
  MorvinEngine::Design::MnCoroutine _showCoroutine{this};
  int _healthCount = 0;
};
