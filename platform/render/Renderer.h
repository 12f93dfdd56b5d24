#pragma once
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
class Camera;
class Canvas;
class DrawTape;
class RenderTexture;

// What projecting a world point needs of a camera, as it stood when read.
struct RenderEye {
  Vec3 position;
  bool orthographic = true, valid = false;
  float orthographicSize = 5, tanHalfFov = 0, nearClip = 0;
  static RenderEye Of(const Camera& camera);
};

// What a renderer draws into: the target's size and the camera's projection.
struct RenderView {
  SDL_Renderer* renderer = nullptr;
  const Camera* camera = nullptr;  // null when a kept frame is drawn: the eye alone
  int width = 0, height = 0;       // target size in pixels
  RenderEye eye;
  // World point to target pixels (y down). False behind the camera.
  bool Project(Vec3 world, Vec2& pixel, float& pixelsPerUnit) const;
};

// A renderer's place among those a camera draws, by which they are sorted (see RendererComponent).
struct RenderPlace {
  int layer, order;
  float z;
  long long sequence;
};

class RendererComponent;
class Sprite;

// What a camera taken onto a tape reads of a shown renderer, kept beside its place among the shown
// ones: copied when it comes to be shown and kept up to date by its setters, so that the taking walk
// reads this array and the renderers' objects, not the renderers.
struct ShownRenderer {
  RendererComponent* renderer;
  GameObject* object;
  long long sequence;
  int layer;  // its sorting layer's index (see RendererComponent::LayerIndexAt)
  int order;
  // Keeps its look on the tape from this copy alone; null: the renderer's Keep.
  void (*keep)(ShownRenderer& shown, DrawTape& tape);
  // A sprite renderer's look, and what its hold on the sprite held when last seen.
  Sprite* sprite;
  Color color;
  const Sprite* held;
  uint32_t heldEpoch;
  bool flipX, flipY;
};

// Base of everything a camera draws: sorted by sorting layer, then order in layer,
// then farther first, then creation order.
class RendererComponent : public Component {
 public:
  RendererComponent();
  ~RendererComponent() override;

  // A name of Layers::SortingLayers(); unknown names sort as the first.
  const std::string& SortingLayerName() const { return _sortingLayerName; }
  void SetSortingLayerName(std::string name);
  int SortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order);

  int SortingLayerIndex() const { return LayerIndexAt(LayersStamp()); }
  virtual void Draw(const RenderView& view) = 0;
  // Keeps on the tape what Draw needs, to be drawn when the tape is played: when there is something to
  // draw, it begins its place at its depth (DrawTape::BeginPlace) and keeps its look there.
  // False when it cannot, and its drawing calls are kept instead.
  virtual bool Keep(DrawTape& tape) const {
    (void)tape;
    return false;
  }

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("SortingLayer", &RendererComponent::_sortingLayerName);
    f.Field("OrderInLayer", &RendererComponent::_sortingOrder, {-32768, 32767});
  }

 protected:
  // Told by the renderer whenever it comes to have nothing to draw or something again: a camera taken
  // onto a tape passes an idle renderer by without reading it.
  void SetIdle(bool idle);
  // Its copy among the shown renderers, or null while it is not shown; a subclass keeps there what its
  // setters change (CopyShown).
  ShownRenderer* ShownCopy() const { return _shownAt != UINT32_MAX ? &s_shown[_shownAt] : nullptr; }
  virtual void CopyShown(ShownRenderer& shown) const { (void)shown; }

 private:
  friend class Renderer;
  // Tells the sorting layer lists apart.
  static uint64_t LayersStamp();
  // The index of the name among the sorting layers of that stamp, looked up again only when the name
  // or the layers may have changed: a name whose characters the string holds within itself is
  // unchanged while the string's bytes are (a longer one is looked up each time).
  int LayerIndexAt(uint64_t layersStamp) const {
    auto self = reinterpret_cast<uintptr_t>(&_sortingLayerName);
    auto chars = reinterpret_cast<uintptr_t>(_sortingLayerName.data());
    if (layersStamp == _cachedLayerStamp && chars - self < sizeof(std::string) &&
        std::memcmp(_layerBytes, &_sortingLayerName, sizeof(std::string)) == 0)
      return _cachedLayerIndex;
    return WorkOutLayerIndex(layersStamp);
  }
  int WorkOutLayerIndex(uint64_t layersStamp) const;
  std::string _sortingLayerName = "Default";
  int _sortingOrder = 0;
  // What the walks read first, together.
  mutable int _cachedLayerIndex = -1;
  long long _sequence = 0;
  alignas(8) mutable unsigned char _layerBytes[sizeof(std::string)] = {};  // the name's string when worked out
  mutable uint64_t _cachedLayerStamp = 0;
  uint32_t _shownAt = UINT32_MAX;  // its place among the renderers active and enabled, while it is
  bool _idle = false;
  static inline std::vector<ShownRenderer> s_shown;  // the renderers active and enabled, in no order
};

// Copies a texture (all of it, or src) to dst, cut to a target of w x h pixels: the software renderer
// stretches a copy that overhangs its target through a temporary surface of the whole size.
// The cut keeps whole texels, so the part shown may shift by less than one texel.
void CopyInside(SDL_Renderer* renderer, SDL_Texture* texture, const struct SDL_Rect* src, const struct SDL_FRect& dst,
                int w, int h);

// RGBA pixels of a frame, top row first.
struct FrameImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // bytes R, G, B, A each; B, G, R, A when bgra
  bool bgra = false;
  // Pixel at (x, y) from the top-left corner, packed 0xRRGGBBAA (0 outside).
  uint32_t At(int x, int y) const;
};

// Reads a render texture back without stalling the frame where it can. On an OpenGL renderer Start only
// notes the texture; the next Collect (best just after the frame is shown: a software OpenGL such as
// llvmpipe waits in the copy for all the drawing queued before it, and has none left then) queues its
// copy into a pixel buffer behind a fence, and a Collect once the fence has passed maps the buffer, so
// nothing waits for the GPU; on other renderers Start reads the pixels at once.
class TextureReadBack {
 public:
  enum class Result { Failed, Ready, Queued };
  TextureReadBack() = default;
  TextureReadBack(const TextureReadBack&) = delete;
  TextureReadBack& operator=(const TextureReadBack&) = delete;
  ~TextureReadBack();
  // Reads bytes B, G, R, A (the renderers' own order, copied without a conversion) instead of R, G, B, A.
  bool Bgra = false;
  // On OpenGL, reads in whichever of the two orders the driver copies without converting instead;
  // FrameImage::bgra, or the sink's bgra, tells which.
  bool EitherOrder = false;
  // Ready: out holds the pixels now. Queued: Collect gives them (the texture must stay until then).
  // A read still queued is dropped.
  Result Start(RenderTexture& texture, FrameImage& out);
  bool Pending() const { return _stage != Stage::None; }
  // The queued read's pixels: with wait, waiting for the GPU if it is not done; without, false while
  // they are on their way. False too when none is queued or the renderer that drew them is gone.
  bool Collect(FrameImage& out, bool wait = true);
  // The same, handing the mapped pixels to sink instead of copying them (pitch in bytes).
  using Sink = void (*)(void* user, const uint8_t* pixels, int width, int height, int pitch, bool bgra);
  bool Collect(Sink sink, void* user, bool wait);
  void Drop();

 private:
  enum class Stage { None, Drawn, Reading };  // drawn, copy not queued yet; copy queued
  void Queue();                               // the copy of the drawn texture, behind its fence
  unsigned _buffer = 0;                       // the pixel buffer, on the renderer of _generation
  size_t _bytes = 0;
  int _width = 0, _height = 0;
  uint64_t _generation = 0;
  Stage _stage = Stage::None;
  SDL_Texture* _texture = nullptr;  // drawn, to be read
  void* _fence = nullptr;           // passed once the copy is done
  bool _bgra = false;               // of the queued read
  bool _eitherOrder = false;
};

// The drawing service. Headless it draws with SDL's software renderer into an offscreen surface;
// with a window it draws with the window's (accelerated when possible) renderer.
// A frame: cameras by depth (each followed by its camera-space canvases), then overlay canvases
// by sort order, then OnGui.
// Render phase: the canvases are fitted to their targets; with a window the frame is drawn, OnFrameDrawn
// raised and the frame shown. Headless the frame is only marked stale and OnFrameDrawn raised: whatever
// reads pixels (ReadPixels, here or later) draws it first, so a frame nobody reads costs nothing.
class Renderer : public EngineSystem {
 public:
  static Renderer& Get();
  // Idempotent; also called by every renderer, camera and canvas when made.
  static void Install();

  static SDL_Renderer* Sdl();
  // Bumped whenever the SDL renderer is replaced: textures made on an older one are void.
  static uint64_t Generation();
  // Size of the output in pixels (window drawable or offscreen surface).
  static int Width();
  static int Height();
  // Offscreen size when there is no window (default 1280x720).
  static void SetOffscreenSize(int width, int height);
  // Uses a window's renderer (called by Window); null goes back to offscreen.
  static void AttachWindow(SDL_Window* window);
  // The part of the window's output the display really shows, from the top-left (called by Window);
  // 0 for all of it. Width and Height, the drawing and the read-back keep to it.
  static void SetShownSize(int width, int height);

  // Draws one frame now and raises OnFrameDrawn.
  void DrawFrame();
  // Reads the current frame (drawn first when stale), or a camera's target texture. False when nothing can be read.
  static bool ReadPixels(FrameImage& out, const Camera* camera = nullptr);
  static bool ReadPixels(FrameImage& out, RenderTexture& texture);
  // Draws one camera alone into a texture of its own and reads that back, leaving the frame as it is:
  // a small copy of a camera's view costs a small draw and a small read, through reader: Ready when out
  // holds the pixels, Queued when reader.Collect gives them.
  static TextureReadBack::Result ReadCamera(FrameImage& out, Camera& camera,
                                            const std::shared_ptr<RenderTexture>& target, TextureReadBack& reader);

  // Hands the drawing queued so far to the GPU (what showing the frame would do anyway).
  static void Flush();
  // Whether frames are shown in a window: OnFrameShown follows OnFrameDrawn in each Render phase.
  static bool ShowsFrames();

  // Raised inside the frame, after the canvases: immediate-mode debug drawing.
  Event<> OnGui;
  // Raised in every Render phase once the frame is complete, before it is shown: frame recorders read pixels here.
  Event<> OnFrameDrawn;
  // Raised in a window's Render phase just after the frame is shown, when the GPU has all of it (a
  // software OpenGL has even finished it): read-backs queue their copies here.
  Event<> OnFrameShown;

  // Counters (tests, benchmarks): renderers of the last drawn frame, frames drawn since the world reset.
  int DrawnRenderers() const { return _drawn; }
  int PaintedFrames() const { return _painted; }
  // Whether the target no longer shows the current frame (the next read draws it).
  bool FrameStale() const;

  void Render() override;
  void OnWorldReset() override;

  // Registry of live drawables, kept by their constructors and destructors. Of the renderers only
  // those active and enabled are kept, as they come and go: a camera goes through those alone.
  static void Register(RendererComponent* r);
  static void Unregister(RendererComponent* r);
  static void Register(Camera* c);
  static void Unregister(Camera* c);
  static void Register(Canvas* c);
  static void Unregister(Canvas* c);
  static const std::vector<Camera*>& Cameras();
  static const std::vector<Canvas*>& Canvases();

  // Hook for the UI layer: draws the overlay canvases (camera null) or the canvases of a camera
  // into the current target of this size.
  using CanvasDrawer = void (*)(const Camera* camera, SDL_Renderer*, int width, int height);
  static void SetCanvasDrawer(CanvasDrawer drawer);
  // The same canvases, only sized to their target (the frames that are not drawn), in one call: the
  // drawable cameras with their viewport sizes, then the screen's size for the overlays.
  struct FitTarget {
    const Camera* camera;
    int width, height;
  };
  using CanvasFitter = void (*)(const FitTarget* cameras, size_t count, int width, int height);
  static void SetCanvasFitter(CanvasFitter fitter);

 private:
  static void Shown(Component* c);  // a renderer's activity may have changed
  void Paint();
  void FitCanvases();
  std::vector<FitTarget> _fitTargets;
  // The viewport size last worked out for the camera at each place in the list, and what it came from.
  struct FitView {
    Rect rect;
    int targetWidth = -1, targetHeight = -1;
    int width = 0, height = 0;
  };
  std::vector<FitView> _fitViews;
  void DrawCamera(Camera* camera);
  // Draws the camera alone into target, leaving its own target as it was.
  static bool DrawCameraInto(Camera& camera, const std::shared_ptr<RenderTexture>& target);
  void DrawCanvases(const Camera* forCamera, int width, int height);
  struct SortItem {
    int layer, order;
    float z;
    long long sequence;
    RendererComponent* renderer;
  };
  int _drawn = 0, _painted = 0;
  bool _stale = true;
  uint64_t _paintedGeneration = 0;  // of the renderer the last frame was drawn on
  std::vector<SortItem> _sorted;
  std::vector<Camera*> _cameraOrder;
};
