#include <gif_lib.h>
#include <gtest/gtest.h>
#include <SDL.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Harness.h"
#include "TempContent.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/FrameRecorder.h"
#include "platform/services/GifWriter.h"

namespace fs = std::filesystem;

namespace {

struct TempDir {
  fs::path path;
  TempDir() {
    path = fs::temp_directory_path() / ("vk_rec_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  std::string operator/(const std::string& name) const { return (path / name).string(); }
  static inline int counter = 0;
};

// A solid RGBA frame.
std::vector<uint8_t> Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = r;
    px[i + 1] = g;
    px[i + 2] = b;
    px[i + 3] = 255;
  }
  return px;
}

// Frames of noise: slow to compress, so that a save lasts long enough to be interrupted.
void FillWithNoise(FrameRecorder& rec, int frames, int w, int h) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4 + static_cast<size_t>(frames) * 28);
  uint32_t s = 12345;
  for (auto& v : px) {
    s = s * 1664525u + 1013904223u;
    v = static_cast<uint8_t>(s >> 24);
  }
  for (int f = 0; f < frames; ++f) rec.CaptureNow(px.data() + f * 28, w, h, w * 4);  // moved by 7 pixels
}

struct Decoded {
  int error = 0;
  int width = 0, height = 0, images = 0;
  bool loops = false;
  std::vector<int> delays;
  std::vector<uint32_t> firstPixel;  // 0xRRGGBB of pixel (0, 0) per image
};

Decoded Decode(const std::string& path) {
  Decoded d;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &d.error);
  if (!gif) return d;
  if (DGifSlurp(gif) != GIF_OK) {
    d.error = gif->Error;
    DGifCloseFile(gif, nullptr);
    return d;
  }
  d.width = gif->SWidth;
  d.height = gif->SHeight;
  d.images = gif->ImageCount;
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& img = gif->SavedImages[i];
    for (int e = 0; e + 1 < img.ExtensionBlockCount; ++e) {
      const ExtensionBlock& b = img.ExtensionBlocks[e];
      if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 &&
          std::string(reinterpret_cast<char*>(b.Bytes), 11) == "NETSCAPE2.0") {
        const ExtensionBlock& sub = img.ExtensionBlocks[e + 1];
        d.loops = sub.ByteCount == 3 && sub.Bytes[0] == 1 && sub.Bytes[1] == 0 && sub.Bytes[2] == 0;
      }
    }
    GraphicsControlBlock gcb{};
    d.delays.push_back(DGifSavedExtensionToGCB(gif, i, &gcb) == GIF_OK ? gcb.DelayTime : -1);
    const ColorMapObject* map = img.ImageDesc.ColorMap ? img.ImageDesc.ColorMap : gif->SColorMap;
    GifColorType c = map->Colors[img.RasterBits[0]];
    d.firstPixel.push_back(uint32_t(c.Red) << 16 | uint32_t(c.Green) << 8 | c.Blue);
  }
  DGifCloseFile(gif, nullptr);
  return d;
}

}  // namespace

class FrameRecorderTest : public ::testing::Test {
 protected:
  Harness harness;
  TempDir dir;
  // A camera over the world's origin, on a 320 x 180 screen.
  static Camera* SceneCamera(float pOrthographicSize, Color pBackground) {
    Renderer::SetOffscreenSize(320, 180);
    auto* go = GameObject::Create("Main Camera");
    go->GetTransform().SetPosition({0, 0, -10});
    auto* cam = go->AddComponent<Camera>();
    cam->OrthographicSize = pOrthographicSize;
    cam->BackgroundColor = pBackground;
    return cam;
  }
};

// The GIF as giflib reads it back: frame count, loop, delays in hundredths and size, for both frame rates.
TEST_F(FrameRecorderTest, SavedGifDecodesWithLoopDelaysAndSize) {
  struct Case {
    int rate, delay;
  } cases[] = {{25, 4}, {50, 2}};
  for (auto c : cases) {
    FrameRecorder rec;
    rec.FrameRate = c.rate;
    rec.Seconds = 0.2f;
    rec.Width = 64;
    rec.Height = 36;
    rec.Record();
    const int kept = c.rate / 5;  // 0.2 s
    ASSERT_EQ(rec.Capacity(), kept);
    uint8_t shades[] = {0, 255};
    for (int f = 0; f < kept + 3; ++f) {  // the first three fall out of the ring
      auto px = Solid(320, 180, shades[f % 2], 0, shades[(f + 1) % 2]);
      rec.CaptureNow(px.data(), 320, 180, 320 * 4);
    }
    int progressEvents = 0, saved = 0;
    float last = 0;
    std::string savedPath;
    rec.OnFileSaveProgressed.Add([&](int, float p) {
      EXPECT_GE(p, last);
      last = p;
      ++progressEvents;
    });
    rec.OnFileSaved.Add([&](int, const std::string& path) {
      ++saved;
      savedPath = path;
    });
    std::string path = dir / ("replay" + std::to_string(c.rate) + ".gif");
    ASSERT_TRUE(rec.Save(path));
    rec.WaitForSave();
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(savedPath, path);
    EXPECT_GE(progressEvents, 1);
    EXPECT_FLOAT_EQ(last, 1.0f);
    EXPECT_FALSE(fs::exists(path + ".part"));

    Decoded d = Decode(path);
    ASSERT_EQ(d.error, 0) << GifErrorString(d.error);
    EXPECT_EQ(d.width, 64);
    EXPECT_EQ(d.height, 36);
    EXPECT_EQ(d.images, kept);
    EXPECT_TRUE(d.loops);
    for (int delay : d.delays) EXPECT_EQ(delay, c.delay);
    // Oldest kept frame first: frame 3 of the captures; odd frames are red, even ones blue.
    EXPECT_EQ(d.firstPixel[0], 0xff0000u);
    EXPECT_EQ(d.firstPixel[1], 0x0000ffu);
  }
}

TEST_F(FrameRecorderTest, RingKeepsTheLastFramesOldestFirstAndPaceFollowsTheFrameRate) {
  FrameRecorder rec;
  rec.Seconds = 0.4f;  // 10 frames at 25 per second
  rec.Width = 8;
  rec.Height = 8;
  rec.Record();
  for (int f = 0; f < 14; ++f) {
    auto px = Solid(8, 8, static_cast<uint8_t>(f * 16), 0, 0);
    rec.CaptureNow(px.data(), 8, 8, 32);
  }
  ASSERT_EQ(rec.FrameCount(), 10);
  std::vector<uint8_t> rgba(8 * 8 * 4);
  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(rec.CopyFrameRgba(i, rgba.data()));
    EXPECT_NEAR(rgba[0], (i + 4) * 16, 8) << i;
    EXPECT_EQ(rgba[3], 255);
  }
  EXPECT_EQ(rec.Frame(10), nullptr);
  EXPECT_EQ(rec.Frame(-1), nullptr);
  EXPECT_EQ(rec.DelayHundredths(), 4);
  EXPECT_FLOAT_EQ(rec.TimePerFrame(), 0.04f);

  // Paused: nothing kept; recording again goes on with the kept frames; stopped: emptied.
  rec.Pause();
  auto px = Solid(8, 8, 1, 2, 3);
  rec.CaptureNow(px.data(), 8, 8, 32);
  EXPECT_EQ(rec.State(), RecorderState::Paused);
  rec.Record();
  EXPECT_EQ(rec.FrameCount(), 10);
  rec.Stop();
  EXPECT_EQ(rec.FrameCount(), 0);

  // Paced captures at 60 drawn frames a second keep 25 a second.
  FrameRecorder paced;
  paced.Seconds = 2;
  paced.Width = 8;
  paced.Height = 8;
  paced.Record();
  for (int f = 0; f < 60; ++f) {
    harness.Step();
    paced.Capture(px.data(), 8, 8, 32);
  }
  EXPECT_NEAR(paced.FrameCount(), 25, 1);
}

TEST_F(FrameRecorderTest, SecondSaveWhileOneRunsIsRefusedAndTheFirstStaysWhole) {
  FrameRecorder rec;
  rec.Seconds = 1;
  rec.Width = 160;
  rec.Height = 90;
  rec.Record();
  FillWithNoise(rec, 25, 160, 90);
  std::string first = dir / "first.gif", second = dir / "second.gif";
  ASSERT_TRUE(rec.Save(first));
  EXPECT_TRUE(rec.IsSaving());
  EXPECT_FALSE(rec.Save(second));
  EXPECT_FALSE(rec.Save(first));
  // No capture while the worker reads the ring.
  auto px = Solid(160, 90, 9, 9, 9);
  rec.CaptureNow(px.data(), 160, 90, 640);
  rec.WaitForSave();
  EXPECT_FALSE(rec.IsSaving());
  EXPECT_FALSE(fs::exists(second));
  Decoded d = Decode(first);
  EXPECT_EQ(d.error, 0);
  EXPECT_EQ(d.images, 25);
  // Once done, the next save may run.
  ASSERT_TRUE(rec.Save(second));
  rec.WaitForSave();
  EXPECT_EQ(Decode(second).images, 25);
}

TEST_F(FrameRecorderTest, StopDuringSaveCancelsAndLeavesNoFile) {
  FrameRecorder rec;
  rec.Seconds = 5;
  rec.Width = 480;
  rec.Height = 270;
  rec.Record();
  FillWithNoise(rec, 125, 480, 270);
  int saved = 0;
  rec.OnFileSaved.Add([&](int, const std::string&) { ++saved; });
  std::string path = dir / "replay.gif";
  ASSERT_TRUE(rec.Save(path));
  rec.Stop();
  EXPECT_FALSE(rec.IsSaving());
  rec.Poll();
  EXPECT_EQ(saved, 0);
  EXPECT_FALSE(fs::exists(path));
  EXPECT_FALSE(fs::exists(path + ".part"));
  EXPECT_EQ(rec.FrameCount(), 0);
}

// A save cancelled while its worker draws a slow picture ends by itself: the recorder records and saves
// again under the same name meanwhile, and the cancelled save leaves no file, partial or whole, and
// never touches the next one's.
TEST_F(FrameRecorderTest, CancelledSaveEndsByItselfAndLeavesTheNextSaveAlone) {
  vktest::TempContent content;
  std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="1600" height="900">)";
  for (int i = 0; i < 1500; ++i)
    svg += "<circle cx=\"" + std::to_string(i * 37 % 1600) + "\" cy=\"" + std::to_string(i * 53 % 900) +
           "\" r=\"90\" fill=\"#" + (i % 2 ? "ff8040" : "4080ff") + "\" fill-opacity=\"0.3\"/>";
  content.Write("sprites/slow.svg", svg + "</svg>");
  auto* cam = SceneCamera(4.5f, Color{0, 0, 0, 1});
  auto* backdrop = GameObject::Create("Backdrop")->AddComponent<SpriteRenderer>();
  backdrop->SetSprite(Sprite::Load("sprites/slow.svg"));  // 16 x 9 units: the whole view
  auto* rec = cam->GetGameObject()->AddComponent<FrameRecorder>();
  rec->FrameRate = 25;
  rec->Seconds = 0.2f;  // 5 frames
  rec->Width = 480;
  rec->Height = 270;
  std::string path = dir / "replay.gif";
  int saved = 0;
  rec->OnFileSaved.Add([&](int, const std::string&) { ++saved; });
  for (int round = 0; round < 3; ++round) {
    rec->Record();
    harness.Step(round == 2 ? 12 : 3);
    rec->Pause();
    ASSERT_TRUE(rec->Save(path));
    if (round == 2) break;
    rec->Stop();
    EXPECT_FALSE(rec->IsSaving());
    EXPECT_FALSE(fs::exists(path + ".part"));
    EXPECT_FALSE(fs::exists(path));
  }
  int frames = rec->FrameCount();
  rec->WaitForSave();
  FrameRecorder::FinishCancelledSaves();
  harness.Step();
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(Decode(path).images, frames);
  EXPECT_FALSE(fs::exists(path + ".part"));
}

// Destroying the recorder while it saves joins the worker.
TEST_F(FrameRecorderTest, DestroyedWhileSavingJoinsTheWorker) {
  auto* go = GameObject::Create("Camera");
  auto* rec = go->AddComponent<FrameRecorder>();
  rec->Seconds = 2;
  rec->Record();
  FillWithNoise(*rec, 50, 480, 270);
  ASSERT_TRUE(rec->Save(dir / "replay.gif"));
  Destroy(go);
  harness.Step();
  EXPECT_FALSE(fs::exists(dir / "replay.gif.part"));
}

// A folder that cannot take the file: refused at once, or reported failed later, and nothing saved is lost.
TEST_F(FrameRecorderTest, UnwritableTargetReportsFailureAndKeepsWhatWasSaved) {
  FrameRecorder rec;
  rec.Seconds = 0.2f;
  rec.Width = 16;
  rec.Height = 16;
  EXPECT_FALSE(rec.Save(dir / "empty.gif"));  // no frame
  rec.Record();
  auto px = Solid(16, 16, 200, 10, 10);
  for (int i = 0; i < 5; ++i) rec.CaptureNow(px.data(), 16, 16, 64);

  std::ofstream(dir / "file") << "not a folder";
  EXPECT_FALSE(rec.Save(dir / "file/replay.gif"));

  // The final name is a folder: the GIF is written, the rename fails, the part file goes away.
  fs::create_directories(dir / "taken");
  std::ofstream(dir / "taken/keep.txt") << "kept";
  std::vector<std::string> failures;
  rec.OnFileSaveFailed.Add([&](int, const std::string& why) { failures.push_back(why); });
  ASSERT_TRUE(rec.Save(dir / "taken"));
  rec.WaitForSave();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_FALSE(fs::exists(dir / "taken.part"));
  EXPECT_TRUE(fs::exists(dir / "taken/keep.txt"));

  // An earlier replay survives a failed save under the same name.
  std::string good = dir / "good.gif";
  ASSERT_TRUE(rec.Save(good));
  rec.WaitForSave();
  auto before = fs::file_size(good);
  fs::permissions(dir.path, fs::perms::owner_read | fs::perms::owner_exec);
  bool refused = !rec.Save(good);  // root may still write
  if (!refused) rec.WaitForSave();
  fs::permissions(dir.path, fs::perms::owner_all);
  EXPECT_EQ(Decode(good).images, 5);
  EXPECT_EQ(fs::file_size(good), before);
}

TEST(GifPaletteTest, PrimariesAndGreysMapToExactEntries) {
  struct Case {
    uint16_t rgb565;
    uint32_t color;
  } cases[] = {{0x0000, 0x000000}, {0xffff, 0xffffff}, {0xf800, 0xff0000}, {0x07e0, 0x00ff00}, {0x001f, 0x0000ff}};
  for (auto c : cases) {
    uint16_t src[16];
    uint8_t idx[16];
    std::fill(std::begin(src), std::end(src), c.rgb565);
    GifPalette::Quantize565(src, 4, 4, 4, idx);
    for (uint8_t i : idx) EXPECT_EQ(GifPalette::Color(i), c.color) << std::hex << c.rgb565;
  }
  // A mid grey dithers between neighbouring levels and averages close to itself.
  uint16_t grey = (16 << 11) | (32 << 5) | 16;
  uint16_t src[16];
  uint8_t idx[16];
  std::fill(std::begin(src), std::end(src), grey);
  GifPalette::Quantize565(src, 4, 4, 4, idx);
  int sum = 0;
  for (uint8_t i : idx) sum += (GifPalette::Color(i) >> 8) & 0xff;
  EXPECT_NEAR(sum / 16.0, 130, 12);
}

// The ring exists only from Record to Stop: an arena that never records holds no frame memory.
TEST_F(FrameRecorderTest, RingIsHeldOnlyWhileRecordingOrPaused) {
  auto* go = GameObject::Create("Main Camera");
  go->AddComponent<Camera>();
  auto* rec = go->AddComponent<FrameRecorder>();
  rec->Seconds = 1;
  rec->Width = 64;
  rec->Height = 36;
  harness.Step(3);
  EXPECT_EQ(rec->MemoryBytes(), 0u);
  EXPECT_EQ(rec->Capacity(), 0);
  rec->Record();
  EXPECT_EQ(rec->MemoryBytes(), 25u * 64 * 36 * 2);
  harness.Step(6);
  rec->Pause();
  int kept = rec->FrameCount();
  EXPECT_GT(kept, 0);
  EXPECT_EQ(rec->MemoryBytes(), 25u * 64 * 36 * 2);
  rec->Stop();
  EXPECT_EQ(rec->MemoryBytes(), 0u);
  EXPECT_EQ(rec->FrameCount(), 0);
  EXPECT_EQ(rec->Frame(0), nullptr);
  rec->Record();  // and again, from empty
  EXPECT_EQ(rec->FrameCount(), 0);
  EXPECT_EQ(rec->MemoryBytes(), 25u * 64 * 36 * 2);
}

// The recorder on a camera of a headless scene reads each drawn frame back at its own rate.
TEST_F(FrameRecorderTest, RecordsTheCameraOfAHeadlessScene) {
  Renderer::SetOffscreenSize(320, 180);
  auto* go = GameObject::Create("Main Camera");
  auto* cam = go->AddComponent<Camera>();
  cam->BackgroundColor = Color{1, 0, 0, 1};
  auto* rec = go->AddComponent<FrameRecorder>();
  rec->FrameRate = 50;
  rec->Seconds = 0.4f;  // 20 frames
  rec->Width = 160;
  rec->Height = 90;
  rec->Record();
  harness.Step(30);  // half a second at 60 drawn frames a second
  cam->BackgroundColor = Color{0, 0, 1, 1};
  harness.Step(6);  // 0.1 s: 5 blue frames
  ASSERT_EQ(rec->FrameCount(), 20);
  std::vector<uint8_t> rgba(160 * 90 * 4);
  ASSERT_TRUE(rec->CopyFrameRgba(0, rgba.data()));
  EXPECT_EQ(rgba[0], 255);
  EXPECT_EQ(rgba[2], 0);
  ASSERT_TRUE(rec->CopyFrameRgba(19, rgba.data()));
  EXPECT_EQ(rgba[0], 0);
  EXPECT_EQ(rgba[2], 255);

  rec->Pause();
  std::string path = dir / "scene.gif";
  bool saved = false;
  rec->OnFileSaved.Add([&](int, const std::string&) { saved = true; });
  ASSERT_TRUE(rec->Save(path));
  for (int i = 0; i < 600 && !saved; ++i) {  // completion arrives through the recorder's Update
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    harness.Step();
  }
  ASSERT_TRUE(saved);
  Decoded d = Decode(path);
  EXPECT_EQ(d.images, 20);
  EXPECT_EQ(d.width, 160);
  EXPECT_EQ(d.height, 90);
  EXPECT_TRUE(d.loops);
  for (int delay : d.delays) EXPECT_EQ(delay, 2);
  EXPECT_EQ(d.firstPixel.front(), 0xff0000u);
  EXPECT_EQ(d.firstPixel.back(), 0x0000ffu);
}

// A camera frame is kept as what the camera draws and drawn when first read: a texture let go meanwhile
// and a renderer replaced meanwhile still give the picture of the moment the frame was taken.
TEST_F(FrameRecorderTest, KeptCameraFramesOutliveTheirTexturesAndTheRenderer) {
  auto* cam = SceneCamera(5, Color{0, 0, 1, 1});
  auto* go = cam->GetGameObject();
  auto* block = GameObject::Create("Block")->AddComponent<SpriteRenderer>();
  block->GetTransform().SetLocalScale({4, 4});
  std::vector<uint8_t> white = Solid(10, 10, 255, 255, 255), red = Solid(10, 10, 255, 0, 0);
  block->SetSprite(Sprite::FromPixels(10, 10, white.data(), 10));
  auto* rec = go->AddComponent<FrameRecorder>();
  rec->FrameRate = 25;
  rec->Seconds = 1;
  rec->Width = 64;
  rec->Height = 36;
  rec->Record();
  harness.Step(6);
  int whiteFrames = rec->FrameCount();
  ASSERT_GE(whiteFrames, 2);
  block->SetSprite(Sprite::FromPixels(10, 10, red.data(), 10));  // the white sprite and its texture go
  harness.Step(6);
  ASSERT_GT(rec->FrameCount(), whiteFrames);
  Renderer::SetOffscreenSize(400, 225);  // a new renderer: the old one's textures go
  harness.Step(3);
  rec->Pause();
  std::vector<uint8_t> rgba(64 * 36 * 4);
  auto centre = [&] { return &rgba[(18 * 64 + 32) * 4]; };
  for (int i = 0; i < rec->FrameCount(); ++i) {
    ASSERT_TRUE(rec->CopyFrameRgba(i, rgba.data()));
    EXPECT_EQ(rgba[2], 255) << "background of frame " << i;  // top-left corner
    EXPECT_EQ(centre()[0], 255) << "frame " << i;
    EXPECT_EQ(centre()[2], i < whiteFrames ? 255 : 0) << "frame " << i;
  }
}

// A frame naming many textures (more than the tape's first room for them) keeps each one, once: with
// every sprite let go before the frame is read, each cell still shows its own colour.
TEST_F(FrameRecorderTest, KeptFrameHoldsEachOfManyTexturesItNames) {
  auto* cam = SceneCamera(4.5f, Color{0, 0, 0, 1});  // 9 units tall, 16 wide: 10 pixels a unit in the kept frame
  auto* go = cam->GetGameObject();
  auto colour = [](int i, int j) { return std::array<uint8_t, 3>{uint8_t(16 + 16 * i), uint8_t(24 + 24 * j), 200}; };
  std::vector<SpriteRenderer*> cells;
  for (int j = 0; j < 8; ++j)
    for (int i = 0; i < 14; ++i) {  // 112 textures, each drawn twice
      auto c = colour(i, j);
      std::vector<uint8_t> px = Solid(4, 4, c[0], c[1], c[2]);
      std::shared_ptr<Sprite> sprite = Sprite::FromPixels(4, 4, px.data(), 4);
      for (int twice = 0; twice < 2; ++twice) {
        auto* cell = GameObject::Create("Cell")->AddComponent<SpriteRenderer>();
        cell->SetSprite(sprite);
        cell->GetTransform().SetPosition(Vec2{-6.5f + static_cast<float>(i), -3.5f + static_cast<float>(j)});
        cells.push_back(cell);
      }
    }
  auto* rec = go->AddComponent<FrameRecorder>();
  rec->FrameRate = 25;
  rec->Seconds = 1;
  rec->Width = 160;
  rec->Height = 90;
  rec->Record();
  harness.Step(3);
  rec->Pause();
  ASSERT_GE(rec->FrameCount(), 1);
  for (SpriteRenderer* cell : cells) cell->SetSprite(nullptr);  // their textures are let go
  harness.Step(1);
  std::vector<uint8_t> rgba(160 * 90 * 4);
  ASSERT_TRUE(rec->CopyFrameRgba(0, rgba.data()));
  for (int j = 0; j < 8; ++j)
    for (int i = 0; i < 14; ++i) {
      const uint8_t* p = &rgba[((44 - 10 * j + 35) * 160 + 15 + 10 * i) * 4];
      auto c = colour(i, j);
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], c[k], 8) << "cell " << i << "," << j << " channel " << k;
    }
}

// A frame's texture gets its pixels only when first drawn, and then those of the frame it was made of,
// though a save was cancelled halfway and the ring let go meanwhile.
TEST_F(FrameRecorderTest, FrameTexturesAreDrawnWhenUsedFromTheFrameTheyWereMadeOf) {
  auto* cam = SceneCamera(5, Color{1, 0, 0, 1});
  auto* go = cam->GetGameObject();
  std::vector<uint8_t> white = Solid(10, 10, 255, 255, 255);
  for (int i = 0; i < 6; ++i) {  // looks the save's worker draws one by one
    auto* block = GameObject::Create("Block")->AddComponent<SpriteRenderer>();
    block->SetSprite(Sprite::FromPixels(10, 10, white.data(), 10));
    block->GetTransform().SetPosition(Vec2{-1.0f + 0.4f * static_cast<float>(i), 0});
  }
  auto* rec = go->AddComponent<FrameRecorder>();
  rec->FrameRate = 25;
  rec->Seconds = 0.4f;  // 10 frames
  rec->Width = 64;
  rec->Height = 36;
  rec->Record();
  harness.Step(18);
  cam->BackgroundColor = Color{0, 0, 1, 1};
  harness.Step(12);  // the last 10 frames: about half red, half blue
  rec->Pause();
  ASSERT_EQ(rec->FrameCount(), 10);
  EXPECT_EQ(rec->FrameTexture(10), nullptr);
  auto first = std::dynamic_pointer_cast<DeferredTexture>(rec->FrameTexture(0));
  auto last = std::dynamic_pointer_cast<DeferredTexture>(rec->FrameTexture(9));
  ASSERT_TRUE(first && last);
  EXPECT_FALSE(first->Made());
  ASSERT_TRUE(rec->Save(dir / "cancelled.gif"));
  rec->Stop();
  EXPECT_TRUE(first->Made() && last->Made());

  // Each texture copied onto a target of its size and read back.
  auto read = [](Texture& pTexture) {
    auto target = std::make_shared<RenderTexture>(pTexture.Width(), pTexture.Height());
    SDL_Renderer* r = Renderer::Sdl();
    SDL_Texture* was = SDL_GetRenderTarget(r);
    SDL_SetRenderTarget(r, target->Handle());
    SDL_SetTextureBlendMode(pTexture.Handle(), SDL_BLENDMODE_NONE);
    SDL_RenderCopy(r, pTexture.Handle(), nullptr, nullptr);
    SDL_SetRenderTarget(r, was);
    FrameImage image;
    EXPECT_TRUE(Renderer::ReadPixels(image, *target));
    return image;
  };
  FrameImage a = read(*first), b = read(*last);
  EXPECT_EQ(a.At(0, 0), 0xff0000ffu);
  EXPECT_EQ(b.At(0, 0), 0x0000ffffu);
  for (int x : {30, 33}) {  // the blocks, whole in both
    EXPECT_EQ(a.At(x, 18), 0xffffffffu) << x;
    EXPECT_EQ(b.At(x, 18), 0xffffffffu) << x;
  }
}
