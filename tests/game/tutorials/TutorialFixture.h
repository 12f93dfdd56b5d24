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
  VkPlayer* Fighter() const { return gm->Players()[0].Get(); }
  VkPlayerInputManager* Input() const { return Fighter()->PlayerInputManager(); }
  VkJumpController* Jumps() const { return Fighter()->GetComponent<VkJumpController>(); }
  VkManualShooterController* Gun() const { return Input()->ShooterController(); }
  static VkTutorialInputAuthority* Authority() {
    VkMultiplayerTutorialLogic* logic = Logic();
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
    VkMultiplayerTutorialLogic* logic = Logic();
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
  // Turns toward the first bullet shot and not yet got back, when it lies behind.
  void RunForBullet() {
    const auto& shot = Gun()->ShotBullets();
    VkPlayerBullet* bullet = shot.empty() ? nullptr : shot.front().Get();
    if (!bullet) return;
    float ahead = (bullet->GetTransform().Position().x - Fighter()->GetTransform().Position().x) *
                  static_cast<float>(Fighter()->Direction());
    if (ahead >= 0) return;
    if (Fighter()->Direction() < 0) Input()->Right();
    else Input()->Left();
  }
  static std::string TopText() {
    Label* l = Logic()->_topScreenText.Get();
    return l ? l->Text : std::string();
  }
};

}  // namespace vktest
