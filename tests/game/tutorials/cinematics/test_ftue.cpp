// The menu's first-launch animation: its events move the menu camera and the fighters shown in
// the menu, and its end hands over to the menu manager.
#include <string>

#include "CinematicFixture.h"
#include "game/menus/VkMenuCamera.h"
#include "game/menus/VkMenuManager.h"
#include "game/tutorials/cinematics/VkFTUECinematic.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/platform/anim/AnimTestUtil.h"

namespace {

// Drives the first-launch events against a small hand-built scene and reads the results back from
// animators, renderers and the save. SetUp makes a camera rig whose animator moves by triggers,
// and two fighters that share one controller, and wires them into the cinematic before stepping a
// frame. Tests then call an event, step frames so that the animators can take up the change, and
// check state names, playback speed and flags. The last test adds a menu manager to follow the end
// of the animation through to the save.
class FirstLaunchCinematic : public CinematicTest {
 protected:
  void SetUp() override {
    CinematicTest::SetUp();
    auto* rig = GameObject::Create("CameraRig");
    cameraAnimator = rig->AddComponent<Animator>();
    // Both transitions start from any state, so a shake can follow a breath and the reverse, which
    // the slow-down test relies on when it shakes again.
    cameraAnimator->Controller = AssetFromJson<AnimatorController>(R"({
      "Parameters": [{"Name": "SHAKE", "Type": "Trigger"}, {"Name": "BREATH", "Type": "Trigger"}],
      "Layers": [{"Name": "Base", "States": [{"Name": "Still"}, {"Name": "Shake", "Loop": true},
                                            {"Name": "Breath", "Loop": true}],
        "AnyStateTransitions": [{"To": "Shake", "Conditions": [{"Parameter": "SHAKE", "Mode": "If"}]},
                                {"To": "Breath", "Conditions": [{"Parameter": "BREATH", "Mode": "If"}]}]}]})");
    camera = GameObject::Create("MenuCamera")->AddComponent<VkMenuCamera>();
    camera->_animator = Ref<Animator>(cameraAnimator);
    // Only Air has a transition and nothing leads back to Walk, so after Walk() the tests check
    // the bool, not the state.
    auto fighter = AssetFromJson<AnimatorController>(R"({"Parameters": [{"Name": "isJumping", "Type": "Bool"}],
      "Layers": [{"Name": "Base", "States": [{"Name": "Walk", "Loop": true}, {"Name": "Air", "Loop": true}],
        "AnyStateTransitions": [{"To": "Air", "Conditions": [{"Parameter": "isJumping", "Mode": "If"}]}]}]})");
    auto* ftueObject = GameObject::Create("FTUE");
    ftue = ftueObject->AddComponent<VkFTUECinematic>();
    ftue->_menuCamera = Ref<VkMenuCamera>(camera);
    ftue->_newLayer = "UI";
    for (int i = 0; i < 2; ++i) {
      auto* g = GameObject::Create("Fighter" + std::to_string(i));
      auto* a = g->AddComponent<Animator>();
      a->Controller = fighter;
      // Starts off so that EnableAnimators has a visible effect.
      a->SetEnabled(false);
      ftue->_playerAnimators.push_back(Ref<Animator>(a));
      ftue->_playerRenderers.push_back(Ref<RendererComponent>(g->AddComponent<SpriteRenderer>()));
    }
    h.Step();
  }
  bool CameraIn(const char* pState) const { return cameraAnimator->GetCurrentStateInfo().IsName(pState); }
  Animator* Fighter(int i) const { return ftue->_playerAnimators[i].Get(); }

  Animator* cameraAnimator = nullptr;
  VkMenuCamera* camera = nullptr;
  VkFTUECinematic* ftue = nullptr;
};

// The camera's animation slows to a stop over the given time, then breathes at full speed; a
// breath during a slow-down cancels it; with no time it breathes at once.
TEST_F(FirstLaunchCinematic, SlowDownStopsTheCameraThenItBreathes) {
  ftue->Shake();
  h.Step();
  EXPECT_TRUE(CameraIn("Shake"));
  ftue->SlowDown(1);
  EXPECT_FLOAT_EQ(cameraAnimator->Speed(), 1);
  h.StepSeconds(0.5);
  // Half of the one second has passed, so the speed is about 1 - 0.5; the tolerance allows for
  // whole frames.
  EXPECT_NEAR(cameraAnimator->Speed(), 0.5f, 0.03f);
  h.StepSeconds(0.45);
  EXPECT_LT(cameraAnimator->Speed(), 0.1f);
  EXPECT_TRUE(CameraIn("Shake"));
  // Brings the total to 1.05 s, just past the slow-down; the extra frame lets the animator take
  // the breath trigger.
  h.StepSeconds(0.1);
  h.Step();
  EXPECT_FALSE(ftue->IsSlowingDown());
  EXPECT_FLOAT_EQ(cameraAnimator->Speed(), 1);
  EXPECT_TRUE(CameraIn("Breath"));

  ftue->Shake();
  ftue->SlowDown(2);
  h.StepSeconds(0.5);
  ftue->Breath();
  EXPECT_FALSE(ftue->IsSlowingDown());
  EXPECT_FLOAT_EQ(cameraAnimator->Speed(), 1);
  // Left running, the slow-down would now be 1 s into its 2 s and the speed near 0.5, so a speed
  // of 1 proves the cancel.
  h.StepSeconds(0.5);
  EXPECT_FLOAT_EQ(cameraAnimator->Speed(), 1) << "the cancelled slow-down no longer runs";

  ftue->Shake();
  h.Step();
  ftue->SlowDown(0);
  h.Step();
  EXPECT_TRUE(CameraIn("Breath"));
  EXPECT_FLOAT_EQ(cameraAnimator->Speed(), 1);
}

// The fighters' animators come on, jump and walk again; their renderers move to the new layer.
TEST_F(FirstLaunchCinematic, TheFightersFollowTheEvents) {
  ftue->EnableAnimators();
  EXPECT_TRUE(Fighter(0)->Enabled() && Fighter(1)->Enabled());
  // Off again, so finding it enabled after Walk() cannot be the work of EnableAnimators.
  Fighter(1)->SetEnabled(false);
  ftue->Jump();
  h.Step();
  EXPECT_TRUE(Fighter(0)->GetBool("isJumping"));
  EXPECT_TRUE(Fighter(0)->GetCurrentStateInfo().IsName("Air"));
  ftue->Walk();
  EXPECT_TRUE(Fighter(1)->Enabled());
  EXPECT_FALSE(Fighter(0)->GetBool("isJumping"));
  EXPECT_FALSE(Fighter(1)->GetBool("isJumping"));
  ftue->ChangePlayersLayer();
  for (auto& r : ftue->_playerRenderers) EXPECT_EQ(r->SortingLayerName(), "UI");
}

// The end is the menu manager's EndFTUE: the first-launch animator off, the flag cleared and saved.
TEST_F(FirstLaunchCinematic, TheEndHandsOverToTheMenuManager) {
  save->SetFirstLaunch(true);
  VkGameManager::Instance()->SetMenuState(E_MenuState::None);
  auto* holder = GameObject::Create("MenuManager");
  // Kept inactive until its animator reference is set, so the manager does not start up without
  // it.
  holder->SetActive(false);
  auto* manager = holder->AddComponent<VkMenuManager>();
  manager->_ftueAnimator = Ref<Animator>(ftue->GetGameObject()->AddComponent<Animator>());
  holder->SetActive(true);
  EXPECT_TRUE(manager->_ftueAnimator->Enabled()) << "the first launch plays it";
  // Cleared after the manager's activation, so the single write counted below comes from the end
  // alone.
  writes = 0;
  Methods::Send(ftue->GetGameObject(), "End");
  EXPECT_FALSE(manager->_ftueAnimator->Enabled());
  EXPECT_FALSE(save->FirstLaunch());
  EXPECT_EQ(writes, 1);
}

}  // namespace
