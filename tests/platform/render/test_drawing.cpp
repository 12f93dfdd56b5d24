#include <algorithm>
#include <cmath>
#include <functional>

#include "DrawFixture.h"
#include "TempContent.h"
#include "platform/core/Resources.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SvgCheck.h"
#include "platform/render/TrailRenderer.h"

constexpr uint32_t kRed = 0xff0000ff, kBlue = 0x0000ffff, kBlack = 0x000000ff;

TEST_F(DrawTest, SortingLayerThenOrderDecidesWhichSpriteIsOnTop) {
  struct Case {
    const char* layerA;
    int orderA;
    float zA;
    const char* layerB;
    int orderB;
    float zB;
    uint32_t top;
  } cases[] = {
      {"Front", 0, 0, "Back", 5, 0, kRed},  // layer beats order
      {"Back", 0, 0, "Front", -5, 0, kBlue},
      {"Default", 2, 0, "Default", 1, 0, kRed},  // order within a layer
      {"Default", 1, 0, "Default", 1, 1, kRed},  // then the nearer one
      {"Default", 1, 1, "Default", 1, 0, kBlue},
      {"Nonexistent", 3, 0, "Back", 0, 0, kBlue},  // unknown layer sorts as the first
  };
  MakeCamera();
  for (auto& c : cases) {
    auto* a = MakeSprite(Solid(255, 0, 0), {0, 0, c.zA}, c.layerA, c.orderA);
    auto* b = MakeSprite(Solid(0, 0, 255), {0, 0, c.zB}, c.layerB, c.orderB);
    h.Step();
    EXPECT_EQ(Pixel(100, 50), c.top) << c.layerA << c.orderA << " vs " << c.layerB << c.orderB;
    DestroyImmediate(a->GetGameObject());
    DestroyImmediate(b->GetGameObject());
  }
}

TEST_F(DrawTest, ChangingTheOrderRedrawsInTheSameFrame) {
  MakeCamera();
  auto* a = MakeSprite(Solid(255, 0, 0), {}, "Default", 0);
  MakeSprite(Solid(0, 0, 255), {}, "Default", 1);
  h.Step();
  EXPECT_EQ(Pixel(100, 50), kBlue);
  a->SetSortingOrder(2);
  h.Step();
  EXPECT_EQ(Pixel(100, 50), kRed);
}

// The layer name is read again whenever it changes, short (held inside the string) or long.
TEST_F(DrawTest, ChangingTheLayerNameRedrawsInTheSameFrame) {
  Layers::SetNames({}, {"Default", "Back", "Fore", "FarAwayBackground", "NearToTheViewerFg"});
  struct Case {
    const char *front, *back;
  } cases[] = {{"Fore", "Back"}, {"NearToTheViewerFg", "FarAwayBackground"}};
  MakeCamera();
  for (auto& c : cases) {
    auto* a = MakeSprite(Solid(255, 0, 0), {}, c.front);
    auto* b = MakeSprite(Solid(0, 0, 255), {}, c.back);
    h.Step();
    EXPECT_EQ(Pixel(100, 50), kRed) << c.front;
    a->SetSortingLayerName(c.back);
    h.Step();
    EXPECT_EQ(Pixel(100, 50), kBlue) << c.front << " now " << a->SortingLayerName();  // the same layer: made later
    DestroyImmediate(a->GetGameObject());
    DestroyImmediate(b->GetGameObject());
  }
}

// A frame draws the renderers active and enabled, however they came to be so or stopped being so.
TEST_F(DrawTest, RenderersAreDrawnWhileActiveAndEnabled) {
  constexpr uint32_t kGreen = 0x00ff00ff;
  MakeCamera();
  GameObject* parent = GameObject::Create("Parent");
  SpriteRenderer* a = MakeSprite(Solid(255, 0, 0), {-3, 0, 0});
  SpriteRenderer* b = MakeSprite(Solid(0, 255, 0), {0, 0, 0});
  SpriteRenderer* c = MakeSprite(Solid(0, 0, 255), {3, 0, 0});
  GameObject* late = nullptr;
  struct Case {
    const char* change;
    std::function<void()> make;
    uint32_t left, middle, right;  // at x -3, 0 and 3
    int drawn;
  };
  const Case cases[] = {
      {"a disabled", [&] { a->SetEnabled(false); }, kBlack, kGreen, kBlue, 2},
      {"a enabled", [&] { a->SetEnabled(true); }, kRed, kGreen, kBlue, 3},
      {"b under an inactive parent",
       [&] {
         parent->SetActive(false);
         b->GetGameObject()->SetParent(parent);
       },
       kRed, kBlack, kBlue, 2},
      {"the parent active", [&] { parent->SetActive(true); }, kRed, kGreen, kBlue, 3},
      {"the parent inactive", [&] { parent->SetActive(false); }, kRed, kBlack, kBlue, 2},
      {"b back at the root", [&] { b->GetGameObject()->SetParent(static_cast<GameObject*>(nullptr)); }, kRed, kGreen,
       kBlue, 3},
      {"a destroyed", [&] { Destroy(a->GetGameObject()); }, kBlack, kGreen, kBlue, 2},
      {"b disabled", [&] { b->SetEnabled(false); }, kBlack, kBlack, kBlue, 1},
      {"c copied to the left",
       [&] {
         Instantiate(c->GetGameObject())->GetTransform().SetPosition(Vec3{-3, 0, 0});
       },
       kBlue, kBlack, kBlue, 2},
      {"a sprite added to an inactive object",
       [&] {
         late = GameObject::Create("Late");
         late->SetActive(false);
         late->AddComponent<SpriteRenderer>()->SetSprite(Solid(255, 0, 0));
       },
       kBlue, kBlack, kBlue, 2},
      {"that object active", [&] { late->SetActive(true); }, kBlue, kRed, kBlue, 3},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.change);
    k.make();
    h.Step();
    EXPECT_EQ(Pixel(70, 50), k.left);
    EXPECT_EQ(Pixel(100, 50), k.middle);
    EXPECT_EQ(Pixel(130, 50), k.right);
    EXPECT_EQ(Renderer::Get().DrawnRenderers(), k.drawn);
  }
  // Drawn from the moment it is added, before it has started.
  MakeSprite(Solid(0, 255, 0), {3, 0, 0});
  Renderer::Get().DrawFrame();
  EXPECT_EQ(Pixel(130, 50), kGreen);
}

TEST_F(DrawTest, OrthographicSizeDecidesWhatIsInView) {
  Camera* cam = MakeCamera({0, 0, -10}, 5);  // 200x100: 10 px per unit, half width 10
  MakeSprite(Solid(255, 0, 0), {8, 0, 0});
  h.Step();
  Vec3 s = cam->WorldToScreenPoint({8, 0, 0});
  EXPECT_FLOAT_EQ(s.x, 180);
  EXPECT_FLOAT_EQ(s.y, 50);
  EXPECT_EQ(Pixel(180, 50), kRed);
  cam->OrthographicSize = 2;  // half width 4: the sprite is out
  h.Step();
  EXPECT_FALSE(cam->InView({8, 0, 0}));
  FrameImage f;
  ASSERT_TRUE(Renderer::ReadPixels(f));
  for (int x = 0; x < 200; x += 5) EXPECT_NE(f.At(x, 50), kRed) << x;
}

TEST_F(DrawTest, FieldOfViewAtADistanceDecidesWhatIsInView) {
  Camera* cam = MakeCamera({0, 0, -10});
  cam->Orthographic = false;
  cam->FieldOfView = 60;  // half height at 10: 5.77
  MakeSprite(Solid(255, 0, 0), {0, 4, 0});
  h.Step();
  Vec3 s = cam->WorldToScreenPoint({0, 4, 0});
  EXPECT_NEAR(s.y, 50 + 4 * 50 / (10 * std::tan(30 * kDeg2Rad)), 0.01);
  EXPECT_EQ(Pixel(100, 100 - static_cast<int>(s.y)), kRed);
  Vec3 back = cam->ScreenToWorldPoint(s);
  EXPECT_NEAR(back.x, 0, 1e-4);
  EXPECT_NEAR(back.y, 4, 1e-4);
  EXPECT_NEAR(back.z, 0, 1e-4);
  cam->FieldOfView = 30;  // half height 2.68: out of view
  h.Step();
  EXPECT_FALSE(cam->InView({0, 4, 0}));
  EXPECT_EQ(Pixel(100, 0), kBlack);
  // A sprite farther away looks smaller.
  cam->FieldOfView = 60;
  auto* far = MakeSprite(Solid(0, 0, 255), {-5, 0, 10});
  (void)far;
  h.Step();
  Vec3 edge = cam->WorldToScreenPoint({-5 + 0.5f, 0, 10});
  Vec3 centre = cam->WorldToScreenPoint({-5, 0, 10});
  EXPECT_NEAR(edge.x - centre.x, 0.5f * 50 / (20 * std::tan(30 * kDeg2Rad)), 0.01);
}

TEST_F(DrawTest, CullingMaskAndRenderTargets) {
  Camera* cam = MakeCamera();
  auto* s = MakeSprite(Solid(255, 0, 0), {});
  s->GetGameObject()->layer = 3;
  cam->CullingMask = ~(1u << 3);
  h.Step();
  EXPECT_EQ(Pixel(100, 50), kBlack);
  cam->CullingMask = 1u << 3;
  cam->TargetTexture = std::make_shared<RenderTexture>(40, 20);
  h.Step();
  EXPECT_EQ(Pixel(100, 50), kBlack);  // the screen no longer shows it
  FrameImage f;
  ASSERT_TRUE(Renderer::ReadPixels(f, cam));
  EXPECT_EQ(f.width, 40);
  EXPECT_EQ(f.At(20, 10), kRed);
  EXPECT_EQ(f.At(2, 2), kBlack);
}

TEST_F(DrawTest, TintFlipAndPivot) {
  MakeCamera();
  std::vector<uint8_t> px(20 * 10 * 4, 255);  // left half white, right half green
  for (int y = 0; y < 10; ++y)
    for (int x = 10; x < 20; ++x) px[(y * 20 + x) * 4] = 0, px[(y * 20 + x) * 4 + 2] = 0;
  auto sprite = Sprite::FromPixels(20, 10, px.data(), 10, {0, 0.5f});
  auto* r = MakeSprite(sprite, {});
  r->SetColor(Color(1, 0, 0, 1));
  h.Step();
  EXPECT_EQ(Pixel(105, 50), kRed);  // pivot at the left edge: white half, tinted red
  EXPECT_EQ(Pixel(95, 50), kBlack);
  EXPECT_EQ(Pixel(115, 50), kBlack);  // green tinted red is black
  r->SetFlipX(true);
  r->SetColor(Color::White());
  h.Step();
  EXPECT_EQ(Green(Pixel(105, 50)), 255);
  EXPECT_EQ(Red(Pixel(105, 50)), 0);
}

// A turned sprite turns about its pivot, counter-clockwise for a positive angle as the world's y points
// up; mirrored, its halves swap inside the same place; its tint still applies.
TEST_F(DrawTest, TurnedSpritesTurnAboutThePivotWithTheirTintAndMirror) {
  MakeCamera();
  std::vector<uint8_t> px(20 * 10 * 4, 255);  // left half white, right half green
  for (int y = 0; y < 10; ++y)
    for (int x = 10; x < 20; ++x) px[(y * 20 + x) * 4] = 0, px[(y * 20 + x) * 4 + 2] = 0;
  auto* r = MakeSprite(Sprite::FromPixels(20, 10, px.data(), 10, {0, 0.5f}), {});
  struct Case {
    float angle;
    bool flipX;
    int nearX, nearY, farX, farY;  // the half at the pivot (white unless mirrored) and the far half
  };
  const Case cases[] = {{90, false, 100, 45, 100, 35},
                        {-90, false, 100, 55, 100, 65},
                        {90, true, 100, 45, 100, 35},
                        {180, false, 95, 50, 85, 50}};
  for (const Case& c : cases) {
    r->GetTransform().SetRotation(c.angle);
    r->SetFlipX(c.flipX);
    r->SetColor(Color(1, 0.5f, 1, 1));
    h.Step();
    uint32_t nearPx = Pixel(c.nearX, c.nearY), farPx = Pixel(c.farX, c.farY);
    uint32_t white = nearPx, green = farPx;
    if (c.flipX) std::swap(white, green);
    EXPECT_EQ(Red(white), 255) << c.angle;
    EXPECT_NEAR(Green(white), 128, 1) << c.angle;
    EXPECT_EQ(Red(green), 0) << c.angle;
    EXPECT_NEAR(Green(green), 128, 1) << c.angle;
    EXPECT_EQ(Pixel(110, 50), kBlack) << c.angle;  // nothing right of the pivot
  }
}

// An opaque tinted sprite shows the same pixels every frame, whether SDL tints it as it copies or, once its
// tint is steady, a tinted copy of the texture is drawn; a new tint shows at once.
TEST_F(DrawTest, SteadyTintsOfOpaqueSpritesShowTheSamePixels) {
  MakeCamera();
  std::vector<uint8_t> px(10 * 10 * 4, 255);  // left half white, right half a colour
  for (int y = 0; y < 10; ++y)
    for (int x = 5; x < 10; ++x)
      px[(y * 10 + x) * 4] = 100, px[(y * 10 + x) * 4 + 1] = 200, px[(y * 10 + x) * 4 + 2] = 50;
  auto* r = MakeSprite(Sprite::FromPixels(10, 10, px.data(), 5), {});  // 2 units: 20 pixels across
  auto expect = [&](uint8_t tr, uint8_t tg, uint8_t tb, int frame) {
    uint32_t left = Pixel(95, 50), right = Pixel(105, 50);
    EXPECT_EQ(left, uint32_t(tr) << 24 | uint32_t(tg) << 16 | uint32_t(tb) << 8 | 255) << "frame " << frame;
    EXPECT_EQ(right,
              uint32_t(100 * tr / 255) << 24 | uint32_t(200 * tg / 255) << 16 | uint32_t(50 * tb / 255) << 8 | 255)
        << "frame " << frame;
  };
  r->SetColor(Color(102 / 255.f, 153 / 255.f, 204 / 255.f, 1));
  for (int frame = 0; frame < 5; ++frame) {
    h.Step();
    expect(102, 153, 204, frame);
  }
  r->SetColor(Color(1, 51 / 255.f, 0, 1));
  h.Step();
  expect(255, 51, 0, 5);
}

// A tint choice reads this instead of the textures: a drawn size is known not opaque once TextureFor
// handed out the texture of its raster size with pixels that are not, and only then.
TEST_F(DrawTest, ASpriteKnowsTheRasterSizeLastFoundNotOpaque) {
  MakeCamera();
  auto circle = Sprite::Load("sprites/test/blue_circle.svg");
  auto square = Sprite::Load("sprites/test/red_square.svg");
  ASSERT_FALSE(circle->IsPlaceholder());
  EXPECT_FALSE(circle->KnownNotOpaque(40, 40)) << "never asked";
  bool opaque = true;
  ASSERT_TRUE(circle->TextureFor(40, 40, &opaque));
  EXPECT_FALSE(opaque);
  EXPECT_TRUE(circle->KnownNotOpaque(40, 40));
  EXPECT_FALSE(circle->KnownNotOpaque(90, 90)) << "another raster size";
  ASSERT_TRUE(square->TextureFor(40, 40, &opaque));
  EXPECT_TRUE(opaque);
  EXPECT_FALSE(square->KnownNotOpaque(40, 40));
}

TEST_F(DrawTest, SvgSpritesRasteriseOncePerSize) {
  MakeCamera();
  auto sprite = Sprite::Load("sprites/test/red_square.svg");
  ASSERT_FALSE(sprite->IsPlaceholder());
  EXPECT_TRUE(sprite->IsVector());
  sprite->SetPixelsPerUnit(10);
  auto* r = MakeSprite(sprite, {});
  DrawnSteps(3);
  EXPECT_EQ(sprite->RasterCount(), 1);
  EXPECT_GT(Red(Pixel(100, 50)), 200);
  r->GetTransform().SetLocalScale({2, 2});
  DrawnSteps(2);
  EXPECT_EQ(sprite->RasterCount(), 2);
  r->GetTransform().SetLocalScale({1.9f, 1.9f});  // a slow zoom stays on the raster of its size step
  DrawnSteps(2);
  EXPECT_EQ(sprite->RasterCount(), 2);
}

// One sprite for several objects of their own sizes (walls, ground, a backdrop), as on the
// screen and in a smaller recording: each size rasterised once, not once a frame.
TEST_F(DrawTest, ASpriteAtSixSizesAFrameRasterisesEachOnce) {
  MakeCamera();
  auto sprite = Sprite::Load("sprites/test/red_square.svg");
  sprite->SetPixelsPerUnit(10);
  for (float scale : {0.5f, 1.0f, 2.0f, 3.0f, 4.5f, 6.0f})
    MakeSprite(sprite, {})->GetTransform().SetLocalScale({scale, scale});
  DrawnSteps(4);
  EXPECT_EQ(sprite->RasterCount(), 6);
}

TEST_F(DrawTest, MissingSpriteShowsThePlaceholderAndLogsOnce) {
  LogCapture log;
  MakeCamera();
  auto a = Sprite::Load("sprites/test/no_such_sprite.svg");
  auto b = Sprite::Load("sprites/test/no_such_sprite.svg");
  EXPECT_TRUE(a->IsPlaceholder());
  EXPECT_EQ(a, b);
  int sprites = 0;
  for (auto& m : log.messages) sprites += m.text.find("no_such_sprite") != std::string::npos;
  EXPECT_EQ(sprites, 1);
  MakeSprite(a, {})->GetTransform().SetLocalScale({2, 2});  // 32 px at 32 per unit: 20x20 pixels here
  h.Step();
  uint32_t p = Pixel(100, 50);
  EXPECT_TRUE(p == 0xff00ffff || p == kBlack) << std::hex << p;
  FrameImage f;
  Renderer::ReadPixels(f);
  int magenta = 0;
  for (int y = 40; y < 60; ++y)
    for (int x = 90; x < 110; ++x) magenta += f.At(x, y) == 0xff00ffff;
  EXPECT_GT(magenta, 100);
}

TEST_F(DrawTest, ParticlesEmitBurstAndStopOnScaledTime) {
  auto* g = GameObject::Create("Fx");
  auto* ps = g->AddComponent<ParticleSystem>();
  ps->Stop();
  ps->Clear();
  ps->Duration = 1;
  ps->Loop = false;
  ps->EmissionRate = 60;
  ps->StartLifetime = 0.5f;
  ps->Bursts = {{0.5f, 7}};
  ps->Play();
  h.Step(15);  // 0.25 s
  EXPECT_NEAR(ps->ParticleCount(), 15, 1);
  h.Step(16);  // past the burst; the first particles died at 0.5 s
  EXPECT_GE(ps->ParticleCount(), 7 + 28);
  Time::SetTimeScale(0);
  int frozen = ps->ParticleCount();
  h.Step(30);
  EXPECT_EQ(ps->ParticleCount(), frozen);
  Time::SetTimeScale(1);
  h.Step(60);
  EXPECT_FALSE(ps->IsEmitting());
  h.Step(31);
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_EQ(ps->ParticleCount(), 0);
}

// A switched-off system is left alone until it is switched on again or changed.
TEST_F(DrawTest, SwitchedOffParticlesFreezeAndKeepChangesMadeMeanwhile) {
  auto* g = GameObject::Create("Fx");
  auto* ps = g->AddComponent<ParticleSystem>();
  ps->EmissionRate = 60;
  ps->StartLifetime = 0.5f;
  auto* other = GameObject::Create("Other")->AddComponent<ParticleSystem>();
  other->EmissionRate = 30;
  h.Step(10);
  int count = ps->ParticleCount();
  ASSERT_GT(count, 0);
  for (bool byComponent : {false, true}) {
    if (byComponent) ps->SetEnabled(false);
    else g->SetActive(false);
    h.Step(40);
    EXPECT_EQ(ps->ParticleCount(), count);
    EXPECT_GT(other->ParticleCount(), 0);
    if (byComponent) ps->SetEnabled(true);
    else g->SetActive(true);
    h.Step(1);
    EXPECT_NE(ps->ParticleCount(), count);  // on again: old particles die, new ones come
    count = ps->ParticleCount();
  }
  // Stopped and cleared while off, it is idle once back on; emitted while off, the particles wait.
  g->SetActive(false);
  ps->Stop();
  ps->Clear();
  h.Step(2);
  EXPECT_FALSE(ps->IsPlaying());
  ps->Emit(3);
  h.Step(40);
  EXPECT_EQ(ps->ParticleCount(), 3);
  g->SetActive(true);
  h.Step(40);
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(DrawTest, TrailsAndLinesDraw) {
  MakeCamera();
  auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
  line->Positions = {{-5, 2, 0}, {5, 2, 0}};
  line->Width = 0.6f;
  line->Color = Color(0, 1, 0, 1);
  auto* mover = GameObject::Create("Mover");
  auto* trail = mover->AddComponent<TrailRenderer>();
  trail->Time = 10;
  trail->StartWidth = trail->EndWidth = 0.6f;
  trail->StartColor = trail->EndColor = Color(0, 0, 1, 1);
  for (int i = 0; i <= 10; ++i) {
    mover->GetTransform().SetPosition(Vec3{-5.0f + i, -2, 0});
    h.Step();
  }
  EXPECT_GT(trail->PositionCount(), 5);
  EXPECT_EQ(Pixel(100, 30), 0x00ff00ff);  // y = 2
  EXPECT_EQ(Pixel(80, 70), kBlue);        // the trail's path at y = -2
  trail->Clear();
  h.Step();
  EXPECT_EQ(Pixel(60, 70), kBlack);
}

// Headless, a frame is drawn only when its pixels are read; a read gives the frame as it is now.
TEST_F(DrawTest, HeadlessFramesAreDrawnOnlyWhenRead) {
  Camera* cam = MakeCamera();
  MakeSprite(Solid(255, 0, 0), {});
  int raised = 0;
  auto id = Renderer::Get().OnFrameDrawn.Add([&] { ++raised; });
  h.Step(5);
  EXPECT_EQ(raised, 5);
  EXPECT_EQ(Renderer::Get().PaintedFrames(), 0);
  EXPECT_TRUE(Renderer::Get().FrameStale());
  EXPECT_EQ(Pixel(100, 50), kRed);
  EXPECT_EQ(Pixel(100, 50), kRed);
  EXPECT_EQ(Renderer::Get().PaintedFrames(), 1);  // the second read finds the frame drawn
  cam->BackgroundColor = Color(0, 0, 1, 1);
  h.Step();
  EXPECT_EQ(Pixel(10, 10), kBlue);
  Renderer::SetOffscreenSize(100, 100);  // a new target is drawn at the next read
  EXPECT_EQ(Pixel(5, 5), kBlue);
  EXPECT_EQ(Renderer::Get().PaintedFrames(), 3);
  Renderer::Get().OnFrameDrawn.Remove(id);
  Renderer::SetOffscreenSize(200, 100);
}

// A file that cannot be decoded is not decoded again until it changes.
TEST_F(DrawTest, UndecodableSpriteIsNotDecodedAgain) {
  TempContent content;
  content.Write("sprites/broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"0\" height=\"0\"></svg>");
  int before = Sprite::DecodeCount();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Sprite::Load("sprites/broken.svg")->IsPlaceholder());
  EXPECT_EQ(Sprite::DecodeCount(), before + 1);
  content.Write(
      "sprites/broken.svg",
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"><rect width=\"8\" height=\"8\"/></svg>");
  EXPECT_FALSE(Sprite::Load("sprites/broken.svg")->IsPlaceholder());
}

// A picture's size is its width and height, else its view box's (numbers apart by spaces or
// commas); one that declares neither is refused.
TEST_F(DrawTest, APictureIsSizedByItsViewBoxWhenItDeclaresNoSize) {
  struct Case {
    const char* root;
    int width;  // 0: refused
  } cases[] = {
      {R"(width="8" height="6")", 8},
      {R"(viewBox="0 0 12 6")", 12},
      {R"(viewBox="0,0,12,6")", 12},
      {R"(viewBox=" 0, 0 12 ,6 ")", 12},
      {R"(width="4" viewBox="0 0 12 6")", 4},
      {R"(viewBox="0 0 12")", 0},
      {R"(viewBox="")", 0},
      {"", 0},
  };
  TempContent content;
  for (const Case& c : cases) {
    content.Write("sprites/sized.svg", std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" )") + c.root +
                                           R"(><rect width="12" height="6"/></svg>)");
    auto sprite = Sprite::Load("sprites/sized.svg");
    EXPECT_EQ(sprite->IsPlaceholder(), c.width == 0) << c.root;
    if (c.width) {
      EXPECT_EQ(sprite->PixelWidth(), c.width) << c.root;
    }
    Resources::Clear();
  }
}

// A gradient of one stop makes SDL_image read far past its stops: such a picture is refused, counting
// stops as the rasteriser does (for the gradient begun last), and two stops or none draw.
TEST_F(DrawTest, AGradientOfOneStopIsRefused) {
  struct Case {
    const char* body;
    bool refused;
  } cases[] = {
      {R"(<linearGradient id="g"><stop offset="0" stop-color="#fff"/></linearGradient>)", true},
      {R"(<radialGradient id="g"/><stop offset="0" stop-color="#fff"/>)", true},
      {R"(<linearGradient id="g"><stop offset="0"/><stop offset="1"/></linearGradient>)", false},
      {R"(<linearGradient id="g"/>)", false},
      {R"(<linearGradient id="a"><stop/><stop/></linearGradient><linearGradient id="b"><stop/></linearGradient>)",
       true},
  };
  TempContent content;
  for (const Case& c : cases) {
    content.Write("sprites/gradient.svg",
                  std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8">)") + c.body +
                      R"x(<rect width="8" height="8" fill="url(#g)"/></svg>)x");
    EXPECT_EQ(Sprite::Load("sprites/gradient.svg")->IsPlaceholder(), c.refused) << c.body;
    Resources::Clear();
  }
}

// The build lists the content's pictures that draw, by their bytes: a listed file is taken without
// drawing it, while any other is still drawn to check it, so that one SDL_image cannot draw (a
// negative width, which the declared size replaces by the view box's) is refused.
TEST_F(DrawTest, OnlyPicturesThatDrewAtBuildSkipTheDrawingCheck) {
  EXPECT_EQ(SvgCheck::kBuiltWith, SvgCheck::Versions());
  std::vector<uint8_t> square;
  ASSERT_TRUE(Resources::ReadFile(*Resources::Resolve("sprites/test/red_square.svg"), 1 << 20, square));
  auto listed = [](const std::vector<uint8_t>& bytes) {
    return std::binary_search(SvgCheck::kBuilt, SvgCheck::kBuilt + SvgCheck::kBuiltCount, SvgCheck::DigestOf(bytes));
  };
  EXPECT_TRUE(listed(square));
  square.push_back(' ');
  EXPECT_FALSE(listed(square));

  TempContent content;
  content.Write("sprites/odd.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="-4" height="8" )"
                                   R"(viewBox="0 0 8 8 "><rect width="8" height="8"/></svg>)");
  EXPECT_TRUE(Sprite::Load("sprites/odd.svg")->IsPlaceholder());
}

// A sprite that overhangs the frame is drawn up to its last column and row.
TEST_F(DrawTest, OverhangingSpritesReachTheFrameEdges) {
  MakeCamera();
  MakeSprite(Solid(255, 0, 0), {9.63f, -4.57f})->GetTransform().SetLocalScale({1.3f, 1.3f});
  h.Step();
  EXPECT_EQ(Pixel(199, 99), kRed);
  EXPECT_EQ(Pixel(190, 92), kRed);
  EXPECT_EQ(Pixel(180, 99), kBlack);
}
