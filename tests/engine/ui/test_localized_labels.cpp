/*
 * Places localized label components beside real labels and checks what they show on start, on a
 * language change and when their value is set. The fixture supplies an English and a French table,
 * and Make builds a label whose localizer renders at the first frame. Later renders come from the
 * language event, SetValue or UpdateText; assigning Key does not cause one. Further tests cover
 * value formatting, hiding, world labels and fonts.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Harness.h"
#include "LanguageFixture.h"
#include "engine/ui/MnLocalizedLabels.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

using namespace MorvinEngine;
using namespace MorvinEngine::UI;

namespace {
// The French score text has a space before its colon, so a formatted result shows which language
// it came from.
struct LabelsTest : vktest::CanvasLanguageTest {
  LabelsTest()
      : CanvasLanguageTest(vktest::Lang("English", {{"PLAY", "Play"}, {"SCORE", "Score: {0}"}, {"GOLD", "Gold"}}),
                           vktest::Lang("Français", {{"PLAY", "Jouer"}, {"SCORE", "Score : {0}"}, {"GOLD", "Or"}})) {}

  // A canvas label with its localizer; the key is set before the first frame.
  template <typename L> L* Make(const std::string& key, const std::string& authored = "authored") {
    auto* g = GameObject::Create(key, canvas);
    RectTransform::Of(g);
    g->AddComponent<Label>()->Text = authored;
    auto* l = g->AddComponent<L>();
    l->Key = key;
    return l;
  }
  static std::string TextOf(Component* c) { return c->GetComponent<Label>()->Text; }
};
}  // namespace

TEST_F(LabelsTest, RenderOnStartAndAgainOnEveryLanguageChange) {
  auto* a = Make<MnLocalizedMeshString<>>("PLAY");
  auto* b = Make<MnLocalizedString<>>("GOLD");
  EXPECT_EQ(TextOf(a), "authored");  // nothing before the start
  h.Step();
  EXPECT_EQ(TextOf(a), "Play");
  EXPECT_EQ(a->DisplayedText(), "Play");
  EXPECT_EQ(TextOf(b), "Gold");

  std::vector<std::string> order;
  // The handle is kept because this handler reads both labels and must be removed before one of
  // them is destroyed.
  auto probe = loc.OnLanguageChanged.Add([&] { order.push_back(TextOf(a) + "|" + TextOf(b)); });
  loc.LoadLanguage(fr);
  EXPECT_EQ(TextOf(a), "Jouer");
  EXPECT_EQ(TextOf(b), "Or");
  ASSERT_EQ(order.size(), 1u);
  EXPECT_EQ(order[0], "Jouer|Or");  // the labels subscribed first, so they ran first

  // The current language again: nothing renders.
  a->GetComponent<Label>()->Text = "touched";
  // A render would overwrite "touched" with "Jouer", so the surviving text proves that none took
  // place.
  loc.LoadLanguage(fr);
  EXPECT_EQ(TextOf(a), "touched");

  // A destroyed label is no longer called.
  loc.OnLanguageChanged.Remove(probe);
  Destroy(a->GetGameObject());
  // The frame lets the destruction finish; the one subscription left then belongs to b.
  h.Step();
  EXPECT_EQ(loc.OnLanguageChanged.Count(), 1u);
  loc.LoadLanguage(en);
  EXPECT_EQ(TextOf(b), "Gold");
}

TEST_F(LabelsTest, NewKeyShowsOnlyAtTheNextRender) {
  auto* a = Make<MnLocalizedMeshString<>>("PLAY");
  h.Step();
  a->Key = "GOLD";
  h.Step();
  EXPECT_EQ(TextOf(a), "Play");
  a->UpdateText();
  EXPECT_EQ(TextOf(a), "Gold");
  a->Key = "PLAY";
  // The language event renders with the key held at that moment, so the change back to PLAY shows
  // up without UpdateText.
  loc.LoadLanguage(fr);
  EXPECT_EQ(TextOf(a), "Jouer");
}

TEST_F(LabelsTest, MissingKeyShowsTheKeyAndLogsOnce) {
  LogCapture log;
  auto* a = Make<MnLocalizedMeshString<>>("NOT_THERE");
  auto* b = Make<MnLocalizedMeshString<>>("NOT_THERE");
  h.Step();
  EXPECT_EQ(TextOf(a), "NOT_THERE");
  EXPECT_EQ(TextOf(b), "NOT_THERE");
  a->UpdateText();
  // Three renders meet the missing key, two starts and one UpdateText, yet one warning is logged:
  // the record of reported keys is shared, not held per label.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(LabelsTest, ValueFormsFormatTheirValue) {
  auto* score = Make<MnLocalizedMeshString<int>>("SCORE");
  auto* sep = Make<MnLocalizedMeshStringWithSeparator<int>>("GOLD");
  sep->_separator = " x ";
  auto* plain = Make<MnLocalizedString<std::string>>("GOLD");
  plain->_separator = ":";
  h.Step();
  // An int value that was not set renders as 0, while an unset string adds nothing after the
  // separator.
  EXPECT_EQ(TextOf(score), "Score: 0");
  score->SetValue(12);  // renders at once
  EXPECT_EQ(TextOf(score), "Score: 12");
  EXPECT_EQ(score->Value(), 12);
  sep->SetValue(-3);
  // The separator form joins the parts: "Gold", then " x ", then "-3". The score form puts its
  // value into the placeholder of the translated text instead.
  EXPECT_EQ(TextOf(sep), "Gold x -3");
  EXPECT_EQ(TextOf(plain), "Gold:");  // no value: the empty text
  plain->SetValue("abc");
  EXPECT_EQ(TextOf(plain), "Gold:abc");
  loc.LoadLanguage(fr);
  EXPECT_EQ(TextOf(score), "Score : 12");
  EXPECT_EQ(TextOf(sep), "Or x -3");
}

TEST_F(LabelsTest, SettingValueBeforeTheStartRendersAtOnce) {
  auto* g = GameObject::Create("Off", canvas);
  g->SetActive(false);
  g->AddComponent<Label>();
  auto* score = g->AddComponent<MnLocalizedMeshString<int>>();
  score->Key = "SCORE";
  // The object is inactive and no frame runs, so the text can come from nothing but SetValue
  // itself.
  score->SetValue(7);
  EXPECT_EQ(g->GetComponent<Label>()->Text, "Score: 7");
}

TEST(LabelFormat, PlaceholderAndBraces) {
  struct Case {
    const char* format;
    const char* expected;
  };
  // Each {0} takes the value, and doubled braces turn into single ones, so "{{0}}" gives "{0}" and
  // no value. Another index, an unclosed brace or a lone closing brace is copied as it stands.
  for (const Case& c : {Case{"Score: {0}", "Score: 12"}, Case{"{0}{0}", "1212"}, Case{"{{0}}", "{0}"},
                        Case{"a {1} b", "a {1} b"}, Case{"open {0", "open {0"}, Case{"}", "}"}, Case{"", ""}})
    EXPECT_EQ(MnFormatValue(c.format, "12"), c.expected) << c.format;
  EXPECT_EQ(MnValueText(12), "12");
  EXPECT_EQ(MnValueText(std::string("x y")), "x y");
}

TEST_F(LabelsTest, ShowHidesTheRendererOnly) {
  auto* a = Make<MnLocalizedMeshString<>>("PLAY");
  h.Step();
  a->SetShow(false);
  EXPECT_FALSE(a->Show());
  // Hiding switches off the label component, while the localizer and its object stay active and
  // keep receiving language changes.
  EXPECT_FALSE(a->GetComponent<Label>()->Enabled());
  EXPECT_TRUE(a->GetGameObject()->ActiveInHierarchy());
  EXPECT_TRUE(a->Enabled());
  loc.LoadLanguage(fr);  // still follows the language while hidden
  EXPECT_EQ(a->DisplayedText(), "Jouer");
  a->SetShow(true);
  EXPECT_TRUE(a->GetComponent<Label>()->Enabled());
}

TEST_F(LabelsTest, WorldLabelFollowsTheLanguage) {
  // This object has no canvas above it, and its text goes to a WorldLabel instead of a Label.
  auto* g = GameObject::Create("World");
  auto* world = g->AddComponent<WorldLabel>();
  auto* l = g->AddComponent<MnLocalized3DMeshString<int>>();
  l->Key = "SCORE";
  l->SetValue(3);
  h.Step();
  EXPECT_EQ(world->Text, "Score: 3");
  loc.LoadLanguage(fr);
  EXPECT_EQ(l->DisplayedText(), "Score : 3");
}

TEST_F(LabelsTest, FontFollowsTheLanguageAndMissingFontKeepsTheLabelsOwn) {
  auto normalEn = std::make_shared<FontAsset>(), shadowEn = std::make_shared<FontAsset>();
  auto normalFr = std::make_shared<FontAsset>();
  // List position selects the style: "Shadow" picks the second font. French has one entry, so that
  // lookup finds nothing there.
  en->MutableFonts() = {normalEn, shadowEn};
  fr->MutableFonts() = {normalFr};
  auto* g = GameObject::Create("Font", canvas);
  auto* label = g->AddComponent<Label>();
  auto* font = g->AddComponent<MnLocalizedFont>();
  Json j = {{"FontAsset", "Shadow"}};
  LoadContext ctx;
  // The style is set through the field reader, as loaded content would set it; zero errors shows
  // that the name was understood.
  ReadFields(font, FieldsOf<MnLocalizedFont>(), j, ctx);
  ASSERT_EQ(ctx.errors, 0);
  h.Step();
  EXPECT_EQ(label->Font, shadowEn);

  LogCapture log;
  loc.LoadLanguage(fr);  // French has no shadow font
  EXPECT_EQ(label->Font, shadowEn);
  loc.LoadLanguage(en);
  loc.LoadLanguage(fr);
  // French is entered twice without its shadow font, but the warning comes once.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}
