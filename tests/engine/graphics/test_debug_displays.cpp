/*
 * Exercises the on-screen debug tools and a few engine helpers inside a headless harness with a
 * chosen frame length. Drawers start by switching their own object off, so the tests step once,
 * reactivate the object and step again before reading text, colour or pixels. Drawing is checked
 * by counting near-matching pixels in regions of an offscreen image. The later tests cover
 * platform filters, which act on activation, the layer and list extensions, and a sound whose
 * volume follows an animated float.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Harness.h"
#include "engine/audio/MnFadedSound.h"
#include "engine/extensions/MnExtensions.h"
#include "engine/utils/MnDebugDrawer.h"
#include "engine/utils/MnPlatformDependent.h"
#include "engine/utils/MnWatermark.h"
#include "platform/device/Screen.h"
#include "platform/render/Renderer.h"

using namespace MorvinEngine;
using namespace MorvinEngine::Utils;
using namespace MorvinEngine::Extensions;

namespace {
template <typename T> T* MakeDrawer(const char* name = "Drawer") { return GameObject::Create(name)->AddComponent<T>(); }
// Pixels of a frame region whose colour is close to the given one.
int CountNear(const FrameImage& img, int x0, int y0, int x1, int y1, uint8_t r, uint8_t g, uint8_t b) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      // Red sits in the top byte, then green and blue; the lowest byte is not compared.
      uint32_t p = img.At(x, y);
      int pr = p >> 24, pg = (p >> 16) & 0xff, pb = (p >> 8) & 0xff;
      // The comparison adds 0 or 1. A channel may differ by up to 39, and the x1 and y1 bounds are
      // exclusive.
      n += std::abs(pr - r) < 40 && std::abs(pg - g) < 40 && std::abs(pb - b) < 40;
    }
  return n;
}
}  // namespace

TEST(DebugDrawer, SwitchesItsObjectOffAtStartAndSurvivesSceneLoads) {
  Harness h;
  auto* fps = MakeDrawer<MnFps>();
  h.Step();
  EXPECT_FALSE(fps->GetGameObject()->ActiveSelf());
  EXPECT_EQ(fps->GetGameObject()->GetScene(), SceneManager::PersistentScene());

  auto* off = MakeDrawer<MnFps>();
  // With KeepAlive off the drawer stays out of the persistent scene, in contrast to the first one.
  off->KeepAlive = false;
  off->DebugDraw = false;
  h.Step();
  EXPECT_NE(off->GetGameObject()->GetScene(), SceneManager::PersistentScene());
  // Switching off happens at start, so an object that is activated again afterwards stays on.
  off->GetGameObject()->SetActive(true);
  h.Step(60);
  EXPECT_EQ(off->FpsDisplay(), "0 FPS");  // DebugDraw off: no updates
}

TEST(DebugDrawer, FrameRateAverageTextAndColour) {
  struct Case {
    double frame;
    float scale;
    const char* text;
    Color color;
  };
  const Case cases[] = {
      {1 / 9.5, 1, "9.50 FPS", Color(1, 0, 0)},
      {1 / 25.0, 0.5f, "25.00 FPS", MnFps::ColorFor(25)},  // the real rate, whatever the scale
      {1 / 30.0, 1, "30.00 FPS", Color(0, 1, 0)},
  };
  for (const Case& c : cases) {
    // The frame length is fixed when the harness is built, so each case needs its own.
    Harness h(c.frame);
    auto* fps = MakeDrawer<MnFps>();
    h.Step();
    fps->GetGameObject()->SetActive(true);
    Time::SetTimeScale(c.scale);
    h.Step(80);
    EXPECT_EQ(fps->FpsDisplay(), c.text);
    EXPECT_EQ(fps->DisplayColor(), c.color) << c.text;
    // The scale is static and would leak into the next case. The checks above are EXPECT, not
    // ASSERT, so this line is reached even when one fails.
    Time::SetTimeScale(1);
  }
  // Red holds below 10 and green is reached at 30, with a colour in between for 25 that equals
  // neither end.
  EXPECT_EQ(MnFps::ColorFor(9.99f), Color(1, 0, 0));
  EXPECT_NE(MnFps::ColorFor(25), MnFps::ColorFor(30));
  EXPECT_NE(MnFps::ColorFor(25), MnFps::ColorFor(9));
}

TEST(DebugDrawer, StoppedTimeKeepsTheLastReadout) {
  Harness h(1 / 30.0);
  auto* fps = MakeDrawer<MnFps>();
  h.Step();
  fps->GetGameObject()->SetActive(true);
  h.Step(40);
  ASSERT_EQ(fps->FpsDisplay(), "30.00 FPS");
  // At scale 0 frames still arrive but game time stands still; the readout must neither fall back
  // to its initial text nor change.
  Time::SetTimeScale(0);
  h.Step(100);
  EXPECT_EQ(fps->FpsDisplay(), "30.00 FPS");
  Time::SetTimeScale(1);
}

TEST(DebugDrawer, ReadoutDrawsInItsCornerRectangle) {
  // 9.5 frames per second makes the readout red, the colour that is counted below.
  Harness h(1 / 9.5);
  // A known image size is what makes the fixed pixel coordinates below meaningful.
  Renderer::SetOffscreenSize(320, 180);
  auto* fps = MakeDrawer<MnFps>();
  h.Step();
  FrameImage img;
  ASSERT_TRUE(Renderer::ReadPixels(img));
  EXPECT_EQ(CountNear(img, 0, 0, 320, 180, 255, 0, 0), 0);  // switched off: nothing drawn
  fps->GetGameObject()->SetActive(true);
  h.Step(10);
  ASSERT_EQ(fps->DisplayColor(), Color(1, 0, 0));
  ASSERT_TRUE(Renderer::ReadPixels(img));
  EXPECT_GT(CountNear(img, 10, 10, 110, 30, 255, 0, 0), 10);
  // These two zero counts cover everything from row 30 down and from column 110 to the right, so
  // text spilling out of its rectangle would be caught.
  EXPECT_EQ(CountNear(img, 0, 30, 320, 180, 255, 0, 0), 0);
  EXPECT_EQ(CountNear(img, 110, 0, 320, 180, 255, 0, 0), 0);
}

TEST(DebugDrawer, PathRecordersShareOneListAndTheLastToStartEmptiesIt) {
  Harness h(0.045);
  auto* a = MakeDrawer<MnPathRecorder>("A");
  h.Step();
  a->GetGameObject()->SetActive(true);
  auto* target = a->GetGameObject();
  // No Target is set, so the recorder follows its own object, whose x equals the loop index during
  // each step.
  for (int i = 0; i < 10; ++i) {
    target->GetTransform().SetPosition(Vec3{static_cast<float>(i), 0, 0});
    h.Step();
  }
  // 0.045 s frames at a 0.1 s period: points in frames 3, 5, 7 and 9.
  ASSERT_EQ(MnPathRecorder::Path().size(), 4u);
  // The timer passes 0.1 s in the third frame (0.135), where i is 2. The 0.035 left over is
  // carried on, so the next point comes two frames later, not three.
  EXPECT_EQ(MnPathRecorder::Path()[0].x, 2);

  auto* b = MakeDrawer<MnPathRecorder>("B");
  // Despite its name this is a period in seconds: a 0.045 s frame spans four of them, yet yields
  // one point.
  b->Frequency = 0.01f;  // faster than the frames: still one point per frame
  b->Target = Ref<GameObject>(target);
  h.Step();
  // B's start throws away A's four points. One new point in that same frame is allowed, so both
  // sizes pass.
  EXPECT_TRUE(MnPathRecorder::Path().empty() || MnPathRecorder::Path().size() == 1u);
  b->GetGameObject()->SetActive(true);
  // A is stopped so that B alone adds to the shared list. Its object remains B's target, and its
  // position can be followed while inactive.
  a->GetGameObject()->SetActive(false);
  size_t before = MnPathRecorder::Path().size();
  h.Step(3);
  EXPECT_EQ(MnPathRecorder::Path().size(), before + 3);
}

TEST(Watermark, DrawsInTheBottomRightCorner) {
  Harness h;
  Renderer::SetOffscreenSize(320, 180);
  auto* w = GameObject::Create("Mark")->AddComponent<MnWatermark>();
  w->_watermark = "MORVIN";
  w->_style.TextColor = Color(0, 1, 0);
  h.Step(2);
  EXPECT_EQ(w->GetGameObject()->GetScene(), SceneManager::PersistentScene());
  Vec2 size = w->Size();
  ASSERT_GT(size.x, 10);
  FrameImage img;
  ASSERT_TRUE(Renderer::ReadPixels(img));
  // The mark is expected flush with the right and bottom edges, so its measured size gives the
  // top-left corner of its region.
  int x0 = 320 - static_cast<int>(size.x), y0 = 180 - static_cast<int>(size.y);
  EXPECT_GT(CountNear(img, x0, y0, 320, 180, 0, 255, 0), 5);
  EXPECT_EQ(CountNear(img, 0, 0, 320, y0, 0, 255, 0), 0);
}

TEST(PlatformFilters, ObjectAndComponentFollowTheirLists) {
  Harness h;
  // Picks a platform that is certain to differ from the running one, so the table holds on any
  // host.
  PlatformId here = Device::Platform(), other = here == PlatformId::Android ? PlatformId::IOS : PlatformId::Android;
  struct Case {
    std::vector<PlatformId> platforms;
    bool flag;
    bool on;
  };
  // The flag applies when the running platform is listed and its opposite applies otherwise. An
  // empty list counts as not listed, so {} with true ends off and {} with false ends on.
  const Case cases[] = {{{}, true, false},      {{}, false, true},      {{here}, true, true},
                        {{here}, false, false}, {{other}, true, false}, {{other, here}, true, true}};
  for (const Case& c : cases) {
    auto* g = GameObject::Create("Filtered");
    // Held inactive until the fields are set, because the filter makes its decision on activation.
    g->SetActive(false);
    auto* o = g->AddComponent<MnPlatformDependentObject>();
    o->Platforms = c.platforms;
    o->Activate = c.flag;
    g->SetActive(true);
    EXPECT_EQ(g->ActiveSelf(), c.on);

    auto* k = GameObject::Create("Filtered component");
    k->SetActive(false);
    auto* p = k->AddComponent<MnPlatformDependentComponent>();
    p->Platforms = c.platforms;
    p->Enable = c.flag;
    k->SetActive(true);
    EXPECT_EQ(p->Enabled(), c.on);
    // The component variant disables just itself; its object stays active even where the filter
    // says off.
    EXPECT_TRUE(k->ActiveSelf());
  }
}

TEST(PlatformFilters, ContentNamesThePlatformsAndRefusesOtherValues) {
  Harness h;
  const TypeInfo* info = TypeRegistry::Find("MnPlatformDependentObject");
  ASSERT_NE(info, nullptr);
  struct Case {
    const char* json;
    std::vector<PlatformId> platforms;
    int errors;
  };
  // Both names and numbers are accepted. An unknown name or an out-of-range number adds one error
  // to the context, and the list then holds Linux instead of being empty.
  const Case cases[] = {
      {R"({"Platforms": ["Android", "IOS", "MacOS"]})", {PlatformId::Android, PlatformId::IOS, PlatformId::MacOS}, 0},
      {R"({"Platforms": [1]})", {PlatformId::Windows}, 0},
      {R"({"Platforms": ["iPhonePlayer"]})", {PlatformId::Linux}, 1},
      {R"({"Platforms": [9]})", {PlatformId::Linux}, 1}};
  for (const Case& c : cases) {
    MnPlatformDependentObject o;
    LoadContext ctx;
    LogCapture log;
    ReadFields(info->ownerOf(&o), info->fields(), Json::parse(c.json), ctx);
    EXPECT_EQ(o.Platforms, c.platforms) << c.json;
    EXPECT_EQ(ctx.errors, c.errors) << c.json;
  }
}

TEST(Extensions, LayersStringArraysAndTextRecords) {
  Harness h;
  auto* root = GameObject::Create("Root");
  auto* child = GameObject::Create("Child", root);
  auto* grand = GameObject::Create("Grand", child);
  auto* sibling = GameObject::Create("Sibling", root);
  auto* outside = GameObject::Create("Outside");
  // The starting object is changed too, along with every level below it; an object outside the
  // tree keeps layer 0.
  MnTransform::ChangeLayerRecursively(&root->GetTransform(), 9);
  for (GameObject* g : {root, child, grand, sibling}) EXPECT_EQ(g->layer, 9) << g->name;
  EXPECT_EQ(outside->layer, 0);
  // A null transform is accepted, and the call just has to return.
  MnTransform::ChangeLayerRecursively(nullptr, 3);

  std::vector<std::string> words = {"a", "b", "a"};
  // "a" occurs at 0 and 2 and the first position wins. Matching is case-sensitive, and a miss
  // gives -1.
  EXPECT_EQ(MnStringArrayExtension::IndexOf(words, "a"), 0);
  EXPECT_EQ(MnStringArrayExtension::IndexOf(words, "b"), 1);
  EXPECT_EQ(MnStringArrayExtension::IndexOf(words, "A"), -1);

  std::vector<GUIContent> list;
  MnListGUIContentExtension::Add(list, "x");
  MnListGUIContentExtension::Add(list, "y", "tip");
  // The entry is found by its text alone, although it also carries a tooltip.
  EXPECT_EQ(MnListGUIContentExtension::IndexOf(list, "y"), 1);
  EXPECT_EQ(list[1].tooltip, "tip");
  EXPECT_TRUE(MnListGUIContentExtension::Contains(list, "x"));
  EXPECT_FALSE(MnListGUIContentExtension::Contains(list, "X"));
  EXPECT_EQ(MnListGUIContentExtension::IndexOf(list, "z"), -1);
}

TEST(FadedSound, TheAnimatedFloatMovesTheVolume) {
  Harness h(0.1);
  auto* g = GameObject::Create("Music");
  auto* source = g->AddComponent<AudioSource>();
  auto* tween = g->AddComponent<Animation::MnAnimatedFloat>();
  // Added after its two siblings, which it must have found by the time the next lines run, with no
  // Step between.
  auto* faded = g->AddComponent<Audio::MnFadedSound>();
  EXPECT_EQ(faded->Faded(), tween);
  EXPECT_EQ(faded->Audio(), source);
  source->SetVolume(1);
  bool done = false;
  tween->Animate(0.0f, 1.0f, true, [&] { done = true; });
  // Five frames of 0.1 s land midway through the fade. Seven more bring the total to 1.2 s, past
  // its end, so the callback has run and the volume is exactly 0.
  h.Step(5);
  EXPECT_GT(source->Volume(), 0.2f);
  EXPECT_LT(source->Volume(), 0.8f);
  h.Step(7);
  EXPECT_TRUE(done);
  EXPECT_EQ(source->Volume(), 0.0f);
  EXPECT_EQ(faded->GetVolume(), 0.0f);
}
