#pragma once
// Attaches its canvas to the game's interface camera when it starts.
#include <string>

#include "platform/core/GameObject.h"

class VkCanvasWithCamera : public Component {
 public:
  std::string _sortingLayer;
  int _orderInLayer = 1;
  int _planeDistance = 1;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("SortingLayer", &VkCanvasWithCamera::_sortingLayer);
    f.Field("OrderInLayer", &VkCanvasWithCamera::_orderInLayer, {-32768, 32767});
    f.Field("PlaneDistance", &VkCanvasWithCamera::_planeDistance, {0, 1000});
  }

  void Start() override;
};
