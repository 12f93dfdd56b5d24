// The end cutscene: its timeline, the dimming and the credits on real time, then the story
// achievement, the watched flag and the way back to the menu; a skip only for a second viewing.
#include <vector>

#include "CinematicFixture.h"
#include "RecordingAchievements.h"
#include "engine/ui/MnLocalization.h"
#include "game/tutorials/cinematics/VkEndCutscene.h"
#include "tests/platform/anim/AnimTestUtil.h"

namespace {

class EndCutscene : public CinematicTest {
 protected:
  void SetUp() override {
    CinematicTest::SetUp();
    auto owned = std::make_unique<RecordingAchievements>();
    achievements = owned.get();
    VkServiceManager::Instance()->SetAchievements(std::move(owned));
    auto lang = std::make_shared<MorvinEngine::MnLanguageData>();
    lang->Dictionary().Add("END_CREDITS", "VK ARENA\n\nMade by\nsomeone\n\nThanks\nfor\nplaying\n\nThe end");
    MorvinEngine::UI::MnLocalization::Instance()->LoadLanguage(lang);
  }
  void TearDown() override {
    MorvinEngine::UI::MnLocalization::Instance()->Reset();
    CinematicTest::TearDown();
  }
  void Make(bool pWatched, float pSpeed = 200) {
    save->SetHasWatchedEnd(pWatched);
    area = MakeTapArea();
    Canvas* canvas = MakeCanvas("Credits");
    dim = GameObject::Create("Dim", canvas->GetGameObject())->AddComponent<CanvasGroup>();
    auto* text = GameObject::Create("Text", canvas->GetGameObject());
    auto* rt = RectTransform::Of(text);
    rt->AnchorMin = rt->AnchorMax = {0.5f, 0};
    rt->Pivot = {0.5f, 1};
    rt->SizeDelta = {500, 140};
    credits = text->AddComponent<Label>();
    hint = MakeLabel("Hint");
    auto* g = GameObject::Create("End");
    g->SetActive(false);
    timeline = g->AddComponent<TimelinePlayer>();
    timeline->PlayOnAwake = false;
    timeline->Timeline = AssetFromJson<Timeline>(R"({"Duration": 30, "Tracks": []})");
    cutscene = g->AddComponent<VkEndCutscene>();
    cutscene->_director = Ref<TimelinePlayer>(timeline);
    cutscene->_credits = "END_CREDITS";
    cutscene->_creditsLabel = Ref<Label>(credits);
    cutscene->_creditSpeed = pSpeed;
    cutscene->_canvasTransform = Ref<RectTransform>(RectTransform::Of(canvas->GetGameObject()));
    cutscene->_timeBeforeCredits = 2;
    cutscene->_fadeDuration = 1;
    cutscene->_dimScreen = Ref<CanvasGroup>(dim);
    cutscene->_skipLabel = Ref<Label>(hint);
    cutscene->_showSkipDuration = 1;
    cutscene->_skipButton = Ref<Button>(area.button);
    cutscene->_graphicRaycaster = Ref<GraphicRaycaster>(area.raycaster);
    g->SetActive(true);
    h.Step();
  }
  float CreditsY() const { return RectTransform::Of(credits->GetGameObject())->AnchoredPosition.y; }
  int Finished() const { return achievements->CountSet(E_Achievements::FinishStory); }
  void TapSkip() { Tap(0, area.button->GetGameObject()); }

  RecordingAchievements* achievements = nullptr;
  TapArea area{};
  CanvasGroup* dim = nullptr;
  Label* credits = nullptr;
  Label* hint = nullptr;
  TimelinePlayer* timeline = nullptr;
  VkEndCutscene* cutscene = nullptr;
};

// The timeline plays; after its time the screen dims on real time, then the credits travel the
// canvas's height plus their own at their speed; the end awards the story, remembers it was
// watched, saves and goes back to the menu.
TEST_F(EndCutscene, DimsScrollsTheCreditsAndEnds) {
  Time::SetTimeScale(0);  // real time: a paused game changes nothing
  Make(false);
  EXPECT_TRUE(timeline->IsPlaying());
  EXPECT_FLOAT_EQ(dim->Alpha, 0);
  EXPECT_FALSE(credits->GetGameObject()->ActiveSelf());
  h.StepSeconds(2.5);
  EXPECT_NEAR(dim->Alpha, 0.5f, 0.05f) << "half-way through the dimming";
  EXPECT_FALSE(credits->GetGameObject()->ActiveSelf());
  h.StepSeconds(0.6);
  EXPECT_FLOAT_EQ(dim->Alpha, 1);
  ASSERT_TRUE(credits->GetGameObject()->ActiveSelf());
  EXPECT_NE(credits->Text.find("VK ARENA"), std::string::npos) << "the credits text, translated";
  float height = cutscene->CreditsHeight();
  EXPECT_FLOAT_EQ(height, 360 + RectTransform::Of(credits->GetGameObject())->Size().y);
  EXPECT_GT(RectTransform::Of(credits->GetGameObject())->Size().y, 140) << "the label takes its text's height";
  double start = Time::UnscaledTime();
  float y = CreditsY();
  h.StepSeconds(1);
  EXPECT_NEAR(CreditsY() - y, 200, 10) << "the credits' speed";
  EXPECT_FALSE(cutscene->HasEnded());
  while (!cutscene->HasEnded() && Time::UnscaledTime() - start < 60) h.Step();
  EXPECT_NEAR(Time::UnscaledTime() - start, height / 200, 0.1) << "(canvas + label height) / speed";
  EXPECT_FLOAT_EQ(CreditsY(), height);
  EXPECT_EQ(Finished(), 1);
  EXPECT_TRUE(save->HasWatchedEnd());
  EXPECT_GE(writes, 1);
  Time::SetTimeScale(1);
  EXPECT_TRUE(StepUntilScene("Menu"));
}

// A first viewer cannot skip; after a watched end two taps skip it: the timeline stops, the end
// comes once, though the credits routine would reach it again.
TEST_F(EndCutscene, OnlyAPlayerWhoWatchedItCanSkip) {
  Make(false);
  TapSkip();
  TapSkip();
  EXPECT_FALSE(cutscene->IsSkipHintShowing());
  EXPECT_FALSE(cutscene->HasEnded());
  EXPECT_FALSE(area.raycaster->Enabled());
  DestroyImmediate(cutscene->GetGameObject());

  Make(true);
  EXPECT_TRUE(area.raycaster->Enabled());
  TapSkip();
  EXPECT_TRUE(cutscene->IsSkipHintShowing());
  EXPECT_FALSE(cutscene->HasEnded());
  EXPECT_EQ(Sounds(), Strings{"choose"});
  TapSkip();
  EXPECT_TRUE(cutscene->HasEnded());
  EXPECT_FALSE(timeline->IsPlaying());
  EXPECT_EQ(Sounds(), Strings{"validate"});
  cutscene->End();
  EXPECT_EQ(Finished(), 1);
  EXPECT_EQ(writes, 1);
}

// Credits that cannot move still end, so a first viewer is never stuck.
TEST_F(EndCutscene, CreditsWithNoSpeedStillEnd) {
  Make(false, 0);
  // Its end loads the menu, which may take the cutscene with it.
  Ref<VkEndCutscene> alive(cutscene);
  h.StepSeconds(3.2);
  EXPECT_EQ(Finished(), 1);
  if (VkEndCutscene* still = alive.Get()) {
    EXPECT_TRUE(still->HasEnded());
  }
}

}  // namespace

namespace {

// A timeline player with no timeline, or one whose file is missing, is a content fault with its
// place; so is an end cutscene that names no timeline player.
TEST(CinematicContent, AMissingTimelineIsAContentFault) {
  struct Case {
    const char* components;
    int faults;
    const char* says;
  };
  const Case cases[] = {
      {R"({"type": "TimelinePlayer", "Timeline": "tl.json"})", 0, ""},
      {R"({"type": "TimelinePlayer"})", 1, "[TimelinePlayer.Timeline]: must be set"},
      {R"({"type": "TimelinePlayer", "Timeline": "nothing.json"})", 1, "missing asset \"nothing.json\""},
      {R"({"type": "VkEndCutscene", "CreditsLabel": "End", "CanvasTransform": "End"})", 1,
       "[VkEndCutscene.Director]: must be set"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.components);
    TempContent content;
    Harness h;
    content.Write("build.json", R"({"scenes": ["end.json"]})");
    content.Write("tl.json", R"({"type": "Timeline", "Duration": 1, "Tracks": []})");
    content.Write("end.json", std::string(R"({"name": "End", "additiveOnly": true, "objects": [
      {"name": "End", "components": [{"type": "RectTransform"}, {"type": "Label"}, )") +
                                  c.components + "]}]}");
    LogCapture log;
    EXPECT_EQ(Content::CheckAll(), c.faults);
    if (c.faults) { EXPECT_TRUE(log.Contains(c.says)); }
  }
}

}  // namespace
