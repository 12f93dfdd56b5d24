/*
 * Checks the game's pause and time-scale layer on top of the platform clock, then two small
 * components, a frame-rate holder and a scene loader. MnTime keeps its paused flag and remembered
 * scale in statics, so the fixture resets them around each test. The scene tests write a small
 * content folder, point Resources at it and reload the build settings before asking for a scene.
 * Requested loads are checked after a Step of the harness.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "Harness.h"
#include "engine/game/MnFrameRate.h"
#include "engine/game/MnSceneLoader.h"
#include "engine/game/MnTime.h"

using MorvinEngine::Game::MnTime;

namespace {
struct TimeTest : ::testing::Test {
  Harness h;
  void SetUp() override { Clean(); }
  void TearDown() override { Clean(); }
  // The statics live for the whole run: bring them back to a running game at scale 1.
  static void Clean() {
    // Both calls are needed: Resume leaves a scale of 0 at 0, and SetTimeScale(1) does not clear a
    // paused flag.
    MnTime::Resume();
    MnTime::SetTimeScale(1);
  }
};
}  // namespace

TEST_F(TimeTest, PauseAndScaleTable) {
  using Op = std::function<void()>;
  struct Case {
    const char* name;
    std::vector<Op> ops;
    float scale;
    bool paused;
  };
  auto scale = [](float v) { return Op([v] { MnTime::SetTimeScale(v); }); };
  Op pause = [] { MnTime::Pause(); }, resume = [] { MnTime::Resume(); };
  Op setPaused = [] { MnTime::SetIsPaused(true); }, toggle = [] { MnTime::TogglePause(); };
  // Changes the platform's scale behind MnTime's back, so MnTime still remembers its own last
  // value.
  Op platform2 = [] { Time::SetTimeScale(2); };
  // Resume goes back to the last scale set through MnTime. Pausing at 1.5 gives 0 and resuming
  // gives 1.5, but setting 2 during the pause applies at once, keeps the flag and makes 2 the
  // value to resume to. Setting 0 from a running game raises the flag; resuming then clears it and
  // the scale stays 0.
  const Case cases[] = {
      {"pause at 1.5", {scale(1.5f), pause}, 0, true},
      {"pause, resume at 1.5", {scale(1.5f), pause, resume}, 1.5f, false},
      {"pause twice, resume", {pause, pause, resume}, 1, false},
      {"pause flag then scale 1 (pause menu)", {setPaused, scale(1)}, 1, true},
      {"pause menu then resume", {setPaused, scale(1), resume}, 1, false},
      {"scale 0 from a running game", {scale(0)}, 0, true},
      {"scale 0 then resume", {scale(0), resume}, 0, false},
      {"scale 2 while paused", {pause, scale(2)}, 2, true},
      {"scale 2 while paused, resume", {pause, scale(2), resume}, 2, false},
      {"resume after a direct platform change", {scale(1.25f), platform2, resume}, 1.25f, false},
      {"toggle twice at 3", {scale(3), toggle, toggle}, 3, false},
      {"negative scale stops time", {scale(-1), resume}, 0, false},
  };
  for (auto& c : cases) {
    Clean();
    for (auto& op : c.ops) op();
    EXPECT_FLOAT_EQ(MnTime::TimeScale(), c.scale) << c.name;
    // The wrapper and the platform must agree, even after the direct platform change.
    EXPECT_FLOAT_EQ(Time::TimeScale(), c.scale) << c.name;
    EXPECT_EQ(MnTime::IsPaused(), c.paused) << c.name;
  }
}

TEST_F(TimeTest, PausedGameTimeStopsWhileRealTimeRuns) {
  h.Step(3);
  double game = Time::GameTime(), real = Time::UnscaledTime();
  MnTime::Pause();
  h.Step(30);
  EXPECT_DOUBLE_EQ(Time::GameTime(), game);
  // Thirty default steps of 1/60 s make 0.5 s of real time; the six after resuming add 0.1 s of
  // game time.
  EXPECT_NEAR(Time::UnscaledTime() - real, 0.5, 1e-9);
  MnTime::Resume();
  h.Step(6);
  EXPECT_NEAR(Time::GameTime() - game, 0.1, 1e-9);
}

TEST_F(TimeTest, SmallComponentsReadTheirFieldsFromContent) {
  auto* g = GameObject::Create("G");
  auto* fr = g->AddComponent<MorvinEngine::Game::MnFrameRate>();
  EXPECT_EQ(fr->FrameRate, 60);
  // Content refers to types and fields by these registered strings, so changing one breaks the
  // scenes that use it.
  const TypeInfo* loader = TypeRegistry::Find("MnSceneLoader");
  ASSERT_NE(loader, nullptr);
  ASSERT_NE(loader->FindField("Scene"), nullptr);
  ASSERT_NE(TypeRegistry::Find("MnFrameRate"), nullptr);
  EXPECT_NE(TypeRegistry::Find("MnFrameRate")->FindField("FrameRate"), nullptr);
}

// A content folder of its own for the test's life.
struct TempContent {
  // The old root is captured by the member initialiser, before Use() can replace it.
  std::filesystem::path dir, old = Resources::ContentRoot();
  TempContent() {
    // The process id keeps test runs that happen at the same time out of each other's folder.
    dir = std::filesystem::temp_directory_path() / ("vk_time_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
  }
  ~TempContent() {
    // The root has to go back first, since the build settings are reloaded from whatever root is
    // current.
    Resources::SetContentRoot(old);
    SceneManager::LoadBuildSettings();
    std::filesystem::remove_all(dir);
  }
  // Paths are relative to the temporary folder, and a stream does not create missing directories:
  // beyond the top level just "scenes" exists.
  void Write(const std::string& path, const std::string& text) { std::ofstream(dir / path) << text; }
  void Use() {
    Resources::SetContentRoot(dir);
    SceneManager::LoadBuildSettings();
  }
};

TEST_F(TimeTest, SceneLoaderLoadsSinglyOrAdditivelyByName) {
  TempContent content;
  content.Write("build.json", R"({"scenes": ["scenes/first.json", "scenes/second.json"]})");
  content.Write("scenes/first.json", R"({"name": "First", "objects": [{"name": "A"}]})");
  content.Write("scenes/second.json", R"({"name": "Second", "objects": [{"name": "B"}]})");
  // Called after the files are written, because it reads build.json straight away.
  content.Use();
  auto* l = GameObject::Create("L")->AddComponent<MorvinEngine::Game::MnSceneLoader>();
  // A Ref turns false once its object is destroyed, so it can be tested after the single load,
  // when the raw pointer l must no longer be used.
  Ref<GameObject> loaderObject(l->GetGameObject());
  l->Scene = "second";
  l->LoadLevelAdditive();
  h.Step();
  // The additive load keeps the starting scene, which makes two; build index 1 is the second entry
  // in build.json.
  EXPECT_EQ(SceneManager::SceneCount(), 2);
  ASSERT_NE(SceneManager::GetSceneByBuildIndex(1), nullptr);
  EXPECT_NE(SceneManager::GetSceneByBuildIndex(1)->Find("B"), nullptr);
  EXPECT_TRUE(loaderObject);
  l->Scene = "first";
  l->LoadLevel();
  h.Step();
  EXPECT_EQ(SceneManager::SceneCount(), 1);
  EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "First");
  EXPECT_FALSE(loaderObject);
}

TEST_F(TimeTest, SceneLoaderRefusesAnUnknownSceneWithALog) {
  LogCapture log;
  auto* l = GameObject::Create("L")->AddComponent<MorvinEngine::Game::MnSceneLoader>();
  l->Scene = "NoSuchScene";
  Scene* before = SceneManager::GetActiveScene();
  l->LoadLevel();
  l->LoadLevelAdditive();
  // Gives a wrongly queued load the chance to happen before the active scene is compared.
  h.Step();
  EXPECT_EQ(SceneManager::GetActiveScene(), before);
  EXPECT_TRUE(log.Contains("NoSuchScene"));
}
