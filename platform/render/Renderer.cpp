/*
 * Owns the SDL renderer, either a window's or a software one over its own pixels, and draws the
 * world through it. Active renderer components sit in a dense list, s_shown, with g_idle parallel
 * to it; DrawCamera sorts and draws them or, while a tape is taking the camera, has their looks
 * kept on the tape. Paint runs the active cameras by depth, then the screen's canvases and GUI.
 * Replacing the renderer raises g_generation, which tells that painted frames and OpenGL handles
 * are out of date. Pixels are read back directly through SDL or, for an OpenGL window, through a
 * pixel buffer started first and collected later.
 */
#include "platform/render/Renderer.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawTape.h"
#include "platform/render/SpriteRenderer.h"

namespace {
SDL_Renderer* g_sdl = nullptr;
SDL_Surface* g_surface = nullptr;
void* g_pixels = nullptr;  // g_surface's
SDL_Window* g_window = nullptr;
// Raised whenever the renderer is torn down. It starts at 1, so the zero in a fresh
// PixelBufferCalls matches no renderer.
uint64_t g_generation = 1;
int g_offW = 1280, g_offH = 720;
// Zero in either means no limit, and OutputSize then keeps the renderer's own size.
int g_shownW = 0, g_shownH = 0;
std::vector<uint8_t> g_idle;   // beside each of the shown renderers: it has nothing to draw
std::vector<uint32_t> g_busy;  // a taking walk's places among the shown renderers, those not idle
uint64_t g_shownLayers = 0;    // the layers stamp the shown renderers' layer indexes were worked out at
std::vector<Camera*> g_cameras;
std::vector<Canvas*> g_canvases;
Renderer::CanvasDrawer g_canvasDrawer = nullptr;
Renderer::CanvasFitter g_canvasFitter = nullptr;
// Counts components as they are made; the number settles the drawing order when layer, order and
// depth are equal.
long long g_sequence = 0;
bool g_taking = false;  // a tape is taking a camera

// The order matters: tapes still need the textures, the software renderer draws into the surface,
// and the surface only borrows g_pixels. SDL does not free memory a surface was made from, so it
// is freed here, last.
void DestroyRenderer() {
  if (g_sdl) DrawTape::RendererEnding().Invoke();  // tapes drawn while their textures live
  if (g_sdl) SDL_DestroyRenderer(g_sdl);
  g_sdl = nullptr;
  if (g_surface) SDL_FreeSurface(g_surface);
  g_surface = nullptr;
  std::free(g_pixels);
  g_pixels = nullptr;
  ++g_generation;
}

// The screen's pixels are allocated zeroed rather than cleared (as SDL would): a part never drawn is never
// written, and a run that draws little of it does not make its pages.
void MakeOffscreen() {
  DestroyRenderer();
  // Four bytes a pixel: a width of 1280 gives a pitch of 5120.
  size_t pitch = static_cast<size_t>(g_offW) * 4;
  g_pixels = std::calloc(static_cast<size_t>(g_offH), pitch);
  if (g_pixels)
    g_surface = SDL_CreateRGBSurfaceWithFormatFrom(g_pixels, g_offW, g_offH, 32, static_cast<int>(pitch),
                                                   SDL_PIXELFORMAT_ARGB8888);
  if (g_surface) g_sdl = SDL_CreateSoftwareRenderer(g_surface);
  // A failed allocation or surface also ends here, since g_sdl is then still null. Users of Sdl()
  // have to expect null.
  if (!g_sdl) Log::Error(std::string("Renderer: cannot make the offscreen renderer: ") + SDL_GetError());
  else SDL_SetRenderDrawBlendMode(g_sdl, SDL_BLENDMODE_BLEND);
}

// A camera's viewport in pixels of a target of this size.
SDL_Rect ViewportOf(const Camera* cam, int tw, int th) {
  // The rectangle counts from the bottom and SDL from the top, hence 1 - y - height. On a target
  // 720 high, y 0.5 and height 0.5 give top 0 and height 360, the upper half.
  const Rect& v = cam->ViewportRect;
  return {static_cast<int>(std::lround(v.x * tw)), static_cast<int>(std::lround((1 - v.y - v.height) * th)),
          static_cast<int>(std::lround(v.width * tw)), static_cast<int>(std::lround(v.height * th))};
}

// Fetches the first cache lines of an object.
template <int Lines> inline void Fetch(const void* p) {
  const char* c = static_cast<const char*>(p);
  for (int line = 0; line < Lines; ++line) __builtin_prefetch(c + line * 64);
}

// Keeps the order of the rest instead of moving the last one in: a camera's place in g_cameras
// settles equal depths in Paint.
template <typename T> void EraseOne(std::vector<T*>& v, T* p) {
  auto it = std::find(v.begin(), v.end(), p);
  if (it != v.end()) v.erase(it);
}

}  // namespace

// ---------------------------------------------------------------- views

RenderEye RenderEye::Of(const Camera& camera) {
  RenderEye e;
  e.position = camera.GetTransform().Position();
  e.orthographic = camera.Orthographic;
  e.orthographicSize = camera.OrthographicSize;
  e.tanHalfFov = camera.Orthographic ? 0 : camera.TanHalfFov();
  e.nearClip = camera.NearClipPlane;
  e.valid = true;
  return e;
}

// Half the view's height in world units at the point's depth gives the pixels per unit. With an
// orthographic size of 5 and a view of 1280 by 720, ppu is 720 / 10 = 72, and a point one unit
// right of and one above the eye lands at (712, 288). On false, pixel and ppu are not set.
bool RenderView::Project(Vec3 world, Vec2& pixel, float& ppu) const {
  // A view without a worked-out eye takes it from its camera, on a copy. The copy's eye is valid,
  // so the call nests only once.
  if (!eye.valid) {
    if (!camera) return false;
    RenderView seen = *this;
    seen.eye = RenderEye::Of(*camera);
    return seen.Project(world, pixel, ppu);
  }
  Vec3 c = eye.position;
  float d = world.z - c.z;
  float half = eye.orthographic ? eye.orthographicSize : d * eye.tanHalfFov;
  if (!eye.orthographic && d < eye.nearClip) return false;
  // Keeps the division below from zero and negative scales, as with an orthographic size of 0, or
  // a point level with the eye when the near clip is 0.
  if (half <= 0) return false;
  ppu = height / (2 * half);
  pixel = {width * 0.5f + (world.x - c.x) * ppu, height * 0.5f - (world.y - c.y) * ppu};
  return true;
}

// Cuts the copy to the w by h area, taking only the matching part of the source. A source 100
// texels wide drawn 200 wide at x = -50 has kx = 0.5 and x0 = 0, so u0 = 50 * 0.5 = 25 and the
// first 25 texels are left out.
void CopyInside(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect& dst, int w, int h) {
  SDL_Rect s{0, 0, 0, 0};
  if (src) s = *src;
  else SDL_QueryTexture(t, nullptr, nullptr, &s.w, &s.h);
  if (dst.w <= 0 || dst.h <= 0 || s.w <= 0 || s.h <= 0) return;
  float x0 = std::max(dst.x, 0.0f), y0 = std::max(dst.y, 0.0f);
  float x1 = std::min(dst.x + dst.w, static_cast<float>(w)), y1 = std::min(dst.y + dst.h, static_cast<float>(h));
  if (x0 >= x1 || y0 >= y1) return;
  // Wholly inside, the copy goes through unchanged, with no rounding to whole texels.
  if (x0 == dst.x && y0 == dst.y && x1 == dst.x + dst.w && y1 == dst.y + dst.h) {
    DrawCalls::RenderCopyF(r, t, &s, &dst);
    return;
  }
  float kx = s.w / dst.w, ky = s.h / dst.h;  // texels per pixel
  // Near edges round down and far edges up, so a texel that is partly visible stays in. The clamp
  // keeps rounding errors from reaching outside the source.
  auto texel = [](float v, int n, bool up) {
    return std::clamp(static_cast<int>(up ? std::ceil(v) : std::floor(v)), 0, n);
  };
  int u0 = texel((x0 - dst.x) * kx, s.w, false), u1 = texel((x1 - dst.x) * kx, s.w, true);
  int v0 = texel((y0 - dst.y) * ky, s.h, false), v1 = texel((y1 - dst.y) * ky, s.h, true);
  if (u1 <= u0 || v1 <= v0) return;
  SDL_Rect cut{s.x + u0, s.y + v0, u1 - u0, v1 - v0};
  SDL_FRect place{x0, y0, x1 - x0, y1 - y0};
  // The software renderer truncates the place's corner and size apart: a cut edge is reached whole.
  if (x1 < dst.x + dst.w) place.w = x1 - std::floor(x0);
  // From y0 = 700.5 to a cut at 720 the height would be 19.5, truncated to 19 from row 700, one
  // row short. Measured from 700 it is 20.
  if (y1 < dst.y + dst.h) place.h = y1 - std::floor(y0);
  DrawCalls::RenderCopyF(r, t, &cut, &place);
}

// Packs red in the top byte down to alpha in the lowest, whichever order the image has; green and
// alpha sit at the same bytes in both. A place outside gives 0, the same as a fully transparent
// black pixel.
uint32_t FrameImage::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
  uint8_t r = p[bgra ? 2 : 0], b = p[bgra ? 0 : 2];
  return (uint32_t(r) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(b) << 8) | p[3];
}

// ---------------------------------------------------------------- renderer components

RendererComponent::RendererComponent() {
  _sequence = ++g_sequence;
  WatchActivity();
  Renderer::Register(this);
}
RendererComponent::~RendererComponent() { Renderer::Unregister(this); }

// UINT32_MAX in _shownAt means the component is not listed. Then only its own flag changes, and
// Shown copies that to g_idle when it is listed.
void RendererComponent::SetIdle(bool idle) {
  if (idle == _idle) return;
  _idle = idle;
  if (_shownAt != UINT32_MAX) g_idle[_shownAt] = idle;
}

uint64_t RendererComponent::LayersStamp() { return Layers::SortingStamp(); }

int RendererComponent::WorkOutLayerIndex(uint64_t stamp) const {
  _cachedLayerStamp = stamp;
  _cachedLayerIndex = Layers::SortingLayerIndex(_sortingLayerName);
  // These are the string object's bytes as they lie, not a second string: they own nothing and
  // must not be used as one.
  std::memcpy(_layerBytes, &_sortingLayerName, sizeof(std::string));
  return _cachedLayerIndex;
}

void RendererComponent::SetSortingLayerName(std::string name) {
  _sortingLayerName = std::move(name);
  // The stamp is the one the whole list stands at; when the layers change, DrawCamera works every
  // index out again.
  if (ShownRenderer* shown = ShownCopy()) shown->layer = LayerIndexAt(g_shownLayers);
}
// The taking walk in DrawCamera reads the order from the shown copy, so the copy has to follow the
// field.
void RendererComponent::SetSortingOrder(int order) {
  _sortingOrder = order;
  if (ShownRenderer* shown = ShownCopy()) shown->order = order;
}

// ---------------------------------------------------------------- the service

Renderer& Renderer::Get() {
  static Renderer r;
  return r;
}

// Runs at every registration. The sprite loader and the first offscreen renderer are dealt with
// once, while AddSystem gets the same system on each call.
void Renderer::Install() {
  static bool installed = false;
  if (installed) {
    Engine::AddSystem(&Get());
    return;
  }
  // Set before the steps below, so that a call coming back here from one of them takes the short
  // way.
  installed = true;
  RegisterSpriteLoader();
  if (!g_sdl) MakeOffscreen();
  Engine::AddSystem(&Get());
}

SDL_Renderer* Renderer::Sdl() {
  // Installing makes a renderer only the first time. If that failed, this returns null until an
  // offscreen size or a window is set.
  if (!g_sdl) Install();
  return g_sdl;
}
uint64_t Renderer::Generation() { return g_generation; }

namespace {
// The output size, kept to what the display shows of a window.
void OutputSize(int& w, int& h) {
  w = h = 0;
  if (!Renderer::Sdl()) return;
  // Offscreen, the screen is the surface (SDL would answer with a render target's size while one is set).
  if (!g_window && g_surface) {
    w = g_surface->w, h = g_surface->h;
    return;
  }
  SDL_GetRendererOutputSize(g_sdl, &w, &h);
  // The shown size can only shrink the output: a window output of 1920 by 1080 with 1280 by 720
  // shown gives 1280 by 720.
  if (g_window && g_shownW > 0 && g_shownH > 0) w = std::min(w, g_shownW), h = std::min(h, g_shownH);
}

// The screen part of the target as the viewport.
void ScreenViewport(SDL_Renderer* r) {
  int w = 0, h = 0, fullW = 0, fullH = 0;
  OutputSize(w, h);
  SDL_GetRendererOutputSize(r, &fullW, &fullH);
  SDL_Rect shown{0, 0, w, h};
  // Null makes the whole target the viewport; otherwise drawing is confined to the shown part at
  // the top left.
  SDL_RenderSetViewport(r, w == fullW && h == fullH ? nullptr : &shown);
}
}  // namespace

int Renderer::Width() {
  int w, h;
  OutputSize(w, h);
  return w;
}
int Renderer::Height() {
  int w, h;
  OutputSize(w, h);
  return h;
}

void Renderer::SetShownSize(int width, int height) { g_shownW = std::max(0, width), g_shownH = std::max(0, height); }

void Renderer::SetOffscreenSize(int width, int height) {
  width = std::max(1, width), height = std::max(1, height);
  // An unchanged size keeps the renderer and its textures. While a window is attached, a new size
  // is only remembered, for when drawing goes offscreen again.
  if (width == g_offW && height == g_offH && (g_sdl || g_window)) return;
  g_offW = width, g_offH = height;
  if (!g_window) MakeOffscreen();
}

void Renderer::AttachWindow(SDL_Window* window) {
  if (window == g_window && g_sdl) return;
  g_window = window;
  if (!window) {
    MakeOffscreen();
    return;
  }
  DestroyRenderer();
  g_sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  // The fallbacks go from accelerated to software in the window, then to offscreen with the window
  // let go, after which ShowsFrames is false.
  if (!g_sdl) g_sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!g_sdl) {
    Log::Error(std::string("Renderer: cannot draw into the window: ") + SDL_GetError());
    g_window = nullptr;
    MakeOffscreen();
    return;
  }
  SDL_SetRenderDrawBlendMode(g_sdl, SDL_BLENDMODE_BLEND);
}

// This does not list the component: it sets the watcher, and Shown lists it once it is active and
// enabled.
void Renderer::Register(RendererComponent* r) {
  World::SetActivityWatcher(&Renderer::Shown);
  Install();
}
// The last entry moves into the freed place in both lists, so removal takes constant time and the
// list's order means nothing. When the last entry itself leaves, it is first given its own index
// again, which is why _shownAt is reset at the end and not before.
void Renderer::Unregister(RendererComponent* r) {
  if (r->_shownAt == UINT32_MAX) return;
  auto& shown = RendererComponent::s_shown;
  shown.back().renderer->_shownAt = r->_shownAt;
  shown[r->_shownAt] = shown.back();
  g_idle[r->_shownAt] = g_idle.back();
  shown.pop_back();
  g_idle.pop_back();
  r->_shownAt = UINT32_MAX;
}
void Renderer::Shown(Component* c) {
  auto* r = static_cast<RendererComponent*>(c);  // only renderers watch their activity
  bool shown = r->IsActiveAndEnabled();
  // A call that brings no change ends here, so a component is never listed twice.
  if (shown == (r->_shownAt != UINT32_MAX)) return;
  if (!shown) return Unregister(r);
  ShownRenderer copy{};
  copy.renderer = r;
  copy.object = r->GetGameObject();
  copy.sequence = r->_sequence;
  copy.layer = r->LayerIndexAt(g_shownLayers);
  copy.order = r->_sortingOrder;
  r->CopyShown(copy);
  r->_shownAt = static_cast<uint32_t>(RendererComponent::s_shown.size());
  RendererComponent::s_shown.push_back(copy);
  g_idle.push_back(r->_idle);
}
void Renderer::Register(Camera* c) {
  g_cameras.push_back(c);
  Install();
}
void Renderer::Unregister(Camera* c) { EraseOne(g_cameras, c); }
void Renderer::Register(Canvas* c) {
  g_canvases.push_back(c);
  Install();
}
void Renderer::Unregister(Canvas* c) { EraseOne(g_canvases, c); }
const std::vector<Camera*>& Renderer::Cameras() { return g_cameras; }
const std::vector<Canvas*>& Renderer::Canvases() { return g_canvases; }
void Renderer::SetCanvasDrawer(CanvasDrawer drawer) { g_canvasDrawer = drawer; }
void Renderer::SetCanvasFitter(CanvasFitter fitter) { g_canvasFitter = fitter; }

// A window's frame is painted and presented now. Offscreen, nothing is painted: the canvases are
// fitted and the frame is marked stale, so the first ReadPixels that wants it paints it.
// OnFrameDrawn is invoked either way.
void Renderer::Render() {
  if (g_window && g_sdl) {
    DrawFrame();
    SDL_RenderPresent(g_sdl);
    _stale = true;  // the shown buffer is gone: a later read draws the frame again
    OnFrameShown.Invoke();
    return;
  }
  FitCanvases();
  _stale = true;
  OnFrameDrawn.Invoke();
}

void Renderer::OnWorldReset() {
  _drawn = _painted = 0;
  _stale = true;
}

void Renderer::Flush() {
  if (g_sdl) SDL_RenderFlush(g_sdl);
}

bool Renderer::ShowsFrames() { return g_window && g_sdl; }

// A renderer replaced since the last paint also makes the frame stale, for the painted pixels went
// with it.
bool Renderer::FrameStale() const { return _stale || _paintedGeneration != g_generation; }

void Renderer::FitCanvases() {
  if (!g_canvasFitter || !Sdl()) return;
  int w, h;
  OutputSize(w, h);
  _fitTargets.clear();
  // The cached sizes go by index, but each is checked against the rectangle and target size below,
  // so a camera that moved to another index only costs its size being worked out again.
  if (_fitViews.size() != g_cameras.size()) _fitViews.resize(g_cameras.size());
  for (size_t i = 0; i < g_cameras.size(); ++i) {
    Camera* c = g_cameras[i];
    if (!c->IsActiveAndEnabled()) continue;
    bool own = c->TargetTexture != nullptr;
    int tw = own ? c->TargetTexture->Width() : w, th = own ? c->TargetTexture->Height() : h;
    // The size follows from the rectangle and the target's size alone.
    FitView& v = _fitViews[i];
    if (v.targetWidth != tw || v.targetHeight != th || !(v.rect == c->ViewportRect)) {
      SDL_Rect vp = ViewportOf(c, tw, th);
      v = {c->ViewportRect, tw, th, vp.w, vp.h};
    }
    if (v.width > 0 && v.height > 0) _fitTargets.push_back({c, v.width, v.height});
  }
  g_canvasFitter(_fitTargets.data(), _fitTargets.size(), w, h);
}

void Renderer::DrawFrame() {
  Paint();
  OnFrameDrawn.Invoke();
}

void Renderer::Paint() {
  SDL_Renderer* r = Sdl();
  if (!r) return;
  // Marked fresh before anything is drawn, so that a ReadPixels made by a canvas drawer or OnGui
  // does not start another Paint inside this one.
  _stale = false;
  _paintedGeneration = g_generation;
  ++_painted;
  _drawn = 0;
  SDL_SetRenderTarget(r, nullptr);
  ScreenViewport(r);
  _cameraOrder.clear();
  bool covered = false;  // a camera clears the whole screen: no need to clear it first
  for (Camera* c : g_cameras)
    if (c->IsActiveAndEnabled()) {
      _cameraOrder.push_back(c);
      // Only a camera on the screen itself counts, over the full rectangle and with an opaque
      // background; one with a target texture leaves the screen as it was.
      covered =
          covered || (!c->TargetTexture && c->ViewportRect == Rect{0, 0, 1, 1} && c->BackgroundColor.a >= 1 &&
                      (c->ClearFlags == CameraClearFlags::SolidColor || c->ClearFlags == CameraClearFlags::Skybox));
    }
  if (!covered) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    // SDL clears the whole target whatever the viewport, so the part that is not shown turns black
    // too.
    SDL_RenderClear(r);
  }
  // std::sort is not stable, so equal depths are settled by the order in which the cameras were
  // registered.
  std::sort(_cameraOrder.begin(), _cameraOrder.end(), [](Camera* a, Camera* b) {
    if (a->Depth != b->Depth) return a->Depth < b->Depth;
    return std::find(g_cameras.begin(), g_cameras.end(), a) < std::find(g_cameras.begin(), g_cameras.end(), b);
  });
  for (size_t i = 0; i < _cameraOrder.size(); ++i) DrawCamera(_cameraOrder[i]);

  // Set again because DrawCamera can return on an empty viewport with its own target still in
  // place.
  SDL_SetRenderTarget(r, nullptr);
  ScreenViewport(r);
  DrawCanvases(nullptr, Width(), Height());
  OnGui.Invoke();
  SDL_SetRenderTarget(r, nullptr);
}

// Clears the viewport if the camera asks for it, then goes one of two ways. With g_taking set, the
// looks are kept on the tape unsorted; otherwise the renderers are sorted and drawn at once. A
// tape that records without g_taking goes the second way, with the render target left alone.
void Renderer::DrawCamera(Camera* cam) {
  SDL_Renderer* r = g_sdl;
  SDL_Texture* target = cam->TargetTexture ? cam->TargetTexture->Handle() : nullptr;
  // A target texture without a handle means no drawing at all; going on with a null target would
  // draw over the screen.
  if (cam->TargetTexture && !target) return;
  bool taped = DrawTape::Recording() != nullptr;  // the tape is drawn into a target later
  if (!taped) SDL_SetRenderTarget(r, target);
  int tw = target ? cam->TargetTexture->Width() : Width();
  int th = target ? cam->TargetTexture->Height() : Height();
  SDL_Rect vp = ViewportOf(cam, tw, th);
  if (vp.w <= 0 || vp.h <= 0) return;
  DrawCalls::RenderSetViewport(r, &vp);
  if (cam->ClearFlags == CameraClearFlags::SolidColor || cam->ClearFlags == CameraClearFlags::Skybox) {
    const Color& c = cam->BackgroundColor;
    auto b = [](float f) { return static_cast<Uint8>(std::lround(Mathf::Clamp01(f) * 255)); };
    // With blending off, the background's alpha is written as it is instead of being mixed with
    // the old pixels. Blending comes back for what is drawn next.
    DrawCalls::SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    DrawCalls::SetRenderDrawColor(r, b(c.r), b(c.g), b(c.b), b(c.a));
    SDL_Rect all{0, 0, vp.w, vp.h};
    DrawCalls::RenderFillRect(r, &all);
    DrawCalls::SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  }
  RenderView view{r, cam, vp.w, vp.h, RenderEye::Of(*cam)};
  uint64_t layers = RendererComponent::LayersStamp();
  _sorted.clear();
  if (DrawTape* tape = g_taking ? DrawTape::Recording() : nullptr) {
    // Taken: each renderer's look kept in its place, sorted and drawn when the tape is played.
    tape->SetView(view.eye, vp.w, vp.h);
    int kept = 0;
    // The idle ones keep nothing: they are passed by unread.
    auto& shown = RendererComponent::s_shown;
    if (layers != g_shownLayers) {  // the sorting layers changed: every index is worked out again
      g_shownLayers = layers;
      for (ShownRenderer& s : shown) s.layer = s.renderer->LayerIndexAt(layers);
    }
    g_busy.clear();
    if (g_busy.capacity() < shown.capacity()) g_busy.reserve(shown.capacity());  // grown with them
    for (size_t i = 0; i < g_idle.size(); ++i)
      if (!g_idle[i]) g_busy.push_back(static_cast<uint32_t>(i));
    size_t n = g_busy.size();
    for (size_t i = 0; i < n; ++i) {
      // The walk waits on memory: copies a few places on are fetched, then their objects, whose
      // flags and pose lie in their first two lines. Shown, a renderer is enabled.
      if (i + 8 < n) Fetch<2>(&shown[g_busy[i + 8]]);
      if (i + 4 < n) Fetch<2>(shown[g_busy[i + 4]].object);
      ShownRenderer& s = shown[g_busy[i]];
      const GameObject* object = s.object;
      if (!object->ActiveInHierarchy() || !object->IsLive() || !cam->Renders(object->layer)) continue;
      // The sorting key comes in two parts: layer, order and sequence here, and the depth with
      // BeginPlace once there is something to keep.
      tape->NextPlace(s.layer, s.order, s.sequence);
      // Three ways to be kept: the copy's own function, else the virtual Keep, and when that
      // answers false, an ordinary Draw made while the tape records.
      if (s.keep) {
        s.keep(s, *tape);
      } else if (!s.renderer->Keep(*tape)) {
        tape->BeginPlace(object->GetTransform().Position().z);
        s.renderer->Draw(view);
      }
      ++kept;
    }
    tape->EndPlaces();
    _drawn += kept;
    DrawCanvases(cam, vp.w, vp.h);
    return;
  }
  // This way reads the components themselves and asks for layer indexes at the current stamp, so
  // the shown copies and g_shownLayers stay as they are.
  for (const ShownRenderer& s : RendererComponent::s_shown) {
    RendererComponent* rc = s.renderer;
    if (!rc->IsActiveAndEnabled() || !cam->Renders(rc->GetGameObject()->layer)) continue;
    _sorted.push_back(
        {rc->LayerIndexAt(layers), rc->_sortingOrder, rc->GetTransform().Position().z, rc->_sequence, rc});
  }
  // No two components share a sequence, so the order is complete: renderers equal in all else keep
  // the order they were made in from frame to frame.
  std::sort(_sorted.begin(), _sorted.end(), [](const SortItem& a, const SortItem& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.z != b.z) return a.z > b.z;  // farther first
    return a.sequence < b.sequence;
  });
  for (auto& item : _sorted) item.renderer->Draw(view);
  _drawn += static_cast<int>(_sorted.size());
  DrawCanvases(cam, vp.w, vp.h);
  if (taped) return;
  SDL_SetRenderTarget(r, nullptr);
  ScreenViewport(r);
}

// A null camera stands for the screen itself, as in Paint; DrawCamera passes its own camera and
// viewport size.
void Renderer::DrawCanvases(const Camera* forCamera, int width, int height) {
  if (g_canvasDrawer) g_canvasDrawer(forCamera, g_sdl, width, height);
}

bool Renderer::ReadPixels(FrameImage& out, const Camera* camera) {
  if (camera && camera->TargetTexture) return ReadPixels(out, *camera->TargetTexture);
  SDL_Renderer* r = Sdl();
  if (!r) return false;
  // Painting only a stale frame lets several reads of one offscreen frame share a single paint.
  // After a window's frame is presented, the next read paints again.
  if (Get().FrameStale()) Get().Paint();
  SDL_Texture* old = SDL_GetRenderTarget(r);
  SDL_SetRenderTarget(r, nullptr);
  out.width = Width();
  out.height = Height();
  out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
  SDL_Rect shown{0, 0, out.width, out.height};
  out.bgra = false;
  bool ok = SDL_RenderReadPixels(r, &shown, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), out.width * 4) == 0;
  SDL_SetRenderTarget(r, old);
  return ok;
}

namespace {
// The texture's pixels as they stand, nothing drawn for them.
bool ReadTarget(FrameImage& out, RenderTexture& texture, bool bgra = false) {
  SDL_Renderer* r = Renderer::Sdl();
  SDL_Texture* t = texture.Handle();
  if (!r || !t) return false;
  // The current target is set aside and put back, so a read can come in the midst of other
  // drawing.
  SDL_Texture* old = SDL_GetRenderTarget(r);
  SDL_SetRenderTarget(r, t);
  out.width = texture.Width();
  out.height = texture.Height();
  out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
  out.bgra = bgra;
  bool ok = SDL_RenderReadPixels(r, nullptr, bgra ? SDL_PIXELFORMAT_BGRA32 : SDL_PIXELFORMAT_RGBA32, out.rgba.data(),
                                 out.width * 4) == 0;
  SDL_SetRenderTarget(r, old);
  return ok;
}
}  // namespace

bool Renderer::ReadPixels(FrameImage& out, RenderTexture& texture) {
  // A camera may draw into this texture as part of the frame, so a stale frame is painted before
  // the texture is read.
  if (Sdl() && Get().FrameStale()) Get().Paint();
  return ReadTarget(out, texture);
}

bool Renderer::DrawCameraInto(Camera& camera, const std::shared_ptr<RenderTexture>& target) {
  SDL_Renderer* r = Sdl();
  if (!r || !target || !target->Handle()) return false;
  SDL_Texture* old = SDL_GetRenderTarget(r);
  // The camera borrows the target for one draw. Meanwhile own holds the reference to its usual
  // texture, so that texture lives on and can be given back.
  std::shared_ptr<RenderTexture> own = std::exchange(camera.TargetTexture, target);
  Get().DrawCamera(&camera);
  camera.TargetTexture = std::move(own);
  SDL_SetRenderTarget(r, old);
  return true;
}

TextureReadBack::Result Renderer::ReadCamera(FrameImage& out, Camera& camera,
                                             const std::shared_ptr<RenderTexture>& target, TextureReadBack& reader) {
  if (!DrawCameraInto(camera, target)) return TextureReadBack::Result::Failed;
  if (DrawTape::Recording()) return TextureReadBack::Result::Queued;  // kept on the tape: nothing drawn yet
  return reader.Start(*target, out);
}

void DrawTape::Take(Camera& camera, const std::shared_ptr<RenderTexture>& target) {
  Clear();
  // Without a renderer, or while another tape is taking a camera, the tape stays cleared.
  if (!Renderer::Sdl() || g_taking) return;
  static FrameImage unused;
  static TextureReadBack reader;
  FetchForRefill();
  g_taking = true;
  Record(this);
  Filled();
  // The image and the reader only fill the parameters: with a tape recording, ReadCamera returns
  // before it touches either. Recording and g_taking must both be set by now, or DrawCamera would
  // draw instead of keeping looks.
  Renderer::ReadCamera(unused, camera, target, reader);
  Record(nullptr);
  g_taking = false;
}

bool DrawTape::DrawInto(RenderTexture& target, FrameImage& out) const {
  SDL_Renderer* r = Renderer::Sdl();
  SDL_Texture* t = target.Handle();
  // A tape that cannot be played leaves both the target and the image untouched.
  if (!r || !t || !Playable()) return false;
  SDL_Texture* old = SDL_GetRenderTarget(r);
  SDL_SetRenderTarget(r, t);
  Play(r);
  SDL_SetRenderTarget(r, old);
  return ReadTarget(out, target, true);
}

// ---------------------------------------------------------------- read-back without a stall

namespace {
// The buffer calls of OpenGL 2.1 (and the fences of 3.2 when there), looked up once per renderer.
struct PixelBufferCalls {
  PFNGLGENBUFFERSPROC genBuffers = nullptr;
  PFNGLDELETEBUFFERSPROC deleteBuffers = nullptr;
  PFNGLBINDBUFFERPROC bindBuffer = nullptr;
  PFNGLBUFFERDATAPROC bufferData = nullptr;
  PFNGLMAPBUFFERPROC mapBuffer = nullptr;
  PFNGLUNMAPBUFFERPROC unmapBuffer = nullptr;
  void(APIENTRY* readPixels)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*) = nullptr;
  void(APIENTRY* pixelStorei)(GLenum, GLint) = nullptr;
  // Null without sync support. A read then carries no fence, and Collect maps the buffer straight
  // away, waiting if it must.
  PFNGLFENCESYNCPROC fenceSync = nullptr;
  PFNGLCLIENTWAITSYNCPROC clientWaitSync = nullptr;
  PFNGLDELETESYNCPROC deleteSync = nullptr;
  void(APIENTRY* getIntegerv)(GLenum, GLint*) = nullptr;
  uint64_t generation = 0;
  bool ok = false;
};

// The calls when the current renderer draws with OpenGL, else null.
const PixelBufferCalls* PixelBuffers() {
  static PixelBufferCalls calls;
  // The lookup runs once a generation whether it succeeds or not, so a renderer that does not use
  // OpenGL is turned down by ok alone from then on.
  if (calls.generation == g_generation) return calls.ok ? &calls : nullptr;
  calls = PixelBufferCalls{};
  calls.generation = g_generation;
  SDL_RendererInfo info;
  if (!g_sdl || !g_window || SDL_GetRendererInfo(g_sdl, &info) != 0 || SDL_strcmp(info.name, "opengl") != 0)
    return nullptr;
  auto get = [](auto& f, const char* name) {
    f = reinterpret_cast<std::remove_reference_t<decltype(f)>>(SDL_GL_GetProcAddress(name));
  };
  get(calls.genBuffers, "glGenBuffers");
  get(calls.deleteBuffers, "glDeleteBuffers");
  get(calls.bindBuffer, "glBindBuffer");
  get(calls.bufferData, "glBufferData");
  get(calls.mapBuffer, "glMapBuffer");
  get(calls.unmapBuffer, "glUnmapBuffer");
  get(calls.readPixels, "glReadPixels");
  get(calls.pixelStorei, "glPixelStorei");
  get(calls.getIntegerv, "glGetIntegerv");
  // All nine are needed; the fences are not among them, as reading works without.
  calls.ok = calls.genBuffers && calls.deleteBuffers && calls.bindBuffer && calls.bufferData && calls.mapBuffer &&
             calls.unmapBuffer && calls.readPixels && calls.pixelStorei && calls.getIntegerv;
  if (SDL_GL_ExtensionSupported("GL_ARB_sync")) {
    get(calls.fenceSync, "glFenceSync");
    get(calls.clientWaitSync, "glClientWaitSync");
    get(calls.deleteSync, "glDeleteSync");
    // The three fence calls count together or not at all: later code tests fenceSync alone before
    // using a fence.
    if (!calls.fenceSync || !calls.clientWaitSync || !calls.deleteSync) calls.fenceSync = nullptr;
  }
  return calls.ok ? &calls : nullptr;
}

void CopyInto(void* pUser, const uint8_t* pPixels, int pWidth, int pHeight, int pPitch, bool pBgra) {
  auto& out = *static_cast<FrameImage*>(pUser);
  out.width = pWidth;
  out.height = pHeight;
  out.bgra = pBgra;
  // Collect passes a pitch of width times 4, so the rows lie without gaps, as FrameImage::At
  // expects.
  out.rgba.resize(static_cast<size_t>(pPitch) * pHeight);
  std::memcpy(out.rgba.data(), pPixels, out.rgba.size());
}
}  // namespace

TextureReadBack::~TextureReadBack() {
  Drop();
  // A buffer of an earlier generation went with its renderer, and its number may now name another
  // buffer, so it is deleted only under the renderer that made it.
  const PixelBufferCalls* gl = _buffer && _generation == g_generation ? PixelBuffers() : nullptr;
  if (gl) gl->deleteBuffers(1, &_buffer);
}

// Gives up a read under way but keeps _buffer and _bytes, so that the next read of the same size
// uses the same storage.
void TextureReadBack::Drop() {
  const PixelBufferCalls* gl = _fence && _generation == g_generation ? PixelBuffers() : nullptr;
  if (gl && gl->fenceSync) gl->deleteSync(static_cast<GLsync>(_fence));
  _fence = nullptr;
  _texture = nullptr;
  _stage = Stage::None;
}

// Any earlier read not yet collected is dropped. Without the OpenGL calls the pixels are read here
// and the answer is Ready. With them the texture is only noted, and the first Collect queues the
// read; until then the texture must stay alive and keep its picture.
TextureReadBack::Result TextureReadBack::Start(RenderTexture& texture, FrameImage& out) {
  Drop();
  const PixelBufferCalls* gl = PixelBuffers();
  SDL_Renderer* r = Renderer::Sdl();
  SDL_Texture* t = texture.Handle();
  if (!r || !t) return Result::Failed;
  if (!gl) return ReadTarget(out, texture, Bgra) ? Result::Ready : Result::Failed;
  if (_generation != g_generation) _buffer = 0, _bytes = 0;  // died with its renderer
  _generation = g_generation;
  _texture = t;
  _width = texture.Width();
  _height = texture.Height();
  _bgra = Bgra;
  _eitherOrder = EitherOrder;
  _stage = Stage::Drawn;
  return Result::Queued;
}

void TextureReadBack::Queue() {
  // Collect has already found the calls for this generation, so the pointer is not null here.
  const PixelBufferCalls& gl = *PixelBuffers();
  SDL_Renderer* r = Renderer::Sdl();
  size_t bytes = static_cast<size_t>(_width) * _height * 4;
  SDL_Texture* old = SDL_GetRenderTarget(r);
  SDL_SetRenderTarget(r, _texture);
  // SDL gathers its drawing into batches. They have to be issued before OpenGL is called directly,
  // or the read would miss them.
  SDL_RenderFlush(r);
  if (!_buffer) gl.genBuffers(1, &_buffer);
  gl.bindBuffer(GL_PIXEL_PACK_BUFFER, _buffer);
  // Storage is allocated only when the size changes; 1280 by 720 takes 3,686,400 bytes.
  if (bytes != _bytes) {
    gl.bufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_READ);
    _bytes = bytes;
  }
  if (_eitherOrder) {  // the order the driver keeps the texture in: a plain copy
    GLint format = 0, type = 0;
    gl.getIntegerv(GL_IMPLEMENTATION_COLOR_READ_FORMAT, &format);
    gl.getIntegerv(GL_IMPLEMENTATION_COLOR_READ_TYPE, &type);
    // On a little-endian machine the packed type lays its bytes out just as four single bytes do.
    // Any other answer, zero included, leaves the order that was asked for.
    bool plain = type == GL_UNSIGNED_BYTE || (type == GL_UNSIGNED_INT_8_8_8_8_REV && SDL_BYTEORDER == SDL_LIL_ENDIAN);
    if (plain && (format == GL_RGBA || format == GL_BGRA)) _bgra = format == GL_BGRA;
  }
  // With these two settings each row takes width times 4 bytes with nothing between rows, as the
  // buffer's size and the pitch given to the sink assume.
  gl.pixelStorei(GL_PACK_ALIGNMENT, 4);
  gl.pixelStorei(GL_PACK_ROW_LENGTH, 0);
  // A target's rows lie top first in its framebuffer (the renderer draws targets upside down).
  gl.readPixels(0, 0, _width, _height, _bgra ? GL_BGRA : GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // While a pack buffer is bound, reads go into it and the null pointer above is an offset, so
  // leaving it bound would divert later reads by SDL.
  gl.bindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  if (gl.fenceSync) _fence = gl.fenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  SDL_SetRenderTarget(r, old);
  // The read is now queued ahead of any later drawing, so the texture is no longer needed.
  _texture = nullptr;
  _stage = Stage::Reading;
}

bool TextureReadBack::Collect(FrameImage& out, bool wait) { return Collect(&CopyInto, &out, wait); }

// False can mean that nothing was started, that the read is not finished, or that it was lost.
// Only an unfinished read keeps its stage, so only then can another call still bring the pixels.
bool TextureReadBack::Collect(Sink sink, void* user, bool wait) {
  if (_stage == Stage::None) return false;
  const PixelBufferCalls* gl = _generation == g_generation ? PixelBuffers() : nullptr;
  if (!gl) {  // its renderer is gone, and the read with it
    _fence = nullptr;
    _stage = Stage::None;
    return false;
  }
  if (_stage == Stage::Drawn) Queue();
  if (_fence && !wait) {
    // A timeout of zero only asks. With wait set, or without a fence, mapBuffer below blocks until
    // the copy is done.
    GLenum state = gl->clientWaitSync(static_cast<GLsync>(_fence), 0, 0);
    if (state != GL_ALREADY_SIGNALED && state != GL_CONDITION_SATISFIED) return false;  // not there yet
  }
  // Ends the read before mapping, so a failed map is not tried again. The size, byte order and
  // buffer survive Drop and are used below.
  Drop();
  gl->bindBuffer(GL_PIXEL_PACK_BUFFER, _buffer);
  const auto* pixels = static_cast<const uint8_t*>(gl->mapBuffer(GL_PIXEL_PACK_BUFFER, GL_READ_ONLY));
  if (pixels) {
    // The pointer holds only until the unmap, so the sink has to copy or finish with the pixels
    // before it returns.
    sink(user, pixels, _width, _height, _width * 4, _bgra);
    gl->unmapBuffer(GL_PIXEL_PACK_BUFFER);
  }
  gl->bindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  return pixels != nullptr;
}
