/*
 * Feeds scripted finger events into the multi-touch component and compares the recognised gestures
 * with an expected list. Play injects an action and then runs frames, so the frame counts in a
 * script set the time between touches. The recorder overrides the gesture callbacks and stores a
 * word for each call, while MakeRecorder chooses which handlers take part.
 */
#include "Harness.h"
#include "engine/ui/MnMultiTouchInput.h"

using namespace MorvinEngine::UI;

namespace {
// Tap also stores the number of the last touch's phase, which shows at what moment it was raised:
// a tap raised at the touch's end reads "tap@3".
struct Recorder : MnMultiTouchInput {
  std::vector<std::string> got;
  void SwipeUp(MnTouchState) override { got.push_back("up"); }
  void SwipeDown(MnTouchState) override { got.push_back("down"); }
  void SwipeRight(MnTouchState) override { got.push_back("right"); }
  void SwipeLeft(MnTouchState) override { got.push_back("left"); }
  void Tap(MnTouchState s) override { got.push_back("tap@" + std::to_string(static_cast<int>(s.LastTouch().Phase))); }
  void DoubleTap(MnTouchState) override { got.push_back("double"); }
};

struct Step {
  // Zero frames puts this action and the next one into the same frame, as when two fingers go down
  // together.
  int frames;  // frames to run after this action
  int finger;
  char action;  // b(egan) m(oved) e(nded) or - (nothing)
  Vec2 at;
};

// The recorder takes ownership of the handlers, which point back to it. The swipe handler is added
// before the tap handler, and the cases where a swipe beats a tap run with that order.
Recorder* MakeRecorder(bool swipe, bool doubleTap, bool delayed, bool tap) {
  auto* r = GameObject::Create("Touch")->AddComponent<Recorder>();
  if (swipe) r->AddInputHandler(std::make_unique<MnSwipeInputHandler>(r, Vec2{50, 50}));
  if (doubleTap) r->AddInputHandler(std::make_unique<MnDoubleTapHandler>(r, 0.3f));
  if (delayed) r->AddInputHandler(std::make_unique<MnDelayedTapHandler>(r, 0.25f));
  if (tap) r->AddInputHandler(std::make_unique<MnTapHandler>(r, 10.0f));
  return r;
}

void Play(Harness& h, const std::vector<Step>& steps) {
  for (auto& s : steps) {
    if (s.action == 'b') Input::InjectTouchBegan(s.finger, s.at);
    if (s.action == 'm') Input::InjectTouchMoved(s.finger, s.at);
    if (s.action == 'e') Input::InjectTouchEnded(s.finger, s.at);
    h.Step(s.frames);
  }
}
}  // namespace

TEST(Gestures, TableOfScriptedTouches) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> expected;
  };
  // The swipe limits are 50 on both axes. From (100, 100) to (200, 140) is 100 across and 40 up,
  // so right wins; (160, 160) moves 60 both ways and goes vertical; (120, 110) stays below both
  // limits and remains a tap.
  const std::vector<Case> cases = {
      {"quick tap taps at its end", {{1, 0, 'b', {100, 100}}, {1, 0, 'e', {100, 100}}}, {"tap@3"}},
      {"right beats a smaller up",
       {{1, 0, 'b', {100, 100}}, {1, 0, 'm', {200, 140}}, {1, 0, 'e', {200, 140}}},
       {"right"}},
      {"a tie goes vertical", {{1, 0, 'b', {100, 100}}, {1, 0, 'm', {160, 160}}, {1, 0, 'e', {160, 160}}}, {"up"}},
      {"left and down",
       {{1, 0, 'b', {300, 300}},
        {1, 0, 'm', {200, 290}},
        {1, 0, 'e', {200, 290}},
        {1, 0, 'b', {300, 300}},
        {1, 0, 'm', {290, 200}},
        {1, 0, 'e', {290, 200}}},
       {"left", "down"}},
      {"short move still taps", {{1, 0, 'b', {100, 100}}, {1, 0, 'm', {120, 110}}, {1, 0, 'e', {120, 110}}}, {"tap@3"}},
      {"swipe reached at the end wins over the tap", {{1, 0, 'b', {100, 100}}, {1, 0, 'e', {100, 200}}}, {"up"}},
      {"two fingers keep their own state",
       {{0, 0, 'b', {100, 100}},
        {1, 1, 'b', {500, 500}},
        {1, 0, 'm', {200, 100}},
        {1, 1, 'e', {500, 500}},
        {1, 0, 'e', {200, 100}}},
       {"right", "tap@3"}},
  };
  for (auto& c : cases) {
    Harness h;
    Recorder* r = MakeRecorder(true, false, false, true);
    Play(h, c.steps);
    EXPECT_EQ(r->got, c.expected) << c.name;
  }
}

TEST(Gestures, DoubleTapWithinAndPastItsDelay) {
  for (auto [gapFrames, expectDouble] : {std::pair{12, true}, std::pair{30, false}}) {  // 0.2 s and 0.5 s
    Harness h;
    Recorder* r = MakeRecorder(false, true, false, false);
    // The second touch begins gapFrames after the first: one frame after the press plus gapFrames
    // - 1 after the release. Twelve frames are within the 0.3 s delay, thirty are past it.
    Play(h, {{1, 0, 'b', {10, 10}}, {gapFrames - 1, 0, 'e', {10, 10}}, {1, 0, 'b', {10, 10}}, {1, 0, 'e', {10, 10}}});
    EXPECT_EQ(r->got.size(), expectDouble ? 1u : 0u) << gapFrames;
  }
}

TEST(Gestures, DelayedTapIsCancelledByTheSecondTouchOfADoubleTap) {
  Harness h;
  Recorder* r = MakeRecorder(false, true, true, false);
  // The second press comes 6 frames (0.1 s) after the first, before the 0.25 s tap delay is over.
  // The 30 closing frames give a tap that was not cancelled time to show up.
  Play(h, {{1, 0, 'b', {10, 10}}, {5, 0, 'e', {10, 10}}, {1, 0, 'b', {10, 10}}, {30, 0, 'e', {10, 10}}});
  EXPECT_EQ(r->got, (std::vector<std::string>{"double"}));
  // A single touch taps once its delay has passed.
  Play(h, {{1, 0, 'b', {10, 10}}, {5, 0, 'e', {10, 10}}});
  EXPECT_TRUE(r->got.size() == 1);
  h.Step(30);
  ASSERT_EQ(r->got.size(), 2u);
  EXPECT_EQ(r->got.back().rfind("tap", 0), 0u);
}

TEST(Gestures, UnvalidateStopsTheTouchAndOldFingersAreForgotten) {
  Harness h;
  Recorder* r = MakeRecorder(true, false, false, true);
  Play(h, {{1, 7, 'b', {10, 10}}});
  r->Unvalidate();
  Play(h, {{1, 7, 'e', {10, 10}}});
  EXPECT_TRUE(r->got.empty());
  // Unvalidate silences the touch but keeps the finger's entry, which goes once the finger has
  // been idle for a while.
  EXPECT_EQ(r->FingerCount(), 1u);
  h.StepSeconds(3);
  EXPECT_EQ(r->FingerCount(), 0u);
}
