// Typewriters typing a character at a time with a blip each, rich-text tags whole, the bubble's
// taps, the cinematic dialogue's keys, and timeline dialogue shown at its clips.
#include <string>
#include <vector>

#include "CinematicFixture.h"
#include "engine/ui/MnLocalization.h"
#include "game/tutorials/cinematics/VkDialogue.h"
#include "platform/timeline/Timeline.h"
#include "tests/platform/anim/AnimTestUtil.h"

namespace {

using MorvinEngine::MnLanguageData;
using MorvinEngine::UI::MnLocalization;

class Dialogue : public CinematicTest {
 protected:
  void SetUp() override {
    CinematicTest::SetUp();
    auto lang = std::make_shared<MnLanguageData>();
    lang->Dictionary().Add("HELLO", "Hi <b>you</b>!");
    lang->Dictionary().Add("BYE", "Bye.");
    lang->Dictionary().Add("LAST", "The end.");
    MnLocalization::Instance()->LoadLanguage(lang);
  }
  void TearDown() override {
    MnLocalization::Instance()->Reset();
    CinematicTest::TearDown();
  }
  template <typename T> T* Make(const char* pName, float pStep) {
    Label* label = MakeLabel(pName);
    auto* t = label->GetGameObject()->AddComponent<T>();
    t->_speetchLabel = Ref<Label>(label);
    t->_step = pStep;
    return t;
  }
  // The label's texts frame by frame until typing ends, with the blips counted.
  std::vector<std::string> Typed(VkTypewriter* pWriter) {
    std::vector<std::string> shown{pWriter->_speetchLabel->Text};
    CountSpeech();
    for (int i = 0; i < 1000 && pWriter->IsTyping(); ++i) {
      StepCounting();
      if (pWriter->_speetchLabel->Text != shown.back()) shown.push_back(pWriter->_speetchLabel->Text);
    }
    return shown;
  }
};

// One step per character, a tag in one step with the character before its end, one blip each,
// and `_step` real seconds apart, paused game or not; a "<" that nothing closes is a character.
TEST_F(Dialogue, TypingGoesACharacterAtATimeAndATagWhole) {
  struct Case {
    std::string text;
    std::vector<std::string> steps;
  };
  const Case cases[] = {
      {"a<b>c", {"a", "a<b>", "a<b>c"}},
      {"<color=#ff0000>x</color>", {"<color=#ff0000>", "<color=#ff0000>x", "<color=#ff0000>x</color>"}},
      {"1 < 2", {"1", "1 ", "1 <", "1 < ", "1 < 2"}},
      {"oh<", {"o", "oh", "oh<"}},
  };
  Time::SetTimeScale(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto* speech = Make<VkDialogueSpeech>("Speech", 0.1f);
    blips = 0;
    double start = Time::UnscaledTime();
    speech->DisplayText(c.text);
    EXPECT_EQ(Typed(speech), c.steps);
    EXPECT_EQ(blips, static_cast<int>(c.steps.size()));
    // Each step waits its step time, rounded up to whole frames.
    double steps = static_cast<double>(c.steps.size() - 1), typing = Time::UnscaledTime() - start;
    EXPECT_GE(typing, 0.1 * steps - 1e-6);
    EXPECT_LE(typing, (0.1 + 2.0 / 60) * steps);
    DestroyImmediate(speech->GetGameObject());
  }
}

// With no step time the whole text comes in one frame; an empty text types nothing.
TEST_F(Dialogue, NoStepTypesAllAtOnceAndAnEmptyTextNothing) {
  auto* speech = Make<VkDialogueSpeech>("Speech", 0);
  speech->DisplayText("abc");
  EXPECT_EQ(speech->_speetchLabel->Text, "abc");
  speech->DisplayText("");
  CountSpeech();
  EXPECT_EQ(speech->_speetchLabel->Text, "");
  EXPECT_FALSE(speech->IsTyping());
}

// A new text while typing starts over from an empty label; an object switched off types nothing.
TEST_F(Dialogue, ANewTextRestartsAndAnInactiveOneTypesNothing) {
  auto* speech = Make<VkDialogueSpeech>("Speech", 0.1f);
  speech->DisplayText("first text");
  h.StepSeconds(0.35);
  speech->DisplayText("xy");
  EXPECT_EQ(speech->_speetchLabel->Text, "x");
  EXPECT_EQ(Typed(speech).back(), "xy");

  speech->GetGameObject()->SetActive(false);
  speech->DisplayText("nothing");
  EXPECT_FALSE(speech->IsTyping());
  EXPECT_EQ(speech->_speetchLabel->Text, "xy");
}

// A tap while typing completes the text without going on, and the marker blinks; the next tap
// hides the marker and raises OnSkip.
TEST_F(Dialogue, ABubbleTapCompletesThenGoesOn) {
  auto* bubble = Make<VkSpeechBubble>("Bubble", 0.1f);
  auto* marker = Box(bubble->GetGameObject(), {0, 0}, {20, 20}, "Marker");
  bubble->_waitForInputImage = Ref<Image>(marker->GetComponent<Image>());
  bubble->_waitFrequency = 0.25f;
  int skips = 0;
  bubble->OnSkip.Add([&] { ++skips; });
  h.Step();
  bubble->DisplayText("Hello there");
  EXPECT_FALSE(marker->ActiveSelf()) << "no marker while typing";
  h.StepSeconds(0.2);
  bubble->OnPress();
  EXPECT_EQ(bubble->_speetchLabel->Text, "Hello there");
  EXPECT_FALSE(bubble->IsTyping());
  EXPECT_EQ(skips, 0);
  EXPECT_TRUE(marker->ActiveSelf());
  h.StepSeconds(0.3);
  EXPECT_FALSE(marker->ActiveSelf()) << "the marker blinks";
  h.StepSeconds(0.25);
  EXPECT_TRUE(marker->ActiveSelf());
  bubble->OnPress();
  EXPECT_EQ(skips, 1);
  EXPECT_FALSE(marker->ActiveSelf());
  EXPECT_FALSE(bubble->IsMarkerBlinking());

  // Typed to the end by itself, the marker starts on its own.
  bubble->DisplayText("ok");
  Typed(bubble);
  EXPECT_TRUE(bubble->IsMarkerBlinking());
}

// The cinematic dialogue speaks its keys in order, the last through its own speech, and a call
// past its keys speaks nothing.
TEST_F(Dialogue, TheCinematicDialogueSpeaksItsKeysInOrder) {
  auto* speech = Make<VkDialogueSpeech>("Speech", 0);
  auto* last = Make<VkDialogueSpeech>("Last", 0);
  auto* cinematic = GameObject::Create("Cinematic")->AddComponent<VkCinematicDialogue>();
  cinematic->_keys = {"HELLO", "BYE", "LAST"};
  cinematic->_speech = Ref<VkDialogueSpeech>(speech);
  cinematic->_lastSpeech = Ref<VkDialogueSpeech>(last);
  cinematic->PlayNextDialogue();
  EXPECT_EQ(speech->_speetchLabel->Text, "Hi <b>you</b>!");
  cinematic->PlayNextDialogue();
  EXPECT_EQ(speech->_speetchLabel->Text, "Bye.");
  EXPECT_EQ(last->_speetchLabel->Text, "");
  cinematic->PlayNextDialogue();
  EXPECT_EQ(last->_speetchLabel->Text, "The end.");
  LogCapture log;
  cinematic->PlayNextDialogue();
  EXPECT_EQ(cinematic->_dialogueIndex, 3);
  EXPECT_TRUE(log.Contains("no key left"));
}

// A timeline's dialogue track shows each dialogue when its clip is reached, the dialogue hides
// itself a while after its last character, and scrubbing back over a clip shows it again.
TEST_F(Dialogue, TimelineDialogueIsShownAtItsClipsAndHiddenAfter) {
  std::vector<VkTimelineDialogue*> lines;
  auto* director = GameObject::Create("Dialogues")->AddComponent<VkDialogueDirector>();
  for (const char* key : {"HELLO", "BYE"}) {
    auto* line = Make<VkTimelineDialogue>(key, 0.05f);
    line->_timeToWait = 0.5f;
    line->GetGameObject()->SetActive(false);
    lines.push_back(line);
    director->_dialogues.push_back({key, Ref<VkTimelineDialogue>(line)});
  }
  auto* player = GameObject::Create("Timeline")->AddComponent<TimelinePlayer>();
  player->Timeline = AssetFromJson<Timeline>(R"({"Duration": 6, "Tracks": [{"Kind": "Custom",
    "Mixer": "VkDialoguePlayableMixerBehaviour", "Clips": [
      {"Start": 1, "Duration": 2, "Behaviour": "VkDialoguePlayableBehaviour", "Fields": {"DialogueIndex": 0},
       "References": {"DialogueDirector": "Dialogues"}},
      {"Start": 3.5, "Duration": 1, "Behaviour": "VkDialoguePlayableBehaviour", "Fields": {"DialogueIndex": 1},
       "References": {"DialogueDirector": "Dialogues"}}]}]})");
  player->Play();
  h.StepSeconds(0.9);
  EXPECT_FALSE(lines[0]->GetGameObject()->ActiveSelf());
  h.StepSeconds(0.2);
  EXPECT_TRUE(lines[0]->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(lines[0]->IsTyping());
  h.StepSeconds(1.2);  // typed by 1.8 s, hidden half a second later
  EXPECT_FALSE(lines[0]->GetGameObject()->ActiveSelf());
  EXPECT_EQ(lines[0]->_speetchLabel->Text, "Hi <b>you</b>!");
  h.StepSeconds(1.3);
  EXPECT_TRUE(lines[1]->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(lines[0]->GetGameObject()->ActiveSelf()) << "shown once per entry into its clip";

  player->Pause();
  player->SetTime(1.5);
  EXPECT_TRUE(lines[0]->GetGameObject()->ActiveSelf()) << "scrubbed back, it speaks again";
}

// The mixer shows a dialogue only at full weight: an easing clip waits for its full weight.
TEST_F(Dialogue, TheMixerWaitsForAFullWeight) {
  auto* line = Make<VkTimelineDialogue>("Line", 0);
  line->GetGameObject()->SetActive(false);
  auto* director = GameObject::Create("Dialogues")->AddComponent<VkDialogueDirector>();
  director->_dialogues.push_back({"BYE", Ref<VkTimelineDialogue>(line)});
  auto* player = GameObject::Create("Timeline")->AddComponent<TimelinePlayer>();
  player->Timeline = AssetFromJson<Timeline>(R"({"Duration": 3, "Tracks": [{"Kind": "Custom",
    "Mixer": "VkDialoguePlayableMixerBehaviour", "Clips": [
      {"Start": 0.5, "Duration": 2, "EaseIn": 1, "Behaviour": "VkDialoguePlayableBehaviour",
       "References": {"DialogueDirector": "Dialogues"}}]}]})");
  player->Play();
  h.StepSeconds(1.2);
  EXPECT_FALSE(line->GetGameObject()->ActiveSelf());
  h.StepSeconds(0.4);
  EXPECT_TRUE(line->GetGameObject()->ActiveSelf());
}

// A dialogue key with no text in some language is a content fault of its field.
TEST_F(Dialogue, AKeyWithNoTextIsAContentFault) {
  content.reset();
  Resources::SetContentRoot(VK_CONTENT_DIR);
  struct Case {
    const char* json;
    int faults;
  };
  const Case cases[] = {
      {R"({"Keys": ["CREDITS_TEXT"]})", 0},
      {R"({"Keys": ["CREDITS_TEXT", "NO_SUCH_KEY_ANYWHERE"]})", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    auto* g = GameObject::Create("Cinematic");
    auto* cinematic = g->AddComponent<VkCinematicDialogue>();
    LoadContext ctx;
    ctx.file = "scene.json";
    ReadFields(cinematic, FieldsOf<VkCinematicDialogue>(), Json::parse(c.json), ctx);
    EXPECT_EQ(ctx.errors, c.faults);
    DestroyImmediate(g);
  }
  VkDialogue d;
  LoadContext ctx;
  ReadFields(&d, FieldsOf<VkDialogue>(), Json::parse(R"({"Key": "NOPE_NOT_A_KEY"})"), ctx);
  EXPECT_EQ(ctx.errors, 2) << "English and French";
}

}  // namespace
