/*
 * Draws a yellow sprite over the whole view and reads pixels back to check that an enabled filter
 * multiplies its own camera's picture by its colour, then loads the arena camera template to check
 * that its filter starts switched off. The pixel cases reuse one camera and filter, so each case
 * sets both values and steps a frame before reading.
 */
#include <cstdlib>

#include "../../../platform/render/DrawFixture.h"
#include "game/characters/look/VkCamera.h"
#include "game/characters/look/VkColorFilter.h"

namespace {

TEST_F(DrawTest, TheAlertFilterTintsTheWholeViewOfItsCameraWhileEnabled) {
  Camera* camera = MakeCamera();
  MakeSprite(Solid(255, 255, 0, 40, 2), {});  // covers the view
  auto* filter = camera->GetGameObject()->AddComponent<VkColorFilter>();
  struct Case {
    bool enabled;
    Color color;
    int r, g, b;
  } cases[] = {
      {false, {1, 0, 0}, 255, 255, 0},
      {true, {1, 0, 0}, 255, 0, 0},
      {true, {0.5f, 1, 1}, 128, 255, 0},
      {true, {1, 1, 1}, 255, 255, 0},
  };
  for (const Case& c : cases) {
    filter->SetEnabled(c.enabled);
    filter->FilterColor = c.color;
    h.Step();
    for (auto [x, y] : {std::pair{2, 2}, std::pair{100, 50}, std::pair{197, 97}}) {
      uint32_t p = Pixel(x, y);
      // Red gets a tolerance of 1 because 255 * 0.5 is 127.5, which may round to 127 or 128.
      EXPECT_LE(std::abs(Red(p) - c.r), 1) << c.enabled << " at " << x << "," << y;
      EXPECT_EQ(Green(p), c.g) << c.enabled << " at " << x << "," << y;
      EXPECT_EQ(Blue(p), c.b) << c.enabled << " at " << x << "," << y;
    }
  }
  // A filter on another object filters no camera.
  filter->SetEnabled(false);
  // Applied by mistake, this blue filter would take green from 255 to 0.
  GameObject::Create("Elsewhere")->AddComponent<VkColorFilter>()->FilterColor = {0, 0, 1};
  h.Step();
  EXPECT_EQ(Green(Pixel(100, 50)), 255);
}

}  // namespace

TEST(AlertFilterContent, TheMatchCameraHoldsItsFilterSwitchedOff) {
  Harness h;
  Resources::SetContentRoot(VK_CONTENT_DIR);
  auto rig = Resources::Load<Template>("templates/arena/match_camera.json");
  ASSERT_NE(rig, nullptr);
  auto* camera = Instantiate(*rig)->GetComponentInChildren<VkCamera>(true);
  ASSERT_NE(camera, nullptr);
  VkColorFilter* filter = camera->AlertPostFx.Get();
  ASSERT_NE(filter, nullptr);
  EXPECT_EQ(filter->GetGameObject(), camera->GetGameObject());
  EXPECT_FALSE(filter->Enabled());
}
