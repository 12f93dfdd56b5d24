/*
 * Runs the loading screen and the splash scheduler against two small scenes written to temporary
 * content, checking what is visible and which scene is active at chosen times. A loading screen
 * fades its cover in, holds it, switches scene, fades out and destroys itself. The splash entries
 * use the same fade transition to hide the change of panels, and the last entry hands over to a
 * loading screen. Checks sit between the phase boundaries, so frame rounding does not decide them.
 */
#include "Harness.h"
#include "TempContent.h"
#include "engine/game/MnTime.h"
#include "engine/ui/MnSplashScreen.h"

using namespace MorvinEngine::UI;

namespace {
// The list order in build.json gives the build indices: First is 0, Second is 1. Tests declare
// this before the harness, so it is destroyed after it.
struct Scenes {
  TempContent content;
  Scenes() {
    content.Write("build.json", R"({"scenes": ["first.json", "second.json"]})");
    content.Write("first.json", R"({"name": "First", "objects": [{"name": "Old"}]})");
    content.Write("second.json", R"({"name": "Second", "objects": [{"name": "New"}]})");
  }
};

MnLoadingScreen* MakeLoadingScreen(float fadeIn, float fadeOut, float minTime, CanvasGroup** groupOut = nullptr) {
  auto* g = GameObject::Create("Loading");
  // The object stays inactive until its fields are set, so its components do not start with
  // default values.
  g->SetActive(false);
  auto* group = g->AddComponent<CanvasGroup>();
  group->Alpha = 0;
  auto* t = g->AddComponent<MnCanvasGroupAlphaScreenTransition>();
  t->TransitionScreen = Ref<CanvasGroup>(group);
  t->FadeInDuration = fadeIn;
  t->FadeOutDuration = fadeOut;
  auto* l = g->AddComponent<MnLoadingScreen>();
  l->LevelToLoad = 1;
  l->MinLoadingTime = minTime;
  g->SetActive(true);
  if (groupOut) *groupOut = group;
  return l;
}
}  // namespace

TEST(LoadingScreen, HoldsTheCoverForItsMinimumRealTimeEvenAtTimeScaleZero) {
  Scenes s;
  Harness h(0.05);
  SceneManager::LoadSceneNow(0);
  CanvasGroup* group = nullptr;
  MnLoadingScreen* l = MakeLoadingScreen(0.5f, 0.5f, 3, &group);
  h.Step();
  int starts = 0;
  MnLoadingScreen::OnLevelStart.Add([&] { ++starts; });
  MnLoadingScreen::OnLevelStart.Add([&] { ++starts; });
  // The raw pointer dangles once the screen destroys itself; the Ref can still be tested
  // afterwards.
  Ref<MnLoadingScreen> ref(l);
  MorvinEngine::Game::MnTime::SetTimeScale(0);
  l->Load();
  h.StepSeconds(0.6);
  EXPECT_FLOAT_EQ(group->Alpha, 1);
  // The 3 s minimum counts from the full cover at about 0.5 s, not from Load. At 3.1 s the old
  // scene is therefore still active, and by 4.1 s the 3.5 s mark has passed.
  h.StepSeconds(2.5);
  EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "First");  // still held
  h.StepSeconds(1.0);
  EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Second");
  h.StepSeconds(1.0);
  // Both handlers ran once. The static list must be empty afterwards, since they refer to a local
  // counter.
  EXPECT_EQ(starts, 2);
  EXPECT_FALSE(ref);  // the loading screen destroyed itself
  EXPECT_TRUE(MnLoadingScreen::OnLevelStart.Empty());
  MorvinEngine::Game::MnTime::SetTimeScale(1);
}

TEST(LoadingScreen, ZeroFadesAndPauseWhileLoading) {
  Scenes s;
  Harness h;
  SceneManager::LoadSceneNow(0);
  CanvasGroup* group = nullptr;
  MnLoadingScreen* l = MakeLoadingScreen(0, 0, 0, &group);
  l->PauseWhileLoading = true;
  h.Step();
  l->Load();
  EXPECT_FLOAT_EQ(group->Alpha, 1);  // a zero fade ends in the same call
  EXPECT_TRUE(MorvinEngine::Game::MnTime::IsPaused());
  h.Step(5);
  EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Second");
  EXPECT_FALSE(MorvinEngine::Game::MnTime::IsPaused());
}

TEST(SplashScreens, TwoEntriesSwitchPanelsUnderTheCoverThenLoad) {
  Scenes s;
  Harness h(0.05);
  SceneManager::LoadSceneNow(0);
  // The entry object holds the fade and the splash component, while its panel is a separate object
  // with its own active flag. With loading set, the entry also carries the loading screen that
  // opens scene 1.
  auto entry = [](const char* name, bool active, bool loading) {
    auto* g = GameObject::Create(name);
    g->SetActive(false);
    auto* group = g->AddComponent<CanvasGroup>();
    group->Alpha = 0;
    auto* t = g->AddComponent<MnCanvasGroupAlphaScreenTransition>();
    t->TransitionScreen = Ref<CanvasGroup>(group);
    t->FadeInDuration = t->FadeOutDuration = 0.2f;
    auto* sp = g->AddComponent<MnSplashScreen>();
    sp->ShowDuration = 1;
    sp->WaitDuration = 0.5f;
    auto* panel = GameObject::Create(std::string(name) + "Panel");
    panel->SetActive(active);
    sp->MainPanel = Ref<GameObject>(panel);
    if (loading) {
      auto* l = g->AddComponent<MnLoadingScreen>();
      l->LevelToLoad = 1;
      l->MinLoadingTime = 0.5f;
    }
    g->SetActive(true);
    return sp;
  };
  auto* a = entry("A", true, false);
  auto* b = entry("B", false, true);
  auto* scheduler = GameObject::Create("Scheduler");
  scheduler->SetActive(false);
  auto* sch = scheduler->AddComponent<MnSplashScreenScheduler>();
  sch->SplashScreens = {Ref<MnSplashScreen>(a), Ref<MnSplashScreen>(b)};
  scheduler->SetActive(true);
  GameObject* panelA = a->MainPanel.Get();
  GameObject* panelB = b->MainPanel.Get();
  h.StepSeconds(1.0);
  EXPECT_TRUE(panelA->ActiveSelf());
  // At 1.4 s the 1 s show and 0.2 s fade are over and the 0.5 s wait is still running, so the
  // panels must already have changed places.
  h.StepSeconds(0.4);  // covered
  EXPECT_FALSE(panelA->ActiveSelf());
  EXPECT_TRUE(panelB->ActiveSelf());
  h.StepSeconds(3);
  EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Second");
}
