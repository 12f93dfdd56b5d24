// The replay of a seeded little arena, as the camera's recorder keeps it and saves it as a GIF, against
// the frames and the file kept in data/recorder_reference.json. The arena draws with everything a
// match camera draws: opaque and blended sprites, steady and changing tints, turned and mirrored
// sprites, sizes that come and go, particles, a trail, a line, a world label, and a sprite that runs
// off the view. A change to how the recorder keeps or draws frames must leave every pixel as it is.
// VK_RECORDER_REFERENCE_WRITE=1 writes the reference anew from this build instead of checking it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Harness.h"
#include "TempContent.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/services/FrameRecorder.h"
#include "platform/ui/Label.h"

namespace {

namespace fs = std::filesystem;

// The same path serves for reading and for writing, so a writing run changes the file in the test
// tree itself. VK_TEST_DIR must be a string literal, since the two parts are joined by the
// compiler.
const char* kReference = VK_TEST_DIR "/platform/services/data/recorder_reference.json";

// FNV-1a: each byte is xored in before the multiplication, and the product wraps at 64 bits.
// Passing an earlier result as pHash carries on from it, so two buffers hash as if they were one.
// With no bytes, pHash comes back unchanged.
uint64_t Fnv(const void* pData, size_t pBytes, uint64_t pHash = 14695981039346656037ull) {
  const auto* p = static_cast<const uint8_t*>(pData);
  for (size_t i = 0; i < pBytes; ++i) pHash = (pHash ^ p[i]) * 1099511628211ull;
  return pHash;
}

std::string Hex(uint64_t pValue) {
  // Sixteen digits and the terminator. Padding with zeros keeps the length fixed: 255 becomes
  // 00000000000000ff.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(pValue));
  return text;
}

// Moves the arena's pieces from the frame count alone.
struct Choreography : Component {
  // Borrowed pointers, filled in by Record. Update uses flasher, runner, ball and label without a
  // null check, so all four must be set before the first step.
  std::vector<SpriteRenderer*> fighters, arrows;
  SpriteRenderer* flasher = nullptr;
  SpriteRenderer* runner = nullptr;
  SpriteRenderer* ball = nullptr;
  WorldLabel* label = nullptr;
  int frame = 0;
  void Update() override {
    ++frame;
    float t = static_cast<float>(frame) / 60;
    for (size_t i = 0; i < fighters.size(); ++i) {
      float k = static_cast<float>(i);
      // The fighters sway by up to 1 around x = -3.5, -1.2, 1.1 and 3.4, each faster than the one
      // before.
      fighters[i]->GetTransform().SetPosition(Vec2{-3.5f + 2.3f * k + std::sin(t * (1 + k * 0.3f)), 0.5f});
      // The size runs between 0.6 and 1.1, and k shifts the phase so that the fighters differ in
      // size within one frame.
      float s = 0.6f + 0.5f * std::fabs(std::sin(t * 0.7f + k));  // sizes beyond the sprite's few cached ones
      fighters[i]->GetTransform().SetLocalScale(Vec2{s, s});
    }
    for (size_t i = 0; i < arrows.size(); ++i) arrows[i]->GetTransform().SetRotation(t * 90 * (i % 2 ? -1.0f : 1.0f));
    flasher->SetColor(Color{1, 0.5f + 0.5f * std::sin(t * 9), 0.3f, 1});
    // The runner would jump back to -9 after 3.6 s. The 102 steps of a recording end before that,
    // at about x = -0.5.
    runner->GetTransform().SetPosition(Vec2{-9 + std::fmod(t * 5, 18.0f), 2.2f});
    ball->GetTransform().SetPosition(Vec2{3 * std::cos(t * 2), 1.5f + std::sin(t * 3)});
    // The digit changes every 40 frames and the tag comes and goes at the same rate. Frame 45
    // gives 3 - 1 = 2 with the tag, frame 85 gives 3 - 2 = 1 without it.
    label->SetText(std::to_string(3 - (frame / 40) % 4) + (frame % 80 < 40 ? "" : " <color=#ffcc00>go</color>"));
  }
};

// What one run leaves to compare: a hash for each replay frame, oldest index first as the recorder
// numbers them, and one hash for the whole GIF.
struct Recorded {
  std::vector<std::string> frames;
  std::string gif;
  int width = 0, height = 0, delay = 0;
};

class RecorderReferenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Renderer::Install();
    Renderer::SetOffscreenSize(1280, 720);
    Layers::SetNames({}, {"Default", "Back", "Front"});
    content.Write("sprites/box.svg",
                  R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64"><rect width="64" height="64" )"
                  R"(fill="#d8d8d8"/><rect x="8" y="8" width="48" height="20" fill="#5070e0"/></svg>)");
    content.Write("sprites/ball.svg",
                  R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40"><circle cx="20" cy="20" )"
                  R"(r="18" fill="#f0a030" fill-opacity="0.8" stroke="#ffffff" stroke-width="2"/></svg>)");
    content.Write("sprites/arrow.svg",
                  R"(<svg xmlns="http://www.w3.org/2000/svg" width="60" height="30"><path d="M0 10h40V0l20 15-20 )"
                  R"(15V20H0z" fill="#40d080" fill-opacity="0.7"/></svg>)");
  }
  // The layer names are static and would outlive the fixture, so the ones given in SetUp are
  // replaced here.
  void TearDown() override { Layers::Load(); }

  // This method hides the class of the same name, yet Sprite::Load below still finds the class: a
  // name before :: is looked up among types and namespaces, not functions.
  SpriteRenderer* Sprite(const char* pPath, Vec2 pAt, const char* pLayer = "Default", int pOrder = 0) {
    auto* g = GameObject::Create("Sprite");
    g->GetTransform().SetPosition(pAt);
    auto* r = g->AddComponent<SpriteRenderer>();
    r->SetSprite(Sprite::Load(pPath));
    r->SetSortingLayerName(pLayer);
    r->SetSortingOrder(pOrder);
    return r;
  }

  // pSaveFirst: the save starts before any frame is read, so that its worker draws them while they are read.
  Recorded Record(bool pSaveFirst = false) {
    auto* cameraObject = GameObject::Create("Main Camera");
    cameraObject->GetTransform().SetPosition(Vec3{0, 0.5f, -10});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->Orthographic = false;
    camera->FieldOfView = 37.3f;
    camera->BackgroundColor = Color{0.153f, 0.188f, 0.29f, 1};
    auto* recorder = cameraObject->AddComponent<FrameRecorder>();
    // One second at 25 frames a second makes a ring of 25 frames, the count the reference test
    // asks for.
    recorder->Seconds = 1;
    recorder->FrameRate = 25;

    auto* choreo = GameObject::Create("Choreography")->AddComponent<Choreography>();
    SpriteRenderer* floor = Sprite("sprites/box.svg", {0, -1.4f}, "Back");
    floor->GetTransform().SetLocalScale(Vec2{20, 0.8f});  // wider than the view: cut at both sides
    // The last tint has alpha 0.6 and so blends, while the other three are opaque; white leaves
    // the sprite's own colours.
    const Color tints[] = {{1, 0.3f, 0.3f, 1}, {0.3f, 0.6f, 1, 1}, {1, 1, 1, 1}, {0.4f, 1, 0.4f, 0.6f}};
    for (const Color& tint : tints) {
      SpriteRenderer* f = Sprite("sprites/box.svg", {0, 0.5f});
      f->SetColor(tint);
      choreo->fighters.push_back(f);
    }
    choreo->fighters[1]->SetFlipX(true);
    for (int i = 0; i < 3; ++i) {
      SpriteRenderer* a = Sprite("sprites/arrow.svg", {-3.0f + 3 * static_cast<float>(i), 3}, "Front", i);
      // The arrows cover three cases: the first is plain, the second is mirrored by its flip flag
      // and the third by a negative scale.
      a->SetFlipY(i == 1);
      if (i == 2) a->GetTransform().SetLocalScale(Vec2{-1, 1});
      choreo->arrows.push_back(a);
    }
    choreo->flasher = Sprite("sprites/box.svg", {4, 3.2f}, "Front");
    choreo->runner = Sprite("sprites/ball.svg", {-9, 2.2f}, "Front", 5);
    choreo->ball = Sprite("sprites/ball.svg", {0, 1.5f});
    // The trail sits on the ball's own object, so it follows the path Choreography gives the ball.
    auto* trail = choreo->ball->GetGameObject()->AddComponent<TrailRenderer>();
    trail->Time = 0.5f;
    trail->StartWidth = 0.3f;
    trail->StartColor = Color{1, 0.8f, 0.2f, 0.9f};

    auto* sparks = GameObject::Create("Sparks");
    sparks->GetTransform().SetPosition(Vec2{-1, 0});
    auto* ps = sparks->AddComponent<ParticleSystem>();
    ps->EmissionRate = 40;
    ps->StartLifetime = 0.8f;
    ps->StartSpeed = 3;
    ps->StartSize = 0.25f;
    ps->GravityModifier = 0.3f;
    ps->ColorOverLifetime = true;
    ps->StartColor = Color{1, 0.9f, 0.3f, 1};
    ps->EndColor = Color{1, 0.2f, 0.1f, 0};
    ps->Sprite = Sprite::Load("sprites/ball.svg");
    // Unlike the sparks, this system gets neither a sprite nor a change of colour, so the frames
    // hold both kinds of particle.
    auto* squares = GameObject::Create("Squares")->AddComponent<ParticleSystem>();
    squares->GetTransform().SetPosition(Vec2{2, -0.5f});
    squares->EmissionRate = 15;
    squares->StartLifetime = 1;
    squares->StartSpeed = 1.5f;
    squares->StartSize = 0.12f;
    squares->SetSortingLayerName("Front");

    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    line->Positions = {{-5, 3.8f, 0}, {-4, 4.2f, 0}, {-3, 3.6f, 0}, {-4.5f, 3.2f, 0}};
    line->Loop = true;
    line->Width = 0.06f;
    line->Color = Color{0.9f, 0.9f, 1, 0.8f};

    auto* labelObject = GameObject::Create("Counter");
    labelObject->GetTransform().SetPosition(Vec2{1.5f, 2.6f});
    choreo->label = labelObject->AddComponent<WorldLabel>();
    choreo->label->FontSize = 48;
    choreo->label->Color = Color{1, 1, 1, 0.9f};
    choreo->label->SetSortingLayerName("Front");

    // Stepping runs Choreography::Update, so every piece it points to must be in place by now.
    h.Step(2);
    recorder->Record();
    h.Step(100);  // 1.67 s at 60 frames a second: the ring of 25 has turned over
    // Recording stops before anything is read, so the sizes, the frames and the GIF all describe
    // the same replay.
    recorder->Pause();

    Recorded out;
    out.width = recorder->FrameWidth();
    out.height = recorder->FrameHeight();
    out.delay = recorder->DelayHundredths();
    // Four bytes a pixel, in one buffer reused for each frame. The cast comes first so that the
    // product is not computed in int.
    std::vector<uint8_t> rgba(static_cast<size_t>(out.width) * out.height * 4);
    std::string path = (content.Root() / "replay.gif").string();
    if (pSaveFirst) { EXPECT_TRUE(recorder->Save(path)); }
    for (int i = 0; i < recorder->FrameCount(); ++i) {
      const uint16_t* frame = recorder->Frame(i);
      // EXPECT, because ASSERT returns without a value and does not compile in a function that
      // returns one. The break below then keeps a null frame from being hashed.
      EXPECT_TRUE(frame && recorder->CopyFrameRgba(i, rgba.data()));
      if (!frame) break;
      // The stored pixels are 16 bits each, hence the 2. Their hash seeds that of the RGBA copy,
      // so a change in either form changes the string.
      uint64_t hash = Fnv(frame, static_cast<size_t>(out.width) * out.height * 2);
      out.frames.push_back(Hex(Fnv(rgba.data(), rgba.size(), hash)));
    }
    if (!pSaveFirst) { EXPECT_TRUE(recorder->Save(path)); }
    // The worker may still be writing, and a file read now could be cut short.
    recorder->WaitForSave();
    std::ifstream in(path, std::ios::binary);
    // Without the extra parentheses this line would declare a function. The stream iterators take
    // each byte as it is, whitespace included.
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    out.gif = Hex(Fnv(bytes.data(), bytes.size()));
    return out;
  }

  Harness h;
  TempContent content;
};

}  // namespace

// Returns void because ASSERT needs it; a failed ASSERT leaves this function, not the test that
// called it.
static void ExpectReference(const Recorded& got) {
  std::ifstream in(kReference);
  ASSERT_TRUE(in) << kReference;
  Json want = Json::parse(in);
  EXPECT_EQ(got.width, want["width"].get<int>());
  EXPECT_EQ(got.height, want["height"].get<int>());
  EXPECT_EQ(got.delay, want["delay"].get<int>());
  auto frames = want["frames"].get<std::vector<std::string>>();
  // The loop indexes both lists, so their lengths must agree first. After that each differing
  // frame is reported by its index.
  ASSERT_EQ(got.frames.size(), frames.size());
  for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(got.frames[i], frames[i]) << "replay frame " << i;
  EXPECT_EQ(got.gif, want["gif"].get<std::string>()) << "the GIF's bytes";
}

// The frames drawn by the save's worker, read while it runs, are the same pixels.
TEST_F(RecorderReferenceTest, FramesReadWhileTheSaveDrawsThemMatchTheReference) { ExpectReference(Record(true)); }

TEST_F(RecorderReferenceTest, ReplayAndGifOfASeededArenaMatchTheReference) {
  Recorded got = Record();
  // Checked before the reference can be written, so a run with another number of frames is not
  // stored as the new one.
  ASSERT_EQ(got.frames.size(), 25u);
  // The variable counts as soon as it is set, whatever its value, even 0.
  if (std::getenv("VK_RECORDER_REFERENCE_WRITE")) {
    Json j = {
        {"width", got.width}, {"height", got.height}, {"delay", got.delay}, {"frames", got.frames}, {"gif", got.gif}};
    // The unnamed stream closes at the end of the statement. The keys must stay those
    // ExpectReference reads, and the skip returns before the comparison.
    std::ofstream(kReference) << j.dump(1) << "\n";
    GTEST_SKIP() << "reference written to " << kReference;
  }
  ExpectReference(got);
}
