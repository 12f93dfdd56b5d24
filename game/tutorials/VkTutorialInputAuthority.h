#pragma once
// A tutorial fighter's input: a move passes only once a lesson has unlocked it; it then goes on
// to the controllers as a forced move and is told, classified, to the current lesson. A move that
// is not unlocked is swallowed.
#include "game/characters/VkPlayerInputManager.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"

class VkJumpController;
class VkPlayer;
class VkTutorialInputAuthority;

enum class E_TutorialAction {
  Left = 0,
  Right = 1,
  Jump = 2,
  DoubleJump = 3,
  HorizontalDashLeft = 4,
  HorizontalDashRight = 5,
  VerticalDash = 6,
  Shoot = 7
};

// The moves a lesson can unlock and hear of, one per report of the authority.
enum class VkTutorialMove { ChangeDirection, HorizontalDash, Jump, DoubleJump, VerticalDash, Shoot };

// Hears the moves that passed.
class VkITutorialLesson {
 public:
  virtual ~VkITutorialLesson() = default;
  virtual void Jump(VkTutorialInputAuthority* pTutorialInputAuthority) = 0;
  virtual void DoubleJump(VkTutorialInputAuthority* pTutorialInputAuthority) = 0;
  virtual void ChangeDirection(VkTutorialInputAuthority* pTutorialInputAuthority) = 0;
  virtual void HorizontalDash(VkTutorialInputAuthority* pTutorialInputAuthority) = 0;
  virtual void VerticalDash(VkTutorialInputAuthority* pTutorialInputAuthority) = 0;
  virtual void Shoot(VkTutorialInputAuthority* pTutorialInputAuthority) = 0;

  // Calls the handler of one move.
  void Report(VkTutorialMove pMove, VkTutorialInputAuthority* pTutorialInputAuthority);
};

// A lesson that hears every move and does nothing with it; lessons override what they count.
class VkEmptyTutorialLesson : public VkITutorialLesson {
 public:
  void Jump(VkTutorialInputAuthority*) override {}
  void DoubleJump(VkTutorialInputAuthority*) override {}
  void ChangeDirection(VkTutorialInputAuthority*) override {}
  void HorizontalDash(VkTutorialInputAuthority*) override {}
  void VerticalDash(VkTutorialInputAuthority*) override {}
  void Shoot(VkTutorialInputAuthority*) override {}
};

// A lesson of one move: the report of that move calls Heard, the others nothing. Base is a lesson
// base with the six handlers and a constructor taking the move.
template <typename Base> class VkOneMoveLesson : public Base {
 public:
  explicit VkOneMoveLesson(VkTutorialMove pMove) : _move(pMove) {}
  VkTutorialMove Move() const { return _move; }

  void ChangeDirection(VkTutorialInputAuthority* pAuthority) override {
    On(VkTutorialMove::ChangeDirection, pAuthority);
  }
  void HorizontalDash(VkTutorialInputAuthority* pAuthority) override { On(VkTutorialMove::HorizontalDash, pAuthority); }
  void Jump(VkTutorialInputAuthority* pAuthority) override { On(VkTutorialMove::Jump, pAuthority); }
  void DoubleJump(VkTutorialInputAuthority* pAuthority) override { On(VkTutorialMove::DoubleJump, pAuthority); }
  void VerticalDash(VkTutorialInputAuthority* pAuthority) override { On(VkTutorialMove::VerticalDash, pAuthority); }
  void Shoot(VkTutorialInputAuthority* pAuthority) override { On(VkTutorialMove::Shoot, pAuthority); }

 protected:
  virtual void Heard(VkTutorialInputAuthority* pAuthority) = 0;

 private:
  void On(VkTutorialMove pMove, VkTutorialInputAuthority* pAuthority) {
    if (pMove == _move) Heard(pAuthority);
  }
  VkTutorialMove _move;
};

// The lesson of one move of a family, as a type of its own that content names.
template <typename Family, VkTutorialMove Move> class VkMoveLesson final : public Family {
 public:
  VkMoveLesson() : Family(Move) {}
};

// A plain object owned by the tutorial logic, one per fighter; the fighter's input manager holds
// it as its authority and reads it as none once the logic has gone.
class VkTutorialInputAuthority : public Object, public VkIInputAuthority {
 public:
  bool CanGoLeftRight() const { return _canGoLeftRight; }
  void SetCanGoLeftRight(bool pValue) { _canGoLeftRight = pValue; }
  bool CanHDash() const { return _canHDash; }
  void SetCanHDash(bool pValue) { _canHDash = pValue; }
  bool CanJump() const { return _canJump; }
  void SetCanJump(bool pValue) { _canJump = pValue; }
  bool CanDoubleJump() const { return _canDoubleJump; }
  void SetCanDoubleJump(bool pValue) { _canDoubleJump = pValue; }
  bool CanVDash() const { return _canVDash; }
  void SetCanVDash(bool pValue) { _canVDash = pValue; }
  bool CanShoot() const { return _canShoot; }
  void SetCanShoot(bool pValue) { _canShoot = pValue; }
  // Switches on the permission of one move.
  void Unlock(VkTutorialMove pMove);
  // Every permission on.
  void UnlockAll();

  // The lesson told of each move that passes; none reports to nobody. A lesson must be an Object
  // (a component, or the dummy lesson); it reads as none once destroyed.
  VkITutorialLesson* CurrentLesson() const { return _currentLesson.Get(); }
  void SetCurrentLesson(VkITutorialLesson* pLesson) { _currentLesson = Ref<VkITutorialLesson>(pLesson); }
  // The fighter's move controller, which must be a jump controller.
  VkJumpController* JumpController() const { return _jumpController.Get(); }
  void SetJumpController(VkJumpController* pController);
  // The input manager of the fighter the allowed moves go back to.
  VkPlayerInputManager* PlayerInputManager() const;
  void SetPlayer(VkPlayer* pPlayer);

  void Up() override;
  void Left() override;
  void Right() override;
  void Down() override;
  void Shoot() override;
  void BeginHoldUp() override {}
  void EndHoldUp() override {}

 private:
  // A tap toward pSide (-1 left, 1 right): a dash when the fighter already faces it.
  void Side(int pSide);
  void Tell(VkTutorialMove pMove);

  bool _canGoLeftRight = false;
  bool _canHDash = false;
  bool _canJump = false;
  bool _canDoubleJump = false;
  bool _canVDash = false;
  bool _canShoot = false;
  Ref<VkITutorialLesson> _currentLesson;
  Ref<VkJumpController> _jumpController;
  Ref<VkPlayer> _player;
};
