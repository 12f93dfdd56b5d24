#pragma once
// The game in a real window under X (VK_WINDOW_TEST=1 inside xvfb-run, SDL_VIDEODRIVER=x11),
// played with the mouse through xdotool.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/device/Screen.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/EventSystem.h"

// Frames in real time until the condition holds or the time is up; true when it held.
inline bool RunUntil(double pSeconds, const std::function<bool()>& pUntil) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(pSeconds);
  while (std::chrono::steady_clock::now() < end) {
    Engine::Frame();
    if (pUntil()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(8));
  }
  return false;
}
inline void RunFor(double pSeconds) {
  RunUntil(pSeconds, [] { return false; });
}
// Frames until the game clock has gone on by the given seconds, however fast frames are drawn.
inline void RunGameSeconds(double pSeconds) {
  double end = Time::GameTime() + pSeconds;
  while (Time::GameTime() < end) {
    Engine::Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(8));
  }
}

// Frames until the condition holds, at most pFrames of them; true when it held.
inline bool FramesUntil(int pFrames, const std::function<bool()>& pUntil) {
  for (int i = 0; i < pFrames; ++i) {
    Engine::Frame();
    if (pUntil()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(4));
  }
  return false;
}
inline void Frames(int pFrames) {
  FramesUntil(pFrames, [] { return false; });
}

// The first live component of the type in the loaded scenes, active or not.
template <typename T> T* Live() {
  for (int i = 0; i < SceneManager::SceneCount(); ++i)
    for (GameObject* root : SceneManager::GetSceneAt(i)->Roots())
      if (T* c = root->GetComponentInChildren<T>(true); c && !c->GetGameObject()->IsDestroying()) return c;
  return nullptr;
}

// The screenshots of one test, numbered in order, in screenshots/<name> next to the test binary
// (build/tests/screenshots/ in CI).
class Screenshots {
 public:
  explicit Screenshots(const std::string& pName) {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    dir = (ec ? std::filesystem::current_path() : exe.parent_path()) / "screenshots" / pName;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
  }
  // The last frame shown, as NN_name.png.
  void Take(const std::string& pName) {
    FrameImage frame;
    ASSERT_TRUE(Renderer::ReadPixels(frame) && frame.width > 0) << pName;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(frame.rgba.data(), frame.width, frame.height, 32,
                                                        frame.width * 4, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_NE(s, nullptr);
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%02d_", ++_count);
    std::filesystem::path file = dir / (prefix + pName + ".png");
    EXPECT_EQ(IMG_SavePNG(s, file.c_str()), 0) << file;
    SDL_FreeSurface(s);
  }

  std::filesystem::path dir;

 private:
  int _count = 0;
};

// A 640x360 window over a fresh world on the virtual clock; closed when it goes.
class TestWindow {
 public:
  explicit TestWindow(std::string pTitle) : _title(std::move(pTitle)) {}
  ~TestWindow() {
    Window::Close();
    if (_grab) Renderer::Get().OnFrameDrawn.Remove(_grab);
  }
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

  bool Open() {
    EngineOptions o;
    o.virtualClock = true;
    Engine::Init(o);
    Engine::ResetWorld();
    Renderer::Install();
    Input::Install();
    EventSystem::Install();
    WindowOptions w;
    w.Title = _title;
    w.Width = 640;
    w.Height = 360;
    return Window::Open(w);
  }

  // Mouse moves on the window, in the background so that frames go on meanwhile.
  void Mouse(const std::string& pMoves) const {
    std::string cmd = "xdotool search --sync --name " + _title + " " + pMoves + " &";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  }
  // A click on a point of the screen in output pixels, (0, 0) at the bottom-left as the UI has it.
  void Click(Vec2 pScreen) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(Window::Sdl(), &ww, &wh);
    float sw = static_cast<float>(Screen::Width()), sh = static_cast<float>(Screen::Height());
    int x = static_cast<int>(pScreen.x * ww / sw), y = static_cast<int>((sh - pScreen.y) * wh / sh);
    Mouse("mousemove --window %1 " + std::to_string(x) + " " + std::to_string(y) + " click 1");
  }

  // From now on every frame is read before it is shown.
  void GrabFrames() {
    if (!_grab) _grab = Renderer::Get().OnFrameDrawn.Add([this] { Renderer::ReadPixels(_frame); });
  }
  // The last frame's pixel at a point of the screen as Click takes it, packed 0xRRGGBBAA.
  uint32_t Pixel(Vec2 pScreen) const {
    return _frame.At(static_cast<int>(pScreen.x), _frame.height - 1 - static_cast<int>(pScreen.y));
  }
  // The pixel is this colour (0xRRGGBB) within a few steps per channel.
  bool PixelIs(Vec2 pScreen, uint32_t pRgb, int pTolerance = 8) const { return Near(Pixel(pScreen), pRgb, pTolerance); }
  // Some pixel of the rectangle is this colour.
  bool Shows(const Rect& pScreen, uint32_t pRgb, int pTolerance = 8) const {
    for (float y = pScreen.y; y < pScreen.y + pScreen.height; ++y)
      for (float x = pScreen.x; x < pScreen.x + pScreen.width; ++x)
        if (Near(Pixel({x, y}), pRgb, pTolerance)) return true;
    return false;
  }

 private:
  static bool Near(uint32_t pPixel, uint32_t pRgb, int pTolerance) {
    for (int shift : {8, 16, 24})
      if (std::abs(static_cast<int>((pPixel >> shift) & 0xff) - static_cast<int>((pRgb >> (shift - 8)) & 0xff)) >
          pTolerance)
        return false;
    return true;
  }

  std::string _title;
  Event<>::Id _grab = 0;
  FrameImage _frame;
};
