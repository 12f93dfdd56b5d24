/*
 * Plays timelines read from JSON in steps of 0.1 s and checks what each kind of track does to the
 * object it is bound to. The fixture supplies a player on one object and a probe on another;
 * signals call the probe, while the custom clip and the mixer write to globals that the tests read
 * after stepping. The first step after Play evaluates time 0, so n steps reach (n - 1) * 0.1 s,
 * and the step counts below depend on that. Event times mostly fall between two steps, which keeps
 * rounding from deciding a result.
 */
#include <gtest/gtest.h>

#include "Harness.h"
#include "platform/core/Methods.h"
#include "platform/audio/AudioSource.h"
#include "platform/timeline/Timeline.h"
#include "tests/platform/anim/AnimTestUtil.h"

namespace {
// Target of the signal tracks. Its methods are found by the names registered below, so renaming
// one means changing the JSON as well.
class TlProbe : public Component {
 public:
  std::vector<double> pings;
  std::vector<int> values;
  void Ping() { pings.push_back(Time::GameTime()); }
  void PingInt(int v) { values.push_back(v); }
};
VK_REGISTER_METHOD(TlProbe, Ping);
VK_REGISTER_METHOD(TlProbe, PingInt);

// One callback of the custom clip, with the frame values copied out so they can be checked after
// the step.
struct Call {
  char kind;  // 'P'lay, 'F'rame, 'S' pause
  float weight;
  double time;
  double duration;
};
std::vector<Call> g_calls;
// Clip weights from the mixer's latest frame, one per clip in track order.
std::vector<float> g_mixed;
GameObject* g_target = nullptr;
int g_value = 0;

// Custom clip that logs its callbacks in order. Describe ties the JSON names to the members: Value
// is filled from "Fields" and Target from "References".
class RecordingBehaviour : public PlayableBehaviour {
 public:
  int Value = 0;
  Ref<GameObject> Target;
  template <typename F> static void Describe(F& f) {
    f.Field("Value", &RecordingBehaviour::Value);
    f.Field("Target", &RecordingBehaviour::Target);
  }
  // The members are copied out here, at the clip's start, so a test can see that they were filled
  // before the first callback.
  void OnBehaviourPlay(const PlayableFrame& f) override {
    g_calls.push_back({'P', f.weight, f.time, f.duration});
    g_target = Target.Get();
    g_value = Value;
  }
  void ProcessFrame(const PlayableFrame& f) override { g_calls.push_back({'F', f.weight, f.time, f.duration}); }
  void OnBehaviourPause(const PlayableFrame& f) override { g_calls.push_back({'S', f.weight, f.time, f.duration}); }
};
VK_REGISTER_PLAYABLE(RecordingBehaviour);

class RecordingMixer : public PlayableMixerBehaviour {
 public:
  void ProcessMixer(std::span<const MixerInput> in, const PlayableFrame&) override {
    // Resized and zeroed each frame, so no weight is left over from an earlier one.
    g_mixed.assign(in.size(), 0);
    for (size_t i = 0; i < in.size(); ++i) g_mixed[i] = in[i].weight;
  }
};
VK_REGISTER_PLAYABLE(RecordingMixer);

// Members are built in declaration order: the harness comes before the objects, and each object
// before the component added to it.
struct TimelineFixture : ::testing::Test {
  Harness h{0.1};
  GameObject* director = GameObject::Create("Director");
  GameObject* target = GameObject::Create("Target");
  TlProbe* probe = target->AddComponent<TlProbe>();
  TimelinePlayer* player = director->AddComponent<TimelinePlayer>();
  // The globals outlive a test, so the logs of the previous one are dropped here. g_target and
  // g_value are not reset.
  TimelineFixture() {
    g_calls.clear();
    g_mixed.clear();
  }
  // Only starts the player; the tests step the harness afterwards to have clips evaluated.
  void Play(const std::string& json) {
    player->Timeline = AssetFromJson<Timeline>(json);
    player->Play();
  }
  int Count(char kind) {
    int n = 0;
    for (auto& c : g_calls) n += c.kind == kind;
    return n;
  }
};
}  // namespace

TEST_F(TimelineFixture, SignalCallsItsMethodOnceAndTheTimelineStopsAtItsEnd) {
  int stopped = 0;
  player->OnStopped.Add([&](TimelinePlayer*) { ++stopped; });
  Play(R"({"Duration": 1, "Tracks": [{"Name": "S", "Kind": "Signal", "Binding": "Target",
    "Clips": [{"Start": 0, "Method": "PingInt", "Int": 1}, {"Start": 0.45, "Method": "Ping"}]}]})");
  h.Step();  // the start is evaluated first
  EXPECT_EQ(probe->values, std::vector<int>{1});
  // Now at 0.4 s, just short of the signal at 0.45; the next step, to 0.5, passes it.
  h.Step(4);
  EXPECT_TRUE(probe->pings.empty());
  h.Step();
  ASSERT_EQ(probe->pings.size(), 1u);
  EXPECT_TRUE(player->IsPlaying());
  // Reaches 1.1 s, past the duration of 1. The player stops by itself, reports it once and goes
  // back to time 0, without sending the signals again.
  h.Step(6);
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_EQ(stopped, 1);
  EXPECT_EQ(probe->pings.size(), 1u);
  EXPECT_DOUBLE_EQ(player->Time(), 0);
}

TEST_F(TimelineFixture, WrapModes) {
  const char* json = R"({"Duration": 0.5, "Tracks": [{"Kind": "Signal", "Binding": "Target",
    "Clips": [{"Start": 0.25, "Method": "Ping"}]}]})";
  struct Case {
    TimelineWrapMode mode;
    bool playing;
    size_t pings;
  };
  // The signal is at 0.25 in a timeline of 0.5 s. By 1.3 s a loop has passed it at 0.25, 0.75 and
  // 1.25, hence three pings; the other modes pass it once, and Hold differs from None in that it
  // still counts as playing.
  for (auto c : {Case{TimelineWrapMode::None, false, 1}, Case{TimelineWrapMode::Hold, true, 1},
                 Case{TimelineWrapMode::Loop, true, 3}}) {
    // The player and probe are shared by the cases, so each starts from a stopped player and an
    // empty list.
    player->Stop();
    probe->pings.clear();
    player->WrapMode = c.mode;
    Play(json);
    h.Step(14);  // 1.3 s
    EXPECT_EQ(player->IsPlaying(), c.playing) << static_cast<int>(c.mode);
    EXPECT_EQ(probe->pings.size(), c.pings) << static_cast<int>(c.mode);
  }
}

TEST_F(TimelineFixture, CustomClipSeesWeightLocalTimeAndDuration) {
  Play(R"({"Duration": 4, "Tracks": [{"Kind": "Custom", "Mixer": "RecordingMixer", "Clips": [
    {"Start": 1, "Duration": 2, "Behaviour": "RecordingBehaviour", "Fields": {"Value": 5}, "References": {"Target": "Target"}},
    {"Start": 3, "Duration": 1, "EaseIn": 0.5, "Behaviour": "RecordingBehaviour"}]}]})");
  h.Step(6);  // t = 0.5
  EXPECT_TRUE(g_calls.empty());
  // The mixer runs even when no clip is active, and still gets an input for both, at weight 0.
  EXPECT_EQ(g_mixed, (std::vector<float>{0, 0}));
  h.Step(10);  // t = 1.5
  ASSERT_EQ(Count('P'), 1);
  EXPECT_EQ(g_calls.front().kind, 'P');
  EXPECT_FLOAT_EQ(g_calls.back().weight, 1);
  // Local time is counted from the clip's start: 1.5 - 1 = 0.5.
  EXPECT_NEAR(g_calls.back().time, 0.5, 1e-6);
  EXPECT_DOUBLE_EQ(g_calls.back().duration, 2);
  EXPECT_EQ(g_mixed, (std::vector<float>{1, 0}));
  h.Step(18);  // t = 3.3: the first clip has paused, the second eases in
  EXPECT_EQ(Count('S'), 1);
  EXPECT_EQ(Count('P'), 2);
  // The second clip is 0.3 s into an ease of 0.5 s, and 0.3 / 0.5 = 0.6.
  EXPECT_NEAR(g_mixed[1], 0.6f, 1e-4);
  EXPECT_EQ(g_mixed[0], 0);

  // A seek while paused re-evaluates the clip there.
  player->Pause();
  // The second clip was running, so pausing the player sends it a pause of its own, after the one
  // the first clip got on ending.
  EXPECT_EQ(Count('S'), 2);
  g_calls.clear();
  // 2.5 lies in the first clip, 1.5 s after its start, so going back brings that clip to full
  // weight and the second to 0. No harness step is needed: the call itself evaluates.
  player->SetTime(2.5);
  ASSERT_FALSE(g_calls.empty());
  EXPECT_EQ(g_calls.back().kind, 'F');
  EXPECT_NEAR(g_calls.back().time, 1.5, 1e-6);
  EXPECT_FLOAT_EQ(g_calls.back().weight, 1);
  EXPECT_EQ(g_mixed, (std::vector<float>{1, 0}));
}

TEST_F(TimelineFixture, CustomBehaviourGetsItsFieldsAndReferences) {
  Play(R"({"Duration": 1, "Tracks": [{"Kind": "Custom", "Clips": [
    {"Start": 0, "Duration": 1, "Behaviour": "RecordingBehaviour", "Fields": {"Value": 5}, "References": {"Target": "Target"}}]}]})");
  // The constructor does not reset this, so a pointer from an earlier test could remain. It is
  // cleared after Play, so the clip has to start during the steps below to fill it.
  g_target = nullptr;
  h.Step(2);
  EXPECT_EQ(Count('P'), 1);
  EXPECT_EQ(g_value, 5);
  EXPECT_EQ(g_target, target);
}

TEST_F(TimelineFixture, ActivationTrackRevertsWhenStopped) {
  auto* door = GameObject::Create("Door");
  door->SetActive(false);
  Play(
      R"({"Duration": 1, "Tracks": [{"Kind": "Activation", "Binding": "Door", "Clips": [{"Start": 0.2, "Duration": 0.3}]}]})");
  // At 0.1 s the clip has not begun; two steps later, at 0.3, it is inside its range of 0.2 to
  // 0.5.
  h.Step(2);
  EXPECT_FALSE(door->ActiveSelf());
  h.Step(2);
  EXPECT_TRUE(door->ActiveSelf());
  // Stopped in the middle of the clip, the door returns to the inactive state it had before play,
  // not to the state the clip gave it.
  player->Stop();
  EXPECT_FALSE(door->ActiveSelf());
}

TEST_F(TimelineFixture, ScaledAndUnscaledTime) {
  // With game time frozen the first timeline stays at 0 through ten steps. The second sets
  // UnscaledTime, so the same ten steps carry it past 0.3.
  Time::SetTimeScale(0);
  Play(
      R"({"Duration": 0.5, "Tracks": [{"Kind": "Signal", "Binding": "Target", "Clips": [{"Start": 0.3, "Method": "Ping"}]}]})");
  h.Step(10);
  EXPECT_TRUE(probe->pings.empty());
  EXPECT_DOUBLE_EQ(player->Time(), 0);
  player->Stop();
  Play(
      R"({"Duration": 0.5, "UnscaledTime": true, "Tracks": [{"Kind": "Signal", "Binding": "Target", "Clips": [{"Start": 0.3, "Method": "Ping"}]}]})");
  h.Step(10);
  EXPECT_EQ(probe->pings.size(), 1u);
}

TEST_F(TimelineFixture, MissingNamesAreLoggedOnceAndSkipped) {
  LogCapture log;
  Play(R"({"Duration": 1, "Tracks": [
    {"Name": "Lost", "Kind": "Activation", "Binding": "Nobody", "Clips": [{"Start": 0, "Duration": 1}]},
    {"Name": "Bad", "Kind": "Custom", "Clips": [{"Start": 0, "Duration": 1, "Behaviour": "NoSuchBehaviour"}]},
    {"Name": "Wrong", "Kind": "Signal", "Binding": "Target", "Clips": [{"Start": 0.1, "Method": "NoSuchMethod"}]},
    {"Name": "Good", "Kind": "Signal", "Binding": "Target", "Clips": [{"Start": 0.2, "Method": "Ping"}]}]})");
  // Both messages are there before any step, so unknown behaviours and methods are reported
  // without waiting for their clips to be reached.
  EXPECT_TRUE(log.Contains("\"NoSuchBehaviour\" is not a registered clip behaviour"));
  EXPECT_TRUE(log.Contains("\"NoSuchMethod\""));
  h.Step(5);
  player->Stop();
  // Played a second time to show that the missing binding is not logged again, while the good
  // track pings once per run.
  player->Play();
  h.Step(5);
  int lost = 0;
  for (auto& m : log.messages) lost += m.text.find("\"Nobody\"") != std::string::npos;
  EXPECT_EQ(lost, 1);
  EXPECT_EQ(probe->pings.size(), 2u);  // the good track still plays
}

TEST_F(TimelineFixture, AudioTrackPlaysItsClipOnTheBoundSourceWhileInside) {
  auto* source = target->AddComponent<AudioSource>();
  auto tl = AssetFromJson<Timeline>(R"({"Duration": 2, "Tracks": [{"Kind": "Audio", "Binding": "Target",
    "Clips": [{"Start": 0.5, "Duration": 1, "Sound": "", "Volume": 0.5}]}]})");
  // The sound is made from samples and put straight into the clip: one second at 44100 samples a
  // second, as long as the clip itself.
  tl->Tracks[0].Clips[0]._sound = AudioClip::FromSamples("beep", std::vector<int16_t>(44100, 1000), 1, 44100);
  player->Timeline = tl;
  player->Play();
  // The three checks are at 0.2, 0.7 and 1.7 s: before, inside and after the clip, which runs from
  // 0.5 to 1.5.
  h.Step(3);
  EXPECT_FALSE(source->IsPlaying());
  h.Step(5);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_EQ(source->Clip(), tl->Tracks[0].Clips[0]._sound);
  EXPECT_FLOAT_EQ(source->Volume(), 0.5f);
  h.Step(10);
  EXPECT_FALSE(source->IsPlaying());
}

// Every kind of track follows a paused timeline whose time is set, forward and back: an object is
// on inside its activation clip only, an animation clip is sampled at the set time, a sound is
// placed there, a custom clip is processed there, and no signal is sent by a set time.
TEST_F(TimelineFixture, EveryTrackFollowsASetTime) {
  auto* door = GameObject::Create("Door");
  door->SetActive(false);
  auto* source = target->AddComponent<AudioSource>();
  auto tl = AssetFromJson<Timeline>(R"({"Duration": 4, "Tracks": [
    {"Kind": "Activation", "Binding": "Door", "PostPlayback": "LeaveAsIs", "Clips": [{"Start": 1, "Duration": 1}]},
    {"Kind": "Audio", "Binding": "Target", "Clips": [{"Start": 2, "Duration": 2, "Sound": ""}]},
    {"Kind": "Signal", "Binding": "Target", "Clips": [{"Start": 0.5, "Method": "Ping"}]},
    {"Kind": "Custom", "Mixer": "RecordingMixer", "Clips": [{"Start": 3, "Duration": 1, "Behaviour": "RecordingBehaviour"}]}]})");
  auto clip = AssetFromJson<AnimationClip>(
      R"({"Length": 2, "Curves": [{"Path": "", "Property": "LocalPosition.x", "Keys": [[0, 0], [2, 4]]}]})");
  TimelineTrack move;
  move.Kind = TrackKind::Animation;
  move.Binding = "Target";
  move.Clips.push_back({});
  move.Clips[0].Start = 0;
  move.Clips[0].Duration = 2;
  move.Clips[0].Clip = clip;
  // Added last, so the indices of the JSON tracks stay as written and Tracks[1] below is still the
  // audio track. Prepare is called once every track is in.
  tl->Tracks.push_back(move);
  tl->Prepare();
  tl->Tracks[1].Clips[0]._sound = AudioClip::FromSamples("hum", std::vector<int16_t>(4 * 44100, 1000), 1, 44100);
  player->Timeline = tl;
  // One step starts the timeline at time 0; from then on it is paused, and only SetTime moves it.
  player->Play();
  h.Step();
  player->Pause();
  struct Case {
    double time;
    bool doorOn;
    float x;         // of the animated target (it keeps its last sample outside its clip)
    bool sounding;   // the audio clip is placed
    bool processed;  // the custom clip was processed
  };
  // The curve rises from 0 to 4 over 2 s, so x is twice the time: 3 at 1.5 and 0.5 at 0.25. 3.5
  // and 2.5 lie past that clip and keep the x of the row before, so the order of the rows matters.
  const Case cases[] = {{1.5, true, 3, false, false},
                        {3.5, false, 3, true, true},
                        {0.25, false, 0.5f, false, false},
                        {2.5, false, 0.5f, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    // Emptied before each seek, so a frame logged for an earlier row cannot count for this one.
    g_calls.clear();
    player->SetTime(c.time);
    EXPECT_EQ(door->ActiveSelf(), c.doorOn);
    EXPECT_NEAR(target->GetTransform().LocalPosition().x, c.x, 1e-4);
    if (c.sounding) {
      EXPECT_TRUE(source->IsPaused()) << "placed, and paused with the timeline";
      // The sound's position is the set time less the clip's start at 2: 1.5 s for 3.5 and 0.5 s
      // for 2.5.
      EXPECT_NEAR(source->Time(), c.time - 2, 1e-4);
    }
    EXPECT_EQ(!g_calls.empty() && g_calls.back().kind == 'F', c.processed);
  }
  // The jump from 0.25 to 2.5 goes over the signal at 0.5, and it must still not fire.
  EXPECT_TRUE(probe->pings.empty()) << "a set time sends no signal";
}
