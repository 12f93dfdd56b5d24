/*
 * Registers the label types and holds back the refresh in OnEnable until the base class has run
 * its Start.
 */
#include "game/core/labels/VkInputLocalizedString.h"

void VkInputLocalizedString::Start() {
  MnLocalizedMeshString<std::string>::Start();
  _hasStarted = true;
}

void VkInputLocalizedString::OnEnable() {
  if (_hasStarted) UpdateText();
}

VK_REGISTER_TYPE(VkValueLocalizedInt);
VK_REGISTER_TYPE(VkValueLocalizedString);
VK_REGISTER_TYPE(VkItemLocalizedString);
VK_REGISTER_TYPE(VkInputLocalizedString);
