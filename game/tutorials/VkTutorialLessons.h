#pragma once
// The lessons of a one-fighter tutorial, driven from content (button bindings, animation events,
// timeline signals): a lesson counts repetitions of a move, shows a blackboard message, or stages
// enemies to be killed one by one. With them, the record of the moves a stage allows.
#include <string>
#include <vector>

#include "game/levels/VkEnemy.h"
#include "game/tutorials/VkTutorialInputAuthority.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Widgets.h"

class VkTutorialLessonBase : public Component, public VkEmptyTutorialLesson {
 public:
  // The goals left, after each one counted.
  Event<int> OnDoGoal;
  Event<> OnFail;

  std::string _blackBoardMessage;  // localization key
  int _goal = 3;                   // repetitions needed

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("BlackBoardMessage", &VkTutorialLessonBase::_blackBoardMessage);
    f.Field("Goal", &VkTutorialLessonBase::_goal, {1, 99});
  }

  const std::string& BlackBoardMessage() const { return _blackBoardMessage; }
  int GoalLeft() const { return _goalLeft; }

  // Every goal to make again, this lesson the authority's current one.
  virtual void BeginLesson(VkTutorialInputAuthority* pTutorialInputAuthority);
  // Begins on the tutorial authority of the game manager's fighter in that slot: the form that
  // content calls. Nothing, with an error, when that fighter has none.
  void BeginLessonOnPlayer(int pSlot);
  // The lesson's introduction dialogue has ended.
  virtual void OnDialogEnd() {}

  // One repetition: the goals left drop by one and are told; nothing once none is left.
  void DoGoal();

 protected:
  int _goalLeft = 0;
};

// Unlocks its move and counts each one made.
class VkCountingLesson : public VkOneMoveLesson<VkTutorialLessonBase> {
 public:
  using VkOneMoveLesson::VkOneMoveLesson;
  void BeginLesson(VkTutorialInputAuthority* pTutorialInputAuthority) override;

 protected:
  void Heard(VkTutorialInputAuthority*) override { DoGoal(); }
};

using VkJumpLesson = VkMoveLesson<VkCountingLesson, VkTutorialMove::Jump>;
using VkDoubleJumpLesson = VkMoveLesson<VkCountingLesson, VkTutorialMove::DoubleJump>;
using VkHorizontalDashLesson = VkMoveLesson<VkCountingLesson, VkTutorialMove::HorizontalDash>;
using VkVerticalDashLesson = VkMoveLesson<VkCountingLesson, VkTutorialMove::VerticalDash>;
using VkChangeDirectionLesson = VkMoveLesson<VkCountingLesson, VkTutorialMove::ChangeDirection>;

// Every move free; counts every shot of any fighter.
class VkShootLesson final : public VkTutorialLessonBase {
 public:
  void BeginLesson(VkTutorialInputAuthority* pTutorialInputAuthority) override;
  void OnDestroy() override;

 private:
  void HandleShoot();
};

// Every move free, no goal; once its dialogue has ended it shows its next button.
class VkFreeMovementLesson final : public VkTutorialLessonBase {
 public:
  Ref<Button> _nextButton;

  template <typename F> static void Describe(F& f) {
    VkTutorialLessonBase::Describe(f);
    f.Field("NextButton", &VkFreeMovementLesson::_nextButton);
  }

  void BeginLesson(VkTutorialInputAuthority* pTutorialInputAuthority) override;
  void OnDialogEnd() override;
  void Next();

 private:
  Routine ShowNextAsync();
};

// One enemy of a staged series: a scene enemy, where and facing where it comes in.
struct VkEnemyLessonPatternData {
  Ref<VkEnemy> _enemy;
  Vec3 _startPosition{0, 0, 0};
  int _startDirection = 1;

  template <typename F> static void Describe(F& f) {
    f.Field("Enemy", &VkEnemyLessonPatternData::_enemy);
    f.Field("StartPosition", &VkEnemyLessonPatternData::_startPosition);
    f.Field("StartDirection", &VkEnemyLessonPatternData::_startDirection, {-1, 1});
  }

  VkEnemy* Enemy() const { return _enemy.Get(); }
  Vec3 StartPosition() const { return _startPosition; }
  int StartDirection() const { return _startDirection; }
};

// Stages its enemies one after the other; each player's kill while fighter 0 lives counts. A kill
// made as fighter 0 dies fails and brings the same enemy back; an enemy gone without a player's
// kill comes back on the other side at once. Past the last entry the series starts again from the
// first, so that a goal above the number of entries can still be reached.
class VkEnemyPatternLesson final : public VkTutorialLessonBase {
 public:
  float _delay = 1;
  float _interDelay = 0.5f;
  std::vector<VkEnemyLessonPatternData> _enemies;
  bool _enableShoot = true;

  template <typename F> static void Describe(F& f) {
    VkTutorialLessonBase::Describe(f);
    f.Field("Delay", &VkEnemyPatternLesson::_delay, {0, 10});
    f.Field("InterDelay", &VkEnemyPatternLesson::_interDelay, {0, 10});
    f.Required("Enemies", &VkEnemyPatternLesson::_enemies);
    f.Field("EnableShoot", &VkEnemyPatternLesson::_enableShoot);
  }

  void BeginLesson(VkTutorialInputAuthority* pTutorialInputAuthority) override;
  int CurrentEnemyIndex() const { return _currentEnemyIndex; }

 private:
  Routine StartAsync();
  Routine SpawnAfterAsync(bool pNext);
  void NextEnemy();
  void Spawn(const VkEnemyLessonPatternData& pEntry);
  void OnEnemyKilled(VkEnemy* pEnemy, bool pKilledByPlayer, VkCharacter* pAssaillant);
  const VkEnemyLessonPatternData* Current() const;

  int _currentEnemyIndex = -1;
  int _factor = 1;
};

// The moves one stage of a tutorial allows, its message and its lessons.
class VkTutorialLessonData : public Component {
 public:
  bool _canChangeDirection = false;
  bool _canHDash = false;
  bool _canJump = false;
  bool _canDoubleJump = false;
  bool _canVDash = false;
  bool _canShoot = false;
  std::string _messageKey;
  std::vector<Ref<VkTutorialLessonBase>> _lessons;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("CanChangeDirection", &VkTutorialLessonData::_canChangeDirection);
    f.Field("CanHDash", &VkTutorialLessonData::_canHDash);
    f.Field("CanJump", &VkTutorialLessonData::_canJump);
    f.Field("CanDoubleJump", &VkTutorialLessonData::_canDoubleJump);
    f.Field("CanVDash", &VkTutorialLessonData::_canVDash);
    f.Field("CanShoot", &VkTutorialLessonData::_canShoot);
    f.Field("MessageKey", &VkTutorialLessonData::_messageKey);
    f.Field("Lessons", &VkTutorialLessonData::_lessons);
  }

  const std::string& MessageKey() const { return _messageKey; }
  const std::vector<Ref<VkTutorialLessonBase>>& Lessons() const { return _lessons; }

  // The stage's permissions onto the authority, every one of them.
  void Init(VkTutorialInputAuthority* pInput);
  // The same on the tutorial authority of the fighter in that slot: the form content calls.
  void InitPlayer(int pSlot);
};

// The tutorial authority of the game manager's fighter in a slot, or none.
VkTutorialInputAuthority* TutorialAuthorityOf(int pSlot);
