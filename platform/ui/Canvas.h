#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"

class Camera;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };
VK_ENUM_NAMES(RenderMode, {"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
              {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera})

// The root of a UI hierarchy, on a root object. Overlay canvases draw over every camera, by SortOrder;
// camera canvases draw right after their camera (into its target). With ScaleWithScreenSize the
// scale factor follows the screen against ReferenceResolution, blending width and height matching
// by MatchWidthOrHeight (0 width, 1 height) in log space.
class Canvas : public Component {
 public:
  Canvas();
  ~Canvas() override;

  ::RenderMode RenderMode = ::RenderMode::ScreenSpaceOverlay;
  Ref<Camera> WorldCamera;
  int SortOrder = 0;
  bool ScaleWithScreenSize = true;
  Vec2 ReferenceResolution{1280, 720};
  float MatchWidthOrHeight = 0.5f;
  float ScaleFactor = 1;  // used when ScaleWithScreenSize is off
  // Where a root canvas sits from the screen's centre, in screen sizes: (1, 0) is one screen to the
  // right (menus that slide by whole screens).
  Vec2 ScreenOffset{0, 0};

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("RenderMode", &Canvas::RenderMode);
    f.Field("WorldCamera", &Canvas::WorldCamera);
    f.Field("SortOrder", &Canvas::SortOrder, {-32768, 32767});
    f.Field("ScaleWithScreenSize", &Canvas::ScaleWithScreenSize);
    f.Field("ReferenceResolution", &Canvas::ReferenceResolution);
    f.Field("MatchWidthOrHeight", &Canvas::MatchWidthOrHeight, {0, 1});
    f.Field("ScaleFactor", &Canvas::ScaleFactor, {0.01, 100});
    f.Field("ScreenOffset", &Canvas::ScreenOffset);
  }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // The canvases between their enable and disable calls, in creation order: every one that is active
  // and enabled on a live object is among them, so the frame walks these instead of every canvas made.
  static const std::vector<Canvas*>& EnabledCanvases();
  // The scale factor in effect for a screen size.
  float EffectiveScale(int screenWidth, int screenHeight) const;
  // Sizes the root rectangle to the screen (the renderer and the event system call it each frame);
  // nothing is done while the screen, the settings and what the last fit wrote are unchanged.
  void FitToScreen(int screenWidth, int screenHeight);
  // Whether this canvas is a root (not nested in another canvas). Kept while its parents and the
  // set of canvases stay the same.
  bool IsRootCanvas() const;
  // For the frame's fit: whether the canvas is active, enabled and a root, and the camera it draws
  // over (null: the screen). Kept while the world's structure, the set of canvases, RenderMode and
  // WorldCamera stay the same.
  bool FitPlace(const Camera*& camera);
  // The live canvas on an object, or null: below a canvas, one that draws among its parent's.
  static const Canvas* On(const GameObject* pObject);
  // Order among canvases: creation order, to break ties of SortOrder.
  long long Sequence() const { return _sequence; }

 private:
  struct FitInputs {
    int width = 0, height = 0;
    bool scaleWithScreenSize = false;
    Vec2 referenceResolution, screenOffset;
    float match = 0, scaleFactor = 0;
    bool operator==(const FitInputs&) const = default;
  };
  bool Fitted(const FitInputs& pInputs, const RectTransform* pRect, const Transform& pTransform) const;

  // What each frame's fit reads, together after the fields and within the object's first four
  // lines: what FitPlace found, and at which structure and set of canvases (the rectangle and
  // transform found then hold while they last).
  bool PlaceKnown() const;
  // The world's structure stamp plus the canvases' own: both only grow, so the sum stays the same
  // exactly while both do.
  uint64_t _placeStamp = ~uint64_t{0};
  const Anchor* _placeAnchor = nullptr;  // WorldCamera's
  const Camera* _placeCamera = nullptr;
  Transform* _placeTransform = nullptr;
  RectTransform* _placeRect = nullptr;  // null: to be found
  ::RenderMode _placeMode = ::RenderMode::ScreenSpaceOverlay;
  bool _placeOn = false, _placeRoot = false, _placeParented = false;
  bool _fitted = false;
  FitInputs _fitInputs;
  Vec3 _fitPosition;
  Vec2 _fitScale, _fitSize;

  long long _sequence = 0;
  Ref<RectTransform> _rect;
  static constexpr int kChain = 8;
  mutable const Transform* _chain[kChain] = {};
  mutable int _chainLength = -1;  // -1: not known
  mutable uint64_t _chainStamp = 0;
  mutable bool _root = true;
};

// The canvases nested in the one being drawn or hit-tested, gathered on a stack kept from frame to
// frame so that a walk allocates nothing once it has grown: each level of the walk pushes from
// Top() on, sorts and reads its own entries by index (deeper levels push above them) and gives
// them back with Drop.
template <typename T> class NestedCanvases {
 public:
  size_t Top() const { return _items.size(); }
  std::vector<T>& Items() { return _items; }
  // Sorts the entries from pFrom on by pLess, ties kept in order (a few entries: no buffer).
  template <typename Less> void Sort(size_t pFrom, Less pLess) {
    for (size_t i = pFrom + 1; i < _items.size(); ++i) {
      T v = _items[i];
      size_t j = i;
      for (; j > pFrom && pLess(v, _items[j - 1]); --j) _items[j] = _items[j - 1];
      _items[j] = v;
    }
  }
  void Drop(size_t pFrom) { _items.resize(pFrom); }

 private:
  std::vector<T> _items;
};

// Fades and locks a subtree. Nested groups multiply their alphas and combine their flags,
// unless IgnoreParentGroups.
class CanvasGroup final : public Component {
 public:
  float Alpha = 1;
  bool Interactable = true;
  bool BlocksRaycasts = true;
  bool IgnoreParentGroups = false;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Alpha", &CanvasGroup::Alpha, {0, 1});
    f.Field("Interactable", &CanvasGroup::Interactable);
    f.Field("BlocksRaycasts", &CanvasGroup::BlocksRaycasts);
    f.Field("IgnoreParentGroups", &CanvasGroup::IgnoreParentGroups);
  }

  // What the groups over an object allow, combined.
  struct State {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  static State Of(const GameObject* object);

  // Of for one object asked every frame: which objects over it carry a group is kept while its parents
  // stay the same and no group is made or gone; the groups' own fields are read each time. While the
  // world's structure stays as it was when last looked at, the parents are not walked again.
  class Lookup {
   public:
    State Of(const GameObject* object);

   private:
    static constexpr int kDepth = 16;
    // What each call reads first, then the groups, then the parents (read only when the structure moved).
    const GameObject* _object = nullptr;
    uint64_t _stamp = 0;
    uint64_t _structure = ~uint64_t{0};
    int _length = -1;  // -1: not known
    const CanvasGroup* _groups[kDepth] = {};
    const Transform* _chain[kDepth] = {};  // the object's transform, then its parents'
  };

  CanvasGroup();
  ~CanvasGroup() override;
};

// Hit testing of a canvas: a canvas with a disabled raycaster is skipped by the event system.
// A canvas without one is hit-tested.
class GraphicRaycaster : public Component {};

// Clips the drawing and hit testing of its children to its rectangle (scroll views).
class RectMask : public Component {};
