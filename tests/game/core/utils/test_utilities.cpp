#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Harness.h"
#include "game/core/utils/VkExcludedListComparer.h"
#include "game/core/utils/VkFormat.h"
#include "game/core/utils/VkMath.h"
#include "game/core/utils/VkPreviousBool.h"
#include "game/core/utils/VkRandomHelper.h"

namespace {

// The next draw of the generator, to tell whether a call drew.
int NextDraw() { return Random::Range(0, 1 << 30); }

}  // namespace

TEST(RandomHelper, PickTable) {
  struct Case {
    std::vector<int> weights;
    int expected;  // -2: any index of a positive weight
  };
  const Case cases[] = {
      {{}, -1}, {{0, 0, 0}, -1}, {{0, 5, 0}, 1}, {{-3, 2}, -1}, {{-5, -1}, -1}, {{7}, 0},
  };
  for (const auto& c : cases)
    for (int n = 0; n < 20; ++n)
      EXPECT_EQ(VkRandomHelper::Pick(c.weights), c.expected) << "case of size " << c.weights.size();
}

TEST(RandomHelper, NothingToPickMakesNoDraw) {
  for (std::vector<int> w : {std::vector<int>{}, {0, 0}, {-4, 1}}) {
    Random::Seed(7);
    int expected = NextDraw();
    Random::Seed(7);
    EXPECT_EQ(VkRandomHelper::Pick(w), -1);
    EXPECT_EQ(NextDraw(), expected);
  }
}

TEST(RandomHelper, DrawsFollowTheRunningTotal) {
  // {1, 3}: a draw of 0 gives 0, draws of 1..3 give 1; over many seeds both show in proportion.
  int counts[2] = {0, 0};
  for (int seed = 0; seed < 4000; ++seed) {
    Random::Seed(seed);
    int r = Random::Range(0, 4);
    Random::Seed(seed);
    int pick = VkRandomHelper::Pick(std::vector<int>{1, 3});
    ASSERT_EQ(pick, r == 0 ? 0 : 1) << "draw " << r;
    counts[pick]++;
  }
  EXPECT_NEAR(counts[0] / 4000.0, 0.25, 0.03);
}

TEST(PreviousBool, ZeroAllowedAlternatesDrawAndForcedFlip) {
  Random::Seed(3);
  VkPreviousBool b;
  for (int i = 0; i < 50; ++i) {
    bool drawn = b.Flip(0);
    EXPECT_NE(b.Flip(0), drawn);
  }
}

TEST(PreviousBool, RunsStayShort) {
  // A forced result restarts the run at 0, so it and pMaxAllowed + 1 equal draws can follow each other.
  for (int maxAllowed : {0, 1, 2, 4}) {
    Random::Seed(11 + maxAllowed);
    VkPreviousBool b;
    bool last = false;
    int run = 0, longest = 0;
    for (int i = 0; i < 4000; ++i) {
      bool v = b.Flip(maxAllowed);
      run = (i > 0 && v == last) ? run + 1 : 1;
      longest = std::max(longest, run);
      last = v;
    }
    EXPECT_LE(longest, maxAllowed + 2) << "max allowed " << maxAllowed;
  }
}

TEST(PreviousBool, FourthCallAfterThreeEqualDrawsFlipsWithoutDrawing) {
  for (int seed = 0; seed < 500; ++seed) {
    Random::Seed(seed);
    int d1 = Random::Range(0, 2), d2 = Random::Range(0, 2), d3 = Random::Range(0, 2);
    int after = NextDraw();
    if (d1 != d2 || d2 != d3) continue;
    Random::Seed(seed);
    VkPreviousBool p;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(p.Flip(2), d1 == 1);
    EXPECT_EQ(p.Flip(2), d1 != 1);  // forced: the opposite
    EXPECT_EQ(NextDraw(), after);   // and no draw was made
    return;
  }
  FAIL() << "no seed with three equal draws";
}

TEST(VkMathTest, CircleIntersectionEdges) {
  struct Case {
    Vec2 a, b;
    float r1, r2;
    bool hit;
  };
  const Case cases[] = {
      {{0, 0}, {2, 0}, 1, 1, true},         // touching
      {{0, 0}, {2.0001f, 0}, 1, 1, false},  // just apart
      {{0, 0}, {0, 0}, 0, 0, true},         // two points at one place
      {{1, 1}, {2, 2}, 0.8f, 0.7f, true},  {{-3, 0}, {3, 0}, 2, 2, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VkMath::CircleIntersects(c.a, c.b, c.r1, c.r2), c.hit) << c.b.x;
    EXPECT_EQ(VkMath::CircleIntersects(c.b, c.a, c.r2, c.r1), c.hit);
  }
}

TEST(VkMathTest, SideSignOfALine) {
  Vec2 origin{1, 1}, right{1, 0};
  EXPECT_EQ(VkMath::SideSign({5, 3}, origin, right), -1.0f);  // above, y up
  EXPECT_EQ(VkMath::SideSign({5, -3}, origin, right), 1.0f);  // below
  EXPECT_EQ(VkMath::SideSign({9, 1}, origin, right), 1.0f);   // on the line
  EXPECT_EQ(VkMath::SideSign({1, 1}, origin, {0, 0}), 1.0f);  // no direction: on the line
  EXPECT_EQ(VkMath::SideSign({2, 5}, origin, {0, 1}), 1.0f);  // right of an upward line
}

TEST(ExcludedListComparer, SortsFromLargestToSmallest) {
  std::vector<int> v{3, 7, 5, -1, 7};
  std::sort(v.begin(), v.end(), VkExcludedListComparer());
  EXPECT_EQ(v, (std::vector<int>{7, 7, 5, 3, -1}));
  VkExcludedListComparer c;
  EXPECT_LT(c.Compare(5, 2), 0);
  EXPECT_EQ(c.Compare(4, 4), 0);
  EXPECT_GT(c.Compare(2, 5), 0);
}

TEST(Format, PlaceholdersAndPatterns) {
  EXPECT_EQ(VkFormat::Format("{0}\n{1}", "Corrupted", "Try again"), "Corrupted\nTry again");
  EXPECT_EQ(VkFormat::Format("{0:00}/{1}", 7, 25), "07/25");
  EXPECT_EQ(VkFormat::Format("{0:00}/{1}", 123, 25), "123/25");
  EXPECT_EQ(VkFormat::Format("{0:00}", -3), "-03");
  EXPECT_EQ(VkFormat::Format("{0:" + std::string(70, '0') + "}", -7), "-" + std::string(69, '0') + "7")
      << "a long pattern is not cut short";
  EXPECT_EQ(VkFormat::Format("{0:0.0}", 1e80).size(), 83u);
  EXPECT_EQ(VkFormat::Format("{0} - {1}", 30, -1), "30 - -1");
  EXPECT_EQ(VkFormat::Format("{1} {0} {1}", "a", "b"), "b a b");
  EXPECT_EQ(VkFormat::Format("{0:0.0}", 2.25f), "2.2");  // round half to even of the binary value
  EXPECT_EQ(VkFormat::Format("{0:0.00}", 3), "3.00");
  EXPECT_EQ(VkFormat::Format("{0}", true), "True");
  // Faults in the pattern keep the text as written.
  EXPECT_EQ(VkFormat::Format("{2} {x} {0", 1), "{2} {x} {0");
  EXPECT_EQ(VkFormat::Format("{{0}} {0}", 5), "{0} 5");
}
