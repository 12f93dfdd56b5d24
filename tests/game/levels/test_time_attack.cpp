/*
 * Runs the time attack speed-up against a camera filter, a song and an alert panel, and checks
 * that a speed-up raises the global time scale and the song's pitch, plays a blinking alarm and
 * calls back at its end. The fixture wires these objects together before each test. The mode
 * reacts only between StartGameMode and StopGameMode. Since the alarm runs in game time, the tests
 * divide by the time scale to know how long to step.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Harness.h"
#include "engine/game/MnTime.h"
#include "game/characters/look/VkCamera.h"
#include "game/characters/look/VkColorFilter.h"
#include "game/core/audio/VkMusicManager.h"
#include "game/core/flow/VkGameManager.h"
#include "game/levels/VkTimeAttackGameMode.h"
#include "platform/audio/AudioClip.h"
#include "platform/render/Camera.h"

using MorvinEngine::Game::MnTime;

namespace {

AudioSource* Source(const std::string& pName) {
  auto* s = GameObject::Create(pName)->AddComponent<AudioSource>();
  // Sources stay silent until told to play, so a playing alarm can only come from the mode.
  s->SetPlayOnAwake(false);
  s->SetClip(AudioClip::FromSamples(pName, std::vector<int16_t>(1000, 0), 1, 100));
  return s;
}

// A game camera with its alert filter, a song playing, and the speed-up with its panel.
struct TimeAttackTest : ::testing::Test {
  Harness h{0.02};
  VkColorFilter* filter = nullptr;
  AudioSource* song = nullptr;
  AudioSource* alarm = nullptr;
  GameObject* alert = nullptr;  // the panel's parent
  GameObject* panel = nullptr;
  VkTimeAttackGameMode* mode = nullptr;
  int calls = 0;

  TimeAttackTest() {
    GameObject* cam = GameObject::Create("Camera");
    cam->AddComponent<Camera>();
    auto* camera = cam->AddComponent<VkCamera>();
    filter = cam->AddComponent<VkColorFilter>();
    camera->AlertPostFx = Ref<VkColorFilter>(filter);
    VkGameManager::Instance()->SetCamera(camera);
    auto* music = GameObject::Create("Music")->AddComponent<VkMusicManager>();
    song = Source("Song");
    music->PlaySong(song);
    alarm = Source("Alarm");
    alert = GameObject::Create("Alert");
    panel = GameObject::Create("Panel", alert);

    GameObject* holder = GameObject::Create("TimeAttack");
    // The holder is inactive while the mode is added and filled in, so that waking, which comes
    // with the activation below, finds the settings and references in place.
    holder->SetActive(false);
    mode = holder->AddComponent<VkTimeAttackGameMode>();
    mode->BonusTimeScale = 0.1f;
    mode->TimeScaleMax = 1.5f;
    mode->PitchMax = 1.2f;
    mode->BlinkDuration = 0.5f;
    mode->Interval = 0.2f;
    mode->ScaleMin = {1, 1, 1};
    mode->ScaleMax = {2, 2, 1};
    mode->AlertColor = {1, 0, 0, 1};
    mode->AlertPanel = Ref<GameObject>(panel);
    mode->AlarmSoundFx = Ref<AudioSource>(alarm);
    holder->SetActive(true);
  }

  // Counts its callbacks in calls; a test that needs to tell two callbacks apart passes its own to
  // the mode.
  void SpeedUp() {
    mode->SpeedUp([this] { ++calls; });
  }
  // One alarm of NbBlinks blinks, in game time.
  float AlarmSeconds() const { return mode->NbBlinks * 2 * (mode->BlinkDuration + mode->Interval); }
  // Game time runs faster than the stepped time, hence the division; 0.3 s are added as a margin.
  // At a scale of 1.4, 1.4 game seconds take 1 s, so 1.3 s are stepped.
  void RunGameSeconds(float pSeconds) { h.StepSeconds(pSeconds / MnTime::TimeScale() + 0.3); }
};

TEST_F(TimeAttackTest, EachSpeedUpRaisesScaleAndPitchUntilTheMaximumThenOnlyCallsBack) {
  EXPECT_TRUE(alert->ActiveSelf() == false) << "the alert panel is hidden at creation";
  mode->StartGameMode();
  EXPECT_FALSE(filter->Enabled());
  const float scales[] = {1.1f, 1.2f, 1.3f, 1.4f, 1.5f};
  const float pitches[] = {1.04f, 1.08f, 1.12f, 1.16f, 1.2f};
  // Each round adds 0.1 to the scale. The pitch goes the same share of its own way: at 1.1 a fifth
  // of the range up to 1.5 is done, and a fifth of 0.2 gives 1.04. The fifth round reaches both
  // maxima and still plays its alarm.
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    SpeedUp();
    EXPECT_NEAR(MnTime::TimeScale(), scales[i], 1e-4);
    EXPECT_NEAR(song->Pitch(), pitches[i], 1e-4);
    EXPECT_EQ(mode->ReachedMax(), i == 4);
    EXPECT_TRUE(alert->ActiveSelf());
    EXPECT_TRUE(filter->Enabled());
    EXPECT_EQ(calls, i) << "called back only once the alarm is over";
    RunGameSeconds(AlarmSeconds());
    EXPECT_EQ(calls, i + 1);
    EXPECT_FALSE(alert->ActiveSelf());
    EXPECT_FALSE(filter->Enabled());
  }
  SpeedUp();
  EXPECT_EQ(calls, 6) << "at the maximum the callback comes at once";
  EXPECT_FALSE(alert->ActiveSelf());
  EXPECT_NEAR(MnTime::TimeScale(), 1.5f, 1e-4);
}

// One blink is 0.5 s toward the alert, 0.2 s of hold, 0.5 s back and 0.2 s of rest. The steps stop
// at 0.25, 0.6 and 1.3 game seconds: half-way, in the hold and in the rest.
TEST_F(TimeAttackTest, TheAlarmBlinksTowardTheAlertColourAndScaleAndBack) {
  mode->NbBlinks = 2;
  mode->StartGameMode();
  SpeedUp();
  EXPECT_EQ(filter->FilterColor, Color::White());
  h.StepSeconds(0.25 / 1.1);  // half way toward the alert
  EXPECT_NEAR(filter->FilterColor.g, 0.5f, 0.15f);
  EXPECT_NEAR(panel->GetTransform().LocalScale().x, 1.5f, 0.15f);
  h.StepSeconds(0.35 / 1.1);  // at the peak, holding
  EXPECT_EQ(filter->FilterColor, (Color{1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(panel->GetTransform().LocalScale().x, 2);
  h.StepSeconds(0.7 / 1.1);  // back to rest
  EXPECT_EQ(filter->FilterColor, Color::White());
  EXPECT_FLOAT_EQ(panel->GetTransform().LocalScale().x, 1);
  EXPECT_TRUE(alert->ActiveSelf()) << "a second blink follows";
  // Game time is 1.3 s here and two blinks last 2.8 s; the margin of RunGameSeconds carries it
  // past that end.
  RunGameSeconds(1.4f);
  EXPECT_FALSE(alert->ActiveSelf());
  EXPECT_EQ(calls, 1);
}

// No frame is stepped here: the callback and the hiding happen inside the call itself, while the
// scale still rises.
TEST_F(TimeAttackTest, NoBlinksShowsAndHidesTheAlertAtOnceWithoutSound) {
  mode->NbBlinks = 0;
  mode->StartGameMode();
  SpeedUp();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(alert->ActiveSelf());
  EXPECT_FALSE(filter->Enabled());
  EXPECT_FALSE(alarm->IsPlaying());
  EXPECT_NEAR(MnTime::TimeScale(), 1.1f, 1e-4);
}

TEST_F(TimeAttackTest, DisarmedItDoesNothing) {
  SpeedUp();  // before the start
  mode->StartGameMode();
  mode->StopGameMode();
  SpeedUp();  // after the end
  h.Step(20);
  EXPECT_EQ(calls, 0);
  EXPECT_FLOAT_EQ(MnTime::TimeScale(), 1);
  EXPECT_FLOAT_EQ(song->Pitch(), 1);
  EXPECT_FALSE(alert->ActiveSelf());
  EXPECT_FALSE(mode->ReachedMax());
}

TEST_F(TimeAttackTest, ASecondSpeedUpRestartsTheAlarmAndDropsTheFirstCallback) {
  mode->StartGameMode();
  int first = 0;
  mode->SpeedUp([&] { ++first; });
  // 0.6 s at a scale of 1.1 are 0.66 game seconds, in the hold of the first blink. The filter has
  // the alert colour then, so white right after the next call shows the restart.
  h.StepSeconds(0.6);
  SpeedUp();
  EXPECT_EQ(filter->FilterColor, Color::White()) << "the alarm starts over";
  RunGameSeconds(AlarmSeconds());
  EXPECT_EQ(first, 0);
  EXPECT_EQ(calls, 1);
  EXPECT_NEAR(MnTime::TimeScale(), 1.2f, 1e-4);
}

TEST_F(TimeAttackTest, StoppingKeepsTheScaleAndDestroyingResetsIt) {
  mode->StartGameMode();
  SpeedUp();
  SpeedUp();
  mode->StopGameMode();
  EXPECT_FALSE(alert->ActiveSelf());
  EXPECT_FALSE(filter->Enabled());
  EXPECT_FLOAT_EQ(song->Pitch(), 1);
  EXPECT_NEAR(MnTime::TimeScale(), 1.2f, 1e-4);
  h.Step(20);
  EXPECT_EQ(calls, 0) << "a stopped alarm never calls back";
  // The mode resets the scale when it goes away, and the step after this lets the destruction take
  // place. The fixture's mode pointer must not be used from here on.
  Destroy(mode->GetGameObject());
  h.Step();
  EXPECT_FLOAT_EQ(MnTime::TimeScale(), 1);
}

// Nothing set up on waking may be needed by SpeedUp. This component also has no panel or alarm
// assigned and gets a null callback, and still raises the scale.
TEST_F(TimeAttackTest, AComponentThatNeverWokeStillSpeedsUp) {
  GameObject* asleep = GameObject::Create("Asleep");
  asleep->SetActive(false);
  auto* sleeping = asleep->AddComponent<VkTimeAttackGameMode>();
  sleeping->TimeScaleMax = 2;
  sleeping->StartGameMode();
  sleeping->SpeedUp(nullptr);
  EXPECT_NEAR(MnTime::TimeScale(), 1.1f, 1e-4);
}

// With a maximum of 1 there is no range to take a share of, which would be 0 divided by 0. The
// pitch must stay at 1 although PitchMax allows 2.
TEST_F(TimeAttackTest, AMaximumOfOneKeepsScaleAndPitchAtOne) {
  mode->TimeScaleMax = 1;
  mode->PitchMax = 2;
  mode->StartGameMode();
  SpeedUp();
  EXPECT_FLOAT_EQ(MnTime::TimeScale(), 1);
  EXPECT_FLOAT_EQ(song->Pitch(), 1);
  EXPECT_TRUE(mode->ReachedMax());
}

}  // namespace
