// A camera taken on a tape keeps what its renderers look like and draws them only when the tape is
// played: whatever changes meanwhile (the camera, the renderers, their sprites, the clock, objects
// destroyed), the played frame is the frame the camera would have drawn when it was taken.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DrawFixture.h"
#include "platform/render/DrawTape.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/Label.h"

namespace {

class KeptFrameTest : public DrawTest {
 protected:
  // The camera drawn at once into a texture of its own, read back as 0xRRGGBBAA per pixel.
  static std::vector<uint32_t> DrawnNow(Camera& pCamera, int pWidth, int pHeight) {
    auto target = std::make_shared<RenderTexture>(pWidth, pHeight);
    FrameImage image;
    TextureReadBack reader;
    EXPECT_EQ(Renderer::ReadCamera(image, pCamera, target, reader), TextureReadBack::Result::Ready);
    return Pixels(image);
  }
  static std::vector<uint32_t> Played(const DrawTape& pTape, int pWidth, int pHeight) {
    RenderTexture target(pWidth, pHeight);
    FrameImage image;
    EXPECT_TRUE(pTape.DrawInto(target, image));
    return Pixels(image);
  }
  static std::vector<uint32_t> Pixels(const FrameImage& pImage) {
    std::vector<uint32_t> out;
    for (int y = 0; y < pImage.height; ++y)
      for (int x = 0; x < pImage.width; ++x) out.push_back(pImage.At(x, y));
    return out;
  }
  static size_t Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    if (a.size() != b.size()) return a.size() + b.size();
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
  }
};

TEST_F(KeptFrameTest, APlayedTapeIsTheFrameOfTheMomentItWasTaken) {
  Camera* camera = MakeCamera({0.3f, 0.2f, -10});
  camera->Orthographic = false;
  camera->FieldOfView = 40;
  camera->BackgroundColor = Color{0.1f, 0.2f, 0.3f, 1};
  std::vector<uint8_t> px(16 * 16 * 4);
  for (int i = 0; i < 16 * 16; ++i)
    px[i * 4] = uint8_t(i * 7), px[i * 4 + 1] = uint8_t(255 - i), px[i * 4 + 2] = uint8_t(i * 3), px[i * 4 + 3] = 255;
  auto picture = Sprite::FromPixels(16, 16, px.data(), 8, {0.3f, 0.6f});
  SpriteRenderer* tinted = MakeSprite(picture, {-1.5f, 0.5f}, "Back");
  tinted->SetColor(Color{0.4f, 0.8f, 1, 1});
  SpriteRenderer* turned = MakeSprite(picture, {0.5f, -0.5f});
  turned->GetTransform().SetRotation(30);
  turned->SetFlipX(true);
  SpriteRenderer* faded = MakeSprite(Solid(250, 120, 30), {0.8f, 0.4f}, "Front", 2);
  faded->SetColor(Color{1, 1, 1, 0.5f});
  faded->GetTransform().SetLocalScale(Vec2{-1.5f, 0.7f});
  // A child drawn through its parent's pose, and a line local to it.
  SpriteRenderer* child = MakeSprite(Solid(40, 220, 90, 8), {});
  child->GetTransform().SetParent(&turned->GetTransform(), false);
  child->GetTransform().SetLocalPosition({1, 0.5f, 0});
  auto* line = child->GetGameObject()->AddComponent<LineRenderer>();
  line->UseWorldSpace = false;
  line->Positions = {{0, 0, 0}, {1.5f, 0.5f, 0}, {0.5f, 1.5f, 0}};
  line->Loop = true;
  line->Width = 0.15f;
  line->Color = Color{1, 1, 0.5f, 0.8f};
  auto* mover = GameObject::Create("Mover");
  auto* trail = mover->AddComponent<TrailRenderer>();
  trail->Time = 0.5f;
  trail->StartWidth = 0.3f;
  trail->SetSortingLayerName("Front");
  auto* sparks = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
  sparks->EmissionRate = 60;
  sparks->StartSize = 0.3f;
  sparks->StartSpeed = 2;
  sparks->ColorOverLifetime = true;
  sparks->StartColor = Color{1, 0.9f, 0.2f, 1};
  sparks->EndColor = Color{0.2f, 0.1f, 1, 0.2f};
  sparks->Sprite = picture;
  auto* label = GameObject::Create("Label")->AddComponent<WorldLabel>();
  label->GetTransform().SetPosition(Vec2{-0.5f, 0});
  label->Text = "12";
  label->FontSize = 40;
  label->SetSortingOrder(1);  // over the sprites of its layer, under the front ones
  for (int i = 0; i < 20; ++i) {
    mover->GetTransform().SetPosition(Vec2{-2 + 0.2f * static_cast<float>(i), std::sin(static_cast<float>(i) * 0.4f)});
    h.Step();
  }

  std::vector<uint32_t> then = DrawnNow(*camera, 160, 90);
  DrawTape tape;
  tape.Take(*camera, std::make_shared<RenderTexture>(160, 90));
  EXPECT_GT(tape.LookCount(), 5u);

  // Everything changes before it is played.
  camera->GetTransform().SetPosition({-1, 1, -8});
  camera->FieldOfView = 70;
  tinted->SetColor(Color{1, 0.2f, 0.2f, 1});
  turned->GetTransform().SetRotation(-80);
  line->Positions[1] = {3, 3, 0};
  label->Text = "34";
  Destroy(faded->GetGameObject());
  picture.reset();
  sparks->Sprite.reset();
  turned->SetSprite(nullptr);
  tinted->SetSprite(nullptr);
  for (int i = 0; i < 10; ++i) {
    mover->GetTransform().SetPosition(Vec2{2, static_cast<float>(i)});
    h.Step();
  }
  sparks->Clear();

  std::vector<uint32_t> played = Played(tape, 160, 90);
  EXPECT_EQ(Differing(played, then), 0u);
  EXPECT_NE(Differing(DrawnNow(*camera, 160, 90), then), 0u);  // the world did change
  EXPECT_EQ(Differing(Played(tape, 160, 90), then), 0u) << "played twice";
}

// A taken frame keeps what its renderers were last set to, however they were set: each change below
// shows on the camera, and the frame taken after it is the frame the camera draws then.
TEST_F(KeptFrameTest, ATakenFrameKeepsWhatItsRenderersWereLastSetTo) {
  Layers::SetNames({}, {"Default", "Back", "Fore"});
  Camera* camera = MakeCamera();
  camera->CullingMask = ~(1u << 5);
  SpriteRenderer* a = MakeSprite(Solid(255, 0, 0, 10, 4), {}, "Back");
  SpriteRenderer* b = MakeSprite(Solid(0, 0, 255, 10, 8), {0.6f, 0.3f}, "Fore");
  b->GetTransform().SetParent(&a->GetTransform(), true);  // drawn through its parent's pose
  auto green = Solid(0, 255, 0, 10, 4);
  std::vector<uint8_t> px(4 * 4 * 4, 255);
  px[0] = px[1] = 0;  // a corner that shows its flips
  auto cornered = Sprite::FromPixels(4, 4, px.data(), 4);
  struct Change {
    const char* what;
    std::function<void()> make;
  } changes[] = {
      {"colour",
       [&] {
         a->SetColor(Color{0.5f, 1, 0.5f, 1});
       }},
      {"sprite", [&] { b->SetSprite(cornered); }},
      {"flips", [&] { b->SetFlipX(true), b->SetFlipY(true); }},
      {"sorting layers",
       [&] {
         Layers::SetNames({}, {"Default", "Fore", "Back"});
       }},
      {"layer name", [&] { b->SetSortingLayerName("Back"); }},
      {"order", [&] { b->SetSortingOrder(-1); }},
      {"parent moved",
       [&] {
         a->GetTransform().SetPosition(Vec2{-1, 0.5f});
       }},
      {"culled", [&] { a->GetGameObject()->layer = 5; }},
      {"shown again", [&] { a->GetGameObject()->layer = 0; }},
      {"set while hidden",
       [&] {
         a->SetEnabled(false);
         a->SetSprite(green);
         a->SetColor(Color::White());
         a->SetEnabled(true);
       }},
      {"faded out",
       [&] {
         a->SetColor(Color{1, 1, 1, 0});
       }},
      {"no sprite", [&] { b->SetSprite(nullptr); }},
  };
  std::vector<uint32_t> before = DrawnNow(*camera, 160, 90);
  for (auto& c : changes) {
    c.make();
    std::vector<uint32_t> now = DrawnNow(*camera, 160, 90);
    EXPECT_NE(Differing(now, before), 0u) << c.what << " shows";
    DrawTape tape;
    tape.Take(*camera, std::make_shared<RenderTexture>(160, 90));
    EXPECT_EQ(Differing(Played(tape, 160, 90), now), 0u) << c.what;
    before = now;
  }
}

// A particle system is passed by while it has no particle: whatever brings its particles or takes them
// away (emitting, dying, clearing, leaving the drawn renderers and coming back, another renderer moving
// into its place among them), a taken frame keeps it exactly while it has some.
TEST_F(KeptFrameTest, AParticleSystemIsKeptExactlyWhileItHasParticles) {
  Camera* camera = MakeCamera();
  MakeSprite(Solid(200, 40, 40), {-3, 0, 0});
  auto sparks = [](Vec2 at) {
    auto* p = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
    p->GetTransform().SetPosition(at);
    p->EmissionRate = 0;
    p->StartSpeed = 0;
    p->StartSize = 0.8f;
    p->StartLifetime = 0.5f;
    return p;
  };
  ParticleSystem* a = sparks({-1, 0});
  ParticleSystem* b = sparks({1, 0});
  ParticleSystem* c = sparks({3, 0});
  struct Case {
    const char* change;
    std::function<void()> make;
    size_t looks;
  };
  const Case cases[] = {
      {"none emitted", [] {}, 1},
      {"a emits", [&] { a->Emit(3); }, 2},
      {"c emits", [&] { c->Emit(2); }, 3},
      {"a disabled", [&] { a->SetEnabled(false); }, 2},
      {"a enabled again", [&] { a->SetEnabled(true); }, 3},
      {"b emits, c cleared", [&] { b->Emit(1), c->Clear(); }, 3},
      {"c's object inactive, b's destroyed", [&] { c->GetGameObject()->SetActive(false), Destroy(b->GetGameObject()); },
       2},
      {"their particles dead", [&] { h.StepSeconds(0.6); }, 1},
      {"a emits again", [&] { a->Emit(1); }, 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.change);
    k.make();
    h.Step();
    DrawTape tape;
    tape.Take(*camera, std::make_shared<RenderTexture>(100, 50));
    EXPECT_EQ(tape.LookCount(), k.looks);
    EXPECT_EQ(Differing(Played(tape, 100, 50), DrawnNow(*camera, 100, 50)), 0u);
  }
}

// Renderers that keep no look (a label) have their drawing calls kept in their place among the others.
TEST_F(KeptFrameTest, KeptCallsAndKeptLooksDrawInSortedOrder) {
  Camera* camera = MakeCamera();
  MakeSprite(Solid(255, 0, 0, 10, 2), {0, 0}, "Default", 0);  // 5 units: under the label
  auto* label = GameObject::Create("Label")->AddComponent<WorldLabel>();
  label->Text = "8";
  label->FontSize = 60;
  label->Color = Color{0, 1, 0, 1};
  label->SetSortingOrder(1);
  MakeSprite(Solid(0, 0, 255, 10, 10), {1.5f, 0}, "Default", 2);  // over the label's right side
  h.Step();
  std::vector<uint32_t> then = DrawnNow(*camera, 200, 100);
  DrawTape tape;
  tape.Take(*camera, std::make_shared<RenderTexture>(200, 100));
  EXPECT_EQ(Differing(Played(tape, 200, 100), then), 0u);
}

// A world label keeps the layouts of the texts it showed last: a countdown's digits are laid out once
// and draw the same when they come back; one let go (more new texts since than are kept) is made anew,
// and a tape that named its texture still plays it.
TEST_F(KeptFrameTest, ALabelKeepsItsRecentTextsAndTapesOutliveTheOnesLetGo) {
  Camera* camera = MakeCamera();
  auto* label = GameObject::Create("Label")->AddComponent<WorldLabel>();
  label->FontSize = 60;
  auto show = [&](const std::string& pText) {
    label->Text = pText;
    return DrawnNow(*camera, 200, 100);
  };
  std::vector<uint32_t> ten = show("10");
  DrawTape tape;
  tape.Take(*camera, std::make_shared<RenderTexture>(200, 100));
  std::vector<uint32_t> nine = show("9");
  for (int n = 8; n >= 0; --n) show(std::to_string(n));
  EXPECT_EQ(Differing(show("10"), ten), 0u);
  EXPECT_EQ(Differing(show("9"), nine), 0u);
  EXPECT_EQ(label->RenderCount(), 11) << "each text laid out once";

  for (size_t i = 0; i <= TextBlock::kRecent; ++i) show("x" + std::to_string(i));
  EXPECT_EQ(label->RenderCount(), 12 + static_cast<int>(TextBlock::kRecent));
  EXPECT_EQ(Differing(Played(tape, 200, 100), ten), 0u) << "the texture let go lives while the tape names it";
  EXPECT_EQ(Differing(show("10"), ten), 0u);
  EXPECT_EQ(label->RenderCount(), 13 + static_cast<int>(TextBlock::kRecent)) << "let go, made anew";
}

// A tape holds the sprites it names, once however many tapes name them, and lets them go when the
// last of those tapes is cleared.
TEST_F(KeptFrameTest, TapesHoldTheirSpritesUntilTheLastIsCleared) {
  Camera* camera = MakeCamera();
  SpriteRenderer* a = MakeSprite(Solid(255, 0, 0), {-1, 0});
  SpriteRenderer* b = MakeSprite(Solid(0, 255, 0), {1, 0});
  SpriteRenderer* c = MakeSprite(b->Sprite(), {0, 1});  // named twice in a frame
  std::weak_ptr<Sprite> red = a->Sprite(), green = b->Sprite();
  h.Step();
  auto target = std::make_shared<RenderTexture>(64, 32);
  DrawTape first, second;
  first.Take(*camera, target);
  second.Take(*camera, target);
  for (SpriteRenderer* r : {a, b, c}) r->SetSprite(nullptr);
  first.Clear();
  EXPECT_FALSE(red.expired());
  EXPECT_FALSE(green.expired());
  second.Take(*camera, target);  // filled anew, with nothing to draw: the old frame's sprites go
  EXPECT_TRUE(red.expired());
  EXPECT_TRUE(green.expired());
}

// A sprite let go by the tapes and named again is held anew, beside a sprite that was named meanwhile.
TEST_F(KeptFrameTest, ASpriteNamedAgainIsHeldAnew) {
  Camera* camera = MakeCamera();
  auto red = Solid(255, 0, 0), blue = Solid(0, 0, 255);
  std::weak_ptr<Sprite> redSeen = red, blueSeen = blue;
  SpriteRenderer* r = MakeSprite(red, {0, 0});
  h.Step();
  auto target = std::make_shared<RenderTexture>(64, 32);
  DrawTape first, second, third;
  first.Take(*camera, target);
  first.Clear();
  r->SetSprite(blue);
  second.Take(*camera, target);
  r->SetSprite(red);
  third.Take(*camera, target);
  r->SetSprite(nullptr);
  red.reset();
  blue.reset();
  EXPECT_FALSE(redSeen.expired());
  EXPECT_FALSE(blueSeen.expired());
  second.Clear();
  EXPECT_TRUE(blueSeen.expired());
  EXPECT_FALSE(redSeen.expired());
  third.Clear();
  EXPECT_TRUE(redSeen.expired());
}

// A sprite its renderer moved on from, or went with, is held until the tapes that may name it are
// cleared, the oldest first; the one a renderer still draws, until no tape is filled.
TEST_F(KeptFrameTest, ASpriteLetGoIsHeldUntilTheTapesThatNameItAreCleared) {
  Camera* camera = MakeCamera();
  auto red = Solid(255, 0, 0), green = Solid(0, 255, 0), blue = Solid(0, 0, 255);
  std::weak_ptr<Sprite> redSeen = red, greenSeen = green, blueSeen = blue;
  SpriteRenderer* a = MakeSprite(red, {-1, 0});
  SpriteRenderer* b = MakeSprite(blue, {1, 0});
  h.Step();
  auto target = std::make_shared<RenderTexture>(64, 32);
  DrawTape ring[3];
  ring[0].Take(*camera, target);  // red, blue
  a->SetSprite(green);
  ring[1].Take(*camera, target);  // green, blue
  Destroy(b->GetGameObject());
  h.Step();
  ring[2].Take(*camera, target);  // green
  red.reset(), green.reset(), blue.reset();
  EXPECT_FALSE(redSeen.expired() || greenSeen.expired() || blueSeen.expired());
  ring[0].Clear();
  EXPECT_TRUE(redSeen.expired());
  EXPECT_FALSE(blueSeen.expired());
  ring[1].Clear();
  EXPECT_TRUE(blueSeen.expired());
  a->SetSprite(nullptr);
  EXPECT_FALSE(greenSeen.expired());
  ring[2].Clear();
  EXPECT_TRUE(greenSeen.expired());
}

}  // namespace
