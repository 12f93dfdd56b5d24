#pragma once
// Give mesh, particle and trail renderers a sprite sorting layer and an order within it.
#include <string>

#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/TrailRenderer.h"

namespace MorvinEngine::Graphics {

// The sorting layer a renderer lands on when no name is given.
inline constexpr const char* DEFAULT_SORTING_LAYER = "Default";

template <typename TRenderer> class MnSpriteSortingBase : public Component {
 public:
  const std::string& SortingLayer() const { return _sortingLayer; }
  void SetSortingLayer(const std::string& pValue) {
    _sortingLayer = pValue;
    ApplyLayer();
  }
  int OrderInLayer() const { return _orderInLayer; }
  void SetOrderInLayer(int pValue) {
    _orderInLayer = pValue;
    ApplyOrder();
  }

  void Start() override {
    ApplyLayer();
    ApplyOrder();
  }

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("SortingLayer", &MnSpriteSortingBase::_sortingLayer);
    f.Field("OrderInLayer", &MnSpriteSortingBase::_orderInLayer, {-32768, 32767});
  }

 protected:
  virtual RendererComponent* Target() const { return GetComponent<TRenderer>(); }

 private:
  void ApplyLayer() {
    if (RendererComponent* r = Target())
      r->SetSortingLayerName(_sortingLayer.empty() ? DEFAULT_SORTING_LAYER : _sortingLayer);
  }
  void ApplyOrder() {
    if (RendererComponent* r = Target()) r->SetSortingOrder(_orderInLayer);
  }

  std::string _sortingLayer;
  int _orderInLayer = 0;
};

// Drives the mesh-like renderer of its object: the first renderer that is neither particles nor a trail.
class MnSpriteMeshRenderer : public MnSpriteSortingBase<RendererComponent> {
 protected:
  RendererComponent* Target() const override;
};

class MnSpriteParticles : public MnSpriteSortingBase<ParticleSystem> {};

class MnSpriteTrailRenderer : public MnSpriteSortingBase<TrailRenderer> {};

}  // namespace MorvinEngine::Graphics
