/*
 * Exercises versus modifiers from the single option each one writes up to the random presets built
 * from them. VkModifierFactory supplies the modifiers, VkPreset::CreatePreset draws some of them
 * for a mode from the clashdome's odds and a weight array, and SetOptions writes the result into
 * the shared VkMultiHelper::RoundOptions(). Because drawing is random, those tests repeat it and
 * check either a rule that holds on each draw or a frequency within a tolerance.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "VersusFixture.h"
#include "game/menus/data/VkClashdomeData.h"
#include "game/versus/VkModifiers.h"
#include "game/versus/VkPreset.h"

namespace {

using M = E_Modifier;
using ModifiersTest = VersusTest;

std::vector<M> Types(const std::vector<const VkIModifier*>& pModifiers) {
  std::vector<M> types;
  for (const VkIModifier* m : pModifiers) types.push_back(m->Type());
  return types;
}

// Lives to the end of the full expression that reads it.
std::unique_ptr<VkClashdomeData> Clashdome(std::vector<int> pOdds, std::vector<M> pAvailable) {
  auto data = std::make_unique<VkClashdomeData>();
  // The index is the number of modifiers and the value its weight: {0, 0, 1} always asks for two,
  // {1, 0, 0} for none.
  data->NbModifiersOdds = std::move(pOdds);
  data->AvailableModifier = std::move(pAvailable);
  return data;
}

const std::array<int, 8> kOnes{1, 1, 1, 1, 1, 1, 1, 1};

}  // namespace

TEST_F(ModifiersTest, EachModifierWritesItsOwnRoundOptionAndNoOther) {
  struct Case {
    M type;
    E_Option VkMultiPlayerOptions::*option;
  } cases[] = {
      {M::SpeedUp, &VkMultiPlayerOptions::SpeedUp},       {M::Jetpack, &VkMultiPlayerOptions::Jetpack},
      {M::Trampoline, &VkMultiPlayerOptions::AutoJump},   {M::Invisible, &VkMultiPlayerOptions::Invisible},
      {M::ShortRange, &VkMultiPlayerOptions::ShortRange}, {M::LowGravity, &VkMultiPlayerOptions::LowGravity},
      {M::FastBullet, &VkMultiPlayerOptions::FastBullet}, {M::ShootBehind, &VkMultiPlayerOptions::ShootBehind}};
  for (auto& c : cases) {
    // The round options are shared, so without this reset the option set by the previous case
    // would still be on and break the comparison.
    VkMultiHelper::RoundOptions() = VkMultiPlayerOptions{};
    const VkIModifier* m = VkModifierFactory::CreateModifier(c.type);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->Type(), c.type);
    m->Set(E_Option::On);
    VkMultiPlayerOptions expected;
    expected.*c.option = E_Option::On;
    // All eight options are compared with a default set in which one is on, so a modifier that
    // also touches a neighbour's option fails here.
    for (auto& other : cases)
      EXPECT_EQ(VkMultiHelper::RoundOptions().*other.option, expected.*other.option) << EnumName(c.type);
    EXPECT_EQ(VkMultiHelper::RoundOptions().Ghost, E_Option::Off);
    EXPECT_EQ(VkMultiHelper::RoundOptions().Handicap, E_Option::Off);
  }
  EXPECT_FALSE(VkModifierFactory::CreateModifier(M::None));
  // 8 is past the last index of the eight-entry weight arrays; the factory answers such a value
  // with null, as it does None.
  EXPECT_FALSE(VkModifierFactory::CreateModifier(static_cast<M>(8)));
}

TEST_F(ModifiersTest, IncompatibilityIsSymmetricAsListed) {
  EXPECT_EQ(VkModifierFactory::CreateModifier(M::Trampoline)->IncompatibleModifiers(),
            (std::vector<M>{M::Invisible, M::ShortRange, M::ShootBehind}));
  EXPECT_TRUE(VkModifierFactory::CreateModifier(M::Jetpack)->IncompatibleModifiers().empty());
  EXPECT_TRUE(VkModifierFactory::CreateModifier(M::LowGravity)->IncompatibleModifiers().empty());
  int pairs = 0;
  for (M a : VkModifierFactory::InOptionOrder())
    for (M b : VkModifierFactory::CreateModifier(a)->IncompatibleModifiers()) {
      const auto& back = VkModifierFactory::CreateModifier(b)->IncompatibleModifiers();
      EXPECT_NE(std::find(back.begin(), back.end(), a), back.end()) << EnumName(a) << " " << EnumName(b);
      ++pairs;
    }
  // Each pair is met once from either side, so 16 stands for eight incompatible pairs.
  EXPECT_EQ(pairs, 16);
}

TEST_F(ModifiersTest, PresetsHoldOnlyAllowedCompatibleModifiersInTheDrawnCount) {
  auto both = Mode("duel", {M::SpeedUp, M::FastBullet});
  auto all = Mode("all", VkModifierFactory::InOptionOrder());
  for (int i = 0; i < 50; ++i) {
    EXPECT_TRUE(
        VkPreset::CreatePreset(*Clashdome({1, 0, 0}, {M::SpeedUp, M::FastBullet}), both, kOnes).Modifiers().empty());
    // Odds that are all zero give no modifiers instead of failing.
    EXPECT_TRUE(VkPreset::CreatePreset(*Clashdome({0, 0, 0}, {M::SpeedUp}), both, kOnes).Modifiers().empty());
    // A modifier must be allowed by both the clashdome and the mode. Jetpack is not among this
    // mode's modifiers, so nothing is left to draw although two are asked for.
    EXPECT_TRUE(VkPreset::CreatePreset(*Clashdome({0, 0, 1}, {M::Jetpack}), both, kOnes).Modifiers().empty());
    // Two are asked for, but SpeedUp and FastBullet exclude each other, so the draw stops at one.
    EXPECT_EQ(
        VkPreset::CreatePreset(*Clashdome({0, 0, 1}, {M::SpeedUp, M::FastBullet}), both, kOnes).Modifiers().size(), 1u);

    VkPreset p = VkPreset::CreatePreset(*Clashdome({0, 0, 0, 1}, VkModifierFactory::InOptionOrder()), all, kOnes);
    EXPECT_EQ(p.GameMode(), all);
    EXPECT_EQ(p.Modifiers().size(), 3u);  // Jetpack and LowGravity go with any other
    for (const VkIModifier* a : p.Modifiers())
      for (M b : a->IncompatibleModifiers()) EXPECT_EQ(std::ranges::count(Types(p.Modifiers()), b), 0);
  }
}

TEST_F(ModifiersTest, TheFirstPickFollowsTheWeights) {
  auto mode = Mode("pair", {M::Trampoline, M::Jetpack});
  // Index 2 is Trampoline's weight. Against Jetpack's 1 it should win 5 of 6 draws, about 500 of
  // 600; the tolerance of 0.05 allows 30 draws either way.
  std::array<int, 8> weights{1, 1, 5, 1, 1, 1, 1, 1};
  int trampoline = 0;
  const int draws = 600;
  for (int i = 0; i < draws; ++i) {
    VkPreset p = VkPreset::CreatePreset(*Clashdome({0, 1}, {M::Trampoline, M::Jetpack}), mode, weights);
    trampoline += p.Modifiers().at(0)->Type() == M::Trampoline;
  }
  EXPECT_NEAR(trampoline / double(draws), 5.0 / 6, 0.05);
}

TEST_F(ModifiersTest, CandidatesWhoseWeightsAreAllZeroAreStillDrawn) {
  std::array<int, 8> zeros{};
  // With a total weight of zero a weighted pick has nothing to go by, yet both candidates must
  // still come out. The preset below checks the same through the whole path.
  auto drawn = VkModifierFactory::Draw({M::Jetpack, M::LowGravity}, zeros, 2);
  EXPECT_EQ(drawn.size(), 2u);
  auto mode = Mode("pair", {M::Jetpack, M::LowGravity});
  VkPreset p = VkPreset::CreatePreset(*Clashdome({0, 0, 1}, {M::Jetpack, M::LowGravity}), mode, zeros);
  EXPECT_EQ(p.Modifiers().size(), 2u);
}

TEST_F(ModifiersTest, APresetSetsItsModeAndModifiersOn) {
  auto mode = Mode("m");
  VkPreset p(mode,
             {VkModifierFactory::CreateModifier(M::Trampoline), VkModifierFactory::CreateModifier(M::LowGravity)});
  p.SetOptions();
  EXPECT_EQ(VkMultiHelper::RoundOptions().GameMode, mode);
  EXPECT_EQ(VkMultiHelper::RoundOptions().AutoJump, E_Option::On);
  EXPECT_EQ(VkMultiHelper::RoundOptions().LowGravity, E_Option::On);
  EXPECT_EQ(VkMultiHelper::RoundOptions().Jetpack, E_Option::Off);
}
