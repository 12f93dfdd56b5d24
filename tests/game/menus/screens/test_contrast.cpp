// Text against what it is drawn on, by the contrast ratio of the web's accessibility rules: the
// final results' cards in every player colour and the gold screen's bar, empty or full.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Harness.h"
#include "game/core/settings/VkSettings.h"
#include "platform/core/Resources.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"

namespace {

// Weights the three linearised channels by how bright each looks to the eye. The weights add up to
// 1, so channels between 0 and 1 give 0 for black and 1 for white.
double Luminance(Color pColour) {
  // Undoes the sRGB curve: a straight line near black and a power above it. A channel of 0.5
  // becomes about 0.214, so mid grey is far darker than half of white.
  auto channel = [](float c) { return c <= 0.03928f ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(pColour.r) + 0.7152 * channel(pColour.g) + 0.0722 * channel(pColour.b);
}

// The larger luminance goes on top, so the order of the arguments does not matter. White against
// black gives 1.05 / 0.05 = 21, and two equal colours give 1, the lowest ratio there is.
double Contrast(Color pA, Color pB) {
  double a = Luminance(pA), b = Luminance(pB);
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

struct ContrastTest : ::testing::Test {
  Harness h;
  void SetUp() override { Resources::SetContentRoot(VK_CONTENT_DIR); }
  static GameObject* Make(const char* pTemplate) {
    auto t = Resources::Load<Template>(pTemplate);
    return t ? Instantiate(*t) : nullptr;
  }
};

// Bold text of the sizes used there: 3 to 1 at least.
TEST_F(ContrastTest, CardTextReadsOnEveryPlayerColour) {
  GameObject* settings = Make("templates/core/settings.json");
  GameObject* card = Make("templates/screens/result_card.json");
  ASSERT_TRUE(settings && card);
  const VkSettings* s = settings->GetComponent<VkSettings>();
  ASSERT_FALSE(s->DarkPlayerColors.empty());
  for (const char* path : {"Points", "Stats/Victories", "Stats/HeartsLost", "Stats/Shots", "Stats/Accuracy",
                           "Stats/Awards/A0", "Stats/Awards/A1", "Stats/Awards/A2"}) {
    Label* label = card->FindChild(path)->GetComponent<Label>();
    ASSERT_NE(label, nullptr) << path;
    // Inside this loop card is a colour and hides the game object of the same name, which is meant
    // again once the loop has ended.
    for (Color card : s->DarkPlayerColors)
      EXPECT_GE(Contrast(label->Color, card), 3.0) << path << " on " << card.r << "," << card.g << "," << card.b;
  }
  Label* rank = card->FindChild("RankBg/Rank")->GetComponent<Label>();
  for (Color badge : s->PlayerColors) EXPECT_GE(Contrast(rank->Color, badge), 3.0) << "rank";
}

TEST_F(ContrastTest, TheGoldBarsFiguresReadEmptyAndFull) {
  GameObject* gold = Make("templates/screens/gold_screen.json");
  ASSERT_NE(gold, nullptr);
  GameObject* bar = gold->FindChild("Safe/Box/Bar");
  ASSERT_NE(bar, nullptr);
  Color text = bar->FindChild("Text")->GetComponent<Label>()->Color;
  // The one text colour has to pass against both backgrounds, since the fill grows beneath it.
  EXPECT_GE(Contrast(text, bar->GetComponent<Image>()->Color), 4.5) << "on the empty bar";
  EXPECT_GE(Contrast(text, bar->FindChild("Fill")->GetComponent<Image>()->Color), 4.5) << "on the gold";
}

}  // namespace
