/*
 * Drives a tutorial fighter through its input and checks which moves its authority lets through
 * and what the current lesson hears of them. The first test runs a table of cases on one shared
 * fighter, each going through permissions, preparation, a snapshot, one move and one frame before
 * its checks. The checks read that snapshot by reference, so the order inside the loop matters.
 * The second test takes away first the lesson, then the input, with jumps unlocked both times.
 */
#include <functional>

#include "TutorialFixture.h"
#include "game/characters/VkCharacter.h"

using namespace vktest;

namespace {

using TutorialInputAuthorityTest = TutorialFixture;

// The permissions a case starts from: a fresh tutorial fighter may only turn.
void Fresh(VkTutorialInputAuthority& a) {
  // All six permissions are written, so nothing an earlier case unlocked carries over into the
  // next.
  a.SetCanGoLeftRight(true);
  a.SetCanHDash(false);
  a.SetCanJump(false);
  a.SetCanDoubleJump(false);
  a.SetCanVDash(false);
  a.SetCanShoot(false);
}

}  // namespace

// Each unforced move of the fighter goes through its authority: a move not unlocked does nothing
// at all, an unlocked one is made and reported to the current lesson with its kind, classified
// from the state before the move.
TEST_F(TutorialInputAuthorityTest, SwallowsWhatIsLockedAndPassesAndReportsWhatIsUnlocked) {
  ASSERT_NO_FATAL_FAILURE(LaunchToFirstLesson());
  VkTutorialInputAuthority* authority = Authority();
  ASSERT_NE(authority, nullptr);
  EXPECT_EQ(Input()->InputAuthority(), authority);
  RecordingLesson lesson;

  // One row of the table: allow runs on top of Fresh, prepare brings the fighter into position,
  // act makes the move under test, and done judges the state one frame later.
  struct Case {
    const char* name;
    std::function<void(VkTutorialInputAuthority&)> allow;
    std::function<void(TutorialFixture&)> prepare;
    std::function<void(TutorialFixture&)> act;
    const char* heard;  // nothing when swallowed
    std::function<bool(TutorialFixture&)> done;
  };
  // Captured by reference in the rows below, so a row sees the values taken just before its own
  // move, not these zeros.
  int facing = 0, count = 0, bullets = 0, emptyShots = 0;
  auto towardFacing = [](TutorialFixture& t) {
    if (t.Fighter()->Direction() < 0) t.Input()->Left();
    else t.Input()->Right();
  };
  auto awayFromFacing = [](TutorialFixture& t) {
    if (t.Fighter()->Direction() < 0) t.Input()->Right();
    else t.Input()->Left();
  };
  auto up = [](TutorialFixture& t) { t.Input()->Up(); };
  auto down = [](TutorialFixture& t) { t.Input()->Down(); };
  auto shoot = [](TutorialFixture& t) { t.Input()->Shoot(); };
  auto nothing = [](TutorialFixture&) {};
  // The forced jump gets the fighter up while jumps are still locked, as the dive's row unlocks
  // the dive alone. It then waits, for 1 s at most, for a height of 1.5 above the start.
  auto high = [](TutorialFixture& t) {
    t.Input()->Up(true);
    float start = t.Fighter()->GetTransform().Position().y;
    t.StepUntil([&] { return t.Fighter()->GetTransform().Position().y > start + 1.5f; }, 1);
  };
  // jumps(1) unlocks the first jump alone, jumps(2) the double jump as well.
  auto jumps = [](int n) {
    return [n](VkTutorialInputAuthority& a) { a.SetCanJump(n > 0), a.SetCanDoubleJump(n > 1); };
  };
  const Case cases[] = {
      {"a fresh fighter turns away from its facing", Fresh, nothing, awayFromFacing, "ChangeDirection",
       [&](TutorialFixture& t) { return t.Fighter()->Direction() == -facing; }},
      {"a tap toward its facing is no dash before dashes", Fresh, nothing, towardFacing, "",
       [&](TutorialFixture& t) { return t.Fighter()->Direction() == facing && !t.Jumps()->IsDashing(); }},
      {"the same tap dashes once dashes are on", [](VkTutorialInputAuthority& a) { a.SetCanHDash(true); }, nothing,
       towardFacing, "HorizontalDash", [](TutorialFixture& t) { return t.Jumps()->IsDashing(); }},
      {"no jump before jumps", Fresh, nothing, up, "", [](TutorialFixture& t) { return t.Jumps()->JumpCount() == 0; }},
      {"a first jump", jumps(1), nothing, up, "Jump", [](TutorialFixture& t) { return t.Jumps()->JumpCount() == 1; }},
      {"a second tap in the air is no double jump before double jumps", jumps(1),
       [](TutorialFixture& t) { t.Airborne(); }, up, "",
       [](TutorialFixture& t) { return t.Jumps()->JumpCount() == 1; }},
      {"a double jump", jumps(2), [](TutorialFixture& t) { t.Airborne(); }, up, "DoubleJump",
       [](TutorialFixture& t) { return !t.Jumps()->CanJump(); }},  // both jumps used
      {"no dive on the ground", [](VkTutorialInputAuthority& a) { a.SetCanVDash(true); }, nothing, down, "",
       [](TutorialFixture& t) { return t.Jumps()->IsGrounded(); }},
      {"a dive in the air", [](VkTutorialInputAuthority& a) { a.SetCanVDash(true); }, high, down, "VerticalDash",
       [](TutorialFixture& t) { return t.Fighter()->Rigidbody()->Velocity().y < -5; }},
      {"no shot before shots", Fresh, nothing, shoot, "",
       [&](TutorialFixture& t) { return t.Gun()->BulletsInHand() == bullets; }},
      {"a shot", [](VkTutorialInputAuthority& a) { a.SetCanShoot(true); }, nothing, shoot, "Shoot",
       [&](TutorialFixture& t) { return t.Gun()->BulletsInHand() == bullets - 1; }},
      {"a shot with an empty gun is still reported", [](VkTutorialInputAuthority& a) { a.SetCanShoot(true); },
       [](TutorialFixture& t) {
         while (t.Gun()->BulletsInHand() > 0) t.Input()->Shoot(true);
       },
       shoot, "Shoot", [&](TutorialFixture&) { return emptyShots == 1; }},
  };
  Gun()->OnEmptyShot.Add([&](VkPlayer*) { ++emptyShots; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Landed());
    Fresh(*authority);
    c.allow(*authority);
    authority->SetCurrentLesson(&lesson);
    c.prepare(*this);
    // Drops whatever the preparation made the lesson hear, so that only the tested move counts.
    lesson.heard.clear();
    // Taken after the preparation, which may itself change the state: the empty gun's row fires
    // every bullet first.
    facing = Fighter()->Direction();
    count = Jumps()->JumpCount();
    bullets = Gun()->BulletsInHand();
    // The preparation's own shots must not count either: that row expects exactly one empty shot,
    // from its act.
    emptyShots = 0;
    c.act(*this);
    h.Step();
    // The whole list is compared, so a move reported twice fails as much as a missing one; an
    // empty name expects an empty list.
    EXPECT_EQ(lesson.heard, c.heard[0] ? std::vector<std::string>{c.heard} : std::vector<std::string>{});
    EXPECT_TRUE(c.done(*this)) << "facing " << Fighter()->Direction() << ", jumps " << Jumps()->JumpCount() << " (were "
                               << count << "), bullets " << Gun()->BulletsInHand();
  }
}

// With no lesson to tell, unlocked moves are still made; with the input off (before Go, after
// the end) nothing reaches the authority.
TEST_F(TutorialInputAuthorityTest, MovesNeedNoLessonButNeedTheInputOn) {
  ASSERT_NO_FATAL_FAILURE(LaunchToFirstLesson());
  VkTutorialInputAuthority* authority = Authority();
  ASSERT_TRUE(Landed());
  authority->SetCurrentLesson(nullptr);
  authority->SetCanJump(true);
  Input()->Up();
  h.Step();
  EXPECT_EQ(Jumps()->JumpCount(), 1);

  // The jump made above has to be over first, since the count is expected to be 0 below.
  ASSERT_TRUE(Landed());
  RecordingLesson lesson;
  authority->SetCurrentLesson(&lesson);
  // The jump is still unlocked and a lesson is listening, so only the disabled input can account
  // for the silence.
  Input()->SetEnabled(false);
  Input()->Up();
  h.Step();
  EXPECT_EQ(Jumps()->JumpCount(), 0);
  EXPECT_TRUE(lesson.heard.empty());
}
