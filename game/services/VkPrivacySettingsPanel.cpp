/*
 * Shows the stored advertising choice in a check box and writes it back when the player continues.
 * ShowPanel fills the box from the game options before the panel appears, and HandleValidate
 * stores the answer, reconfigures the advertising service and closes. Awake and OnDestroy add and
 * remove the same three handlers.
 */
#include "game/services/VkPrivacySettingsPanel.h"

#include "game/core/saves/VkGameOptions.h"
#include "game/core/audio/VkMusicManager.h"
#include "game/core/services/VkServiceManager.h"
#include "platform/core/Reflect.h"
#include "platform/device/Device.h"
#include "platform/services/Analytics.h"
#include "game/menus/widgets/VkNotice.h"

void VkPrivacySettingsPanel::Awake() {
  if (VkNavigableButton* b = _continueButton.Get()) b->OnClick.Add(this, &VkPrivacySettingsPanel::HandleValidate);
  if (Toggle* t = _adAgreeCheckBox.Get())
    t->OnValueChanged.Add(this, &VkPrivacySettingsPanel::HandleAgreeCheckBoxValueChanged);
  if (VkNavigableButton* b = _privacyPageButton.Get()) b->OnClick.Add(this, &VkPrivacySettingsPanel::OpenPrivacyPage);
}

void VkPrivacySettingsPanel::OnDestroy() {
  if (VkNavigableButton* b = _continueButton.Get()) b->OnClick.Remove(this, &VkPrivacySettingsPanel::HandleValidate);
  if (Toggle* t = _adAgreeCheckBox.Get())
    t->OnValueChanged.Remove(this, &VkPrivacySettingsPanel::HandleAgreeCheckBoxValueChanged);
  if (VkNavigableButton* b = _privacyPageButton.Get())
    b->OnClick.Remove(this, &VkPrivacySettingsPanel::OpenPrivacyPage);
}

void VkPrivacySettingsPanel::ShowPanel(std::function<void()> pCallback) {
  BeginShow(std::move(pCallback));
  GetGameObject()->SetActive(true);
  VkGameOptions* o = Options();
  // Set without notifying, so that opening the panel does not play the choose sound. With no
  // options to read, the box starts ticked.
  if (Toggle* t = _adAgreeCheckBox.Get()) t->SetIsOnWithoutNotify(o ? o->AdGDPR() : true);
  Appear();
}

void VkPrivacySettingsPanel::HandleAgreeCheckBoxValueChanged(bool) {
  if (VkMusicManager* m = VkMusicManager::Instance()) m->PlayUIChooseButton();
}

void VkPrivacySettingsPanel::HandleValidate() {
  SetTouches(false);
  if (VkGameOptions* o = Options()) {
    o->SetHaseAskedForPrivacy(true);
    // A panel without a check box stores true, the same value ShowPanel falls back to.
    o->SetAdGDPR(!_adAgreeCheckBox || _adAgreeCheckBox->IsOn());
    o->Save(true);
  }
  // Configured only after the choice is stored, so the service does not start from the previous
  // answer.
  if (VkIAdService* ads = VkServiceManager::Instance()->AdService()) ads->Configure();
  Hide();
}

void VkPrivacySettingsPanel::OpenPrivacyPage() {
  SetTouches(false);
  // The reply may come after the panel is destroyed, so the lambdas hold a Ref instead of this.
  // Get then gives null, the touches are skipped, and the page or the notice still shows.
  Ref<VkPrivacySettingsPanel> self(this);
  Analytics::FetchPrivacyUrl(
      [self](const std::string& pUrl) {
        if (VkPrivacySettingsPanel* p = self.Get()) p->SetTouches(true);
        VkNotice::OpenWebPage(pUrl);
      },
      [self](const std::string&) {
        if (VkPrivacySettingsPanel* p = self.Get()) p->SetTouches(true);
        // Said on screen, or the tap would seem to do nothing.
        VkNotice::Show("NOTICE_NO_PRIVACY_PAGE_TITLE", "NOTICE_NO_PRIVACY_PAGE_MESSAGE");
      });
}

VK_REGISTER_TYPE(VkPrivacySettingsPanel);
