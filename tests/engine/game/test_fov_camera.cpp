#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Harness.h"
#include "engine/game/MnAspectRatioFreeCamera.h"
#include "platform/device/Screen.h"

using namespace MorvinEngine;
using namespace MorvinEngine::Game;

namespace {
// A camera object with the adjuster, its fields set before creation as content would.
MnAspectRatioFreeCamera* MakeCamera(float factor, Vec2 ratio = {16, 9}) {
  auto* g = GameObject::Create("Camera");
  g->SetActive(false);
  auto* cam = g->AddComponent<Camera>();
  cam->Orthographic = false;
  auto* a = g->AddComponent<MnAspectRatioFreeCamera>();
  a->Factor = factor;
  Json j = {{"AspectRatio", {ratio.x, ratio.y}}};
  LoadContext ctx;
  ReadFields(a, FieldsOf<MnAspectRatioFreeCamera>(), j, ctx);
  g->SetActive(true);
  return a;
}
float Fov(MnAspectRatioFreeCamera* a) { return a->GetComponent<Camera>()->FieldOfView; }
}  // namespace

TEST(AspectCamera, FieldOfViewFollowsTheScreenRatio) {
  struct Case {
    int w, h;
    float factor;
    Vec2 ratio;
    float expected;
  };
  const Case cases[] = {
      {1600, 900, 0, {16, 9}, 60},                                  // the reference ratio: unchanged
      {1600, 900, 0.5f, {16, 9}, 60}, {1024, 768, 0, {16, 9}, 80},  // 4:3
      {1024, 768, 1, {16, 9}, 60},                                  // factor 1 keeps the authored view
      {1024, 768, 0.5f, {16, 9}, 70}, {2000, 1000, 0, {16, 9}, 60.0f * (16.0f / 9) / 2},  // 2:1, about 53.33
      {2000, 1000, 1, {16, 9}, 60},   {1024, 768, 0, {4, 3}, 60},  // a 4:3 reference on a 4:3 screen
  };
  for (const Case& c : cases) {
    Harness h;
    Screen::SetResolution(c.w, c.h, false);
    auto* a = MakeCamera(c.factor, c.ratio);
    EXPECT_NEAR(Fov(a), c.expected, 1e-3f) << c.w << "x" << c.h << " factor " << c.factor;
  }
}

TEST(AspectCamera, SettingTheRatioAppliesAtOnce) {
  Harness h;
  Screen::SetResolution(1024, 768, false);
  auto* a = MakeCamera(0);
  EXPECT_NEAR(Fov(a), 80, 1e-3f);
  a->SetAspectRatio({4, 3});
  EXPECT_FLOAT_EQ(Fov(a), 60);
  EXPECT_EQ(a->AspectRatio(), (Vec2{4, 3}));
  a->SetAspectRatio({4, 0});  // degenerate: left as it is
  EXPECT_FLOAT_EQ(Fov(a), 60);
}

TEST(AspectCamera, ScreenChangesUpdateOneFrameLaterOnce) {
  Harness h;
  Screen::SetResolution(1600, 900, false);
  auto* a = MakeCamera(0);
  h.Step(2);  // started, first screen check done
  ASSERT_NEAR(Fov(a), 60, 1e-3f);
  auto* screens = UI::MnScreenManager::Instance();

  // The manager's check sees the resize; the camera follows one frame later.
  Screen::SetResolution(2000, 1000, false);
  h.Step();
  EXPECT_NEAR(Fov(a), 60, 1e-3f);
  h.Step();
  EXPECT_NEAR(Fov(a), 53.333f, 1e-2f);

  // Two raises before a frame give one update in it.
  Camera* cam = a->GetComponent<Camera>();
  cam->FieldOfView = 1;
  screens->OnScreenChanged().Invoke();
  screens->OnScreenChanged().Invoke();
  EXPECT_EQ(Fov(a), 1);
  h.Step();
  EXPECT_NEAR(Fov(a), 53.333f, 1e-2f);
  cam->FieldOfView = 1;
  h.Step(2);
  EXPECT_EQ(Fov(a), 1);  // nothing else was pending

  // The manager's own check drives it too, and a switched-off camera object still updates.
  a->GetGameObject()->SetActive(false);
  Screen::SetResolution(1024, 768, false);
  h.Step(3);
  EXPECT_NEAR(Fov(a), 80, 1e-3f);
}

TEST(AspectCamera, DestroyedCameraLeavesNoHandlerBehind) {
  Harness h;
  Screen::SetResolution(1600, 900, false);
  auto* a = MakeCamera(0);
  h.Step();
  auto* screens = UI::MnScreenManager::Instance();
  size_t before = screens->OnScreenChanged().Count();
  screens->OnScreenChanged().Invoke();  // an update is pending
  Destroy(a->GetGameObject());
  h.Step();
  EXPECT_EQ(screens->OnScreenChanged().Count(), before - 1);
  Screen::SetResolution(1024, 768, false);
  h.Step(3);  // nothing runs on the destroyed camera
}
