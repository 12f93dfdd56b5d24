/*
 * Checks the heart stealer mode, where a hit moves one heart from the victim to the shooter, or
 * breaks it when the shooter's row is full. A fighter's life and its row of heart objects are
 * separate, so the tests compare both. Broken hearts and steal sounds are counted by walking the
 * mode's pools, and increments of the achievement are collected by a recorder that SetUp installs.
 * Hits come from a real shot, from Touch on the victim, or from a direct call of OnHeartStolen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModeFixture.h"
#include "SeededModeRounds.h"
#include "engine/design/MnPooledSfx.h"
#include "game/core/fx/VkPooledFx.h"
#include "game/characters/look/VkHudHealth.h"
#include "game/versus/VkMultiplayerData.h"
#include "game/versus/modes/VkVersusHeartStealerMode.h"

namespace {

// Counts the increments the stock recorder drops.
class CountingAchievements : public vktest::RecordingAchievements {
 public:
  int hearts = 0;
  void IncrementValue(E_Achievements pAchievement, uint32_t pValue) override {
    if (pAchievement == E_Achievements::VersusHearts) hearts += static_cast<int>(pValue);
  }
};

struct HeartStealer : vktest::ModeRound<VkVersusHeartStealerMode> {
  // Shared with the service manager, so the test can read the count while the mode reports to the
  // same object.
  std::shared_ptr<CountingAchievements> counting = std::make_shared<CountingAchievements>();
  void SetUp() override {
    // The base SetUp goes first, so the counting recorder installed below is the one left in
    // place.
    ModeRound::SetUp();
    modeTemplate = "templates/modes/heart_stealer.json";
    VkServiceManager::Instance()->SetAchievements(counting);
  }
  // Can be lower than the fighter's life, because a row shows at most three hearts.
  int Shown(int pSlot) const { return mode->HeartContainer(pSlot)->Count(); }
  // Active broken-heart effects of a colour and steal sounds.
  int Broken(int pColor) const { return ActiveIn<VkPooledFxWithSfx>(mode->_brokenHeartsPools[pColor].Get()); }
  // A steal sound stops at once with no sound device: count the ones moved to a heart.
  int Steals() const {
    int n = 0;
    // Get gives null past the last pooled sound, which ends the loop. A sound still at the pool's
    // own x has not been played for a heart.
    for (int i = 0; auto* sfx = mode->_stealHeartPool->Get<MorvinEngine::Design::MnPooledSfx>(i); ++i)
      n += sfx->GetTransform().Position().x != mode->_stealHeartPool->GetTransform().Position().x;
    return n;
  }
  template <typename T> static int ActiveIn(MorvinEngine::Design::MnPool* pPool) {
    int n = 0;
    for (int i = 0; T* c = pPool->Get<T>(i); ++i) n += c->GetGameObject()->ActiveInHierarchy();
    return n;
  }
  // Fighter 0 shoots fighter 1 on the arena.
  void Shot() {
    // Fighter 1 stands to the right of fighter 0, so the shooter has to face that way; the 0.6
    // seconds below let the bullet arrive.
    fighters[0]->SetDirection(1);
    Shooter(0)->Shoot();
    h.StepSeconds(0.6);
  }
};

TEST_F(HeartStealer, FightersAreTheirOwnTeamWithStealGunsAndAHeartRowInTheirColour) {
  Round({false, true, true});
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(fighters[i]->Team, i);
    EXPECT_EQ(versus[i]->Gun()->BulletLayer(), settings->LayerMultiplayerBullet);
    EXPECT_FALSE(versus[i]->Gun()->IsHarmless());
    EXPECT_FALSE(fighters[i]->IsInvincible());
    EXPECT_FALSE(fighters[i]->GetComponentInChildren<VkHudHealth>(true)->IsEnabled()) << "the row replaces the readout";
    VkMultiHeartContainer* row = mode->HeartContainer(i);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Count(), 3);
    EXPECT_EQ(row->GetTransform().Parent(), &fighters[i]->GetTransform());
    for (int k = 0; k < 3; ++k) {
      VkMultiHeart* heart = row->Heart(k);
      EXPECT_EQ(heart->_renderer->Color(), manager->GetPlayerColor(i));
      // Each fighter has its own block of 100 and each heart its own pair, so rows do not
      // interleave. Fighter 0 uses 550 down to 545; fighter 1's third heart has its back at 446
      // and its front at 445.
      EXPECT_EQ(heart->_backRenderer->SortingOrder(), 550 - 100 * i - 2 * k);
      EXPECT_EQ(heart->_renderer->SortingOrder(), 550 - 100 * i - 2 * k - 1);
      EXPECT_EQ(heart->GetTransform().Parent(), nullptr) << "a heart lags behind its anchor";
    }
  }
  // The hearts follow their fighter.
  fighters[2]->GetTransform().SetPosition(Vec3(2.5f, kFloor, 0));
  h.StepSeconds(1);
  // Heart 1 is the middle one of three, so its x should match the fighter's own. The second of
  // stepping gives it time to catch up.
  Vec3 at = mode->HeartContainer(2)->Heart(1)->GetTransform().Position();
  EXPECT_NEAR(at.x, 2.5f, 0.05f);
}

struct StealCase {
  const char* name;
  int thiefLife, victimLife, fullLife, damage;
  bool humanThief;
  int thiefAfter, victimAfter;
  // When true, no steal sound is moved either: a hit gives one effect or the other.
  bool broken;  // the heart breaks in the victim's colour instead of flying to the thief
};
struct HeartStealerSteal : HeartStealer, ::testing::WithParamInterface<StealCase> {};

TEST_P(HeartStealerSteal, AHitMovesTheVictimsHeartToTheThiefOrBreaksIt) {
  const StealCase& c = GetParam();
  Round({!c.humanThief, true});
  for (VkPlayer* f : fighters) f->Life = c.fullLife;
  fighters[0]->SetCurrentLife(c.thiefLife);
  fighters[1]->SetCurrentLife(c.victimLife);
  // Setting lives directly bypasses the mode, so the rows are brought in line by hand; otherwise
  // they would still show the hearts from the start of the round.
  for (int i = 0; i < 2; ++i) mode->HeartContainer(i)->Follow(fighters[i]->CurrentLife(), {});
  versus[0]->Gun()->Damages = c.damage;
  Go();
  Shot();
  EXPECT_EQ(fighters[0]->CurrentLife(), c.thiefAfter);
  EXPECT_EQ(fighters[1]->CurrentLife(), c.victimAfter);
  EXPECT_EQ(Shown(0), std::min(c.thiefAfter, 3));
  // An overkill leaves a negative life, here down to -2, while the row cannot go below zero
  // hearts; hence the clamp at both ends.
  EXPECT_EQ(Shown(1), std::clamp(c.victimAfter, 0, 3));
  EXPECT_EQ(Broken(manager->PlayerColorIndexs[1]), c.broken ? 1 : 0);
  EXPECT_EQ(Steals(), c.broken ? 0 : 1);
  EXPECT_EQ(counting->hearts, c.humanThief ? 1 : 0) << "a human thief counts, whether the heart went or broke";
  if (c.victimAfter <= 0) { EXPECT_EQ(fighters[1]->State(), E_CharacterState::Dead); }
}

// The thief gains at most one heart however large the damage: with 2 damage the victim goes from 3
// to 1 and the thief from 2 to 3. In the five-life case a thief at 3 of 5 still breaks the heart,
// so the limit is the three hearts shown and not the full life.
INSTANTIATE_TEST_SUITE_P(Versus, HeartStealerSteal,
                         ::testing::Values(StealCase{"ThiefWithRoom", 2, 3, 3, 1, true, 3, 2, false},
                                           StealCase{"FullThiefBreaksIt", 3, 3, 3, 1, true, 3, 2, true},
                                           StealCase{"BotThief", 1, 3, 3, 1, false, 2, 2, false},
                                           StealCase{"KillTakesTheLastHeart", 1, 1, 3, 1, true, 2, 0, false},
                                           StealCase{"TwoDamageEmptiesTwoHearts", 2, 3, 3, 2, true, 3, 1, false},
                                           StealCase{"OverkillEmptiesTheRow", 2, 1, 3, 3, true, 3, -2, false},
                                           StealCase{"FiveLivesShowAtMostThree", 3, 5, 5, 1, true, 3, 4, true}),
                         [](const auto& pInfo) { return std::string(pInfo.param.name); });

TEST_F(HeartStealer, TheStolenHeartFliesFromTheVictimToTheThiefsAnchor) {
  Round({false, true});
  fighters[0]->SetCurrentLife(2);
  mode->HeartContainer(0)->Follow(2, {});
  Go();
  // Touching the victim directly takes no time, so the heart can be caught at its starting point
  // before it moves.
  fighters[1]->Touch(fighters[0], 1, false, E_DeathType::Bullet, "");
  // The thief shows two hearts, at indices 0 and 1, so the stolen one fills index 2.
  VkMultiHeart* heart = mode->HeartContainer(0)->Heart(2);
  ASSERT_TRUE(heart->GetGameObject()->ActiveSelf());
  EXPECT_NEAR(heart->GetTransform().Position().x, -1.2f + 0.3f, 0.05f) << "it starts where the victim's last heart was";
  h.StepSeconds(1.5);
  // The third heart sits 0.3 to the right of its fighter's x, so the flight goes from -0.9 beside
  // the victim to -3.3 beside the thief.
  EXPECT_NEAR(heart->GetTransform().Position().x, -3.6f + 0.3f, 0.05f);
}

TEST_F(HeartStealer, GhostsAndHitsFromNoPlayerStealNothing) {
  Round({false, true});
  Go();
  fighters[1]->SetIsGhost(true);
  // The thief comes first and the victim second: a ghost thief here, and no thief at all in the
  // next call.
  mode->OnHeartStolen(fighters[1], fighters[0]);
  mode->OnHeartStolen(nullptr, fighters[0]);
  EXPECT_EQ(Shown(0), 3);
  EXPECT_EQ(Shown(1), 3);
  EXPECT_EQ(counting->hearts, 0);
}

TEST_F(HeartStealer, InvisibleRoundsRevealTheThiefAndHideTheVictimAfterEachSteal) {
  Round({false, true, true}, E_Option::On);
  Go();
  for (auto& v : versus) EXPECT_FALSE(v->IsShown());
  fighters[1]->Touch(fighters[0], 1, false, E_DeathType::Bullet, "");
  EXPECT_TRUE(versus[0]->IsShown());
  EXPECT_FALSE(versus[1]->IsShown());
  // The thief is seen for one BlinkDuration; the extra 0.1 steps past its end.
  h.StepSeconds(settings->BlinkDuration + 0.1);
  EXPECT_FALSE(versus[0]->IsShown());
  // A kill reveals the killer too.
  fighters[2]->Touch(fighters[1], fighters[2]->CurrentLife(), true, E_DeathType::Bullet, "");
  EXPECT_TRUE(versus[1]->IsShown());
  EXPECT_EQ(Shown(2), 0);
}

TEST(HeartStealerAsset, ItsTemplateCarriesTheMode) {
  Harness h;
  Resources::SetContentRoot(VK_CONTENT_DIR);
  auto data = Resources::LoadData<VkMultiplayerData>("data/modes/heart_stealer.json");
  ASSERT_TRUE(data && data->GameModePrefab());
  GameObject* made = Instantiate(*data->GameModePrefab());
  auto* mode = dynamic_cast<VkVersusHeartStealerMode*>(made->GetComponentInChildren<VkIMultiplayerGameMode>(true));
  ASSERT_NE(mode, nullptr);
  // There must be one pool per player colour, because a broken heart takes its victim's colour as
  // the index. When no settings are loaded, six are expected.
  EXPECT_EQ(mode->_brokenHeartsPools.size(), VkSettings::Instance() ? VkSettings::Instance()->PlayerColors.size() : 6u);
  for (auto& pool : mode->_brokenHeartsPools) EXPECT_NE(pool.Get(), nullptr);
}

VK_SEEDED_MODE_ROUNDS(HeartStealerRounds, "data/modes/heart_stealer.json");

}  // namespace
