/*
 * Reads the round's options, mode and victory counts, then fills the component beside the readout
 * or switches the object off. The option readouts share one Awake and differ only in the member
 * pointer and special flag their template base passes in, so a new one needs a one-line class and
 * a registration.
 */
#include "game/menus/screens/VkReadouts.h"

#include "engine/ui/MnLocalization.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/utils/VkFormat.h"
#include "game/versus/VkMultiHelper.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"

void VkOptionReadout::Awake() {
  bool shown = VkMultiHelper::RoundOptions().*_option != E_Option::Off;
  // Without a round provider a special option stays hidden, whatever its value.
  if (_isSpecial) shown = shown && VkMultiHelper::RoundProvider && VkMultiHelper::RoundProvider->ShowSpecialOptions();
  if (!shown) GetGameObject()->SetActive(false);
}

void VkGameModeReadout::Awake() {
  Image* image = GetComponent<Image>();
  const VkMultiplayerDataPtr& mode = VkMultiHelper::RoundOptions().GameMode;
  if (image && mode) image->Sprite = mode->Icon();
}

void VkMultiCumulVictoriesReadout::Awake() {
  Label* label = GetComponent<Label>();
  if (!label) return;
  // A bad index is logged and leaves the label's text alone, while an empty seat hides the object.
  if (_playerIndex < 0 || _playerIndex >= static_cast<int>(VkMultiHelper::CumulVictories().size())) {
    Log::Warning("Victories readout: no player " + std::to_string(_playerIndex));
    return;
  }
  // A seat nobody holds has no wins to show.
  const std::vector<VkPlayerData>& seats = VkGameManager::Instance()->PlayerData;
  if (_playerIndex >= static_cast<int>(seats.size()) || !seats[static_cast<size_t>(_playerIndex)].CostumeData) {
    GetGameObject()->SetActive(false);
    return;
  }
  // Translated before the count goes in, so the {0} may come from the translation: "Wins: {0}"
  // with 2 victories reads "Wins: 2".
  std::string format = MorvinEngine::UI::MnLocalization::Instance()->Translate(_textTemplate);
  label->SetText(VkFormat::Format(format, VkMultiHelper::CumulVictories()[_playerIndex]));
}

VK_REGISTER_TYPE(VkSpeedUpReadout);
VK_REGISTER_TYPE(VkJetpackReadout);
VK_REGISTER_TYPE(VkTrampolineReadout);
VK_REGISTER_TYPE(VkInvisibleReadout);
VK_REGISTER_TYPE(VkShortRangeReadout);
VK_REGISTER_TYPE(VkLowGravityReadout);
VK_REGISTER_TYPE(VkFastBulletReadout);
VK_REGISTER_TYPE(VkShootBehindReadout);
VK_REGISTER_TYPE(VkGhostReadout);
VK_REGISTER_TYPE(VkHandicapReadout);
VK_REGISTER_TYPE(VkGameModeReadout);
VK_REGISTER_TYPE(VkMultiCumulVictoriesReadout);
