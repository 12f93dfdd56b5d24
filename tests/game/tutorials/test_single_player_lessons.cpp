#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../levels/LevelArena.h"
#include "game/characters/VkJumpController.h"
#include "game/characters/weapons/VkManualShooterController.h"
#include "game/tutorials/VkTutorialLessons.h"
#include "platform/core/Methods.h"

using namespace vktest;

namespace {

// One fighter of the shipped template in the first arena, under a tutorial authority, and lessons
// driven by name as buttons, animation events and timeline signals call them.
struct SinglePlayerLessons : LevelArena {
  VkPlayer* fighter = nullptr;
  std::unique_ptr<VkTutorialInputAuthority> authority = std::make_unique<VkTutorialInputAuthority>();

  void SetUp() override {
    LevelArena::SetUp();
    fighter = Fighters({0})[0];
    Install();
  }
  // A fresh authority on the fighter: nothing unlocked.
  void Install() {
    authority = std::make_unique<VkTutorialInputAuthority>();
    authority->SetPlayer(fighter);
    authority->SetJumpController(fighter->GetComponent<VkJumpController>());
    fighter->PlayerInputManager()->SetInputAuthority(authority.get());
  }
  template <typename T> T* Lesson(int pGoal = 3) {
    auto* lesson = GameObject::Create("Lesson")->AddComponent<T>();
    lesson->_goal = pGoal;
    lesson->_blackBoardMessage = "TUTORIAL_JUMP";
    return lesson;
  }
  // The goals left each count reported, in order.
  static std::shared_ptr<std::vector<int>> Counts(VkTutorialLessonBase* pLesson) {
    auto counts = std::make_shared<std::vector<int>>();
    pLesson->OnDoGoal.Add([counts](int pLeft) { counts->push_back(pLeft); });
    return counts;
  }
  static void Call(Component* pTarget, const char* pMethod, int pArg = 0) {
    MethodArg arg;
    arg.intValue = pArg;
    ASSERT_TRUE(Methods::Invoke(pTarget, pMethod, arg)) << pMethod;
  }
  // A player's hit, which kills any enemy.
  void Shoot(VkEnemy* pEnemy) { pEnemy->Touch(fighter, 1, E_DeathType::Bullet, std::string()); }
  VkEnemy* SceneEnemy(const char* pName) {
    auto* enemy = Make<VkEnemy>("templates/levels/enemy.json", Vec3(0, 8, 0));
    enemy->GetGameObject()->name = pName;
    enemy->GetGameObject()->SetActive(false);
    return enemy;
  }
};

struct CountingCase {
  const char* type;
  std::function<VkTutorialLessonBase*(SinglePlayerLessons&)> make;
  VkTutorialMove move;
  bool (VkTutorialInputAuthority::*unlocked)() const;
};
template <typename T> std::function<VkTutorialLessonBase*(SinglePlayerLessons&)> Maker() {
  return [](SinglePlayerLessons& t) { return t.Lesson<T>(); };
}
constexpr VkTutorialMove kMoves[] = {
    VkTutorialMove::ChangeDirection, VkTutorialMove::HorizontalDash, VkTutorialMove::Jump,
    VkTutorialMove::DoubleJump,      VkTutorialMove::VerticalDash,   VkTutorialMove::Shoot};

}  // namespace

// Begun from content on the fighter of slot 0, a counting lesson unlocks its move, counts each
// one down from its goal (2, 1, 0 for three), ignores the other moves and stops at zero.
TEST_F(SinglePlayerLessons, CountingLessonsCountTheirMoveDownToZero) {
  const CountingCase cases[] = {
      {"jump", Maker<VkJumpLesson>(), VkTutorialMove::Jump, &VkTutorialInputAuthority::CanJump},
      {"double jump", Maker<VkDoubleJumpLesson>(), VkTutorialMove::DoubleJump,
       &VkTutorialInputAuthority::CanDoubleJump},
      {"dash", Maker<VkHorizontalDashLesson>(), VkTutorialMove::HorizontalDash, &VkTutorialInputAuthority::CanHDash},
      {"dive", Maker<VkVerticalDashLesson>(), VkTutorialMove::VerticalDash, &VkTutorialInputAuthority::CanVDash},
      {"turn", Maker<VkChangeDirectionLesson>(), VkTutorialMove::ChangeDirection,
       &VkTutorialInputAuthority::CanGoLeftRight},
  };
  for (const CountingCase& c : cases) {
    SCOPED_TRACE(c.type);
    Install();
    VkTutorialLessonBase* lesson = c.make(*this);
    auto counts = Counts(lesson);
    Call(lesson, "BeginLessonOnPlayer", 0);
    EXPECT_EQ(authority->CurrentLesson(), lesson);
    EXPECT_TRUE(((*authority).*c.unlocked)());
    EXPECT_EQ(lesson->GoalLeft(), 3);
    EXPECT_EQ(lesson->BlackBoardMessage(), "TUTORIAL_JUMP");
    for (VkTutorialMove other : kMoves)
      if (other != c.move) lesson->Report(other, authority.get());
    for (int i = 0; i < 4; ++i) lesson->Report(c.move, authority.get());
    EXPECT_EQ(*counts, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(lesson->GoalLeft(), 0);
  }
}

// The shot lesson frees every move and counts every shot of any fighter, then lets go of shots.
TEST_F(SinglePlayerLessons, TheShotLessonCountsEveryShot) {
  auto* lesson = Lesson<VkShootLesson>(2);
  auto counts = Counts(lesson);
  size_t before = VkManualShooterController::OnShoot.Count();
  Call(lesson, "BeginLessonOnPlayer", 0);
  EXPECT_TRUE(authority->CanShoot() && authority->CanJump() && authority->CanDoubleJump() && authority->CanVDash() &&
              authority->CanHDash() && authority->CanGoLeftRight());
  lesson->Report(VkTutorialMove::Shoot, authority.get());
  EXPECT_TRUE(counts->empty()) << "the authority's report is not what it counts";
  for (int i = 0; i < 3; ++i) VkManualShooterController::OnShoot.Invoke();
  EXPECT_EQ(*counts, (std::vector<int>{1, 0}));
  EXPECT_EQ(VkManualShooterController::OnShoot.Count(), before);
}

// Free movement has no goal: once its dialogue has ended it shows its next button a frame later,
// and the button hides itself when pressed.
TEST_F(SinglePlayerLessons, FreeMovementShowsItsNextButtonOnceTheDialogueEnds) {
  auto* lesson = Lesson<VkFreeMovementLesson>();
  GameObject* next = GameObject::Create("Next");
  auto* button = next->AddComponent<Button>();
  next->SetActive(false);
  lesson->_nextButton = Ref<Button>(button);
  Call(lesson, "BeginLessonOnPlayer", 0);
  EXPECT_TRUE(authority->CanShoot() && authority->CanJump());
  Call(lesson, "OnDialogEnd");
  EXPECT_FALSE(next->ActiveSelf());
  h.Step();
  EXPECT_TRUE(next->ActiveSelf());
  button->OnClick.Invoke();
  EXPECT_FALSE(next->ActiveSelf());
}

// Staged enemies come one after the other, each on its side; an enemy gone without a player's
// kill comes back at once on the other side; a kill as fighter 0 dies fails, counts nothing and
// brings the same enemy back after the pause between enemies.
TEST_F(SinglePlayerLessons, AnEnemyLessonStagesItsEnemiesAndCountsOnlyKillsThatFighterZeroLives) {
  auto* lesson = Lesson<VkEnemyPatternLesson>(2);
  lesson->_enableShoot = false;
  VkEnemy* first = SceneEnemy("First");
  VkEnemy* second = SceneEnemy("Second");
  lesson->_enemies = {{Ref<VkEnemy>(first), Vec3(4, 1, 0), -1}, {Ref<VkEnemy>(second), Vec3(-3, 2, 0), 1}};
  auto counts = Counts(lesson);
  int fails = 0;
  lesson->OnFail.Add([&] { ++fails; });
  Call(lesson, "BeginLessonOnPlayer", 0);
  EXPECT_FALSE(authority->CanShoot());
  EXPECT_TRUE(authority->CanJump());
  h.StepSeconds(0.5);
  EXPECT_FALSE(first->GetGameObject()->ActiveSelf()) << "it waits its delay";
  h.StepSeconds(0.6);
  ASSERT_TRUE(first->GetGameObject()->ActiveSelf());
  EXPECT_NEAR(first->GetTransform().Position().x, 4, 0.2f);
  EXPECT_EQ(first->Direction(), -1);

  first->Kill(nullptr, false);
  h.Step();
  EXPECT_TRUE(first->GetGameObject()->ActiveSelf()) << "back at once";
  EXPECT_NEAR(first->GetTransform().Position().x, -4, 0.2f);
  EXPECT_EQ(first->Direction(), 1);
  EXPECT_TRUE(counts->empty());

  fighter->Touch(nullptr, fighter->CurrentLife(), true, E_DeathType::God, std::string());
  Shoot(first);
  EXPECT_EQ(fails, 1);
  EXPECT_TRUE(counts->empty());
  fighter->Revive();
  h.StepSeconds(0.6);
  EXPECT_TRUE(first->GetGameObject()->ActiveSelf()) << "the same enemy again";
  EXPECT_FALSE(second->GetGameObject()->ActiveSelf());

  ASSERT_EQ(fighter->State(), E_CharacterState::Touched) << "revived, it blinks";
  Shoot(first);
  EXPECT_EQ(*counts, (std::vector<int>{1}));
  h.StepSeconds(0.6);
  ASSERT_TRUE(second->GetGameObject()->ActiveSelf());
  EXPECT_NEAR(second->GetTransform().Position().x, -3, 0.2f);
  EXPECT_EQ(lesson->CurrentEnemyIndex(), 1);
  Shoot(second);
  EXPECT_EQ(*counts, (std::vector<int>{1, 0}));
  h.StepSeconds(1);
  EXPECT_FALSE(first->GetGameObject()->ActiveSelf()) << "nothing more once done";
}

// A goal above the number of entries stages the entries again from the first and completes.
TEST_F(SinglePlayerLessons, AGoalAboveTheEntriesStillCompletes) {
  auto* lesson = Lesson<VkEnemyPatternLesson>(3);
  lesson->_delay = 0;
  VkEnemy* only = SceneEnemy("Only");
  lesson->_enemies = {{Ref<VkEnemy>(only), Vec3(4, 1, 0), -1}};
  auto counts = Counts(lesson);
  Call(lesson, "BeginLessonOnPlayer", 0);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(
        StepUntil([&] { return only->GetGameObject()->ActiveSelf() && only->State() == E_CharacterState::Alive; }, 2));
    Shoot(only);
  }
  EXPECT_EQ(*counts, (std::vector<int>{2, 1, 0}));
}

// A stage record puts its six permissions on the fighter's authority, switching off what it
// does not allow.
TEST_F(SinglePlayerLessons, AStageRecordSetsEveryPermission) {
  authority->UnlockAll();
  auto* stage = GameObject::Create("Stage")->AddComponent<VkTutorialLessonData>();
  stage->_canJump = true;
  stage->_canVDash = true;
  Call(stage, "InitPlayer", 0);
  EXPECT_TRUE(authority->CanJump() && authority->CanVDash());
  EXPECT_FALSE(authority->CanGoLeftRight() || authority->CanHDash() || authority->CanDoubleJump() ||
               authority->CanShoot());
}
