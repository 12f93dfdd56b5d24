// The developer arena in a real window under X (run with VK_WINDOW_TEST=1 inside xvfb-run,
// SDL_VIDEODRIVER=x11), played with the mouse through xdotool. Skipped otherwise.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Harness.h"
#include "WindowTest.h"
#include "game/characters/VkJumpController.h"
#include "game/characters/VkPlayer.h"
#include "game/characters/VkTouchInputs.h"
#include "game/core/flow/VkGameManager.h"
#include "game/characters/look/VkHudHealth.h"
#include "game/characters/look/VkPlayerAmunitionsUI.h"
#include "game/characters/weapons/VkManualShooterController.h"
#include "game/characters/weapons/VkPlayerBullet.h"
#include "platform/core/Scene.h"
#include "platform/ui/Graphic.h"

namespace {

void Tap(const TestWindow& pWindow) { pWindow.Mouse("mousemove --window %1 320 200 click 1"); }
// A drag from the window's centre by (dx, dy) pixels, in a few steps.
void Swipe(const TestWindow& pWindow, int pDx, int pDy) {
  std::string moves = "mousemove --window %1 320 200 mousedown 1";
  for (int i = 1; i <= 3; ++i)
    moves += " sleep 0.03 mousemove --window %1 " + std::to_string(320 + pDx * i / 3) + " " +
             std::to_string(200 + pDy * i / 3);
  pWindow.Mouse(moves + " sleep 0.03 mouseup 1");
}

}  // namespace

TEST(Window, DevArenaIsPlayedWithTheMouse) {
  if (!std::getenv("VK_WINDOW_TEST")) GTEST_SKIP() << "set VK_WINDOW_TEST=1 under xvfb-run";
  TestWindow window("VkArenaWindowTest");
  ASSERT_TRUE(window.Open());
  ASSERT_TRUE(SceneManager::LoadBuildSettings());
  ASSERT_NE(SceneManager::LoadSceneNow(SceneManager::BuildIndexByName("dev_arena")), nullptr);

  VkGameManager* gm = VkGameManager::Instance();
  RunGameSeconds(0.5);
  VkPlayer* me = gm->Players()[0].Get();
  ASSERT_NE(me, nullptr);
  auto* moves = me->GetComponent<VkJumpController>();
  auto* gun = me->GetComponentInChildren<VkManualShooterController>(true);
  ASSERT_NE(moves, nullptr);
  ASSERT_NE(gun, nullptr);
  ASSERT_EQ(gun->BulletsInHand(), 3);
  // Slot 0's third bullet on the heads-up display.
  Image* thirdBullet = nullptr;
  for (GameObject* root : SceneManager::GetActiveScene()->Roots())
    if (GameObject* icon = root->FindChild("Hud/Slot0/Bullets/B2/Icon")) thirdBullet = icon->GetComponent<Image>();
  ASSERT_NE(thirdBullet, nullptr);
  EXPECT_TRUE(thirdBullet->Enabled());

  // It walks by itself.
  float x0 = me->GetTransform().Position().x;
  RunGameSeconds(0.4);
  EXPECT_GT(me->GetTransform().Position().x, x0 + 1);
  EXPECT_EQ(me->Direction(), 1);

  // A tap shoots: one bullet leaves the hand and hits a fighter standing ahead, whose hearts show.
  Tap(window);
  ASSERT_TRUE(RunUntil(3, [&] { return gun->BulletsInHand() == 2; }));
  EXPECT_FALSE(thirdBullet->Enabled());
  ASSERT_EQ(gun->ShotBullets().size(), 1u);
  VkPlayerBullet* bullet = gun->ShotBullets()[0].Get();
  ASSERT_NE(bullet, nullptr);
  VkPlayer* target = nullptr;
  EXPECT_TRUE(RunUntil(2, [&] {
    for (int i = 1; i < 4; ++i)
      if (VkPlayer* p = gm->Players()[static_cast<size_t>(i)].Get(); p && p->CurrentLife() == 2) target = p;
    return target != nullptr;
  }));
  ASSERT_NE(target, nullptr);
  EXPECT_GT(target->GetTransform().Position().x, x0);
  VkHudHealth* targetHearts = target->GetComponentInChildren<VkHudHealth>(true);
  ASSERT_NE(targetHearts, nullptr);
  EXPECT_TRUE(RunUntil(0.5, [&] { return targetHearts->Parent.Get() && targetHearts->Parent->ActiveSelf(); }));

  // Spent, the bullet slows, falls and lies on the ground.
  EXPECT_TRUE(RunUntil(4, [&] { return bullet->CanBePicked(); }));
  EXPECT_LT(bullet->GetTransform().Position().y, 1.1f);  // the floor is at 0.5

  // A swipe up jumps; one toward the facing side dashes; one the other way turns.
  Swipe(window, 0, -120);
  EXPECT_TRUE(RunUntil(1.5, [&] { return me->GetTransform().Position().y > 1.3f; }));
  RunUntil(3, [&] { return moves->IsGrounded() && me->GetTransform().Position().y < 0.7f; });
  Swipe(window, 140, 0);
  EXPECT_TRUE(RunUntil(1.5, [&] { return moves->IsDashing(); }));
  RunFor(0.4);
  Swipe(window, -140, 0);
  EXPECT_TRUE(RunUntil(1.5, [&] { return me->Direction() == -1; }));
  // Back toward the bullet, which only its owner takes back.
  RunFor(0.2);
  int toBullet = bullet->GetTransform().Position().x > me->GetTransform().Position().x ? 1 : -1;
  if (me->Direction() != toBullet) {
    Swipe(window, 140 * toBullet, 0);
    EXPECT_TRUE(RunUntil(1.5, [&] { return me->Direction() == toBullet; }));
  }
  EXPECT_TRUE(RunUntil(8, [&] { return gun->BulletsInHand() == 3; }))
      << "fighter at " << me->GetTransform().Position().x << ", bullet at " << bullet->GetTransform().Position().x
      << ", " << bullet->GetTransform().Position().y;
  EXPECT_TRUE(thirdBullet->Enabled());
  EXPECT_EQ(target->GetComponentInChildren<VkManualShooterController>(true)->BulletsInHand(), 3);

  Window::Close();
  // The stored logic is a template: it must go before the world does.
  gm->GameLogicPrefab.reset();
  VkTouchInputs::Enable = false;
  Engine::ResetWorld();
}
