#pragma once
// A 200x100 offscreen frame with one unscaled overlay canvas.
#include "../render/DrawFixture.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

class UiTest : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    auto* g = GameObject::Create("Canvas");
    canvas = g->AddComponent<Canvas>();
    canvas->ScaleWithScreenSize = false;
  }
  // A child rectangle of the given size centred at a point (pixels, y up).
  GameObject* Box(GameObject* parent, Vec2 centre, Vec2 size, const char* name = "Box") {
    auto* g = GameObject::Create(name, parent ? parent : canvas->GetGameObject());
    auto* rt = RectTransform::Of(g);
    rt->AnchorMin = rt->AnchorMax = {0, 0};
    if (parent) rt->AnchorMin = rt->AnchorMax = {0.5f, 0.5f};
    rt->SizeDelta = size;
    rt->AnchoredPosition = centre;
    return g;
  }
  Image* WhiteImage(GameObject* parent, Vec2 centre, Vec2 size) {
    auto* img = Box(parent, centre, size, "Image")->AddComponent<Image>();
    return img;
  }
  // y up to the row read back.
  uint32_t At(int x, int yUp) { return Pixel(x, 99 - yUp); }

  void Tap(int finger, Vec2 p) {
    Input::InjectTouchBegan(finger, p);
    h.Step();
    Input::InjectTouchEnded(finger, p);
    h.Step();
  }

  Canvas* canvas = nullptr;
};
