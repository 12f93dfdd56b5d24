/*
 * Covers the settings, the item database, costumes and their unlocking, chest odds and the order
 * of arenas. Some tests read the authored content, others build small records by hand to reach the
 * edge cases. Chest progress, coins and costume flags live in the game save, so tests that touch
 * them start a save first. Random choices are checked by seeding the generator and comparing what
 * it gives next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../SaveFixture.h"
#include "game/core/settings/VkConstants.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/saves/VkGameSave.h"
#include "game/core/items/VkItemDatabase.h"
#include "game/core/settings/VkSettings.h"
#include "game/core/items/VkSkinData.h"
#include "game/core/items/VkUnlockData.h"
#include "game/core/items/VkWeaponData.h"

namespace {

class ItemsTest : public DataDirTest {
 protected:
  // Returns null when the template or its settings component is missing, so callers assert on the
  // result before using it.
  VkSettings* StartSettings() {
    auto t = Resources::Load<Template>("templates/core/settings.json");
    GameObject* g = t ? Instantiate(*t) : nullptr;
    return g ? g->GetComponent<VkSettings>() : nullptr;
  }
  VkGameSave* StartSave() {
    auto* s = Spawn<VkGameSave>("GameSave");
    s->Init();
    return s;
  }
  // The next draw of the generator, to tell whether a call drew.
  static int NextDraw() { return Random::Range(0, 1 << 30); }
};

}  // namespace

TEST_F(ItemsTest, SettingsLoadTheItemDatabaseAndMakeThePlayerSlots) {
  VkGameManager* gm = VkGameManager::Instance();
  // The manager outlives single tests, so slots left by an earlier one could pass for those made
  // here.
  gm->PlayerData.clear();
  LogCapture log;
  VkSettings* s = StartSettings();
  ASSERT_TRUE(s);
  EXPECT_EQ(VkSettings::Instance(), s);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  ASSERT_TRUE(s->ItemDatabase && s->Forces && s->LowGravityForces && s->Vocabulary);
  EXPECT_EQ(s->ChestCost, 100);
  EXPECT_EQ(s->GoldChestValue, 30);
  EXPECT_EQ(s->RateUsNbSessions, 7);
  EXPECT_EQ(s->RateUsDays, 3);
  EXPECT_EQ(s->Forces->JumpForces.size(), 2u);

  ASSERT_EQ(gm->PlayerData.size(), 4u);
  ASSERT_EQ(gm->WeaponData.size(), 4u);
  EXPECT_EQ(gm->PlayerColorIndexs, (std::vector<int>{0, 0, 0, 0}));
  for (int i = 0; i < 4; ++i) {
    // Slot 0 is the human player and the others start as bots.
    EXPECT_EQ(gm->PlayerData[i].IsBot, i != 0) << "slot " << i;
    EXPECT_FALSE(gm->PlayerData[i].CostumeData) << "slot " << i;
    ASSERT_TRUE(gm->WeaponData[i]);
    // An empty path shows that the slot holds a record made in memory and not one loaded from a
    // content file.
    EXPECT_EQ(gm->WeaponData[i]->AssetPath(), "");
  }
}

TEST_F(ItemsTest, DefaultsOfTheSettingsAndTheConstants) {
  GameObject* g = GameObject::Create("Settings");
  // Kept inactive so that the component does not wake, and the values read are those of the class
  // and not of the template.
  g->SetActive(false);
  VkSettings* s = g->AddComponent<VkSettings>();
  EXPECT_EQ(s->ChestCost, 100);
  EXPECT_EQ(s->GoldChestValue, 30);
  EXPECT_EQ(s->MaxGoldToGive, 25);
  EXPECT_EQ(s->RateUsNbSessions, 7);
  EXPECT_EQ(s->RateUsDays, 3);
  EXPECT_EQ(s->DashForce, 1500);
  EXPECT_EQ(s->BombForce, Vec2(250, 500));
  EXPECT_EQ(s->GroundLayer, 1);

  EXPECT_EQ(VkConstants::ACHIEVEMENTS_MAX_VALUES.size(), 40u);
  EXPECT_EQ(VkConstants::AchievementMaxValue(E_Achievements::Versus500), 250u);
  EXPECT_EQ(VkConstants::AchievementMaxValue(E_Achievements::Versus1000), 500u);
  EXPECT_EQ(VkConstants::AchievementMaxValue(E_Achievements::CupGold), 1u);
  EXPECT_EQ(VkConstants::AchievementMaxValue(E_Achievements::VersusGhost), 20u);
  EXPECT_EQ(VkConstants::AchievementMaxValue(E_Achievements::Ship3Stars), 3u);
  // 40 is the first value past the table, and the lookup answers 0 instead of reading beyond it.
  EXPECT_EQ(VkConstants::AchievementMaxValue(static_cast<E_Achievements>(40)), 0u);
  EXPECT_EQ(EnumNames<E_Achievements>::List().size(), 40u);
}

// Each row holds the odds and the number of gold chests allowed in a row, where -1 means always
// gold and 0 means no gold. The stored progression selects the row and is clamped to the table, so
// 9 with two rows uses the second and -4 uses the first.
TEST_F(ItemsTest, GoldChestOdds) {
  VkGameSave* save = StartSave();
  struct Case {
    std::vector<VkGoldChestDrawOdds> rows;
    int progression, picked;
    bool gold;
    // Whether the decision used a random number. Cases settled by the row alone must not draw.
    bool draws;
  };
  const Case cases[] = {
      {{{0, -1}}, 0, 0, true, false},           // always gold, whatever the odds
      {{{100, 0}}, 0, 0, false, false},         // never gold
      {{{30, 2}}, 0, 2, false, false},          // two in a row already
      {{{99, 2}}, 0, 1, true, true},            // 99 is always gold
      {{{0, 5}}, 0, 0, false, true},            // 0 never is
      {{{0, 0}, {0, -1}}, 9, 0, true, false},   // past the last row: the last row
      {{{0, -1}, {0, 0}}, -4, 0, true, false},  // a negative stored row: the first row
      {{}, 0, 0, false, false},                 // no rows: a content error, logged
  };
  VkItemDatabase db;
  for (const auto& c : cases) {
    db.MutableChestProgression() = c.rows;
    save->SetProgression(c.progression);
    save->SetGoldChestPicked(c.picked);
    // Seeds, notes the first number, then seeds the same way and makes the call. If the call drew
    // nothing, the next number is that first one again; if it drew, the sequence has moved on.
    Random::Seed(5);
    int expectedNext = NextDraw();
    Random::Seed(5);
    EXPECT_EQ(db.IsGoldChest(), c.gold) << c.rows.size() << " rows, row " << c.progression;
    EXPECT_EQ(NextDraw() != expectedNext, c.draws) << c.rows.size() << " rows, row " << c.progression;
  }
  // The last case left the table empty, and the highest row is the row count less one: 0 - 1 = -1.
  EXPECT_EQ(db.ProgressionMax(), -1);
}

TEST_F(ItemsTest, OddsOf98MissOnARollOf99) {
  StartSave();
  VkItemDatabase db;
  db.MutableChestProgression() = {{98, 3}};
  for (int seed = 0; seed < 2000; ++seed) {
    Random::Seed(seed);
    // Repeats the roll that IsGoldChest makes from the same seed. It runs from 1 to 99, so odds of
    // 99 cannot miss and odds of 98 miss on the 99 alone.
    int roll = Random::Range(0, 99) + 1;
    Random::Seed(seed);
    EXPECT_EQ(db.IsGoldChest(), roll <= 98);
  }
}

TEST_F(ItemsTest, ArenasComeOnceEachAndNeverTwiceInARow) {
  VkItemDatabase db;
  db.MutableMultiMapScenes() = {4, 5, 6};
  // Load comes after the scenes are filled in, since NextMap deals from what it prepares.
  db.Load();
  int last = -1;
  for (int pass = 0; pass < 30; ++pass) {
    std::set<int> seen;
    for (int i = 0; i < 3; ++i) {
      int m = db.NextMap();
      // Also holds between passes: when one ends on 6, the next may not begin with 6.
      EXPECT_NE(m, last);
      seen.insert(m);
      last = m;
    }
    EXPECT_EQ(seen, (std::set<int>{4, 5, 6}));
  }
  VkItemDatabase empty;
  empty.Load();
  // -1 tells the caller that there is no arena to load.
  EXPECT_EQ(empty.NextMap(), -1);
}

TEST_F(ItemsTest, EveryAuthoredCostumeIsAvailable) {
  VkGameSave* save = StartSave();
  auto skins = Resources::LoadData<VkSkinData>("data/items/skins.json");
  ASSERT_TRUE(skins);
  ASSERT_EQ(skins->Characters().size(), 2u);
  int count = 0;
  for (const auto& character : skins->Characters())
    for (const auto& costume : character->Costumes()) {
      ASSERT_TRUE(costume);
      EXPECT_FALSE(costume->SpriteName().empty());
      EXPECT_TRUE(costume->IsUnlocked()) << costume->ToString();
      ++count;
    }
  EXPECT_EQ(count, 4);
  // The unlocker only deals in locked costumes, and the authored set has none.
  EXPECT_FALSE(skins->CreateUnlocker()->CanUnlock());
  EXPECT_EQ(skins->CostumeAt(1, 1)->ToString(), "angel");
  // A character or costume index outside the lists gives null, and so does a negative one.
  EXPECT_EQ(skins->CostumeAt(2, 0), nullptr);
  EXPECT_EQ(skins->CostumeAt(0, -1), nullptr);

  // The flag goes to the progress save under the sprite's name; the file is not written.
  skins->CostumeAt(0, 0)->SetIsUnlocked(true);
  // The key is the sprite name followed by "CU".
  EXPECT_TRUE(save->GetBool("knightCU", false));
}

TEST_F(ItemsTest, CostumeWithoutSpriteIsLockedAndHasNoName) {
  VkGameSave* save = StartSave();
  VkCostumeData unnamed;
  EXPECT_EQ(unnamed.ToString(), "");
  EXPECT_FALSE(unnamed.IsUnlocked());
  unnamed.SetIsUnlocked(true);
  EXPECT_FALSE(save->GetBool("CU", false));
  EXPECT_EQ(unnamed.RightHandColor(), Color(250 / 255.0f, 230 / 255.0f, 180 / 255.0f, 1));
}

TEST_F(ItemsTest, UnlockerGivesEachLockedCostumeOnceAndPaysTheChest) {
  ASSERT_TRUE(StartSettings());
  VkGameSave* save = StartSave();
  // Each unlock costs the chest price of 100 from the settings, so two of them turn 250 coins into
  // 50. Each also moves the progression on by one and uses up one of the two unlocks left.
  save->SetCoins(250);
  // The authored costume has a sprite and so counts as unlocked, while the two bare records have
  // none and count as locked. That is why the unlocker holds 2 of the 3.
  auto named = Resources::LoadData<VkCostumeData>("data/items/costumes/ninja.json");
  auto lockedA = std::make_shared<VkCostumeData>();
  auto lockedB = std::make_shared<VkCostumeData>();
  VkSkinData skins;
  skins.ImportSecret({named, lockedA, lockedB});
  VkGameManager::Instance()->SetNbUnlocksLeft(2);

  auto unlocker = skins.CreateUnlocker();
  ASSERT_EQ(unlocker->Count(), 2);
  EXPECT_EQ(unlocker->AllSkins(), &skins);
  // Collects pointers, because the two locked records have no names to tell them apart; a set of
  // size 2 proves that neither came twice.
  std::set<VkCostumeData*> given;
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(unlocker->CanUnlock());
    auto c = unlocker->Unlock();
    ASSERT_TRUE(c);
    EXPECT_NE(c, named);
    given.insert(c.get());
  }
  EXPECT_EQ(given.size(), 2u);
  EXPECT_FALSE(unlocker->CanUnlock());
  EXPECT_EQ(VkGameManager::Instance()->NbUnlocksLeft(), 0);
  EXPECT_EQ(save->Coins(), 50);
  EXPECT_EQ(save->Progression(), 2);
  EXPECT_TRUE(save->GetBool("CU", false));

  // Nothing left: nothing drawn, nothing paid.
  EXPECT_EQ(unlocker->Unlock(), nullptr);
  EXPECT_EQ(save->Coins(), 50);
  EXPECT_EQ(save->Progression(), 2);
}

TEST_F(ItemsTest, PrizePickerDrawsLockedCostumesOnly) {
  auto named = Resources::LoadData<VkCostumeData>("data/items/costumes/knight.json");
  auto locked = std::make_shared<VkCostumeData>();
  VkRandomPrizePicker picker({named, locked, named});
  EXPECT_EQ(picker.PickCostume(), locked);
  // The picker removes what it has given, so the single locked costume cannot come again.
  EXPECT_EQ(picker.PickCostume(), nullptr);
  std::vector<std::shared_ptr<VkIPrize>> none;
  EXPECT_EQ(VkRandomPrizePicker::PickPrize(none), nullptr);
}

TEST_F(ItemsTest, RecordsAndWeaponsReadAsTexts) {
  auto blaster = Resources::LoadData<VkWeaponData>("data/items/weapons/blaster.json");
  ASSERT_TRUE(blaster);
  EXPECT_EQ(blaster->ToString(), "Blaster");
  // rfind with a start of 0 can only match at the beginning, so a result of 0 means that the path
  // starts with the weapons folder.
  EXPECT_EQ(blaster->AssetPath().rfind(std::string(VkConstants::PATH_WEAPONS) + "/", 0), 0u);
  // Channels are bytes divided by 255, so the expected colour is written the same way to compare
  // equal.
  EXPECT_EQ(blaster->AttackColor(), Color(1, 0x60 / 255.0f, 0x40 / 255.0f, 1));
  // A record without a name reads as an empty text.
  EXPECT_EQ(VkWeaponData().ToString(), "");
  EXPECT_EQ(VkUnlockData(100, E_UnlockType::Costume).ToString(), "100 Costume");
  EXPECT_EQ(VkGoldChestDrawOdds(30, 2).ToString(), "30 - 2");
}
