// A real window under X (run with VK_WINDOW_TEST=1 inside xvfb-run, SDL_VIDEODRIVER=x11):
// a click from xdotool reaches a button and F11 toggles fullscreen. Skipped otherwise.
#include "Harness.h"
#include "WindowTest.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

TEST(Window, RealWindowTakesAClickAndF11) {
  if (!std::getenv("VK_WINDOW_TEST")) GTEST_SKIP() << "set VK_WINDOW_TEST=1 under xvfb-run";
  TestWindow window("VkWindowTest");
  ASSERT_TRUE(window.Open());
  auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
  canvas->ScaleWithScreenSize = false;
  auto* g = GameObject::Create("Button", canvas->GetGameObject());
  RectTransform::Of(g)->SizeDelta = {200, 100};
  g->AddComponent<Image>();
  int clicks = 0;
  g->AddComponent<Button>()->OnClick.Add([&] { ++clicks; });
  RunFor(0.5);
  window.Click({320, 180});
  RunUntil(10, [&] { return clicks > 0; });
  EXPECT_EQ(clicks, 1);
  window.Mouse("key --window %1 F11");  // xdotool takes keys the same way
  EXPECT_TRUE(RunUntil(5, [] { return Window::Fullscreen(); }));
  Engine::ResetWorld();
}
