/*
 * Tints one camera's picture by filling its whole target with the filter colour in SDL's modulate
 * blend mode.
 */
#include "game/characters/look/VkColorFilter.h"

#include <SDL.h>

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/DrawTape.h"

namespace {
// The clamp comes before the cast because a float outside the range of Uint8 has no defined
// conversion. Adding 0.5 rounds to nearest, so 0.5 becomes 128.
Uint8 Channel(float pValue) { return static_cast<Uint8>(std::clamp(pValue, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

void VkColorFilter::Awake() {
  if (const auto& layers = Layers::SortingLayers(); !layers.empty()) SetSortingLayerName(layers.back());
  SetSortingOrder(1 << 30);
}

void VkColorFilter::Draw(const RenderView& pView) {
  if (!pView.renderer || !pView.camera || pView.camera->GetGameObject() != GetGameObject()) return;
  SDL_BlendMode previous;
  DrawCalls::GetRenderDrawBlendMode(pView.renderer, &previous);
  DrawCalls::SetRenderDrawBlendMode(pView.renderer, SDL_BLENDMODE_MOD);
  DrawCalls::SetRenderDrawColor(pView.renderer, Channel(FilterColor.r), Channel(FilterColor.g), Channel(FilterColor.b),
                                255);
  DrawCalls::RenderFillRect(pView.renderer, nullptr);
  // The blend mode is renderer state that outlasts this call, so the earlier one is put back for
  // whatever draws next.
  DrawCalls::SetRenderDrawBlendMode(pView.renderer, previous);
}

VK_REGISTER_TYPE(VkColorFilter);
