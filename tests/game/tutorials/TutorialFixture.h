#pragma once
// The versus tutorial as the main menu launches it, headless on the virtual clock: the run-long
// objects of the boot scene, the main menu's own launch, the tutorial scene and its logic, and a
// player's moves sent to the fighter's input as the touch reader sends them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../versus/RoundFixture.h"
#include "game/characters/VkJumpController.h"
#include "game/characters/weapons/VkManualShooterController.h"
#include "game/characters/weapons/VkPlayerBullet.h"
#include "game/menus/VkMainMenu.h"
#include "game/menus/screens/VkPauseMenuPanel.h"
#include "game/tutorials/VkMultiplayerTutorialLogic.h"

namespace vktest {

// Writes down the moves an authority reports, by their handler's name.
class RecordingLesson : public Object, public VkITutorialLesson {
 public:
  std::vector<std::string> heard;
  void Jump(VkTutorialInputAuthority*) override { heard.push_back("Jump"); }
  void DoubleJump(VkTutorialInputAuthority*) override { heard.push_back("DoubleJump"); }
  void ChangeDirection(VkTutorialInputAuthority*) override { heard.push_back("ChangeDirection"); }
  void HorizontalDash(VkTutorialInputAuthority*) override { heard.push_back("HorizontalDash"); }
  void VerticalDash(VkTutorialInputAuthority*) override { heard.push_back("VerticalDash"); }
  void Shoot(VkTutorialInputAuthority*) override { heard.push_back("Shoot"); }
};

struct TutorialFixture : RoundFixture {
  // The main menu of the menu scene, made from its template, to launch from.
  VkMainMenu* MainMenu() {
    if (VkMainMenu* menu = Find<VkMainMenu>()) return menu;
    auto made = Resources::Load<Template>("templates/menus/main_menu.json");
    if (!made) return nullptr;
    GameObject* root = Instantiate(*made);
    h.Step();
    return root ? root->GetComponentInChildren<VkMainMenu>(true) : nullptr;
  }

  static VkMultiplayerTutorialLogic* Logic() { return FindLive<VkMultiplayerTutorialLogic>(); }
  // The running tutorial, versus or co-op.
  static VkTutorialLogicBase* Tutorial() { return FindLive<VkTutorialLogicBase>(); }
  VkPlayer* Fighter(int pSlot = 0) const { return gm->Players()[static_cast<size_t>(pSlot)].Get(); }
  VkPlayerInputManager* Input(int pSlot = 0) const { return Fighter(pSlot)->PlayerInputManager(); }
  VkJumpController* Jumps() const { return Fighter()->GetComponent<VkJumpController>(); }
  VkManualShooterController* Gun(int pSlot = 0) const { return Input(pSlot)->ShooterController(); }
  static VkTutorialInputAuthority* Authority() {
    VkTutorialLogicBase* logic = Tutorial();
    return logic && !logic->TutorialInputs().empty() ? logic->TutorialInputs()[0].get() : nullptr;
  }

  // Launched from the main menu, until the intro's start button can be pressed.
  void LaunchToIntro() {
    VkMainMenu* menu = MainMenu();
    ASSERT_NE(menu, nullptr);
    menu->LaunchTutorial();
    ASSERT_TRUE(StepUntil([] { return Logic() != nullptr; }, 10)) << "the tutorial scene starts its logic";
  }
  // On to the first lesson's instruction, slid in and taught.
  void LaunchToFirstLesson() {
    ASSERT_NO_FATAL_FAILURE(LaunchToIntro());
    ASSERT_TRUE(StartRound());
    ASSERT_TRUE(StepUntil([] { return LessonBegun(); }, 10)) << "the first lesson begins after Ready, Go";
  }
  // The lesson being taught is the authority's current lesson: its instruction has slid in.
  static bool LessonBegun() {
    VkTutorialLogicBase* logic = Tutorial();
    VkTutorialInputAuthority* authority = Authority();
    VkMultiTutorialLessonBase* lesson = logic ? logic->CurrentTutorial() : nullptr;
    return lesson && authority && authority->CurrentLesson() == lesson;
  }
  bool Landed() {
    return StepUntil([&] { return Jumps()->IsGrounded() && Jumps()->JumpCount() == 0 && !Jumps()->IsDashing(); }, 5);
  }
  // A first jump, forced, and frames until the fighter may jump again in the air.
  void Airborne() {
    Input()->Up(true);
    h.StepSeconds(0.25);
  }
  void TurnAround(int pSlot = 0) {
    if (Fighter(pSlot)->Direction() < 0) Input(pSlot)->Right();
    else Input(pSlot)->Left();
  }
  // Makes a lesson's move with fighter 0 as a player would: a swipe at a moment it can be made.
  void Make(VkTutorialMove pMove) {
    switch (pMove) {
      case VkTutorialMove::ChangeDirection: TurnAround(); break;
      case VkTutorialMove::HorizontalDash:
        ASSERT_TRUE(Landed());
        if (Fighter()->Direction() < 0) Input()->Left();
        else Input()->Right();
        break;
      case VkTutorialMove::Jump:
        ASSERT_TRUE(Landed());
        Input()->Up();
        break;
      case VkTutorialMove::DoubleJump:
        ASSERT_TRUE(Landed());
        Input()->Up();
        h.StepSeconds(0.25);
        Input()->Up();
        break;
      case VkTutorialMove::VerticalDash: {
        ASSERT_TRUE(Landed());
        float start = Fighter()->GetTransform().Position().y;
        Input()->Up();
        ASSERT_TRUE(StepUntil([&] { return Fighter()->GetTransform().Position().y > start + 1.5f; }, 1));
        Input()->Down();
        break;
      }
      case VkTutorialMove::Shoot: Input()->Shoot(); break;
    }
  }
  // Every lesson taught in turn, each completed by its move.
  void PassLessons() {
    VkTutorialLogicBase* logic = Tutorial();
    ASSERT_NE(logic, nullptr);
    for (size_t i = 0; i < logic->_tutorials.size(); ++i) {
      auto* lesson = dynamic_cast<VkMultiMoveLesson*>(logic->_tutorials[i].Get());
      ASSERT_NE(lesson, nullptr);
      SCOPED_TRACE(lesson->ScreenMessage());
      ASSERT_TRUE(StepUntil([&] { return LessonBegun() && logic->TutorialIndex() == static_cast<int>(i); }, 5));
      ASSERT_NO_FATAL_FAILURE(Make(lesson->Move()));
      ASSERT_TRUE(StepUntil([&] { return logic->TutorialIndex() == static_cast<int>(i) + 1; }, 2));
    }
  }
  // Turns the fighter toward the first bullet it shot and has not got back, when it lies behind.
  void RunForBullet(int pSlot = 0) {
    const auto& shot = Gun(pSlot)->ShotBullets();
    VkPlayerBullet* bullet = shot.empty() ? nullptr : shot.front().Get();
    if (!bullet) return;
    float ahead = (bullet->GetTransform().Position().x - Fighter(pSlot)->GetTransform().Position().x) *
                  static_cast<float>(Fighter(pSlot)->Direction());
    if (ahead < 0) TurnAround(pSlot);
  }
  static std::string TopText() {
    Label* l = Tutorial()->_topScreenText.Get();
    return l ? l->Text : std::string();
  }
};

}  // namespace vktest
