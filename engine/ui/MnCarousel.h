/*
 * Connects a snapping strip of items with interchangeable looks. MnCarousel holds the scroll state
 * and raises events; an MnCarouselEffect on the same object subscribes in Awake and changes the
 * items by their weight; an MnCarouselItem turns a click into SetNewIndex. The item index, taken
 * from the order of Content's children, ties the three together, and effects that keep their own
 * lists look them up by it.
 */
#pragma once
// A horizontal scroll view of equally wide items that snaps to the nearest one.
#include <vector>

#include "engine/ui/MnScrollbar.h"
#include "engine/ui/MnUIUtils.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace MorvinEngine::UI {

class MnCarousel : public Component, public IBeginDragHandler, public IEndDragHandler {
 public:
  // Its children are the items; Start reads them once, so children added later are not part of the
  // strip.
  Ref<GameObject> Content;
  // Only its width is used, for every item; unset counts as 0.
  Ref<GameObject> Item;
  // Percent of the scroll range per second: at 10 the whole range takes ten seconds.
  float DragStabilisationSpeed = 10;
  // The same unit, multiplied by the number of steps a click crosses.
  float ClickStabilisationSpeed = 50;
  // Largest normalized change per frame that counts as standing still after a drag.
  float Epsilon = 0.02f;
  float Spacing = 50;
  int StartIndex = 0;
  // Previous item, then the new one; the previous is null for the first selection.
  Event<RectTransform*, RectTransform*> OnSelectItem;
  // Item, weight and index. The weight is 1 in the middle and falls by 1 per item step, below 0
  // beyond the neighbours.
  Event<RectTransform*, float, int> OnUpdateEffects;
  Event<const std::vector<RectTransform*>&> OnEndUpdateEffects;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Content", &MnCarousel::Content);
    f.Field("Item", &MnCarousel::Item);
    f.Field("DragStabilisationSpeed", &MnCarousel::DragStabilisationSpeed, {0, 1000});
    f.Field("ClickStabilisationSpeed", &MnCarousel::ClickStabilisationSpeed, {0, 1000});
    f.Field("Epsilon", &MnCarousel::Epsilon, {0, 10});
    f.Field("Spacing", &MnCarousel::Spacing);
    f.Field("StartIndex", &MnCarousel::StartIndex, {0, 999});
  }

  void Start() override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void Next();
  void Previous();
  void SetNewIndex(int pIndex);
  // Already the target while the strip still moves there after a click.
  int CurrentIndex() const { return _currentIndex; }
  float StabilisationSpeed() const;
  int ItemCount() const { return _childCount; }

 private:
  // Never 0, so an index can be divided by it even with one item or none.
  float Steps() const { return _childCount > 1 ? static_cast<float>(_childCount - 1) : 1.0f; }
  int NearestIndex(float p) const;
  void DropDeadItems();
  void UpdateEffects();
  void Select();
  Routine EffectAsync();
  Routine InertiaAsync();
  Routine SnapAsync();

  Ref<ScrollView> _scrollRect;
  int _childCount = 0;
  // Normalized position the snap ends at.
  float _to = 0;
  int _currentIndex = 0;
  Ref<RectTransform> _currentItem;
  bool _fromClick = false;
  std::vector<RectTransform*> _items;         // what the events carry
  std::vector<Ref<RectTransform>> _itemRefs;  // kept to drop items destroyed meanwhile
  Ref<MnScrollbar> _scrollBar;
  // Steps crossed by the last click.
  int _indexDifference = 1;
};

class MnCarouselItem : public Component {
 public:
  Ref<MnCarousel> Carousel;
  bool TakeParentIndex = false;
  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Carousel", &MnCarouselItem::Carousel);
    f.Field("TakeParentIndex", &MnCarouselItem::TakeParentIndex);
  }
  void Awake() override;
  void Start() override;
  void Select(MnCarousel* pCarousel) {
    if (pCarousel) pCarousel->SetNewIndex(_index);
  }
  int Index() const { return _index; }

 private:
  int _index = 0;
};

class MnCarouselEffect : public Component {
 public:
  // Read once, in Awake; without it the carousel does not call EndUpdateEffects.
  bool SubscribeToOnEndUpdateEffects = false;
  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("SubscribeToOnEndUpdateEffects", &MnCarouselEffect::SubscribeToOnEndUpdateEffects);
  }
  void Awake() override;
  void OnDestroy() override;
  virtual void UpdateEffects(RectTransform* pItem, float pOffset, int pIndex) = 0;
  virtual void EndUpdateEffects(const std::vector<RectTransform*>& pItems) {}

 protected:
  // Set by the base Awake, so a derived Awake calls that before ContentChildren.
  Ref<MnCarousel> _carousel;
  std::vector<GameObject*> ContentChildren() const;

 private:
  Event<RectTransform*, float, int>::Id _updateId = 0;
  // 0 while there is no subscription.
  Event<const std::vector<RectTransform*>&>::Id _endId = 0;
};

class MnCarouselCanvasGroupAlphaEffect : public MnCarouselEffect {
 public:
  float AlphaMin = 0.2f;
  float AlphaMax = 1;
  template <typename F> static void Describe(F& f) {
    MnCarouselEffect::Describe(f);
    f.Field("AlphaMin", &MnCarouselCanvasGroupAlphaEffect::AlphaMin, {0, 1});
    f.Field("AlphaMax", &MnCarouselCanvasGroupAlphaEffect::AlphaMax, {0, 1});
  }
  void Awake() override;
  void UpdateEffects(RectTransform* pItem, float pOffset, int pIndex) override;

 private:
  std::vector<Ref<CanvasGroup>> _canvasGroups;
};

class MnCarouselSizeEffect : public MnCarouselEffect {
 public:
  Vec2 MinSize{};
  Vec2 MaxSize{};
  template <typename F> static void Describe(F& f) {
    MnCarouselEffect::Describe(f);
    f.Field("MinSize", &MnCarouselSizeEffect::MinSize);
    f.Field("MaxSize", &MnCarouselSizeEffect::MaxSize);
  }
  void Awake() override;
  void UpdateEffects(RectTransform* pItem, float pOffset, int pIndex) override;

 private:
  std::vector<Ref<RectTransform>> _rectTransforms;
};

class MnCarouselDepthEffect : public MnCarouselEffect {
 public:
  float PositionZMin = 0;
  float PositionZMax = -200;
  // Sort orders start one above this.
  int SortingOrderReference = 0;
  template <typename F> static void Describe(F& f) {
    MnCarouselEffect::Describe(f);
    f.Field("PositionZMin", &MnCarouselDepthEffect::PositionZMin);
    f.Field("PositionZMax", &MnCarouselDepthEffect::PositionZMax);
    f.Field("SortingOrderReference", &MnCarouselDepthEffect::SortingOrderReference, {-32768, 32767});
  }
  void UpdateEffects(RectTransform* pItem, float pOffset, int pIndex) override;
  void EndUpdateEffects(const std::vector<RectTransform*>& pItems) override;
};

// Larger local z first.
struct MnDepthComparer {
  bool operator()(const RectTransform* a, const RectTransform* b) const;
};

}  // namespace MorvinEngine::UI
