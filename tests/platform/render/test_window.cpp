// A real window under X (run with VK_WINDOW_TEST=1 inside xvfb-run, SDL_VIDEODRIVER=x11):
// a click from xdotool reaches a button and F11 toggles fullscreen. Skipped otherwise.
#include <chrono>
#include <cstdlib>
#include <thread>

#include "Harness.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

TEST(Window, RealWindowTakesAClickAndF11) {
  if (!std::getenv("VK_WINDOW_TEST")) GTEST_SKIP() << "set VK_WINDOW_TEST=1 under xvfb-run";
  EngineOptions o;
  o.virtualClock = true;
  Engine::Init(o);
  Engine::ResetWorld();
  WindowOptions w;
  w.Title = "VkWindowTest";
  w.Width = 640;
  w.Height = 360;
  ASSERT_TRUE(Window::Open(w));
  auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
  canvas->ScaleWithScreenSize = false;
  auto* g = GameObject::Create("Button", canvas->GetGameObject());
  RectTransform::Of(g)->SizeDelta = {200, 100};
  g->AddComponent<Image>();
  int clicks = 0;
  g->AddComponent<Button>()->OnClick.Add([&] { ++clicks; });
  auto run = [&](double seconds, auto until) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end && !until()) {
      Engine::Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  };
  run(0.5, [] { return false; });
  ASSERT_EQ(std::system("xdotool search --sync --name VkWindowTest mousemove --window %1 320 180 click 1 &"), 0);
  run(10, [&] { return clicks > 0; });
  EXPECT_EQ(clicks, 1);
  ASSERT_EQ(std::system("xdotool search --sync --name VkWindowTest key --window %1 F11 &"), 0);
  run(5, [] { return Window::Fullscreen(); });
  EXPECT_TRUE(Window::Fullscreen());
  Window::Close();
  Engine::ResetWorld();
}
