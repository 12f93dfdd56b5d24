/*
 * Repairs a clashdome's lists and first-mode index in place once it is loaded, warning of what it
 * changed.
 */
#include "game/menus/data/VkClashdomeData.h"

#include <algorithm>

#include "platform/core/Log.h"

void VkClashdomeData::OnLoaded() {
  size_t before = GameModes.size();
  std::erase_if(GameModes, [](const VkMultiplayerDataPtr& m) { return !m; });
  if (GameModes.size() != before)
    Log::Warning(AssetPath() + ": " + std::to_string(before - GameModes.size()) + " game mode(s) could not be read");
  // Checked after the drop: with 5 modes listed and 2 unreadable, index 3 is out of range and
  // becomes -1.
  if (FirstGameModeToLaunch >= static_cast<int>(GameModes.size()) || FirstGameModeToLaunch < -1) {
    Log::Warning(AssetPath() + ": FirstGameModeToLaunch " + std::to_string(FirstGameModeToLaunch) +
                 " indexes no game mode; none is set");
    FirstGameModeToLaunch = -1;
  }
  for (int& odd : NbModifiersOdds)
    if (odd < 0) {
      Log::Warning(AssetPath() + ": a negative modifier-count odd is taken as 0");
      odd = 0;
    }
  // An empty list passes this test too, so it gets the same warning.
  if (std::ranges::all_of(NbModifiersOdds, [](int odd) { return odd == 0; }))
    Log::Warning(AssetPath() + ": every modifier-count odd is 0; its presets hold no modifier");
}

VK_REGISTER_TYPE(VkClashdomeData);
