#pragma once
// A text in the bottom-right corner of the screen, kept across scene loads.
#include <string>

#include "engine/utils/MnGui.h"
#include "platform/core/GameObject.h"

namespace MorvinEngine {

class MnWatermark : public Component {
 public:
  std::string _watermark;    // designer
  Utils::MnGuiStyle _style;  // designer

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  Vec2 Size() const { return _size; }

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Watermark", &MnWatermark::_watermark);
    f.Field("Style", &MnWatermark::_style);
  }

 private:
  void OnGui();
  Vec2 _size{};
  bool _subscribed = false;
};

// Kept for content that places it: it does nothing.
class MnEnginePerf : public Component {
 public:
  void Awake() override {}
};

}  // namespace MorvinEngine
