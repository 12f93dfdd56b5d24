// What the three pass-the-hazard modes share: who can pass the hazard on.
#include <gtest/gtest.h>

#include "ModeFixture.h"
#include "game/versus/modes/VkVersusAlienPetMode.h"
#include "game/versus/modes/VkVersusBombMode.h"
#include "game/versus/modes/VkVersusRocketMode.h"

namespace {

template <typename M> struct PassTraits;
// The bomb's and the rocket's carrier hits to pass; the alien's leash is taken by hitting its holder.
template <> struct PassTraits<VkVersusBombMode> {
  static constexpr const char* Template = "templates/modes/bomb.json";
  static constexpr bool CarrierHits = true;
};
template <> struct PassTraits<VkVersusRocketMode> {
  static constexpr const char* Template = "templates/modes/rocket.json";
  static constexpr bool CarrierHits = true;
};
template <> struct PassTraits<VkVersusAlienPetMode> {
  static constexpr const char* Template = "templates/modes/alien_pet.json";
  static constexpr bool CarrierHits = false;
};

template <typename M> struct PassModes : vktest::ModeRound<M> {
  void SetUp() override {
    vktest::ModeRound<M>::SetUp();
    this->modeTemplate = PassTraits<M>::Template;
  }
};

using Modes = ::testing::Types<VkVersusBombMode, VkVersusRocketMode, VkVersusAlienPetMode>;
TYPED_TEST_SUITE(PassModes, Modes);

// The modes once disagreed: one refused only a dead hitter, the others only one without life.
TYPED_TEST(PassModes, OnlyAHitterAliveWithLifeLeftPassesTheHazard) {
  this->Round({false, false, false});
  this->Go();
  auto* mode = this->mode;
  auto& fighters = this->fighters;
  int carrier = mode->CurrentPlayerIndex();
  ASSERT_GE(carrier, 0);
  int other = (carrier + 1) % 3;
  VkPlayer* hitter = PassTraits<TypeParam>::CarrierHits ? fighters[carrier] : fighters[other];
  VkPlayer* hit = PassTraits<TypeParam>::CarrierHits ? fighters[other] : fighters[carrier];

  hitter->SetCurrentLife(0);  // its last heart gone, its death not yet come
  mode->OnPlayerTouched(hitter, hit);
  EXPECT_EQ(mode->CurrentPlayerIndex(), carrier) << "a hitter without life";

  hitter->SetIsInvincible(false);
  hitter->SetCurrentLife(1);
  hitter->Die(nullptr, E_DeathType::Bomb, "");
  ASSERT_EQ(hitter->State(), E_CharacterState::Dead);
  hitter->SetCurrentLife(3);  // dead, whatever its count says
  mode->OnPlayerTouched(hitter, hit);
  EXPECT_EQ(mode->CurrentPlayerIndex(), carrier) << "a dead hitter";
}

}  // namespace
