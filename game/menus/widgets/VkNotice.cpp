/*
 * Creates a notice from a template, fills it with translated texts and ties its lifetime to the
 * panel's close callback, which destroys the created object. A page that cannot be opened is
 * reported through the same path.
 */
#include "game/menus/widgets/VkNotice.h"

#include "engine/ui/MnLocalization.h"
#include "game/core/settings/VkSettings.h"
#include "game/core/utils/VkFormat.h"
#include "game/menus/widgets/VkNotificationPanel.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"

VkNotificationPanel* VkNotice::Show(const std::string& pTitleKey, const std::string& pMessageKey,
                                    const std::string& pArgument) {
  VkSettings* settings = VkSettings::Instance();
  GameObject* made = settings && settings->NoticePrefab ? Instantiate(*settings->NoticePrefab) : nullptr;
  VkNotificationPanel* panel = made ? made->GetComponentInChildren<VkNotificationPanel>(true) : nullptr;
  if (!panel) {
    Log::Warning("VkNotice: no notice template; " + pMessageKey + " " + pArgument);
    // A copy without a panel would otherwise stay in the scene with nothing to close it.
    if (made) Destroy(made);
    return nullptr;
  }
  auto* localization = MorvinEngine::UI::MnLocalization::Instance();
  // Translation comes first, so the argument itself is inserted untranslated.
  std::string message = VkFormat::Format(localization->Translate(pMessageKey), pArgument);
  panel->Show(localization->Translate(pTitleKey), message, [ref = Ref<GameObject>(made)] {
    if (GameObject* g = ref.Get()) Destroy(g);
  });
  return panel;
}

bool VkNotice::OpenWebPage(const std::string& pUrl) {
  if (Device::OpenURL(pUrl)) return true;
  Show("NOTICE_NO_BROWSER_TITLE", "NOTICE_NO_BROWSER_MESSAGE", pUrl);
  // False means the page did not open, whether or not a notice could be made.
  return false;
}
