/*
 * Runs the training room scene with its shipped content, presses the buttons on its board and
 * checks the blackboard, the fighter's permissions and the staged enemies. Expected texts go
 * through the same localization singleton as the game, so rewording a translation does not break
 * the tests. Loading follows a fixed order: content root, language, build settings, then the
 * scene, which is looked up by name in those settings.
 */
#include <gtest/gtest.h>

#include <string>

#include "Harness.h"
#include "engine/MnLanguageData.h"
#include "engine/ui/MnLocalization.h"
#include "game/characters/VkJumpController.h"
#include "game/characters/VkPlayer.h"
#include "game/characters/VkTouchInputs.h"
#include "game/core/flow/VkGameManager.h"
#include "game/dev/VkTrainingRoom.h"
#include "game/tutorials/VkTutorialLessons.h"
#include "platform/core/Scene.h"
#include "platform/ui/Widgets.h"

namespace {

struct TrainingRoomTest : ::testing::Test {
  Harness h{0.02};
  VkGameManager* gm = VkGameManager::Instance();
  GameObject* board = nullptr;

  void SetUp() override {
    Resources::SetContentRoot(VK_CONTENT_DIR);
    auto english = Resources::Load<MorvinEngine::MnLanguageData>("localization/english.json");
    ASSERT_NE(english, nullptr);
    MorvinEngine::UI::MnLocalization::Instance()->LoadLanguage(english);
    ASSERT_TRUE(SceneManager::LoadBuildSettings());
    ASSERT_NE(SceneManager::LoadSceneNow(SceneManager::BuildIndexByName("training_dev")), nullptr);
    // Gives the room ten steps to start up before its board is looked up.
    h.Step(10);
    for (GameObject* root : SceneManager::GetActiveScene()->Roots())
      if (GameObject* b = root->FindChild("Board")) board = b;
    ASSERT_NE(board, nullptr);
  }
  // The singletons outlive the test, so they are restored here. This body runs before the harness
  // member is destroyed.
  ~TrainingRoomTest() override {
    MorvinEngine::UI::MnLocalization::Instance()->Reset();
    gm->GameLogicPrefab.reset();
    VkTouchInputs::Enable = false;
  }
  // Presses a board button and steps once so that the press takes effect. A missing button is a
  // failure that ends only this helper; the calling test goes on.
  void Press(const char* pButton) {
    GameObject* b = board->FindChild(pButton);
    ASSERT_NE(b, nullptr) << pButton;
    b->GetComponent<Button>()->Press();
    h.Step();
  }
  std::string BoardText() const { return board->FindChild("BlackBoard/Text")->GetComponent<Label>()->Text; }
  static std::string Translate(const std::string& pKey) {
    return MorvinEngine::UI::MnLocalization::Instance()->Translate(pKey);
  }
};

}  // namespace

// The room's buttons begin its lessons on the fighter by the lessons' content calls: the jump
// lesson counts three jumps on the blackboard; the ground stage then locks the jump.
TEST_F(TrainingRoomTest, ItsButtonsBeginTheLessonsOnTheFighterAndTheBlackboardCounts) {
  VkPlayer* me = gm->Players()[0].Get();
  ASSERT_NE(me, nullptr);
  auto* jumps = me->GetComponent<VkJumpController>();
  Press("Jumps");
  EXPECT_EQ(BoardText(), Translate("TRAINING_JUMPS") + "\n3 to go");
  for (int left = 2; left >= 0; --left) {
    // Waits up to three seconds for the fighter to stand with its jump count back at 0, so each Up
    // starts a new jump from the ground. The board then reads 2 to go, 1 to go and finally the
    // done text.
    double end = Time::UnscaledTime() + 3;
    while (!(jumps->IsGrounded() && jumps->JumpCount() == 0) && Time::UnscaledTime() < end) h.Step();
    me->PlayerInputManager()->Up();
    h.Step(2);
    EXPECT_EQ(BoardText(), Translate("TRAINING_JUMPS") + "\n" +
                               (left ? std::to_string(left) + " to go" : Translate("TRAINING_DONE")));
  }
  Press("GroundOnly");
  auto* authority = board->GetComponentInParent<VkTrainingRoom>()->Authority();
  ASSERT_NE(authority, nullptr);
  EXPECT_FALSE(authority->CanJump());
  // The stage locks the jump alone; dashing and shooting stay allowed.
  EXPECT_TRUE(authority->CanHDash() && authority->CanShoot());
}

// The enemy lesson stages the room's enemies one after the other.
TEST_F(TrainingRoomTest, TheEnemyLessonStagesTheRoomsEnemies) {
  Press("Enemies");
  GameObject* walker = nullptr;
  for (GameObject* root : SceneManager::GetActiveScene()->Roots())
    if (GameObject* w = root->FindChild("Enemies/Walker")) walker = w;
  ASSERT_NE(walker, nullptr);
  EXPECT_FALSE(walker->ActiveSelf());
  // The walker is still hidden right after the press and is staged within this wait.
  h.StepSeconds(1.1);
  EXPECT_TRUE(walker->ActiveSelf());
  EXPECT_EQ(BoardText(), Translate("TRAINING_ENEMIES") + "\n4 to go");
}
