/*
 * Subscribes to the debug GUI pass while enabled and draws its text there, placed by its measured
 * size against the screen's bottom-right corner.
 */
#include "platform/core/Reflect.h"
#include "engine/utils/MnWatermark.h"

#include "platform/device/Screen.h"

namespace MorvinEngine {

void MnWatermark::Start() {
  // The root is what gets kept, so the parents of this object survive with it.
  DontDestroyOnLoad(GetGameObject()->GetTransform().Root()->GetGameObject());
  _size = Utils::MnGui::CalcSize(_watermark, _style);
}

void MnWatermark::OnEnable() {
  if (_subscribed) return;
  _subscribed = true;
  Utils::MnGui::OnGui().Add(this, &MnWatermark::OnGui);
}

void MnWatermark::OnDisable() {
  if (!_subscribed) return;
  _subscribed = false;
  Utils::MnGui::OnGui().Remove(this, &MnWatermark::OnGui);
}

void MnWatermark::OnGui() {
  // Covers a pass that comes before Start has measured the text.
  if (_size == Vec2{} && !_watermark.empty()) _size = Utils::MnGui::CalcSize(_watermark, _style);
  float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
  Utils::MnGui::Label(Rect{w - _size.x, h - _size.y, _size.x, _size.y}, _watermark, _style);
}

VK_REGISTER_TYPE_AS(MnWatermark, "MnWatermark");
VK_REGISTER_TYPE_AS(MnEnginePerf, "MnEnginePerf");

}  // namespace MorvinEngine
