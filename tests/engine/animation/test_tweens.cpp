/*
 * Drives the float tween, the pulse and the clip player frame by frame with a harness step of 0.1
 * s, so that durations turn into countable frames. The tween reaches its value only through the
 * getter and setter the fixture hands it, which read and write a plain member. The pulse and the
 * clip player are read back from the transform of their object. Setting the time scale to zero
 * tells scaled motion from unscaled.
 */
#include <gtest/gtest.h>

#include "Harness.h"
#include "engine/animation/MnAnimatedFloat.h"
#include "engine/animation/MnAnimationClipPlayer.h"
#include "engine/animation/MnPulseUI.h"
#include "platform/anim/Animator.h"

using MorvinEngine::Animation::MnAnimatedFloat;
using MorvinEngine::UI::MnPulseUI;

namespace {
struct TweenFixture : ::testing::Test {
  Harness h{0.1};
  float value = 0;
  int calls = 0;
  MnAnimatedFloat* tween = nullptr;
  TweenFixture() {
    tween = GameObject::Create("Fader")->AddComponent<MnAnimatedFloat>();
    tween->SetGetValue([this] { return value; });
    tween->SetSetValue([this](float v) { value = v; });
    h.Step();  // a frame time to count
  }
  // Steps until the callback has run or maxFrames have passed, and gives the number of frames
  // taken. It holds the value to at most 1 on the way, so a tween that overshoots fails here; it
  // suits targets up to 1 only.
  int StepUntilCalled(int maxFrames) {
    int n = 0;
    while (calls == 0 && n < maxFrames) {
      h.Step();
      ++n;
      EXPECT_LE(value, 1.0f);
    }
    return n;
  }
};
}  // namespace

TEST_F(TweenFixture, ZeroToOneOverOneSecondEndsExactlyWithOneCallback) {
  tween->Animate(1.0f, 1.0f, false, [this] { ++calls; });
  EXPECT_EQ(value, 0.0f);
  h.Step(4);
  // Four or five frames may have counted by now, 0.4 or 0.5, hence a tolerance just over one step.
  EXPECT_NEAR(value, 0.5f, 0.11f);
  int frames = StepUntilCalled(20);
  EXPECT_LE(frames, 8);
  EXPECT_EQ(value, 1.0f);
  h.Step(5);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenFixture, UnscaledTweensRunAtTimeScaleZero) {
  Time::SetTimeScale(0);
  h.Step();
  tween->Animate(1.0f, 0.5f, false, [this] { ++calls; });
  h.Step(20);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(value, 0.0f);
  // Replaces the waiting scaled tween, whose callback must not run: calls ends at 1, not 2.
  tween->Animate(1.0f, 0.5f, true, [this] { ++calls; });
  StepUntilCalled(10);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenFixture, NewTweenStartsFromTheCurrentValueAndDropsTheOldCallback) {
  int first = 0;
  tween->Animate(1.0f, 1.0f, false, [&] { ++first; });
  h.Step(5);
  float reached = value;
  tween->Animate(0.0f, 0.5f, false, [this] { ++calls; });
  EXPECT_EQ(value, reached);
  StepUntilCalled(20);
  h.Step(20);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(value, 0.0f);
}

TEST_F(TweenFixture, SpeedFormAndZeroDuration) {
  value = 1;
  tween->Speed = 2;
  // The duration comes from the distance and the speed: from 1 to 0 at 2 per second takes 0.5 s,
  // which the six steps below cover.
  EXPECT_FLOAT_EQ(tween->Animate(0.0f, false, nullptr), 0.5f);
  h.Step(6);
  EXPECT_EQ(value, 0.0f);
  tween->Animate(3.0f, 0.0f, false, [this] { ++calls; });
  EXPECT_EQ(value, 3.0f);  // within the call
  EXPECT_EQ(calls, 1);
  tween->Speed = 0;  // no speed: set at once rather than never
  EXPECT_EQ(tween->Animate(7.0f, false, nullptr), 0.0f);
  EXPECT_EQ(value, 7.0f);
}

namespace {
struct PulseFixture : ::testing::Test {
  Harness h{0.1};
  GameObject* go = GameObject::Create("Mine");
  MnPulseUI* pulse = nullptr;
  MnPulseUI* Make(int pulses, bool unscaled) {
    pulse = go->AddComponent<MnPulseUI>();
    // Each phase lasts two frames, so a pulse with its interval takes 0.8 s, or 8 frames; the 40
    // frames stepped for two pulses leave ample room.
    pulse->_growDuration = 0.2f;
    pulse->_waitDuration = 0.2f;
    pulse->_shrinkDuration = 0.2f;
    pulse->_intervalDuration = 0.2f;
    pulse->_nbPulse = pulses;
    pulse->_maxScale = 2;
    pulse->_unscaledDeltaTime = unscaled;
    return pulse;
  }
  float Scale() { return go->GetTransform().LocalScale().x; }
};
}  // namespace

TEST_F(PulseFixture, TwoPulsesGrowAndShrinkTwiceAndEndAtNormalSize) {
  Make(2, true);
  h.Step();
  pulse->Play();
  int peaks = 0;
  bool atTop = false;
  for (int i = 0; i < 40; ++i) {
    h.Step();
    // The scale stays at the top through the wait, so a peak counts only on the frame that arrives
    // there.
    bool top = Scale() == 2.0f;
    if (top && !atTop) ++peaks;
    atTop = top;
    EXPECT_GE(Scale(), 1.0f);
    EXPECT_LE(Scale(), 2.0f);
  }
  EXPECT_EQ(peaks, 2);
  EXPECT_EQ(Scale(), 1.0f);
}

TEST_F(PulseFixture, UnscaledPulseRunsWhilePausedAndScaledOneFreezes) {
  Make(1, false);
  Time::SetTimeScale(0);
  h.Step();
  pulse->Play(true);
  h.Step(10);
  float frozen = Scale();
  h.Step(10);
  EXPECT_EQ(Scale(), frozen);
  pulse->_unscaledDeltaTime = true;
  pulse->Play(true);
  float lo = 10, hi = 0;
  for (int i = 0; i < 20; ++i) {
    h.Step();
    lo = std::min(lo, Scale());
    hi = std::max(hi, Scale());
  }
  EXPECT_EQ(hi, 2.0f);
  EXPECT_EQ(lo, 1.0f);
  go->SetActive(false);  // disabling stops it at the normal size
  EXPECT_EQ(Scale(), 1.0f);
}

TEST(MnAnimationClipPlayer, PlaysItsClipOnTheAnimator) {
  Harness h{0.1};
  auto* go = GameObject::Create("Prop");
  go->AddComponent<Animator>();
  auto clip = std::make_shared<AnimationClip>();
  AnimationCurve c;
  c.Property = AnimatedProperty::Rotation;
  c.Keys = {{0, 0}, {1, 90}};
  clip->Curves.push_back(c);
  clip->Prepare();
  auto* player = go->AddComponent<MorvinEngine::Animation::MnAnimationClipPlayer>();
  player->_animationClip = clip;
  h.Step(6);  // start, then five steps of 0.1 s
  // Half a second into keys of 0 at 0 s and 90 at 1 s gives 45.
  EXPECT_NEAR(go->GetTransform().LocalRotation(), 45, 1e-3);
}
