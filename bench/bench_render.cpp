// A 1280x720 frame of 300 sprites drawn through the platform, beside the same textures drawn with
// bare SDL_RenderCopy calls on the same renderer. Both run headless on the software renderer.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <vector>

#include "alloc_counter.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace {
constexpr int kSprites = 300;

// rects[i] belongs to the i-th object created, while sprites holds only the eight pictures those
// objects share.
struct Scene {
  std::vector<std::shared_ptr<Sprite>> sprites;
  std::vector<SDL_FRect> rects;  // where the platform draws each sprite
};

// Resets the world and reseeds the generator on each call, so every benchmark run gets the same
// layout.
Scene Build() {
  Log::SetLevel(LogLevel::Error);
  EngineOptions o;
  o.headless = true;
  o.virtualClock = true;
  Engine::Init(o);
  Engine::ResetWorld();
  Renderer::Install();
  Renderer::SetOffscreenSize(1280, 720);
  Random::Seed(7);
  auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
  cam->GetTransform().SetPosition(Vec3{0, 0, -10});
  // The size is half the view height in units: 720 / (2 * 3.6) = 100.
  cam->OrthographicSize = 3.6f;  // 100 pixels per unit
  Scene s;
  for (int k = 0; k < 8; ++k) {  // eight pictures of 48x48 pixels
    std::vector<uint8_t> px(48 * 48 * 4);
    for (size_t i = 0; i < px.size(); i += 4)
      px[i] = 30 * k, px[i + 1] = 255 - 30 * k, px[i + 2] = 128, px[i + 3] = 200;
    s.sprites.push_back(Sprite::FromPixels(48, 48, px.data(), 100));
  }
  for (int i = 0; i < kSprites; ++i) {
    auto* g = GameObject::Create("S");
    // Half a sprite is 0.24 units, so the furthest edges reach 6.24 and 3.54, inside the half view
    // of 6.4 by 3.6, and nothing is clipped.
    Vec2 p{Random::Range(-6.0f, 6.0f), Random::Range(-3.3f, 3.3f)};
    g->GetTransform().SetPosition(p);
    auto* r = g->AddComponent<SpriteRenderer>();
    r->SetSprite(s.sprites[i % s.sprites.size()]);
    r->SetSortingOrder(i % 5);
    // Pixel rows grow downwards, so y is negated; 24 is half the picture. A position of (1, 2)
    // gives a corner at (716, 136).
    s.rects.push_back({640 + p.x * 100 - 24, 360 - p.y * 100 - 24, 48, 48});
  }
  return s;
}

void BM_RenderPlatform(benchmark::State& state) {
  Scene s = Build();
  // Untimed frames come first, to keep one-time work out of the timing and the allocation count.
  for (int i = 0; i < 5; ++i) Renderer::Get().DrawFrame();
  AllocScope allocs;
  for (auto _ : state) Renderer::Get().DrawFrame();
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocs.Since()) / state.iterations());
  Engine::ResetWorld();
}
BENCHMARK(BM_RenderPlatform)->Unit(benchmark::kMicrosecond);

void BM_RenderBareSdl(benchmark::State& state) {
  Scene s = Build();
  SDL_Renderer* r = Renderer::Sdl();
  std::vector<SDL_Texture*> textures;
  // Fetched before the loop, so the timing covers only drawing; s keeps the sprites alive while
  // the raw pointers are in use.
  for (auto& sp : s.sprites) textures.push_back(sp->TextureFor(48, 48));
  for (auto _ : state) {
    SDL_SetRenderDrawColor(r, 48, 76, 120, 255);
    SDL_RenderClear(r);
    for (int i = 0; i < kSprites; ++i) {
      // The same modulo as in Build: sprite 9 gets picture 1 and rects[9]. Drawing follows
      // creation order, not sorting order.
      SDL_Texture* t = textures[i % textures.size()];
      SDL_SetTextureColorMod(t, 255, 255, 255);
      SDL_SetTextureAlphaMod(t, 255);
      SDL_RenderCopyF(r, t, nullptr, &s.rects[i]);
    }
  }
  Engine::ResetWorld();
}
BENCHMARK(BM_RenderBareSdl)->Unit(benchmark::kMicrosecond);

// A label drawn every frame renders its text once.
void BM_LabelUnchanged(benchmark::State& state) {
  // The returned Scene is dropped but its 300 objects stay in the world, so drawing them is part
  // of the frame measured.
  Build();
  auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
  auto* g = GameObject::Create("Label", canvas->GetGameObject());
  RectTransform::Of(g)->SizeDelta = {600, 100};
  auto* label = g->AddComponent<Label>();
  label->Text = "Score <color=#ffcc00>1200</color>";
  Renderer::Get().DrawFrame();
  AllocScope allocs;
  for (auto _ : state) Renderer::Get().DrawFrame();
  // A total that includes the untimed first frame, not a per-frame figure.
  state.counters["renders"] = label->RenderCount();
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocs.Since()) / state.iterations());
  Engine::ResetWorld();
}
BENCHMARK(BM_LabelUnchanged)->Unit(benchmark::kMicrosecond);
}  // namespace
