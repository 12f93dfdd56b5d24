/*
 * Translates two keys and joins them with a line break; the language-change event drives
 * UpdateText from Start until OnDestroy.
 */
#include "game/core/labels/VkMultilineLocalizedString.h"

#include "engine/ui/MnLocalization.h"
#include "game/core/utils/VkFormat.h"
#include "platform/core/Reflect.h"

using MorvinEngine::UI::MnLocalization;

void VkMultilineLocalizedString::Start() {
  // A repeated Start adds no second handler, so the single Remove in OnDestroy is enough to undo
  // it.
  if (_subscribed) return;
  MnLocalization::Instance()->OnLanguageChanged.Add(this, &VkMultilineLocalizedString::UpdateText);
  _subscribed = true;
}

void VkMultilineLocalizedString::OnDestroy() {
  if (!_subscribed) return;
  MnLocalization::Instance()->OnLanguageChanged.Remove(this, &VkMultilineLocalizedString::UpdateText);
  _subscribed = false;
}

void VkMultilineLocalizedString::UpdateText() {
  Label* label = _label.Get();
  if (!label) return;
  MnLocalization* loc = MnLocalization::Instance();
  label->Text = VkFormat::Format("{0}\n{1}", loc->Translate(_line1), loc->Translate(_line2));
}

VK_REGISTER_TYPE(VkMultilineLocalizedString);
