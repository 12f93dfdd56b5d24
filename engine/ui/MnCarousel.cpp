/*
 * Lays out the strip, follows its scroll position and brings one item to the middle, while effects
 * restyle the items. Start places the children; a drag runs EffectAsync, its release adds
 * InertiaAsync, and that or SetNewIndex starts SnapAsync, which ends in Select. Positions are
 * normalized, so item i of n rests at i / (n - 1). The routines share _to and _currentIndex and
 * write the same scroll position, so StopAllRoutines comes before a new drag or snap.
 */
#include "engine/ui/MnCarousel.h"

#include "platform/core/Methods.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"

namespace MorvinEngine::UI {

void MnCarousel::Start() {
  _scrollRect = Ref<ScrollView>(GetComponent<ScrollView>());
  GameObject* content = Content.Get();
  if (!content) return;
  _items.clear();
  _itemRefs.clear();
  for (auto* t : content->GetTransform().Children()) {
    auto* r = RectTransform::Of(t->GetGameObject());
    _items.push_back(r);
    _itemRefs.emplace_back(r);
  }
  _childCount = static_cast<int>(_items.size());
  float w = Item ? RectTransform::Of(Item.Get())->Size().x : 0;
  float v = RectTransform::Of(GetGameObject())->Size().x;
  // Padding that lets the first and last item reach the middle of the view. With a view of 800,
  // items of 300 and spacing 50, pad is 250; three items give a content width of 1500 and centres
  // at 400, 750 and 1100.
  float pad = std::trunc((v - w) * 0.5f);
  int n = _childCount;
  auto* contentRect = RectTransform::Of(content);
  contentRect->SetSizeWithCurrentAnchors(0, 2 * pad + w * n + Spacing * std::max(0, n - 1));
  for (int i = 0; i < n; ++i) _items[i]->AnchoredPosition.x = w * 0.5f + pad + (w + Spacing) * i;
  if (n == 0) return;
  _currentIndex = std::clamp(StartIndex, 0, n - 1);
  if (_scrollRect) _scrollRect->SetHorizontalNormalizedPosition(n > 1 ? _currentIndex / Steps() : 0);
  // Handlers must be added before Start to get this first pass and the first selection.
  UpdateEffects();
  _currentItem = Ref<RectTransform>(_items[_currentIndex]);
  MnUIUtils::SelectItem(_currentItem->GetGameObject());
  OnSelectItem(nullptr, _currentItem.Get());
  _scrollBar = Ref<MnScrollbar>(GetGameObject()->GetComponentInChildren<MnScrollbar>(true));
}

float MnCarousel::StabilisationSpeed() const {
  // In percent of the scroll range per second. Scaling by the steps crossed makes a click over
  // three items take as long as a click over one.
  return _fromClick ? ClickStabilisationSpeed * _indexDifference : DragStabilisationSpeed;
}

// Rounds to the nearest step: with five items, 0.4 gives 1.6 + 0.5 = 2.1, so item 2.
int MnCarousel::NearestIndex(float p) const {
  // A strip released past an end still lands on its first or last item.
  int k = static_cast<int>(std::trunc(p * (_childCount - 1) + 0.5f));
  return std::clamp(k, 0, std::max(0, _childCount - 1));
}

// Items can be destroyed while the strip lives, which would leave dangling pointers in _items. The
// references tell which are gone; both lists, the count and the index are then brought back in
// step.
void MnCarousel::DropDeadItems() {
  bool dead = false;
  for (auto& r : _itemRefs) dead = dead || !r;
  if (!dead) return;
  _items.clear();
  std::erase_if(_itemRefs, [](const Ref<RectTransform>& r) { return !r; });
  for (auto& r : _itemRefs) _items.push_back(r.Get());
  _childCount = static_cast<int>(_items.size());
  _currentIndex = std::clamp(_currentIndex, 0, std::max(0, _childCount - 1));
}

void MnCarousel::UpdateEffects() {
  DropDeadItems();
  if (!_scrollRect) return;
  float p = Mathf::Clamp01(_scrollRect->HorizontalNormalizedPosition());
  int steps = std::max(0, _childCount - 1);
  // With five items at 0.25, item 1 gets weight 1, items 0 and 2 get 0 and item 3 gets -1, so
  // handlers must expect negative weights.
  for (int i = 0; i < _childCount; ++i) OnUpdateEffects(_items[i], 1 - std::fabs(p * steps - i), i);
  OnEndUpdateEffects(_items);
}

void MnCarousel::OnBeginDrag(PointerEventData&) {
  StopAllRoutines();
  StartRoutine(EffectAsync());
  if (_scrollBar) _scrollBar->Show();
}

void MnCarousel::OnEndDrag(PointerEventData&) { StartRoutine(InertiaAsync()); }

Routine MnCarousel::EffectAsync() {
  for (;;) {
    UpdateEffects();
    co_await NextFrame();
  }
}

Routine MnCarousel::InertiaAsync() {
  if (!_scrollRect) co_return;
  float previous = _scrollRect->HorizontalNormalizedPosition();
  for (;;) {
    co_await WaitForEndOfFrame();
    if (!_scrollRect) co_return;
    float now = _scrollRect->HorizontalNormalizedPosition();
    // Epsilon is a change per frame in normalized units, so a strip that still creeps slowly
    // counts as at rest.
    bool moved = std::fabs(now - previous) > Epsilon;
    previous = now;
    if (!moved) break;
  }
  bool inertia = _scrollRect->Inertia;
  _scrollRect->Inertia = false;
  float p = _scrollRect->HorizontalNormalizedPosition();
  _currentIndex = NearestIndex(p);
  _to = _childCount > 1 ? _currentIndex / Steps() : 0;
  if (p >= 0 && p <= 1) {
    _fromClick = false;
    StopAllRoutines();  // ends the effect routine and this one, once the snap is started below
    _scrollRect->Inertia = inertia;
    StartRoutine(SnapAsync());
    co_return;
  }
  _scrollRect->Inertia = inertia;
}

void MnCarousel::Next() {
  if (_currentIndex < _childCount - 1) SetNewIndex(_currentIndex + 1);
}
void MnCarousel::Previous() {
  if (_currentIndex > 0) SetNewIndex(_currentIndex - 1);
}

void MnCarousel::SetNewIndex(int pIndex) {
  if (pIndex == _currentIndex || _childCount == 0) return;
  pIndex = std::clamp(pIndex, 0, _childCount - 1);
  _indexDifference = std::abs(pIndex - _currentIndex);
  _fromClick = true;
  StopAllRoutines();
  // The index changes at once, _currentItem and the selection event only when the snap ends.
  _currentIndex = pIndex;
  _to = _childCount > 1 ? pIndex / Steps() : 0;
  StartRoutine(SnapAsync());
  if (_scrollBar) _scrollBar->Show();
}

Routine MnCarousel::SnapAsync() {
  if (!_scrollRect) co_return;
  float from = _scrollRect->HorizontalNormalizedPosition();
  // Seconds to travel: from 0.25 to 0.5 at a speed of 50 gives 0.25 * 100 / 50 = 0.5. With no
  // distance the loop is skipped, and so is the division by total.
  float total = std::fabs(_to - from) * 100 / StabilisationSpeed();
  float t = total;
  while (t > 0) {
    t -= Time::DeltaTime();
    _scrollRect->SetHorizontalNormalizedPosition(Mathf::Lerp(from, _to, 1 - t / total));
    UpdateEffects();
    co_await NextFrame();
    if (!_scrollRect) co_return;
  }
  _scrollRect->SetHorizontalNormalizedPosition(_to);
  UpdateEffects();
  Select();
}

void MnCarousel::Select() {
  DropDeadItems();
  if (_childCount == 0) return;
  if (_currentItem) MnUIUtils::DeselectItem(_currentItem->GetGameObject());
  RectTransform* next = _items[_currentIndex];
  MnUIUtils::SelectItem(next->GetGameObject());
  OnSelectItem(_currentItem.Get(), next);
  _currentItem = Ref<RectTransform>(next);
  if (_scrollBar) _scrollBar->Hide();
}

void MnCarouselItem::Awake() {
  // For an item nested in a slot of the strip the parent's place is the index; it is read once, so
  // later reordering is not followed.
  GameObject* g = TakeParentIndex && GetGameObject()->Parent() ? GetGameObject()->Parent() : GetGameObject();
  _index = g->GetTransform().SiblingIndex();
}

void MnCarouselItem::Start() {
  if (auto* b = GetComponent<Button>()) b->OnClick.Add(this, [this] { Select(Carousel.Get()); });
}

void MnCarouselEffect::Awake() {
  _carousel = Ref<MnCarousel>(GetComponent<MnCarousel>());
  if (!_carousel) return;
  // The handlers capture this, so OnDestroy has to remove them if the carousel still exists.
  _updateId = _carousel->OnUpdateEffects.Add([this](RectTransform* r, float w, int i) { UpdateEffects(r, w, i); });
  if (SubscribeToOnEndUpdateEffects)
    _endId = _carousel->OnEndUpdateEffects.Add(
        [this](const std::vector<RectTransform*>& items) { EndUpdateEffects(items); });
}

void MnCarouselEffect::OnDestroy() {
  if (!_carousel) return;
  _carousel->OnUpdateEffects.Remove(_updateId);
  if (_endId) _carousel->OnEndUpdateEffects.Remove(_endId);
}

std::vector<GameObject*> MnCarouselEffect::ContentChildren() const {
  std::vector<GameObject*> out;
  if (!_carousel || !_carousel->Content) return out;
  for (auto* t : _carousel->Content->GetTransform().Children()) out.push_back(t->GetGameObject());
  return out;
}

void MnCarouselCanvasGroupAlphaEffect::Awake() {
  MnCarouselEffect::Awake();
  // A child without the component keeps an empty entry, so that the list index matches the item
  // index.
  for (auto* c : ContentChildren()) _canvasGroups.emplace_back(c->GetComponent<CanvasGroup>());
}

void MnCarouselCanvasGroupAlphaEffect::UpdateEffects(RectTransform*, float w, int i) {
  if (i < 0 || i >= static_cast<int>(_canvasGroups.size()) || !_canvasGroups[i]) return;
  _canvasGroups[i]->Alpha = Mathf::Lerp(AlphaMin, AlphaMax, w);
}

void MnCarouselSizeEffect::Awake() {
  MnCarouselEffect::Awake();
  for (auto* c : ContentChildren()) {
    // Resizes the child inside each slot, not the slot itself, which the carousel has placed.
    Transform* first = c->GetTransform().GetChild(0);
    _rectTransforms.emplace_back(first ? RectTransform::Of(first->GetGameObject()) : nullptr);
  }
}

void MnCarouselSizeEffect::UpdateEffects(RectTransform*, float w, int i) {
  if (i < 0 || i >= static_cast<int>(_rectTransforms.size()) || !_rectTransforms[i]) return;
  // Beyond one step from the middle the weight is negative; clamping holds those items at MinSize.
  _rectTransforms[i]->SizeDelta = Vec2::Lerp(MinSize, MaxSize, Mathf::Clamp01(w));
}

void MnCarouselDepthEffect::UpdateEffects(RectTransform* item, float w, int) {
  if (!item) return;
  Vec3 p = item->GetTransform().LocalPosition();
  p.z = Mathf::Lerp(PositionZMin, PositionZMax, w);
  item->GetTransform().SetLocalPosition(p);
}

void MnCarouselDepthEffect::EndUpdateEffects(const std::vector<RectTransform*>& items) {
  std::vector<RectTransform*> sorted = items;
  // Stable, so items of equal depth keep their strip order. Depths 0, -200 and 0 with reference 0
  // give sort orders 1, 3 and 2: the smallest z comes last and gets the highest.
  std::stable_sort(sorted.begin(), sorted.end(), MnDepthComparer());
  for (size_t j = 0; j < sorted.size(); ++j)
    if (auto* c = sorted[j]->GetComponent<Canvas>()) c->SortOrder = SortingOrderReference + static_cast<int>(j) + 1;
}

bool MnDepthComparer::operator()(const RectTransform* a, const RectTransform* b) const {
  return a->GetTransform().LocalPosition().z > b->GetTransform().LocalPosition().z;
}

VK_REGISTER_TYPE_AS(MnCarousel, "MnCarousel");
VK_REGISTER_TYPE_AS(MnCarouselItem, "MnCarouselItem");
VK_REGISTER_TYPE_AS(MnCarouselCanvasGroupAlphaEffect, "MnCarouselCanvasGroupAlphaEffect");
VK_REGISTER_TYPE_AS(MnCarouselSizeEffect, "MnCarouselSizeEffect");
VK_REGISTER_TYPE_AS(MnCarouselDepthEffect, "MnCarouselDepthEffect");

}  // namespace MorvinEngine::UI

namespace {
using MorvinEngine::UI::MnCarousel;
VK_REGISTER_METHOD(MnCarousel, Next);
VK_REGISTER_METHOD(MnCarousel, Previous);
VK_REGISTER_METHOD(MnCarousel, SetNewIndex);
}  // namespace
