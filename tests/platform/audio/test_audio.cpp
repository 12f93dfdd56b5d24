#include <SDL2/SDL.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "Harness.h"
#include "platform/audio/AudioSource.h"

namespace {
// A sine of the given frequency, mono, 16-bit.
std::shared_ptr<AudioClip> Sine(float seconds, float hz = 441, int rate = 44100, float amplitude = 0.5f) {
  std::vector<int16_t> s(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<int16_t>(32767 * amplitude * std::sin(2 * kPi * hz * i / rate));
  return AudioClip::FromSamples("sine", std::move(s), 1, rate);
}

std::shared_ptr<AudioMixer> TestMixer() {
  auto m = std::make_shared<AudioMixer>();
  m->Parameters = {
      {"MasterVolume", 0, true}, {"MusicVolume", 0, true}, {"Fader", 0, false}, {"LowGravity", 22000, true}};
  m->Groups = {{"Master", "", {"MasterVolume"}, ""}, {"Music", "Master", {"MusicVolume", "Fader"}, "LowGravity"}};
  m->Snapshots = {{"Normal", {{"Fader", 0}, {"LowGravity", 22000}}},
                  {"Quiet", {{"Fader", -20}, {"LowGravity", 500}}},
                  {"Down", {{"Fader", -20}}}};
  m->OnLoaded();
  return m;
}

GameObject* SourceObject(std::shared_ptr<AudioClip> clip, AudioSource** out) {
  auto* g = GameObject::Create("Source");
  auto* s = g->AddComponent<AudioSource>();
  s->SetClip(std::move(clip));
  *out = s;
  return g;
}
}  // namespace

// The same play-state logic with no device at all (headless) and with OpenAL's null device.
TEST(Audio, SourcesPlayPauseStopAndLoopWithoutSound) {
  for (bool nullDevice : {false, true}) {
    SCOPED_TRACE(nullDevice ? "null device" : "headless");
    Harness h(0.02);
    if (nullDevice) {
      EngineOptions o;
      o.virtualClock = true;
      o.virtualFrameSeconds = 0.02;
      Engine::Init(o);  // not headless: the default device is opened (ALSOFT_DRIVERS=null in tests)
    }
    AudioSource* s;
    SourceObject(Sine(0.5f), &s);
    s->Play();
    EXPECT_EQ(Audio::HasDevice(), nullDevice);
    EXPECT_TRUE(s->IsPlaying());
    h.Step(10);
    EXPECT_NEAR(s->Time(), 0.2f, 1e-4);
    s->Pause();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(s->IsPaused());
    h.Step(10);
    EXPECT_NEAR(s->Time(), 0.2f, 1e-4);
    s->UnPause();
    h.Step(20);  // 0.6 s in: past the end
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(s->Time(), 0);
    // Looping wraps round; a higher pitch runs through the clip faster.
    s->SetLoop(true);
    s->SetPitch(2);
    s->Play();
    h.Step(15);  // 0.3 s at pitch 2: 0.6 s, once round
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->Time(), 0.1f, 1e-3);
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(s->Time(), 0);
    // A time set while stopped is where the next play starts; time scale 0 does not stop sound.
    s->SetPitch(1);
    s->SetTime(0.25f);
    Time::SetTimeScale(0);
    s->Play();
    h.Step(5);
    EXPECT_NEAR(s->Time(), 0.35f, 1e-3);
    Time::SetTimeScale(1);
    if (nullDevice) Audio::CloseDevice();
  }
}

TEST(Audio, PlayOnAwakeOneShotsAndDeactivation) {
  Harness h(0.02);
  auto* g = GameObject::Create("Holder");
  g->SetActive(false);
  auto* s = g->AddComponent<AudioSource>();
  s->SetClip(Sine(1));
  EXPECT_FALSE(s->IsPlaying());
  g->SetActive(true);  // plays on activation
  EXPECT_TRUE(s->IsPlaying());
  g->SetActive(false);
  EXPECT_FALSE(s->IsPlaying());
  // A one-shot keeps the source busy for its length and leaves its clip alone.
  auto* q = GameObject::Create("Quiet")->AddComponent<AudioSource>();
  q->PlayOneShot(Sine(0.1f));
  EXPECT_TRUE(q->IsPlaying());
  EXPECT_EQ(q->Clip(), nullptr);
  h.Step(6);
  EXPECT_FALSE(q->IsPlaying());
  // Without a clip, or with an empty one, nothing plays.
  q->Play();
  EXPECT_FALSE(q->IsPlaying());
}

// One-shots end in turn, each after its own length; with every voice busy a new one takes the voice
// nearest its end, whose source then falls quiet.
TEST(Audio, OneShotsEndInTurnAndTakeTheVoiceNearestItsEnd) {
  Harness h(0.02);
  std::vector<AudioSource*> s;
  for (int i = 0; i < 26; ++i) s.push_back(GameObject::Create("Shot")->AddComponent<AudioSource>());
  s[0]->PlayOneShot(Sine(0.1f));
  s[1]->PlayOneShot(Sine(0.3f));
  s[2]->PlayOneShot(Sine(0.2f));
  auto playing = [&](int from, int to) {
    std::vector<bool> out;
    for (int i = from; i < to; ++i) out.push_back(s[static_cast<size_t>(i)]->IsPlaying());
    return out;
  };
  h.Step(6);
  EXPECT_EQ(playing(0, 3), (std::vector<bool>{false, true, true}));
  h.Step(5);
  EXPECT_EQ(playing(0, 3), (std::vector<bool>{false, true, false}));
  h.Step(5);
  EXPECT_EQ(playing(0, 3), (std::vector<bool>{false, false, false}));
  for (int i = 0; i < 24; ++i) s[static_cast<size_t>(i)]->PlayOneShot(Sine(0.5f - 0.01f * static_cast<float>(i % 7)));
  h.Step();
  s[24]->PlayOneShot(Sine(0.2f));  // takes the voice of s[6], the first of the shortest
  EXPECT_FALSE(s[6]->IsPlaying());
  EXPECT_TRUE(s[13]->IsPlaying());
  EXPECT_TRUE(s[24]->IsPlaying());
  h.Step(11);
  EXPECT_FALSE(s[24]->IsPlaying());
  s[25]->PlayOneShot(Sine(0.1f));  // a free voice again
  EXPECT_TRUE(s[0]->IsPlaying());
  h.Step(20);
  EXPECT_EQ(playing(0, 26), std::vector<bool>(26, false));
}

TEST(Audio, MixerLevelsAreInDecibels) {
  Harness h;
  auto m = TestMixer();
  auto* music = m->FindGroup("Music");
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->Parent(), m->FindGroup("Master"));
  struct Case {
    float master, music, gain;
  } cases[] = {{0, 0, 1},      {0, -6.0206f, 0.5f}, {-6.0206f, -6.0206f, 0.25f},
               {0, -20, 0.1f}, {0, -80, 0},         {0, 6.0206f, 2}};
  for (auto& c : cases) {
    EXPECT_TRUE(m->SetFloat("MasterVolume", c.master));
    EXPECT_TRUE(m->SetFloat("MusicVolume", c.music));
    EXPECT_NEAR(music->Gain(), c.gain, 1e-3) << c.master << " " << c.music;
  }
  float v = 1;
  EXPECT_TRUE(m->GetFloat("MusicVolume", v));
  EXPECT_FLOAT_EQ(v, 6.0206f);
  EXPECT_FALSE(m->SetFloat("Fader", -10));  // not exposed
  EXPECT_FALSE(m->SetFloat("Nope", 0));
  EXPECT_FALSE(m->GetFloat("Nope", v));
  EXPECT_EQ(m->FindMatchingGroups("Master/Mu").size(), 1u);
  // A source's output follows its group.
  AudioSource* s;
  SourceObject(Sine(1), &s);
  s->SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup>(m, music));
  EXPECT_EQ(s->OutputAudioMixerGroup()->Name(), "Music");
}

TEST(Audio, SnapshotsMoveParametersOverRealTime) {
  Harness h(0.02);
  auto m = TestMixer();
  auto* quiet = m->FindSnapshot("Quiet");
  ASSERT_NE(quiet, nullptr);
  Time::SetTimeScale(0);  // snapshots run on real time
  quiet->TransitionTo(1);
  float v = 0;
  h.Step(25);
  m->GetFloat("Fader", v);
  EXPECT_NEAR(v, -10, 0.01);
  h.Step(25);
  m->GetFloat("Fader", v);
  EXPECT_FLOAT_EQ(v, -20);
  m->GetFloat("LowGravity", v);
  EXPECT_FLOAT_EQ(v, 500);
  h.Step(10);
  m->GetFloat("Fader", v);
  EXPECT_FLOAT_EQ(v, -20);
  // A parameter set from code stays put until cleared; a zero-time transition is immediate.
  m->SetFloat("LowGravity", 3000);
  m->FindSnapshot("Normal")->TransitionTo(0);
  m->GetFloat("Fader", v);
  EXPECT_FLOAT_EQ(v, 0);
  m->GetFloat("LowGravity", v);
  EXPECT_FLOAT_EQ(v, 3000);
  m->ClearFloat("LowGravity");
  m->FindSnapshot("Normal")->TransitionTo(0);
  m->GetFloat("LowGravity", v);
  EXPECT_FLOAT_EQ(v, 22000);
  Time::SetTimeScale(1);
}

TEST(Audio, TheGameMixerHasTheStandardParameters) {
  Harness h;
  LogCapture clean;
  auto m = AudioMixer::Main();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(clean.Count(LogLevel::Error), 0);
  EXPECT_FALSE(m->AssetPath().empty());  // the content file, not the built-in stand-in
  for (const char* p : {"MusicVolume", "SfxVolume", "UIVolume", "LowGravity"}) EXPECT_TRUE(m->SetFloat(p, -3)) << p;
  for (const char* s : {"Normal", "Pause", "EndRound"}) EXPECT_NE(m->FindSnapshot(s), nullptr) << s;
  auto sfx = LoadMixerGroup("audio/mixer.json#Sfx", nullptr);
  ASSERT_NE(sfx, nullptr);
  EXPECT_EQ(sfx->Name(), "Sfx");
  LogCapture log;
  EXPECT_EQ(LoadMixerGroup("audio/mixer.json#Nope", nullptr), nullptr);
  EXPECT_TRUE(log.Contains("Nope"));
}

TEST(Audio, AWavThatCannotBeReadIsSilentAndLogged) {
  Harness h;
  auto dir = std::filesystem::temp_directory_path() / "vk_audio_test";
  std::filesystem::create_directories(dir);
  auto file = dir / "broken.wav";
  std::ofstream(file) << "RIFF not really a wave";
  LogCapture log;
  auto clip = AudioClip::LoadWav("broken.wav", file);
  ASSERT_NE(clip, nullptr);
  EXPECT_FALSE(clip->IsValid());
  EXPECT_EQ(clip->Length(), 0);
  EXPECT_TRUE(log.Contains("broken.wav"));
  AudioSource* s;
  SourceObject(clip, &s);
  s->Play();
  EXPECT_FALSE(s->IsPlaying());
  h.Step(2);
  // A missing file in content is logged too and gives no clip.
  EXPECT_EQ(AudioClip::Load("audio/does-not-exist.wav"), nullptr);
  EXPECT_TRUE(log.Contains("does-not-exist.wav"));
  std::filesystem::remove_all(dir);
}

TEST(Audio, ContentSoundsLoadAs16BitMono) {
  Harness h;
  for (const char* name : {"shot", "hit", "jump", "click", "pickup", "explosion", "music_loop"}) {
    auto clip = AudioClip::Load(std::string("audio/") + name + ".wav");
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_TRUE(clip->IsValid()) << name;
    EXPECT_EQ(clip->Channels(), 1) << name;
    EXPECT_EQ(clip->Frequency(), 22050) << name;
    EXPECT_GT(clip->Length(), 0.03f) << name;
  }
}

// A file's samples come out as 16-bit, each frame once: 16-bit ones as they are, 8-bit ones
// converted, and a part frame at the end dropped.
TEST(Audio, WavSamplesComeOutAs16Bit) {
  auto wav = [](uint16_t channels, uint16_t bits, std::vector<uint8_t> data) {
    auto le = [](std::vector<uint8_t>& out, uint32_t v, int bytes) {
      for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    std::vector<uint8_t> f = {'R', 'I', 'F', 'F'};
    le(f, static_cast<uint32_t>(36 + data.size()), 4);
    for (char c : std::string("WAVEfmt ")) f.push_back(static_cast<uint8_t>(c));
    uint32_t rate = 8000, align = channels * bits / 8;
    le(f, 16, 4), le(f, 1, 2), le(f, channels, 2), le(f, rate, 4), le(f, rate * align, 4), le(f, align, 2);
    le(f, bits, 2);
    for (char c : std::string("data")) f.push_back(static_cast<uint8_t>(c));
    le(f, static_cast<uint32_t>(data.size()), 4);
    f.insert(f.end(), data.begin(), data.end());
    return f;
  };
  struct Case {
    uint16_t channels, bits;
    std::vector<uint8_t> data;
    std::vector<int16_t> samples;
  } cases[] = {
      {1, 16, {0x01, 0x00, 0xff, 0xff, 0x00, 0x80}, {1, -1, -32768}},
      {2, 16, {0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00}, {1, 2, 3, 4}},
      {1, 8, {0x00, 0x80, 0xff}, {-32768, 0, 32511}},
      {1, 16, {0x01, 0x00, 0x02}, {1}},
  };
  for (const Case& c : cases) {
    auto clip = AudioClip::FromWav("test.wav", wav(c.channels, c.bits, c.data));
    EXPECT_EQ(clip->Data(), c.samples) << c.channels << "x" << c.bits;
    EXPECT_EQ(clip->Channels(), c.channels);
    EXPECT_EQ(clip->Frequency(), 8000);
  }
}

// Plain 16-bit files are taken without SDL's copy: whatever their chunks, they read as SDL reads them.
TEST(Audio, WavFilesReadAsSdlReadsThem) {
  auto le = [](std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto chunk = [&](std::vector<uint8_t>& out, const char* id, std::vector<uint8_t> body) {
    out.insert(out.end(), id, id + 4);
    le(out, static_cast<uint32_t>(body.size()), 4);
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() % 2) out.push_back(0);
  };
  auto format = [&](uint16_t tag, uint16_t channels, uint16_t bits, int extra = -1) {
    std::vector<uint8_t> b;
    uint32_t rate = 11025, align = channels * bits / 8;
    le(b, tag, 2), le(b, channels, 2), le(b, rate, 4), le(b, rate * align, 4), le(b, align, 2), le(b, bits, 2);
    if (extra >= 0) le(b, static_cast<uint32_t>(extra), 2);
    return b;
  };
  auto file = [&](std::vector<std::pair<const char*, std::vector<uint8_t>>> chunks) {
    std::vector<uint8_t> body = {'W', 'A', 'V', 'E'};
    for (auto& [id, b] : chunks) chunk(body, id, b);
    std::vector<uint8_t> f = {'R', 'I', 'F', 'F'};
    le(f, static_cast<uint32_t>(body.size()), 4);
    f.insert(f.end(), body.begin(), body.end());
    return f;
  };
  const std::vector<uint8_t> samples = {0x01, 0x00, 0xff, 0x7f, 0x00, 0x80, 0x34, 0x12, 0x99};
  std::vector<std::vector<uint8_t>> files = {
      file({{"fmt ", format(1, 1, 16)}, {"data", samples}}),
      file({{"LIST", {'I', 'N', 'F', 'O', 'x'}}, {"fmt ", format(1, 2, 16)}, {"data", samples}, {"LIST", {1, 2}}}),
      file({{"fmt ", format(1, 1, 16, 0)}, {"junk", {}}, {"data", samples}, {"data", {5, 0}}}),
      file({{"fmt ", format(1, 1, 8)}, {"data", samples}}),
      file({{"fmt ", format(1, 1, 16)}, {"fact", {2, 0, 0, 0}}, {"data", samples}}),
      // A chunk after samples that run past the file's head.
      file({{"fmt ", format(1, 2, 16)}, {"data", std::vector<uint8_t>(1000, 7)}, {"LIST", {1, 2, 3}}}),
  };
  for (const auto& e : std::filesystem::recursive_directory_iterator(std::string(VK_CONTENT_DIR) + "/audio")) {
    if (e.path().extension() != ".wav") continue;
    std::ifstream in(e.path(), std::ios::binary);
    files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  auto dir = std::filesystem::temp_directory_path() / "vk_audio_read_test";
  std::filesystem::create_directories(dir);
  auto path = dir / "test.wav";
  for (size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(i);
    SDL_AudioSpec spec;
    Uint8* raw = nullptr;
    Uint32 len = 0;
    ASSERT_NE(SDL_LoadWAV_RW(SDL_RWFromConstMem(files[i].data(), static_cast<int>(files[i].size())), 1, &spec, &raw,
                             &len),
              nullptr);
    auto clip = AudioClip::FromWav("test.wav", files[i]);
    // Read from a file, its samples are the same, whether read when it loads or later.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(files[i].data()), files[i].size());
    auto loaded = AudioClip::LoadWav("test.wav", path);
    EXPECT_EQ(loaded->Channels(), clip->Channels());
    EXPECT_EQ(loaded->Frequency(), clip->Frequency());
    EXPECT_EQ(loaded->Samples(), clip->Samples());
    EXPECT_EQ(loaded->Data(), clip->Data());
    if (spec.format == AUDIO_S16LSB && spec.channels <= 2) {
      EXPECT_EQ(clip->Channels(), spec.channels);
      EXPECT_EQ(clip->Frequency(), spec.freq);
      size_t frames = len / (2 * spec.channels);
      ASSERT_EQ(clip->Data().size(), frames * spec.channels);
      EXPECT_EQ(std::memcmp(clip->Data().data(), raw, clip->Data().size() * 2), 0);
    } else {
      EXPECT_TRUE(clip->IsValid());  // 8-bit, converted as the test above shows
    }
    SDL_FreeWAV(raw);
  }

  // Samples are read when first asked for: a file that changed or went since it loaded gives none, logged.
  for (bool remove : {false, true}) {
    SCOPED_TRACE(remove);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(files[0].data()), files[0].size());
    auto clip = AudioClip::LoadWav("later.wav", path);
    ASSERT_TRUE(clip->IsValid());
    if (remove) std::filesystem::remove(path);
    else std::ofstream(path, std::ios::binary | std::ios::app) << "more";
    LogCapture log;
    EXPECT_TRUE(clip->Data().empty());
    EXPECT_TRUE(log.Contains("later.wav"));
  }
  std::filesystem::remove_all(dir);
}

// ---------------------------------------------------------------- offline mixing

namespace {
struct Loopback : ::testing::Test {
  static constexpr int kRate = 44100;
  Harness h{0.02};
  void SetUp() override {
    if (!Audio::OpenLoopback(kRate)) GTEST_SKIP() << "no ALC_SOFT_loopback";
  }
  void TearDown() override { Audio::CloseDevice(); }
  // Root mean square of the left channel over the next frames.
  float Rms(int frames, std::vector<float>* keep = nullptr) {
    std::vector<float> buf(static_cast<size_t>(frames) * 2);
    Audio::RenderLoopback(buf.data(), frames);
    double sum = 0;
    for (int i = 0; i < frames; ++i) sum += double(buf[2 * i]) * buf[2 * i];
    if (keep) {
      keep->resize(frames);
      for (int i = 0; i < frames; ++i) (*keep)[i] = buf[2 * i];
    }
    return static_cast<float>(std::sqrt(sum / frames));
  }
  static int Crossings(const std::vector<float>& s) {
    int n = 0;
    for (size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
  }
};
}  // namespace

TEST_F(Loopback, PitchPlaysTheClipFaster) {
  AudioSource* s;
  SourceObject(Sine(2, 441), &s);
  s->Play();
  h.Step(1);
  Rms(2048);  // let the start settle
  std::vector<float> normal, fast;
  Rms(kRate / 2, &normal);
  s->SetPitch(1.5f);
  Rms(2048);
  Rms(kRate / 2, &fast);
  // 441 Hz gives 441 crossings in half a second; 1.5 times that at pitch 1.5.
  EXPECT_NEAR(Crossings(normal), 441, 6);
  EXPECT_NEAR(Crossings(fast), 662, 8);
}

TEST_F(Loopback, GroupDecibelsScaleTheOutputAndPauseSilences) {
  auto m = TestMixer();
  AudioSource* s;
  SourceObject(Sine(3, 441), &s);
  s->SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup>(m, m->FindGroup("Music")));
  s->Play();
  h.Step(1);
  Rms(4096);
  float full = Rms(8192);
  ASSERT_GT(full, 0.05f);
  m->SetFloat("MusicVolume", -6.0206f);
  h.Step(1);  // gains follow the mixer each frame
  Rms(4096);
  EXPECT_NEAR(Rms(8192) / full, 0.5f, 0.02f);
  s->Pause();
  Rms(4096);
  EXPECT_LT(Rms(4096), 1e-4f);
  s->UnPause();
  Rms(4096);
  EXPECT_NEAR(Rms(8192) / full, 0.5f, 0.02f);
  // A snapshot moves the level over its time: halfway there in dB after half the time.
  m->SetFloat("MusicVolume", 0);
  m->FindSnapshot("Down")->TransitionTo(1);
  h.Step(25);
  Rms(4096);
  EXPECT_NEAR(Rms(4096) / full, DecibelToLinear(-10), 0.03f);
  h.Step(30);
  Rms(4096);
  EXPECT_NEAR(Rms(4096) / full, DecibelToLinear(-20), 0.01f);
}

TEST(Audio, SourcesReadTheirFieldsFromContent) {
  Harness h;
  Json j = Json::parse(R"({"name": "Jumper", "components": [
    {"type": "AudioSource", "Clip": "audio/jump.wav", "Output": "audio/mixer.json#Sfx", "Volume": 0.5,
     "Pitch": 1.2, "Loop": true, "PlayOnAwake": false}]})");
  LoadContext ctx;
  ctx.file = "inline";
  GameObject* g = Content::BuildDormant(j, ctx);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(ctx.errors, 0);
  auto* s = g->GetComponent<AudioSource>();
  ASSERT_NE(s->Clip(), nullptr);
  EXPECT_TRUE(s->Clip()->IsValid());
  ASSERT_NE(s->OutputAudioMixerGroup(), nullptr);
  EXPECT_EQ(s->OutputAudioMixerGroup()->Name(), "Sfx");
  EXPECT_EQ(s->Volume(), 0.5f);
  EXPECT_EQ(s->Pitch(), 1.2f);
  EXPECT_TRUE(s->Loop());
  EXPECT_FALSE(s->PlayOnAwake());
  // A bad reference is a content fault with its place.
  LogCapture log;
  LoadContext bad;
  bad.file = "inline";
  Content::BuildDormant(
      Json::parse(R"({"name": "B", "components": [{"type": "AudioSource", "Output": "audio/mixer.json#Drums"}]})"),
      bad);
  EXPECT_EQ(bad.errors, 1);
  EXPECT_TRUE(log.Contains("Drums"));
}
