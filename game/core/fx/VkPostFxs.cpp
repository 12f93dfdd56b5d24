/*
 * Switches a list of components on or off together. Start applies the current setting, or the
 * default one without options, then subscribes to the static event; OnDestroy must unsubscribe, or
 * the event would keep a dead listener.
 */
#include "game/core/fx/VkPostFxs.h"

#include "game/core/saves/VkGameOptions.h"
#include "platform/core/Reflect.h"

void VkPostFxs::Start() {
  VkGameOptions* options = VkGameOptions::Instance();
  EnablePostFxs(options ? options->GraphicSettings.PostFxs() : VkGraphicSettings().PostFxs());
  VkGraphicSettings::OnEnablePostFxs.Add(this, &VkPostFxs::EnablePostFxs);
}

void VkPostFxs::OnDestroy() { VkGraphicSettings::OnEnablePostFxs.Remove(this, &VkPostFxs::EnablePostFxs); }

void VkPostFxs::EnablePostFxs(bool pEnable) {
  for (auto& fx : _postFxs)
    if (Component* c = fx.Get()) c->SetEnabled(pEnable);
}

VK_REGISTER_TYPE(VkPostFxs);
