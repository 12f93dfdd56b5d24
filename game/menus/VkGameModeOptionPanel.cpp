/*
 * Hands the modes given to SetData out to a fixed set of rows, and lets each row flip its mode's
 * flag in the shared match settings. A row keeps only the mode's name; its on or off word is read
 * from the settings again whenever the panel is shown. Input is off from Awake until GainFocus,
 * and LoseFocus undoes both steps of GainFocus, the input and the back subscription.
 */
#include "game/menus/VkGameModeOptionPanel.h"

#include <algorithm>

#include "game/core/audio/VkMusicManager.h"
#include "game/core/settings/VkSettings.h"
#include "game/menus/VkGameModeSelectionPanel.h"
#include "game/menus/VkMenuCamera.h"
#include "game/menus/VkSetupPanels.h"
#include "game/versus/VkMultiHelper.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

void VkGameModeOptionItem::Awake() {
  // Both arrows call Toggle, since a flag with two states has no direction.
  if (VkArrowNavigableButton* row = _navigableButton.Get()) row->Subscribe([this] { Toggle(); }, [this] { Toggle(); });
}

void VkGameModeOptionItem::SetData(const VkMultiplayerData& pGameMode) {
  if (VkArrowNavigableButton* row = _navigableButton.Get()) row->Unselect();
  if (auto* name = _gameModeName.Get()) {
    name->Key = pGameMode.KeyName();
    name->UpdateText();
  }
  // Stored before Refresh, which looks up the flag by this name.
  _gameMode = pGameMode.Name();
  Refresh();
}

void VkGameModeOptionItem::Toggle() {
  VkMultiPlayerOptions& settings = VkMultiHelper::MatchSettings();
  // Both tests count: with one mode on, pressing that mode's row is refused with the cancel sound,
  // while pressing a row that is off still switches it on.
  if (settings.AvailableGameModesCount() <= 1 && settings.GetIsGameModeOn(_gameMode)) {
    if (VkMusicManager* music = VkMusicManager::Instance()) music->PlayUICancelButton();
    return;
  }
  ShowState(settings.ToggleGameModeOn(_gameMode));
}

void VkGameModeOptionItem::Refresh() { ShowState(VkMultiHelper::MatchSettings().GetIsGameModeOn(_gameMode)); }

void VkGameModeOptionItem::ShowState(bool pIsOn) {
  VkArrowNavigableButton* row = _navigableButton.Get();
  VkSettings* settings = VkSettings::Instance();
  // Without the vocabulary there is no word to show, so the row keeps its text.
  if (!row || !settings || !settings->Vocabulary) return;
  row->Refresh(VkSetupPanels::Translate(pIsOn ? settings->Vocabulary->OnKey() : settings->Vocabulary->OffKey()));
}

void VkGameModeOptionPanel::Awake() { VkSetupPanels::SetInput(_graphicRaycaster, false); }

void VkGameModeOptionPanel::SetData(std::span<const VkMultiplayerDataPtr> pGameModes) {
  size_t items = _gameModeOptionItems.size();
  if (items != pGameModes.size())
    Log::Warning("VkGameModeOptionPanel: " + std::to_string(items) + " items for " + std::to_string(pGameModes.size()) +
                 " modes");
  for (size_t i = 0; i < items; ++i) {
    VkGameModeOptionItem* item = _gameModeOptionItems[i].Get();
    if (!item) continue;
    // The range test comes first, so a short list is not read past its end; a null entry hides its
    // row as well.
    bool hasMode = i < pGameModes.size() && pGameModes[i];
    item->GetGameObject()->SetActive(hasMode);
    if (hasMode) item->SetData(*pGameModes[i]);
  }
}

void VkGameModeOptionPanel::ShowPanel() {
  GetGameObject()->SetActive(true);
  // Rows that never received a mode have an empty name and nothing to look up.
  for (auto& ref : _gameModeOptionItems)
    if (VkGameModeOptionItem* item = ref.Get(); item && !item->GameMode().empty()) item->Refresh();
}

void VkGameModeOptionPanel::GainFocus() {
  VkSetupPanels::SetInput(_graphicRaycaster, true);
  VkSetupPanels::SubscribeBack(this, &VkGameModeOptionPanel::Back);
}

void VkGameModeOptionPanel::LoseFocus() {
  VkSetupPanels::SetInput(_graphicRaycaster, false);
  VkSetupPanels::UnsubscribeBack(this, &VkGameModeOptionPanel::Back);
}

void VkGameModeOptionPanel::HidePanel() { GetGameObject()->SetActive(false); }

void VkGameModeOptionPanel::Back() {
  // The reverse of the Up move that opens this panel from the mode selection.
  if (VkMenuCamera* camera = VkSetupPanels::Camera(_menuCamera)) camera->Down(this, _gameModeSelectionPanel.Get());
}

VK_REGISTER_TYPE(VkGameModeOptionItem);
VK_REGISTER_TYPE(VkGameModeOptionPanel);
