/*
 * Passes its address to VkNotice::OpenWebPage when the label is clicked.
 */
#include "game/services/VkUrlOpener.h"

#include "platform/core/Reflect.h"
#include "game/menus/widgets/VkNotice.h"

void VkUrlOpener::OnPointerClick(PointerEventData&) { VkNotice::OpenWebPage(_url); }

VK_REGISTER_TYPE(VkUrlOpener);
