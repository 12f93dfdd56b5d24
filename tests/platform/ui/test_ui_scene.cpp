/*
 * Builds a UI scene from its JSON file and plays it: the load must count no errors, thirty frames
 * must leave particles and a trail, and taps must reach the button and the toggle. The screen is
 * enlarged for the scene and set back at the end.
 */
#include "UiFixture.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include <nlohmann/json.hpp>

// The UI test scene loads without a content fault, draws, and its button and toggle take taps.
TEST_F(UiTest, TestSceneLoadsDrawsAndTakesTaps) {
  Layers::SetNames({}, {"Background", "Default", "Props", "Characters", "Bullets", "Foreground", "Effects", "UI"});
  Renderer::SetOffscreenSize(640, 360);
  // Removes the fixture's canvas, leaving the scene to bring its own.
  DestroyImmediate(canvas->GetGameObject());
  Json j;
  ASSERT_TRUE(Resources::ReadJson("scenes/test/ui_test.json", j));
  LoadContext ctx;
  ctx.file = "scenes/test/ui_test.json";
  ASSERT_TRUE(Content::BuildScene(SceneManager::GetActiveScene(), j["objects"], ctx));
  EXPECT_EQ(ctx.errors, 0);
  h.Step(30);
  Scene* s = SceneManager::GetActiveScene();
  auto* button = s->Find("Canvas/Button")->GetComponent<Button>();
  auto* toggle = s->Find("Canvas/Toggle")->GetComponent<Toggle>();
  ASSERT_TRUE(button && toggle);
  EXPECT_GT(s->Find("Sparks")->GetComponent<ParticleSystem>()->ParticleCount(), 0);
  EXPECT_GT(s->Find("Comet")->GetComponent<TrailRenderer>()->PositionCount(), 3);
  int clicks = 0;
  button->OnClick.Add([&] { ++clicks; });
  Rect b = button->GetComponent<RectTransform>()->WorldRect();
  // Tapping the button must leave the toggle off, so each tap reaches its own target.
  Tap(0, b.Center());
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(toggle->IsOn());
  Tap(1, toggle->GetComponent<RectTransform>()->WorldRect().Center());
  EXPECT_TRUE(toggle->IsOn());
  Renderer::SetOffscreenSize(200, 100);
}
