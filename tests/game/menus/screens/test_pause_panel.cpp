/*
 * Follows the pause panel through launch, pause, resume and the end of a level, and watches the
 * clock, the touch input, the replay recorder and the launch callback. Launch and Resume each run
 * a Ready and Go countdown; at Go the callback runs if it has not yet done so, and recording
 * starts or goes on. A pause stops whichever countdown is running and holds the time scale at 0
 * until the next Go. The clock, the touch switch and the game manager are shared state, so their
 * values are checked beside the panel's own.
 */
#include <gtest/gtest.h>

#include "../widgets/MenuFixture.h"
#include "engine/game/MnTime.h"
#include "engine/ui/MnScreenManager.h"
#include "game/characters/VkTouchInputs.h"
#include "game/characters/look/VkCamera.h"
#include "game/core/flow/VkGameManager.h"
#include "game/menus/screens/VkPauseMenuPanel.h"
#include "platform/render/Camera.h"
#include "platform/services/FrameRecorder.h"

using MorvinEngine::Game::MnTime;
using MorvinEngine::UI::MnScreenManager;

namespace {

// The authored panel over a level camera with its replay recorder.
class PausePanelTest : public MenuTest {
 protected:
  // The camera with its recorder is handed to the game manager before the panel is made. The frame
  // stepped at the end lets the panel do its first-frame work, which the first test looks at.
  void SetUp() override {
    MenuTest::SetUp();
    Resources::SetContentRoot(VK_CONTENT_DIR);
    GameObject* cam = GameObject::Create("Camera");
    cam->AddComponent<Camera>();
    recorder = cam->AddComponent<FrameRecorder>();
    auto* vkCamera = cam->AddComponent<VkCamera>();
    vkCamera->Recorder = Ref<FrameRecorder>(recorder);
    gm->SetCamera(vkCamera);
    MakePanel();
    ASSERT_NE(panel, nullptr);
    h.Step();
  }
  // Separate from SetUp so that a test can have a panel whose first frame has not run yet. A
  // failed load leaves both pointers null.
  void MakePanel() {
    auto t = Resources::Load<Template>("templates/ui/pause_panel.json");
    root = t ? Instantiate(*t) : nullptr;
    panel = root ? root->GetComponent<VkPauseMenuPanel>() : nullptr;
  }

  void Launch() {
    panel->Launch([this] { ++calls; }, "Ready", "Go");
  }
  // Launched and past Go.
  void Play() {
    // The extra 0.1 s puts the test safely past the end of Go, with the callback already counted
    // once.
    Launch();
    h.StepSeconds(panel->_readyDuration + panel->_goDuration + 0.1);
  }
  // What the big text shows; empty while it is hidden.
  std::string Countdown() const {
    // Tests the object's own active flag, because a hidden text keeps its last words and would
    // otherwise still read "Go".
    auto* t = panel->_animatedText.Get();
    return t->GetGameObject()->ActiveSelf() ? t->Text()->Text : "";
  }
  bool PanelUp() const { return panel->_pausePanel->ActiveSelf(); }
  bool HitTesting() const { return panel->_graphicRaycaster->Enabled(); }

  VkGameManager* gm = VkGameManager::Instance();
  FrameRecorder* recorder = nullptr;
  GameObject* root = nullptr;
  VkPauseMenuPanel* panel = nullptr;
  int calls = 0;
};

TEST_F(PausePanelTest, FirstFrameRegistersThePanelWithTheClockFlaggedPausedAtScaleOne) {
  EXPECT_EQ(gm->PausePanel.Get(), panel);
  // The paused flag and the time scale are separate: before the launch the clock counts as paused
  // although the scale is still 1.
  EXPECT_TRUE(MnTime::IsPaused());
  EXPECT_EQ(Time::TimeScale(), 1);
  EXPECT_FALSE(HitTesting());
  EXPECT_FALSE(PanelUp());
  panel->TryPause();
  EXPECT_FALSE(panel->IsPaused()) << "no pause before the launch";

  Launch();
  EXPECT_FALSE(MnTime::IsPaused());
  EXPECT_EQ(Time::TimeScale(), 1);
  EXPECT_TRUE(gm->IsInGame);
  EXPECT_TRUE(VkTouchInputs::Enable);
  EXPECT_TRUE(HitTesting());
}

TEST_F(PausePanelTest, ALaunchInTheFrameThePanelIsMadeStillPausesAndResumes) {
  // Drops the panel from SetUp, which has already had its first frame, so that Launch can come
  // before the first frame of the new one.
  DestroyImmediate(root);
  MakePanel();
  Launch();
  h.Step();
  EXPECT_TRUE(HitTesting()) << "the first frame leaves a launched panel as it is";
  EXPECT_EQ(Countdown(), "Ready");
  panel->TryPause();
  EXPECT_EQ(Time::TimeScale(), 0);
  panel->Resume();
  // The countdown moves on although the time scale is 0, so it has to run on unscaled time.
  h.StepSeconds(1.1);
  EXPECT_EQ(Time::TimeScale(), 1);
  EXPECT_EQ(calls, 1);
}

TEST_F(PausePanelTest, ReadyThenGoForTheirOwnDurationsWithTheCallbackOnceAtGo) {
  // Unequal durations, so that mixing up the two would fail. Ready holds at 0.45 s, Go shows at
  // 0.55 s and still at 1.85 s, and the text is gone at 2.05 s, after 0.5 + 1.5 = 2 s.
  panel->_readyDuration = 0.5f;
  panel->_goDuration = 1.5f;
  Launch();
  EXPECT_EQ(Countdown(), "Ready");
  EXPECT_TRUE(panel->_ready->IsPlaying());
  h.StepSeconds(0.45);
  EXPECT_EQ(Countdown(), "Ready");
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(recorder->State(), RecorderState::Stopped);

  h.StepSeconds(0.1);
  EXPECT_EQ(Countdown(), "Go");
  EXPECT_TRUE(panel->_go->IsPlaying());
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(recorder->State(), RecorderState::Recording) << "the replay starts at Go";

  h.StepSeconds(1.3);
  EXPECT_EQ(Countdown(), "Go") << "Go stays for both halves of its duration";
  h.StepSeconds(0.2);
  EXPECT_EQ(Countdown(), "");
  h.StepSeconds(2);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(panel->IsPaused());
}

TEST_F(PausePanelTest, APauseDuringTheLaunchCountdownLeavesTheCallbackToTheResumeGo) {
  Launch();
  h.StepSeconds(0.5);
  panel->TryPause();
  EXPECT_TRUE(panel->IsPaused());
  EXPECT_TRUE(PanelUp());
  EXPECT_EQ(Countdown(), "");
  EXPECT_EQ(Time::TimeScale(), 0);
  EXPECT_FALSE(VkTouchInputs::Enable);
  EXPECT_TRUE(panel->_panelAppearSfx->IsPlaying());
  EXPECT_EQ(Sounds(), Strings{"validate"});

  // Longer than what was left of Ready, so a countdown that only looked stopped would have run the
  // callback by now.
  h.StepSeconds(3);
  EXPECT_EQ(calls, 0) << "the stopped countdown never reaches Go";
  EXPECT_EQ(recorder->State(), RecorderState::Stopped);

  panel->Resume();
  EXPECT_TRUE(panel->_panelDisappearSfx->IsPlaying());
  EXPECT_FALSE(HitTesting()) << "no second press while the panel goes";
  h.Step();
  EXPECT_FALSE(PanelUp());
  EXPECT_TRUE(HitTesting());
  EXPECT_EQ(Countdown(), "Ready");
  EXPECT_TRUE(panel->IsPaused());
  EXPECT_EQ(Time::TimeScale(), 0) << "time runs again only at Go";

  h.StepSeconds(1.05);
  EXPECT_EQ(Countdown(), "Go");
  // The callback held back by the pause runs here for the first time, at the Go of the resume.
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(panel->IsPaused());
  EXPECT_EQ(Time::TimeScale(), 1);
  EXPECT_TRUE(VkTouchInputs::Enable);
  EXPECT_EQ(recorder->State(), RecorderState::Recording);
  h.StepSeconds(2);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Countdown(), "");
}

TEST_F(PausePanelTest, PausesWhileUpOrDuringTheResumeReadyKeepTheScaleOfTheFirstPause) {
  Play();
  // The second pause comes while the scale is 0. If it stored the scale again, the resume would
  // bring back 0 instead of 0.5.
  MnTime::SetTimeScale(0.5f);  // a sped-up or slowed round
  panel->TryPause();
  EXPECT_EQ(recorder->State(), RecorderState::Paused);
  // Takes out the sounds played so far, so that the next check sees only what the second press
  // adds.
  Sounds();
  panel->TryPause();
  EXPECT_TRUE(Sounds().empty()) << "a second press while the panel is up does nothing";

  panel->Resume();
  h.StepSeconds(0.3);
  ASSERT_EQ(Countdown(), "Ready");
  panel->TryPause();
  EXPECT_TRUE(PanelUp());
  EXPECT_EQ(Countdown(), "");
  EXPECT_EQ(Time::TimeScale(), 0);
  h.StepSeconds(2);
  EXPECT_TRUE(panel->IsPaused()) << "the stopped resume never reaches Go";

  panel->Resume();
  h.StepSeconds(1.1);
  EXPECT_FALSE(panel->IsPaused());
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0.5f);
  EXPECT_EQ(recorder->State(), RecorderState::Recording);
}

TEST_F(PausePanelTest, TouchStaysOffAfterEndLevelEvenFromAResumeUnderWay) {
  Play();
  panel->TryPause();
  panel->Resume();
  h.StepSeconds(0.3);
  // Called while the resume is still at Ready. If that countdown went on, its Go would switch the
  // touch input on again after the level.
  panel->EndLevel();
  EXPECT_FALSE(root->ActiveSelf());
  EXPECT_FALSE(HitTesting());
  EXPECT_FALSE(VkTouchInputs::Enable);
  h.StepSeconds(3);
  EXPECT_FALSE(VkTouchInputs::Enable);
}

TEST_F(PausePanelTest, TheSuspendEventPausesOnlyInGame) {
  MnScreenManager* screens = MnScreenManager::Instance();
  screens->Suspend(false);
  EXPECT_FALSE(panel->IsPaused()) << "before the launch";

  Play();
  // The panel is launched and running, so this flag alone keeps the suspend event from pausing.
  gm->IsInGame = false;  // the round is over
  screens->Suspend(false);
  EXPECT_FALSE(panel->IsPaused());

  gm->IsInGame = true;
  screens->Suspend(false);
  EXPECT_TRUE(panel->IsPaused());
  EXPECT_TRUE(PanelUp());

  // Counted first, so the test does not depend on how many other listeners the event has.
  size_t handlers = screens->OnSuspend.Count();
  DestroyImmediate(root);
  EXPECT_EQ(screens->OnSuspend.Count(), handlers - 1);
  // With the panel destroyed, a handler left behind would be called here on a dead object.
  screens->Suspend(false);
}

TEST_F(PausePanelTest, TheAuthoredButtonsPauseResumeAndQuit) {
  Play();
  int quits = 0;
  panel->QuitButton()->OnClick.Add([&] { ++quits; });

  Tap(0, panel->PauseButton()->GetGameObject());
  ASSERT_TRUE(panel->IsPaused());
  Tap(0, panel->_resumeButton->GetGameObject());
  h.StepSeconds(1.1);
  EXPECT_FALSE(panel->IsPaused());

  Tap(0, panel->PauseButton()->GetGameObject());
  ASSERT_TRUE(panel->IsPaused());
  Tap(0, panel->QuitButton()->GetGameObject());
  EXPECT_EQ(quits, 1);
  // Quitting shuts off the panel's input, so a second press cannot ask to quit again.
  EXPECT_FALSE(HitTesting());
}

}  // namespace
