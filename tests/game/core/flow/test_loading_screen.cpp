/*
 * Steps the loading screen frame by frame and checks the order and timing of its work: fade in,
 * load a scene or open the vote panel, stay for a minimum time, report, fade out and hide. The
 * fixture provides a boot scene, a menu scene and a loading screen with default durations. Two
 * fake panels note the screen's alpha when they are called, which shows that the hand-over happens
 * while the screen is opaque. The last test loads the authored loading screen instead of the
 * temporary one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "Harness.h"
#include "TempContent.h"
#include "game/core/flow/VkLoadingScreenManager.h"
#include "platform/core/Reflect.h"

namespace {

// The length of one step in seconds. Events are only seen at frame ends, so the timing checks
// below allow whole frames of slack.
constexpr double kFrame = 0.25;

// Stands for the vote panel: notes when its Init runs and what the screen looked like then.
class FakeVotePanel : public Component {
 public:
  // Static because the manager creates the panel from a template, so the test has no pointer to
  // read from. The -1 values mean that Init has not run.
  static inline int inits = 0;
  static inline double initTime = -1;
  static inline float screenAlphaAtInit = -1;
  // Reached through InstantiateVotePrefab, which is given this type as its template argument.
  void Init() {
    ++inits;
    initTime = Time::RealTime();
    screenAlphaAtInit = VkLoadingScreenManager::Instance()->_loadingScreen->Color.a;
  }
};

// The panel that hands over to the vote.
class FakeMenuPanel : public Component, public VkIDeactivable {
 public:
  // Plain members are enough here, since the test adds this panel itself and keeps the pointer.
  int deactivations = 0;
  float screenAlphaAtDeactivate = -1;
  void Deactivate() override {
    ++deactivations;
    screenAlphaAtDeactivate = VkLoadingScreenManager::Instance()->_loadingScreen->Color.a;
  }
};

}  // namespace

// Needed because vote.json names the type. FakeMenuPanel is added from code and needs no
// registration.
VK_REGISTER_TYPE(FakeVotePanel);

namespace {

struct LoadingScreenTest : ::testing::Test {
  Harness h{kFrame};
  TempContent content;
  VkLoadingScreenManager* manager = nullptr;

  LoadingScreenTest() {
    content.Write("build.json", R"({"scenes": ["boot.json", "menu.json"]})");
    content.Write("boot.json", R"({"name": "Boot", "objects": []})");
    content.Write("menu.json", R"({"name": "Menu", "objects": [{"name": "MenuRoot"}]})");
    // No durations are given, so the component's defaults apply. The tests rely on these being 1 s
    // for each fade and 1 s for the minimum stay.
    content.Write("loading.json", R"({"name": "LoadingScreen",
      "components": [{"type": "Canvas"},
        {"type": "VkLoadingScreenManager", "LoadingScreen": "Screen#Image", "LoadingIcon": "Icon#Image"}],
      "children": [{"name": "Screen", "components": [{"type": "Image", "Color": [0, 0, 0, 0]}]},
                   {"name": "Icon", "components": [{"type": "Image"}, {"type": "VkLoadingIcon", "Speed": 90}]}]})");
    content.Write("vote.json", R"({"name": "VotePanel", "components": [{"type": "FakeVotePanel"}]})");
    SceneManager::LoadBuildSettings();
    SceneManager::LoadSceneNow(0);
    Instantiate(*Resources::Load<Template>("loading.json"));
    manager = VkLoadingScreenManager::Instance();
    FakeVotePanel::inits = 0;
    FakeVotePanel::initTime = FakeVotePanel::screenAlphaAtInit = -1;
  }
  // One test stops the game's time; without this the scale of 0 would carry over into later tests.
  ~LoadingScreenTest() override { Time::SetTimeScale(1); }

  Image* Screen() const { return manager->_loadingScreen.Get(); }
  Image* Icon() const { return manager->_loadingIcon.Get(); }
  bool CanvasOn() const { return manager->GetCanvas()->Enabled(); }

  double eventTime = -1;  // of the last OnLevelLoaded

  // Times, in real seconds, of the steps of one load.
  struct Timeline {
    // A value of -1 means the step has not been seen.
    double loadStart = -1, canvasOff = -1;
  };
  // Steps for the given real time and notes when things change. It looks after each frame, so a
  // noted time can be up to one frame late.
  Timeline Run(double pSeconds) {
    Timeline t;
    for (double end = Time::RealTime() + pSeconds; Time::RealTime() < end;) {
      h.Step();
      // The icon is switched on when the load begins, which makes it the visible sign that the
      // fade-in is over.
      if (t.loadStart < 0 && Icon()->Enabled()) t.loadStart = Time::RealTime();
      // Counted only once the event has come, so a canvas that is off earlier is not taken for the
      // end of the fade-out.
      if (eventTime >= 0 && t.canvasOff < 0 && !CanvasOn()) t.canvasOff = Time::RealTime();
    }
    return t;
  }
  // The checks sit inside the handler because the screen starts to fade afterwards; looking after
  // the frame would be too late to prove that it was opaque.
  void WatchEvent() {
    manager->OnLevelLoaded.Add([this] {
      eventTime = Time::RealTime();
      EXPECT_EQ(Screen()->Color.a, 1.0f) << "the event comes under the opaque screen";
      EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Menu");
    });
  }
};

}  // namespace

TEST_F(LoadingScreenTest, StartsHiddenWithTheIconOff) {
  ASSERT_NE(manager, nullptr);
  EXPECT_FALSE(CanvasOn());
  EXPECT_FALSE(Icon()->Enabled());
  EXPECT_FALSE(manager->RotatingIcon()->Enabled());
  // Living in the persistent scene is what lets the screen survive a Single load, which replaces
  // the active scene.
  EXPECT_EQ(manager->GetGameObject()->GetScene(), SceneManager::PersistentScene());
}

// The stay is the longer of the caller's and the minimum, counted from the start of the load, then
// one frame, the event and the fade-out; all of it on real time, so a paused game still loads.
TEST_F(LoadingScreenTest, StaysTheLongerOfTheCallersTimeAndTheMinimumThenFadesOut) {
  struct Case {
    float stay;
    double expectedStay;
  };
  // With the minimum of 1 s, a stay of 0 or 0.5 becomes 1 and a stay of 3 remains 3.
  for (Case c : {Case{0, 1.0}, Case{3, 3.0}, Case{0.5f, 1.0}}) {
    SCOPED_TRACE(c.stay);
    // With game time stopped, a fade or wait that used scaled time would never finish.
    Time::SetTimeScale(0);
    eventTime = -1;
    // The cases share one manager, so without this the handlers of earlier cases would run again.
    manager->OnLevelLoaded.Clear();
    WatchEvent();
    LogCapture log;
    double called = Time::RealTime();
    manager->LoadLevel(1, c.stay, true, LoadSceneMode::Single);
    EXPECT_TRUE(CanvasOn());
    EXPECT_EQ(Screen()->Color.a, 0.0f);
    // The extra 4 s cover the two 1 s fades and leave 2 s to spare.
    Timeline t = Run(c.expectedStay + 4);
    ASSERT_GE(t.loadStart, 0);
    ASSERT_GE(eventTime, 0);
    EXPECT_NEAR(t.loadStart - called, 1.0, kFrame + 1e-6) << "after the 1 s fade-in";
    EXPECT_GE(eventTime - t.loadStart, c.expectedStay);
    // The stay may run over by up to three frames, 0.75 s, but never fall short. For a stay of 3
    // the event has to come between 3 and 3.75 s after the load starts.
    EXPECT_LE(eventTime - t.loadStart, c.expectedStay + 3 * kFrame + 1e-6);
    ASSERT_GE(t.canvasOff, 0);
    EXPECT_NEAR(t.canvasOff - eventTime, 1.0, kFrame + 1e-6) << "the 1 s fade-out";
    EXPECT_EQ(Screen()->Color.a, 0.0f);
    EXPECT_FALSE(Icon()->Enabled());
    EXPECT_TRUE(log.Contains("Loading screen: loading scene 1 \"menu.json\""));
    EXPECT_NE(SceneManager::GetActiveScene()->Find("MenuRoot"), nullptr);
  }
}

TEST_F(LoadingScreenTest, WithoutFadeOutTheScreenStaysUpAndTheIconKeepsSpinning) {
  int events = 0;
  manager->OnLevelLoaded.Add([&] { ++events; });
  manager->LoadLevel(1, false, LoadSceneMode::Additive);
  // Far longer than the 1 s fade-in and 1 s stay, so a fade-out started by mistake would be
  // finished and visible in the checks.
  h.StepSeconds(6);
  EXPECT_EQ(events, 1);
  EXPECT_TRUE(CanvasOn());
  EXPECT_EQ(Screen()->Color.a, 1.0f);
  EXPECT_TRUE(Icon()->Enabled());
  float before = manager->RotatingIcon()->GetTransform().LocalRotation();
  h.Step(2);
  // At 90 degrees per second, two frames of 0.25 s turn the icon by 45 degrees.
  EXPECT_FLOAT_EQ(manager->RotatingIcon()->GetTransform().LocalRotation() - before, 90 * 2 * kFrame);
  EXPECT_NE(SceneManager::GetSceneByBuildIndex(0), nullptr) << "additive keeps the boot scene";

  // The next load starts its fade from a clear screen and, with a fade-out, hides everything.
  manager->LoadLevel(1, true, LoadSceneMode::Single);
  // Read before any frame is stepped: LoadLevel itself has to clear the opaque screen and the
  // turned icon left by the load before.
  EXPECT_EQ(Screen()->Color.a, 0.0f);
  EXPECT_FALSE(manager->RotatingIcon()->Enabled());
  EXPECT_EQ(manager->RotatingIcon()->GetTransform().LocalRotation(), 0.0f);
  h.StepSeconds(6);
  EXPECT_EQ(events, 2);
  EXPECT_FALSE(CanvasOn());
}

TEST_F(LoadingScreenTest, VotePanelIsInitialisedUnderTheOpaqueScreenAfterTheMinimum) {
  auto* menu = GameObject::Create("ModePanel")->AddComponent<FakeMenuPanel>();
  int instantiated = 0;
  manager->OnVotePrefabInstantiated.Add([&] {
    ++instantiated;
    EXPECT_EQ(menu->deactivations, 1) << "the panel is switched off first";
  });
  LogCapture log;
  manager->InstantiateVotePrefab<FakeVotePanel>(Resources::Load<Template>("vote.json"), menu);
  EXPECT_TRUE(CanvasOn());
  // Halfway through the 1 s fade-in.
  h.StepSeconds(0.5);
  EXPECT_EQ(menu->deactivations, 0) << "not before the screen is opaque";
  // Now 1.25 s in, one frame past the end of the fade, so the hand-over has happened but the
  // minimum stay has not run out.
  h.StepSeconds(0.75);
  EXPECT_EQ(menu->deactivations, 1);
  EXPECT_EQ(menu->screenAlphaAtDeactivate, 1.0f);
  EXPECT_EQ(instantiated, 1);
  EXPECT_TRUE(log.Contains("Loading screen: opening the vote panel"));
  double made = Time::RealTime();
  EXPECT_EQ(FakeVotePanel::inits, 0);
  h.StepSeconds(3);
  EXPECT_EQ(FakeVotePanel::inits, 1);
  // The panel may have been made up to one frame before its time was noted, so the 1 s minimum is
  // checked as at least 0.75 s.
  EXPECT_GE(FakeVotePanel::initTime - made, 1.0 - kFrame - 1e-6);
  EXPECT_EQ(FakeVotePanel::screenAlphaAtInit, 1.0f);
  EXPECT_FALSE(CanvasOn());
  EXPECT_EQ(Screen()->Color.a, 0.0f);
}

TEST_F(LoadingScreenTest, AVotePanelHandOverSurvivesItsPanelOrTemplateGoing) {
  auto* menu = GameObject::Create("ModePanel")->AddComponent<FakeMenuPanel>();
  manager->InstantiateVotePrefab<FakeVotePanel>(Resources::Load<Template>("vote.json"), menu);
  // The panel goes while the screen is still fading in, before its Deactivate is due. The
  // hand-over has to notice this and carry on to the vote.
  Destroy(menu->GetGameObject());
  h.StepSeconds(4);
  EXPECT_EQ(FakeVotePanel::inits, 1);
  EXPECT_FALSE(CanvasOn());

  LogCapture log;
  // Without a template there is nothing to open, but the screen must still fade out, or the player
  // would be left in front of it. The count stays at 1 from the first hand-over.
  manager->InstantiateVotePrefab<FakeVotePanel>(nullptr, nullptr);
  h.StepSeconds(4);
  EXPECT_TRUE(log.Contains("no vote panel template"));
  EXPECT_EQ(FakeVotePanel::inits, 1);
  EXPECT_FALSE(CanvasOn());
}

TEST(LoadingScreenContent, TheAuthoredScreenStartsHiddenUnderThePanels) {
  Harness h;
  // Points at the real content instead of a temporary folder, so this test fails when the authored
  // template breaks.
  Resources::SetContentRoot(VK_CONTENT_DIR);
  LogCapture log;
  auto tmpl = Resources::Load<Template>("templates/core/loading_screen.json");
  ASSERT_NE(tmpl, nullptr);
  Instantiate(*tmpl);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  VkLoadingScreenManager* m = VkLoadingScreenManager::Instance();
  ASSERT_NE(m, nullptr);
  ASSERT_NE(m->_loadingScreen.Get(), nullptr);
  ASSERT_NE(m->RotatingIcon(), nullptr);
  EXPECT_FALSE(m->GetCanvas()->Enabled());
  EXPECT_FALSE(m->_loadingIcon->Enabled());
  EXPECT_LT(m->GetCanvas()->SortOrder, 100);
}
