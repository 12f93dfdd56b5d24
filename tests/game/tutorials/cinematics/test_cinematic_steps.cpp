// The story's cinematic steps on their timed course, the director's music, two-tap skip and
// return to the menu, the cutscene that moves on, and the trigger components.
#include <cmath>
#include <functional>

#include "CinematicFixture.h"
#include "engine/ui/MnScreenTransition.h"
#include "game/tutorials/cinematics/VkCinematic.h"
#include "game/tutorials/cinematics/VkCinematicDirector.h"
#include "tests/platform/anim/AnimTestUtil.h"

namespace {

using CinematicSteps = CinematicTest;

// Every fade shares one course: nothing before its start, the linear fade over its duration,
// exactly To at the end; the image and the text keep their own colour.
TEST_F(CinematicSteps, FadesRunFromTheirStartOverTheirDurationAndEndAtTo) {
  struct Case {
    const char* name;
    float from, to;
  };
  const Case cases[] = {{"image", 0, 1}, {"text", 1, 0}, {"group", 0.2f, 0.8f}, {"image", 0.5f, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.from) + " to " + std::to_string(c.to));
    auto* g = GameObject::Create(c.name);
    VkAlphaCinematic* step = nullptr;
    std::function<float()> alpha;
    std::function<Color()> colour;
    if (std::string(c.name) == "image") {
      auto* image = g->AddComponent<Image>();
      image->Color = {0.2f, 0.4f, 0.6f, 0.9f};
      step = g->AddComponent<VkImageAlphaColorCinematic>();
      alpha = [image] { return image->Color.a; };
      colour = [image] { return image->Color; };
    } else if (std::string(c.name) == "text") {
      auto* label = g->AddComponent<Label>();
      label->Color = {0.2f, 0.4f, 0.6f, 0.9f};
      step = g->AddComponent<VkTextAlphaColorCinematic>();
      alpha = [label] { return label->Color.a; };
      colour = [label] { return label->Color; };
    } else {
      auto* group = g->AddComponent<CanvasGroup>();
      group->Alpha = 0.9f;
      step = g->AddComponent<VkCanvasGroupAlphaColorCinematic>();
      alpha = [group] { return group->Alpha; };
    }
    step->StartTime = 0.5f;
    step->Duration = 2;
    step->From = c.from;
    step->To = c.to;
    h.Step();
    step->StartCinematic();
    h.StepSeconds(0.45);
    EXPECT_FLOAT_EQ(alpha(), 0.9f) << "nothing before the start time";
    h.StepSeconds(0.07);
    EXPECT_NEAR(alpha(), c.from, 0.02) << "the fade begins at From";
    h.StepSeconds(0.98);
    EXPECT_NEAR(alpha(), (c.from + c.to) / 2, 0.02) << "half-way through its duration";
    h.StepSeconds(0.9);
    EXPECT_NEAR(alpha(), c.from + (c.to - c.from) * 0.95f, 0.02);
    h.StepSeconds(0.2);
    EXPECT_FLOAT_EQ(alpha(), c.to);
    if (colour) {
      EXPECT_FLOAT_EQ(colour().r, 0.2f);
      EXPECT_FLOAT_EQ(colour().b, 0.6f);
    }
    DestroyImmediate(g);
  }
}

// A fade of no duration lands on To at once instead of dividing by zero.
TEST_F(CinematicSteps, AFadeOfNoDurationSetsToAtOnce) {
  auto* g = GameObject::Create("Fade");
  auto* group = g->AddComponent<CanvasGroup>();
  auto* step = g->AddComponent<VkCanvasGroupAlphaColorCinematic>();
  step->StartTime = 0;
  step->Duration = 0;
  step->From = 0;
  step->To = 0.7f;
  h.Step();
  step->StartCinematic();
  h.Step();
  EXPECT_FALSE(std::isnan(group->Alpha));
  EXPECT_FLOAT_EQ(group->Alpha, 0.7f);
}

// The starter starts every step on its first frame; they run side by side, and the activation
// step switches its object as told.
TEST_F(CinematicSteps, TheStarterRunsItsStepsSideBySide) {
  auto* shown = GameObject::Create("Shown");
  shown->SetActive(false);
  auto* hidden = GameObject::Create("Hidden");
  auto* director = GameObject::Create("Director");
  auto* on = director->AddComponent<VkActivateCinematic>();
  on->ObjectToActivate = Ref<GameObject>(shown);
  on->StartTime = 0.3f;
  auto* off = director->AddComponent<VkActivateCinematic>();
  off->ObjectToActivate = Ref<GameObject>(hidden);
  off->Activate = false;
  off->StartTime = 0.3f;
  auto* group = director->AddComponent<CanvasGroup>();
  group->Alpha = 0;
  auto* fade = director->AddComponent<VkCanvasGroupAlphaColorCinematic>();
  fade->StartTime = 0.3f;
  auto* starter = director->AddComponent<VkCinematicStarter>();
  starter->Cinematics = {Ref<VkCinematic>(on), Ref<VkCinematic>(off), Ref<VkCinematic>(fade)};
  h.StepSeconds(0.25);
  EXPECT_FALSE(shown->ActiveSelf());
  EXPECT_TRUE(hidden->ActiveSelf());
  h.StepSeconds(0.15);
  EXPECT_TRUE(shown->ActiveSelf());
  EXPECT_FALSE(hidden->ActiveSelf());
  EXPECT_GT(group->Alpha, 0) << "the fade runs beside them";
  h.StepSeconds(1.1);
  EXPECT_FLOAT_EQ(group->Alpha, 1);
}

class Director : public CinematicTest {
 protected:
  void Make(bool pSeen) {
    save->SetFirstLaunch(!pSeen);
    area = MakeTapArea();
    hint = MakeLabel("Hint");
    auto* g = GameObject::Create("Director");
    g->SetActive(false);
    animator = g->AddComponent<Animator>();
    song = Sound("Song");
    director = g->AddComponent<VkCinematicDirector>();
    director->_music = Ref<AudioSource>(song);
    director->_skipLabel = Ref<Label>(hint);
    director->_showSkipDuration = 1;
    director->_skipButton = Ref<Button>(area.button);
    director->_graphicRaycaster = Ref<GraphicRaycaster>(area.raycaster);
    director->_animator = Ref<Animator>(animator);
    g->SetActive(true);
    h.Step();
  }
  void TapSkip() { Tap(0, area.button->GetGameObject()); }

  TapArea area{};
  Label* hint = nullptr;
  Animator* animator = nullptr;
  AudioSource* song = nullptr;
  VkCinematicDirector* director = nullptr;
};

// Begin hands the scene's song to the music manager, from its start.
TEST_F(Director, BeginPlaysTheSongFromItsStart) {
  Make(true);
  song->SetTime(3);
  director->Begin();
  EXPECT_EQ(music->CurrentSong(), song);
  EXPECT_TRUE(song->IsPlaying());
  EXPECT_NEAR(song->Time(), 0, 0.05);
}

// On the very first launch the taps do not reach the skip.
TEST_F(Director, OnTheFirstLaunchTapsDoNothing) {
  Make(false);
  EXPECT_FALSE(hint->GetGameObject()->ActiveSelf()) << "the hint starts hidden";
  TapSkip();
  TapSkip();
  EXPECT_FALSE(director->IsSkipHintShowing());
  EXPECT_FALSE(director->HasEnded()) << "the first launch's intro plays to its end";
  EXPECT_TRUE(Sounds().empty());
}

// Once seen, a first tap shows the hint, a second one while it shows skips: the animation stops
// and the menu loads.
TEST_F(Director, TwoTapsSkipOnceTheSceneHasBeenSeen) {
  Make(true);
  TapSkip();
  EXPECT_TRUE(director->IsSkipHintShowing());
  EXPECT_EQ(Sounds(), Strings{"choose"});
  EXPECT_FALSE(director->HasEnded());
  TapSkip();
  EXPECT_EQ(Sounds(), Strings{"validate"});
  EXPECT_TRUE(director->HasEnded());
  EXPECT_EQ(animator->Speed(), 0);
  EXPECT_TRUE(director->IsSkipHintShowing()) << "the hint stays once the skip is confirmed";
  EXPECT_FALSE(area.raycaster->Enabled());
  ASSERT_TRUE(StepUntilScene("Menu"));
}

// A second tap after the hint has gone only shows it again.
TEST_F(Director, ATapAfterTheHintHasGoneShowsItAgain) {
  Make(true);
  TapSkip();
  EXPECT_EQ(Sounds(), Strings{"choose"});
  h.StepSeconds(1.2);
  EXPECT_FALSE(director->IsSkipHintShowing());
  TapSkip();
  EXPECT_TRUE(director->IsSkipHintShowing());
  EXPECT_FALSE(director->HasEnded());
  EXPECT_EQ(Sounds(), Strings{"choose"}) << "the first tap's sound again, not the skip's";
}

// The end reached from the animation and then from a skip loads the menu once.
TEST_F(Director, EndLoadsTheMenuOnce) {
  Make(true);
  int loads = 0;
  VkLoadingScreenManager::Instance()->OnLevelLoaded.Add([&] { ++loads; });
  director->End();
  TapSkip();
  TapSkip();
  director->End();
  ASSERT_TRUE(StepUntilScene("Menu"));
  h.StepSeconds(1);
  EXPECT_EQ(loads, 1);
}

// The cutscene waits its time on scaled time, then its loading screen goes on to its scene.
TEST_F(CinematicSteps, TheCutsceneMovesOnAfterItsTime) {
  auto* screen = GameObject::Create("Loading");
  auto* group = screen->AddComponent<CanvasGroup>();
  group->Alpha = 0;
  auto* transition = screen->AddComponent<MorvinEngine::UI::MnCanvasGroupAlphaScreenTransition>();
  transition->TransitionScreen = Ref<CanvasGroup>(group);
  transition->FadeInDuration = transition->FadeOutDuration = 0.2f;
  auto* loading = screen->AddComponent<MorvinEngine::UI::MnLoadingScreen>();
  loading->LevelToLoad = 1;
  loading->MinLoadingTime = 0.2f;
  auto* cut = GameObject::Create("Cut")->AddComponent<VkCutScene>();
  cut->LoadingScreen = Ref<MorvinEngine::UI::MnLoadingScreen>(loading);
  cut->TimeToWait = 2;
  h.StepSeconds(1.9);
  EXPECT_FLOAT_EQ(group->Alpha, 0) << "still waiting";
  h.StepSeconds(0.2);
  EXPECT_GT(group->Alpha, 0) << "the transition covers the screen";
  EXPECT_TRUE(StepUntilScene("Next"));
}

TEST_F(CinematicSteps, TriggerComponentsFireOnTheirAnimators) {
  auto controller = AssetFromJson<AnimatorController>(R"({"Parameters": [{"Name": "Go", "Type": "Trigger"}],
    "Layers": [{"Name": "Base", "States": [{"Name": "Idle"}, {"Name": "Gone"}],
                "AnyStateTransitions": [{"To": "Gone", "Conditions": [{"Parameter": "Go", "Mode": "If"}]}]}]})");
  std::vector<Animator*> animators;
  for (int i = 0; i < 3; ++i) {
    animators.push_back(GameObject::Create("A" + std::to_string(i))->AddComponent<Animator>());
    animators.back()->Controller = controller;
  }
  auto* g = GameObject::Create("Triggers");
  auto* all = g->AddComponent<VkCinematicAnimatorControllers>();
  all->_animators = {Ref<Animator>(animators[0]), Ref<Animator>(animators[1])};
  auto* one = g->AddComponent<VkAnimatorController>();
  one->_animator = Ref<Animator>(animators[2]);
  h.Step();
  all->SetTrigger("Go");
  h.Step();
  EXPECT_TRUE(animators[0]->GetCurrentStateInfo().IsName("Gone"));
  EXPECT_TRUE(animators[1]->GetCurrentStateInfo().IsName("Gone"));
  EXPECT_TRUE(animators[2]->GetCurrentStateInfo().IsName("Idle"));
  Methods::Send(g, "SetTrigger", {0, 0, "Go"});
  h.Step();
  EXPECT_TRUE(animators[2]->GetCurrentStateInfo().IsName("Gone"));
}

}  // namespace
