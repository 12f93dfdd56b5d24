/*
 * Tests how injected touches and keys turn into per-frame state. An injected event is only queued;
 * the next h.Step() runs a frame, and the getters then show that frame's phases and key changes.
 * Events of one finger or key that cannot share a frame are spread over later ones, so the number
 * and order of Step calls is part of what is checked.
 */
#include "Harness.h"
#include "platform/input/Input.h"

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { Input::Install(); }
  Harness h;
};

TEST_F(InputTest, InjectedTouchesArriveInTheNextFrameWithTheirPhases) {
  Input::InjectTouchBegan(2, {10, 20});
  EXPECT_EQ(Input::TouchCount(), 0);
  h.Step();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).FingerId, 2);
  EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Began);
  h.Step();
  EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Stationary);
  Input::InjectTouchMoved(2, {15, 20});
  Input::InjectTouchMoved(2, {20, 25});
  h.Step();
  EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Moved);
  // Both moves fall in one frame and merge: the delta runs from the last frame's (10, 20) to (20,
  // 25), not from the middle point.
  EXPECT_EQ(Input::GetTouch(0).DeltaPosition, (Vec2{10, 5}));
  EXPECT_EQ(Input::GetTouch(0).Position, (Vec2{20, 25}));
  Input::InjectTouchEnded(2, {20, 25});
  h.Step();
  EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Ended);
  h.Step();
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, ATapBetweenTwoFramesIsStillSeenAsBeganThenEnded) {
  Input::InjectTouchBegan(0, {5, 5});
  Input::InjectTouchEnded(0, {5, 5});
  Input::InjectTouchBegan(1, {9, 9});
  h.Step();
  ASSERT_EQ(Input::TouchCount(), 1);  // finger 1 waits behind finger 0's end
  EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Began);
  h.Step();
  ASSERT_NE(Input::FindTouch(0), nullptr);
  EXPECT_EQ(Input::FindTouch(0)->Phase, TouchPhase::Ended);
  ASSERT_NE(Input::FindTouch(1), nullptr);
  EXPECT_EQ(Input::FindTouch(1)->Phase, TouchPhase::Began);
}

TEST_F(InputTest, DisablingInputCancelsTouches) {
  Input::InjectTouchBegan(0, {5, 5});
  h.Step();
  Input::SetEnabled(false);
  Input::InjectTouchBegan(1, {5, 5});
  h.Step();
  // The one touch left is the canceled one; finger 1, begun while input was off, does not appear.
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Canceled);
  h.Step();
  EXPECT_EQ(Input::TouchCount(), 0);
  Input::SetEnabled(true);
}

TEST_F(InputTest, KeysGoDownStayHeldAndGoUp) {
  Input::InjectKey(KeyCode::Space, true);
  h.Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
  h.Step();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
  Input::InjectKey(KeyCode::Space, false);
  Input::InjectKey(KeyCode::Space, true);  // pressed again before the next frame
  h.Step();
  // The release and the new press cannot show in one frame: this one reports the release, the next
  // the press.
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  h.Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
}
