/*
 * Tests place a camera and sprites, step the harness, then compare colours read back from a
 * 200x100 frame. At the default camera size, 5 units of half height span 50 pixels, so a unit is
 * 10 pixels and world (3, 0) lands on pixel (130, 50).
 */
#pragma once
// Headless drawing fixture: a small offscreen frame and helpers to read it back.
#include "Harness.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"

class DrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Renderer::Install();
    Renderer::SetOffscreenSize(200, 100);
    // Later names draw over earlier ones whatever the order within a layer: Front at 0 covers Back
    // at 5.
    Layers::SetNames({}, {"Default", "Back", "Front"});
  }
  // Layer names are static and outlive the test, so they are replaced before the next one.
  void TearDown() override { Layers::Load(); }

  Camera* MakeCamera(Vec3 position = {0, 0, -10}, float size = 5) {
    auto* g = GameObject::Create("Camera");
    g->GetTransform().SetPosition(position);
    auto* c = g->AddComponent<Camera>();
    c->OrthographicSize = size;
    c->BackgroundColor = Color::Black();
    return c;
  }
  // By default 10 pixels at 10 per unit make one unit; a ppu of 5 would make two.
  static std::shared_ptr<Sprite> Solid(uint8_t r, uint8_t g, uint8_t b, int size = 10, float ppu = 10) {
    std::vector<uint8_t> px(size * size * 4);
    for (int i = 0; i < size * size; ++i) px[i * 4] = r, px[i * 4 + 1] = g, px[i * 4 + 2] = b, px[i * 4 + 3] = 255;
    return Sprite::FromPixels(size, size, px.data(), ppu);
  }
  SpriteRenderer* MakeSprite(std::shared_ptr<Sprite> s, Vec3 position, const char* layer = "Default", int order = 0) {
    auto* g = GameObject::Create("Sprite");
    g->GetTransform().SetPosition(position);
    auto* r = g->AddComponent<SpriteRenderer>();
    r->SetSprite(std::move(s));
    r->SetSortingLayerName(layer);
    r->SetSortingOrder(order);
    return r;
  }
  // Frames as a window shows them: each one drawn (read back) when it ends.
  void DrawnSteps(int frames = 1) {
    FrameImage f;
    for (int i = 0; i < frames; ++i) {
      h.Step();
      // Headless, an unread frame is never painted, so reading only after the loop would paint
      // just the last one.
      EXPECT_TRUE(Renderer::ReadPixels(f));
    }
  }
  // Pixel at (x, y) from the top-left, 0xRRGGBBAA.
  uint32_t Pixel(int x, int y) {
    FrameImage f;
    EXPECT_TRUE(Renderer::ReadPixels(f));
    return f.At(x, y);
  }
  static uint8_t Red(uint32_t p) { return p >> 24; }
  static uint8_t Green(uint32_t p) { return (p >> 16) & 255; }
  static uint8_t Blue(uint32_t p) { return (p >> 8) & 255; }

  // Constructed before SetUp and destroyed after TearDown, so it exists throughout both.
  Harness h;
};
