/*
 * Checks which of two overlapping shapes ends up on top by drawing frames and reading back the
 * centre pixel. The fixture puts a red sprite in front of a camera, and Over adds a blue line or
 * particle at the same spot together with the sorting component under test. A test calls Step
 * before Centre, since a change shows in the pixel only once a frame has been drawn: blue means
 * the added shape won, red means the sprite did.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <vector>

#include "Harness.h"
#include "engine/graphics/MnSpriteSorting.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"

using namespace MorvinEngine::Graphics;

namespace {
// Packed as red, green, blue, alpha from the high byte down, so opaque red is 0xff0000ff.
constexpr uint32_t kRed = 0xff0000ff, kBlue = 0x0000ffff;

std::shared_ptr<Sprite> Solid(uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> px(8 * 8 * 4);
  // The commas keep all four writes in the loop body; alpha 255 makes the sprite opaque.
  for (size_t i = 0; i < px.size(); i += 4) px[i] = r, px[i + 1] = g, px[i + 2] = b, px[i + 3] = 255;
  return Sprite::FromPixels(8, 8, px.data(), 2);  // 4 world units wide
}

struct SortingTest : ::testing::Test {
  // A member, so it exists before the constructor body creates the first object.
  Harness h;
  SortingTest() {
    auto* cam = GameObject::Create("Camera");
    cam->GetTransform().SetPosition(Vec3{0, 0, -10});
    cam->AddComponent<Camera>()->BackgroundColor = Color::Black();
    auto* s = GameObject::Create("Sprite")->AddComponent<SpriteRenderer>();
    s->SetSprite(Solid(255, 0, 0));
    sprite = s;
  }
  // A blue line across the sprite, sorted by a component set up before it starts.
  template <typename TSorting, typename TRenderer = LineRenderer> TSorting* Over(const std::string& layer, int order) {
    auto* g = GameObject::Create("Other");
    // Stays inactive until the fields are read, so the sorting component does not start with
    // default values.
    g->SetActive(false);
    if constexpr (std::is_same_v<TRenderer, LineRenderer>) {
      auto* line = g->AddComponent<LineRenderer>();
      line->Positions = {{-2, 0, 0}, {2, 0, 0}};
      line->Width = 2;
      line->Color = Color(0, 0, 1);
    } else {
      auto* p = g->AddComponent<ParticleSystem>();
      p->PlayOnAwake = false;
      // No speed and no gravity hold the particle at the centre pixel, and size 3 covers it.
      p->StartSpeed = 0;
      p->StartSize = 3;
      p->StartLifetime = 100;
      p->StartColor = Color(0, 0, 1);
      p->GravityModifier = 0;
    }
    auto* s = g->AddComponent<TSorting>();
    Json j = {{"SortingLayer", layer}, {"OrderInLayer", order}};
    LoadContext ctx;
    ReadFields(s, FieldsOf<TSorting>(), j, ctx);
    EXPECT_EQ(ctx.errors, 0);
    g->SetActive(true);
    // PlayOnAwake is off, so the particle is emitted by hand once the object is active; an object
    // with a line has no ParticleSystem and skips this.
    if (auto* p = g->GetComponent<ParticleSystem>()) p->Emit(1);
    return s;
  }
  uint32_t Centre() {
    FrameImage img;
    EXPECT_TRUE(Renderer::ReadPixels(img));
    return img.At(img.width / 2, img.height / 2);
  }
  SpriteRenderer* sprite = nullptr;
};

// Changes a sorting order in the update of a frame.
struct Reorder : Component {
  MnSpriteMeshRenderer* target = nullptr;
  int order = 0;
  bool armed = false;
  void Update() override {
    // Disarms itself, so one arming changes the order in one update.
    if (armed) target->SetOrderInLayer(order), armed = false;
  }
};
}  // namespace

TEST_F(SortingTest, OrderInLayerDecidesWhatIsOnTopFromTheFirstFrame) {
  auto* mesh = Over<MnSpriteMeshRenderer>("Default", 1);
  h.Step();
  EXPECT_EQ(Centre(), kBlue);
  EXPECT_EQ(mesh->GetComponent<LineRenderer>()->SortingLayerName(), "Default");

  auto* r = GameObject::Create("Reorder")->AddComponent<Reorder>();
  r->target = mesh;
  r->order = -1;
  r->armed = true;
  h.Step();
  EXPECT_EQ(Centre(), kRed);  // in the same frame
  EXPECT_EQ(mesh->OrderInLayer(), -1);
}

TEST_F(SortingTest, LayerDecidesBeforeOrderAndEmptyMeansDefault) {
  sprite->SetSortingLayerName("Background");
  // With 50 against -50 the sprite would win if order counted first; the line wins because its
  // layer, Default, lies above Background.
  sprite->SetSortingOrder(50);
  auto* mesh = Over<MnSpriteMeshRenderer>("", -50);
  h.Step();
  EXPECT_EQ(mesh->GetComponent<LineRenderer>()->SortingLayerName(), "Default");
  EXPECT_EQ(Centre(), kBlue);

  mesh->SetSortingLayer("Background");  // applied at once
  h.Step();
  EXPECT_EQ(Centre(), kRed);
  EXPECT_EQ(mesh->SortingLayer(), "Background");
  mesh->SetSortingLayer("Effects");
  h.Step();
  EXPECT_EQ(Centre(), kBlue);
}

TEST_F(SortingTest, ParticlesAndTrailsAreDrivenByTheirOwnComponent) {
  auto* particles = Over<MnSpriteParticles, ParticleSystem>("Characters", 0);
  h.Step();
  EXPECT_EQ(particles->GetComponent<ParticleSystem>()->SortingLayerName(), "Characters");
  EXPECT_EQ(Centre(), kBlue);
  // The order stays 0, so the layer alone moves the particle below the sprite.
  particles->SetSortingLayer("Background");
  h.Step();
  EXPECT_EQ(Centre(), kRed);

  auto* g = GameObject::Create("Trail");
  auto* trail = g->AddComponent<TrailRenderer>();
  auto* line = g->AddComponent<LineRenderer>();  // not the trail component's business
  auto* t = g->AddComponent<MnSpriteTrailRenderer>();
  t->SetOrderInLayer(7);
  t->SetSortingLayer("UI");
  EXPECT_EQ(trail->SortingOrder(), 7);
  EXPECT_EQ(trail->SortingLayerName(), "UI");
  EXPECT_EQ(line->SortingOrder(), 0);
}
