// The camera recorder in a real window (VK_WINDOW_TEST=1 inside xvfb-run, SDL_VIDEODRIVER=x11), where its
// frames are kept as what the camera draws and drawn on the window's renderer when read. Skipped otherwise.
#include "WindowTest.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>

#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/FrameRecorder.h"

namespace {

struct RecordedScene {
  Camera* camera = nullptr;
  FrameRecorder* recorder = nullptr;
};

// A camera over a white block in the top half of its view, recording 64x36 at 25 frames a second.
RecordedScene MakeScene() {
  RecordedScene s;
  auto* go = GameObject::Create("Main Camera");
  go->GetTransform().SetPosition({0, 0, -10});
  s.camera = go->AddComponent<Camera>();
  s.camera->OrthographicSize = 5;
  std::vector<uint8_t> px(10 * 10 * 4, 255);
  auto* block = GameObject::Create("Block");
  block->GetTransform().SetPosition({0, 3, 0});
  block->GetTransform().SetLocalScale({3, 3});
  block->AddComponent<SpriteRenderer>()->SetSprite(Sprite::FromPixels(10, 10, px.data(), 10));
  s.recorder = go->AddComponent<FrameRecorder>();
  s.recorder->FrameRate = 25;
  s.recorder->Seconds = 10;
  s.recorder->Width = 64;
  s.recorder->Height = 36;
  return s;
}

// Frames numbered in the background's red and green, six steps each: coarse enough for the ring's colours.
void CountedFrames(RecordedScene& s, int& frame, int n) {
  for (int i = 0; i < n; ++i, ++frame) {
    s.camera->BackgroundColor = Color{frame % 6 / 5.f, frame / 6 % 6 / 5.f, 0.5f, 1};
    Engine::Frame();
  }
}
int FrameNumber(const uint8_t* pixel) {
  return static_cast<int>(std::lround(pixel[0] / 51.0) + 6 * std::lround(pixel[1] / 51.0));
}

}  // namespace

// Each due frame (every 2.4 drawn frames) reaches the ring once, in order and upright, and none is lost
// when recording pauses.
TEST(Window, RecorderTakesEachDueCameraFrameOnceAndUpright) {
  if (!std::getenv("VK_WINDOW_TEST")) GTEST_SKIP() << "set VK_WINDOW_TEST=1 under xvfb-run";
  TestWindow window("VkRecorderWindowTest");
  ASSERT_TRUE(window.Open());
  RecordedScene s = MakeScene();
  int frame = 0;
  CountedFrames(s, frame, 2);
  s.recorder->Record();
  CountedFrames(s, frame, 29);  // the last one due
  s.recorder->Pause();
  ASSERT_EQ(s.recorder->FrameCount(), 13);
  std::vector<uint8_t> rgba(64 * 36 * 4);
  // 25 a second of 60: due 2 or 3 frames apart.
  const int kDue[13] = {0, 2, 4, 7, 9, 11, 14, 16, 19, 21, 23, 26, 28};
  int first = -1;
  for (int i = 0; i < s.recorder->FrameCount(); ++i) {
    ASSERT_TRUE(s.recorder->CopyFrameRgba(i, rgba.data()));
    const uint8_t* back = &rgba[(35 * 64 + 2) * 4];  // bottom-left: background
    int number = FrameNumber(back);
    if (first < 0) first = number;
    EXPECT_EQ(number - first, kDue[i]) << "frame " << i;
    EXPECT_NEAR(back[2], 128, 8) << "frame " << i;
    const uint8_t* top = &rgba[(5 * 64 + 32) * 4];  // the block, near the top
    EXPECT_GE(top[0] + top[1] + top[2], 3 * 250) << "frame " << i;
  }
  int paused = s.recorder->FrameCount();
  CountedFrames(s, frame, 6);
  EXPECT_EQ(s.recorder->FrameCount(), paused);

  // A save takes the last due frame too.
  s.recorder->Stop();
  s.recorder->Record();
  CountedFrames(s, frame, 3);  // due on the first and the third
  std::string gif =
      (std::filesystem::temp_directory_path() / ("vk_window_rec_" + std::to_string(::getpid()) + ".gif")).string();
  ASSERT_TRUE(s.recorder->Save(gif));
  s.recorder->WaitForSave();
  std::filesystem::remove(gif);
  ASSERT_EQ(s.recorder->FrameCount(), 2);
  int numbers[2];
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(s.recorder->CopyFrameRgba(i, rgba.data()));
    numbers[i] = FrameNumber(&rgba[(35 * 64 + 2) * 4]);
  }
  EXPECT_EQ((numbers[1] - numbers[0] + 36) % 36, 2);
  EXPECT_EQ(numbers[1], (frame - 1) % 36);  // the frame just shown
  paused = s.recorder->FrameCount();

  // Frames kept when the window and its renderer go are drawn before they go.
  s.recorder->Record();
  CountedFrames(s, frame, 4);
  Window::Close();
  CountedFrames(s, frame, 3);
  s.recorder->Pause();
  EXPECT_GE(s.recorder->FrameCount(), paused + 1);
  Engine::ResetWorld();
}

// The recorder keeps its camera's own picture, upright and in its colours, at its own size, of the
// window's shape or not: a camera drawn later and immediate drawing over the screen are not in it.
TEST(Window, RecorderKeepsOnlyItsCamerasPicture) {
  if (!std::getenv("VK_WINDOW_TEST")) GTEST_SKIP() << "set VK_WINDOW_TEST=1 under xvfb-run";
  TestWindow window("VkRecorderPictureTest");
  ASSERT_TRUE(window.Open());
  auto* go = GameObject::Create("Main Camera");
  go->GetTransform().SetPosition({0, 0, -10});
  auto* camera = go->AddComponent<Camera>();
  camera->BackgroundColor = Color{0, 0, 1, 1};
  std::vector<uint8_t> px(10 * 10 * 4, 255);
  auto* block = GameObject::Create("Block");  // 3 units wide, its centre 3 units above the view's
  block->GetTransform().SetPosition({0, 3, 0});
  block->GetTransform().SetLocalScale({3, 3});
  block->AddComponent<SpriteRenderer>()->SetSprite(Sprite::FromPixels(10, 10, px.data(), 10));
  auto* later = GameObject::Create("Later Camera");
  later->GetTransform().SetPosition({0, 0, -10});
  auto* over = later->AddComponent<Camera>();
  over->Depth = 1;
  over->BackgroundColor = Color{1, 0, 0, 1};
  over->ViewportRect = Rect{0.5f, 0, 0.5f, 0.5f};  // the bottom-right quarter
  auto gui = Renderer::Get().OnGui.Add([] {        // the top-left corner
    SDL_Rect corner{0, 0, 100, 100};
    SDL_SetRenderDrawColor(Renderer::Sdl(), 0, 255, 0, 255);
    SDL_RenderFillRect(Renderer::Sdl(), &corner);
  });
  auto* rec = go->AddComponent<FrameRecorder>();
  for (int w : {64, 48}) {
    rec->Width = w;
    rec->Height = 36;
    rec->Record();
    for (int i = 0; i < 6; ++i) Engine::Frame();
    rec->Pause();
    ASSERT_GE(rec->FrameCount(), 2) << w;
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * 36 * 4);
    ASSERT_TRUE(rec->CopyFrameRgba(rec->FrameCount() - 1, rgba.data()));
    auto at = [&](int x, int y) { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; };
    for (auto [x, y] : {std::pair{1, 1}, std::pair{w - 2, 34}, std::pair{w / 2, 30}}) {  // background
      EXPECT_LT(at(x, y)[0], 40) << w << " at " << x << "," << y;
      EXPECT_LT(at(x, y)[1], 40) << w << " at " << x << "," << y;
      EXPECT_GT(at(x, y)[2], 215) << w << " at " << x << "," << y;
    }
    const uint8_t* top = at(w / 2, 7);  // the block
    EXPECT_GE(top[0] + top[1] + top[2], 3 * 240) << w;
    rec->Stop();
  }
  Renderer::Get().OnGui.Remove(gui);
  Engine::ResetWorld();
}
