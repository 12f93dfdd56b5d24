#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Harness.h"
#include "engine/ui/MnAnimatedTexts.h"
#include "game/tutorials/VkMultiTutorialLessons.h"
#include "platform/ui/Label.h"

namespace {

struct Unlocked {
  bool turn, dash, jump, doubleJump, dive, shoot;
  bool operator==(const Unlocked&) const = default;
};
Unlocked Of(const VkTutorialInputAuthority& a) {
  return {a.CanGoLeftRight(), a.CanHDash(), a.CanJump(), a.CanDoubleJump(), a.CanVDash(), a.CanShoot()};
}

struct LessonCase {
  const char* type;
  std::function<VkMultiTutorialLessonBase*(GameObject*)> make;
  VkTutorialMove move;
  Unlocked unlocks;  // on a fighter that had nothing
};
template <typename T> std::function<VkMultiTutorialLessonBase*(GameObject*)> Maker() {
  return [](GameObject* g) { return g->AddComponent<T>(); };
}
const LessonCase kLessons[] = {
    {"turn", Maker<VkMultiChangeDirectionLesson>(), VkTutorialMove::ChangeDirection, {1, 0, 0, 0, 0, 0}},
    {"dash", Maker<VkMultiDashLesson>(), VkTutorialMove::HorizontalDash, {0, 1, 0, 0, 0, 0}},
    {"jump", Maker<VkMultiJumpLesson>(), VkTutorialMove::Jump, {0, 0, 1, 0, 0, 0}},
    {"double jump", Maker<VkMultiDoubleJumpLesson>(), VkTutorialMove::DoubleJump, {0, 0, 0, 1, 0, 0}},
    {"dive", Maker<VkMultiDiveLesson>(), VkTutorialMove::VerticalDash, {0, 0, 0, 0, 1, 0}},
    {"shoot", Maker<VkMultiShootLesson>(), VkTutorialMove::Shoot, {0, 0, 0, 0, 0, 1}},
};
constexpr VkTutorialMove kMoves[] = {
    VkTutorialMove::ChangeDirection, VkTutorialMove::HorizontalDash, VkTutorialMove::Jump,
    VkTutorialMove::DoubleJump,      VkTutorialMove::VerticalDash,   VkTutorialMove::Shoot};

}  // namespace

// A lesson becomes current on every fighter's authority and unlocks its move there, keeping what
// earlier lessons unlocked; the other moves complete nothing, and the first of its own, from any
// fighter, completes it once.
TEST(TutorialLessons, EachUnlocksItsMoveOnEveryFighterAndCompletesOnItsFirstMove) {
  for (const LessonCase& c : kLessons) {
    SCOPED_TRACE(c.type);
    Harness h;
    VkTutorialInputAuthority first, second, earlier;
    earlier.SetCanShoot(true);
    VkMultiTutorialLessonBase* lesson = c.make(GameObject::Create("Lesson"));
    int done = 0;
    lesson->OnPlayerDoGoal.Add([&] { ++done; });
    lesson->BeginLesson({&first, &second, &earlier});
    for (VkTutorialInputAuthority* a : {&first, &second, &earlier}) EXPECT_EQ(a->CurrentLesson(), lesson);
    EXPECT_TRUE(Of(first) == c.unlocks);
    EXPECT_TRUE(Of(second) == c.unlocks);
    EXPECT_TRUE(Of(earlier).shoot) << "an earlier unlock stays";

    for (VkTutorialMove other : kMoves)
      if (other != c.move) lesson->Report(other, &first);
    EXPECT_EQ(done, 0) << "another move completes nothing";
    lesson->Report(c.move, &second);
    lesson->Report(c.move, &first);
    EXPECT_EQ(done, 1) << "two fighters making the move complete it once";
    EXPECT_TRUE(lesson->OnPlayerDoGoal.Empty());
  }
}

// The dummy lesson that fresh authorities hold hears every move and does nothing with it.
TEST(TutorialLessons, TheDummyLessonTakesEveryMove) {
  VkMultiDummyLesson dummy;
  VkTutorialInputAuthority a;
  for (VkTutorialMove move : kMoves) dummy.Report(move, &a);
  EXPECT_TRUE(Of(a) == Unlocked{});
}

// A sign shows nothing until it has its colour; then a cross while a move is awaited and a tick
// once it is made.
TEST(TutorialSign, ShowsItsMarksOnlyOnceColoured) {
  Harness h;
  GameObject* g = GameObject::Create("Sign");
  auto* background = g->AddComponent<Image>();
  GameObject* mark = GameObject::Create("Mark", g);
  auto* label = mark->AddComponent<Label>();
  auto* text = mark->AddComponent<MorvinEngine::UI::MnScaledAnimatedTextMesh>();
  auto* sign = g->AddComponent<VkMultiTutorialPlayerSign>();
  sign->_text = Ref<MorvinEngine::UI::MnScaledAnimatedTextMesh>(text);
  sign->_background = Ref<Image>(background);
  label->Text = "?";
  sign->Reset();
  sign->Succeed();
  EXPECT_EQ(label->Text, "?");
  sign->SetColor(Color(0.2f, 0.4f, 0.6f, 1));
  EXPECT_EQ(background->Color, Color(0.2f, 0.4f, 0.6f, 1));
  sign->Reset();
  EXPECT_EQ(label->Text, "X");
  sign->Succeed();
  EXPECT_EQ(label->Text, "V");
}
