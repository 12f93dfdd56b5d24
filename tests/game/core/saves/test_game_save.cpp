/*
 * Tests the player's progress in VkGameSave: default values, what comes back in the next run,
 * limits on gold, paying for chests and spotting a save from another device. Tests either go
 * through the typed getters and setters or use the raw keys to see or plant the stored number.
 * Saving writes the file "progress", which SaveFile reads back independently of the class under
 * test. The last tests cover the index check and the authored templates.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "../SaveFixture.h"
#include "game/core/saves/VkGameOptions.h"
#include "game/core/saves/VkGameSave.h"
#include "game/core/settings/VkSettings.h"
#include "platform/device/Device.h"

namespace {

class GameSaveTest : public DataDirTest {
 protected:
  // Listeners are attached before Init so that the write of a fresh save is recorded too. The
  // counter and the event list keep growing, so tests clear them before the step they want to
  // measure.
  VkGameSave* Start() {
    auto* s = Spawn<VkGameSave>("GameSave");
    s->OnBeginSave.Add([this] { events.push_back("Begin"); });
    s->OnSaveSucceed.Add([this] { events.push_back("Succeed"); });
    s->OnSaveFailed.Add([this] { events.push_back("Failed"); });
    s->OnCoinsChanged.Add([this] { ++coinsChanged; });
    s->Init();
    return s;
  }
  // The settings of the start-up scene, with their authored economy.
  VkSettings* StartSettings() {
    // Gives null if the template or its component is missing, so a caller has to assert on the
    // result before relying on the economy.
    auto t = Resources::Load<Template>("templates/core/settings.json");
    EXPECT_TRUE(t);
    GameObject* g = t ? Instantiate(*t) : nullptr;
    return g ? g->GetComponent<VkSettings>() : nullptr;
  }

  std::vector<std::string> events;
  int coinsChanged = 0;
};

}  // namespace

TEST_F(GameSaveTest, FreshProgressHoldsEveryKeyWithItsDefault) {
  VkGameSave* s = Start();
  EXPECT_EQ(events, (std::vector<std::string>{"Succeed"}));
  // Every getter stores its default; the version stays absent and does not stop the write.
  EXPECT_EQ(s->DeviceId(), Device::UniqueIdentifier());
  EXPECT_TRUE(s->FirstLaunch());
  EXPECT_FALSE(s->DidTutorial());
  EXPECT_FALSE(s->HasWatchedEnd());
  EXPECT_EQ(s->Coins(), 0);
  EXPECT_EQ(s->Progression(), 0);
  EXPECT_EQ(s->GoldChestPicked(), 0);
  EXPECT_FALSE(s->GameVersion().has_value());
  EXPECT_EQ(s->LastCupPlayed(), 0);
  EXPECT_EQ(s->LastPlayedLevel(), 1);
  EXPECT_EQ(s->LastPlayedCharacter(), 0);
  EXPECT_EQ(s->LastPlayedColor(), 0);
  EXPECT_TRUE(s->CanShowRateUs());
  EXPECT_EQ(s->Sessions(), 0);
  events.clear();
  s->Save(true);
  EXPECT_EQ(events, (std::vector<std::string>{"Begin", "Succeed"}));

  SaveFile f(File("progress"));
  ASSERT_TRUE(f.read);
  const std::pair<const char*, int> ints[] = {{"CNS", 0}, {"PRN", 0},  {"GCP", 0},   {"LPC", 0},
                                              {"LPL", 1}, {"LPCH", 0}, {"LPCOL", 0}, {"SSIO", 0}};
  for (auto& [key, value] : ints) {
    ASSERT_TRUE(f.ints.Find(key)) << key;
    EXPECT_EQ(*f.ints.Find(key), value) << key;
  }
  const std::pair<const char*, bool> bools[] = {{"FL", true}, {"TUT", false}, {"WE", false}, {"CSRU", true}};
  for (auto& [key, value] : bools) {
    ASSERT_TRUE(f.bools.Find(key)) << key;
    EXPECT_EQ(*f.bools.Find(key), value) << key;
  }
  ASSERT_TRUE(f.strings.Find("DID"));
  EXPECT_EQ(f.strings.Find("DID")->value_or(""), Device::UniqueIdentifier());
  // Reading the missing version gives an empty optional and stores nothing, unlike the other
  // getters, so its key must not be in the file.
  EXPECT_EQ(f.strings.Find("GVN"), nullptr);
  // Exact counts also catch an extra key or one stored under the wrong type, which the lookups
  // above would miss.
  EXPECT_EQ(f.ints.Count(), 8u);
  EXPECT_EQ(f.bools.Count(), 4u);
  EXPECT_EQ(f.floats.Count(), 0u);
  EXPECT_EQ(f.strings.Count(), 1u);
}

TEST_F(GameSaveTest, ValuesComeBackInTheNextRun) {
  VkGameSave* s = Start();
  // The values differ from the defaults, so reading them back shows that they came from the file.
  s->SetFirstLaunch(false);
  s->SetDidTutorial(true);
  s->SetCoins(42);
  s->SetGameVersion("1.2");
  s->SetLastPlayedLevel(7);
  s->SetSessions(3);
  s->Save(false);
  EndRun(s);

  VkGameSave* again = Start();
  EXPECT_EQ(again->LoadResult(), MorvinEngine::Game::E_LoadResult::Ok);
  EXPECT_FALSE(again->FirstLaunch());
  EXPECT_TRUE(again->DidTutorial());
  EXPECT_EQ(again->Coins(), 42);
  EXPECT_EQ(again->GameVersion().value_or(""), "1.2");
  EXPECT_EQ(again->LastPlayedLevel(), 7);
  EXPECT_EQ(again->Sessions(), 3);
  EXPECT_FALSE(again->IsFromAnotherDevice());
}

TEST_F(GameSaveTest, GoldIsStoredTimesTenAndClamped) {
  VkGameSave* s = Start();
  s->SetCoins(25);
  // The fallback of -1 is a value that SetCoins cannot store, so a missing key would show up as a
  // failure.
  EXPECT_EQ(s->GetInt("CNS", -1), 250);
  EXPECT_EQ(coinsChanged, 1);
  struct Case {
    int stored;
    int reads;
  };
  // Reading divides by ten and drops the rest, so 255 reads as 25 and 9 as 0. Negative amounts
  // read as 0 and large ones stop at MAX_COINS, which covers odd numbers in a file that SetCoins
  // would not have written.
  for (Case c : {Case{255, 25}, Case{9, 0}, Case{-70, 0}, Case{INT_MAX, VkGameSave::MAX_COINS}}) {
    s->SetInt("CNS", c.stored);
    EXPECT_EQ(s->Coins(), c.reads) << c.stored;
  }
  struct Write {
    int value;
    int stored;
  };
  // The amount has to be limited before it is multiplied by ten, as INT_MAX times ten does not fit
  // an int.
  for (Write w : {Write{7, 70}, Write{-5, 0}, Write{INT_MAX, VkGameSave::MAX_COINS * 10},
                  Write{VkGameSave::MAX_COINS + 1, VkGameSave::MAX_COINS * 10}}) {
    s->SetCoins(w.value);
    EXPECT_EQ(s->GetInt("CNS", -1), w.stored) << w.value;
  }
}

TEST_F(GameSaveTest, ChestsPayAndCount) {
  // The settings have to exist before a chest is consumed, since they carry the economy that the
  // amounts below rest on.
  ASSERT_TRUE(StartSettings());
  VkGameSave* s = Start();
  s->SetCoins(130);
  s->SetProgression(2);
  s->SetGoldChestPicked(1);
  // The SetCoins call above has raised the event already, so the count starts again here.
  coinsChanged = 0;
  events.clear();
  // A gold chest takes 70 of the 130 gold and raises the picked count from 1 to 2, leaving
  // progression alone. The coins event comes twice for one purchase, so listeners must cope with
  // repeats.
  s->ConsumeGoldChest();
  EXPECT_EQ(s->Coins(), 60);
  EXPECT_EQ(coinsChanged, 2);
  EXPECT_EQ(s->GoldChestPicked(), 2);
  EXPECT_EQ(s->Progression(), 2);
  EXPECT_EQ(events, (std::vector<std::string>{"Begin", "Succeed"}));

  s->SetCoins(130);
  events.clear();
  // A normal chest takes 100, moves progression from 2 to 3 and sets the count of picked gold
  // chests back to 0.
  s->ConsumeChest();
  EXPECT_EQ(s->Coins(), 30);
  EXPECT_EQ(s->GoldChestPicked(), 0);
  EXPECT_EQ(s->Progression(), 3);
  EXPECT_EQ(events, (std::vector<std::string>{"Begin", "Succeed"}));
  // The file holds what was paid.
  SaveFile f(File("progress"));
  ASSERT_TRUE(f.read);
  EXPECT_EQ(*f.ints.Find("CNS"), 300);
  EXPECT_EQ(*f.ints.Find("PRN"), 3);

  // A chest bought with too little gold leaves none, never less.
  s->SetCoins(40);
  // 40 less 100 would be -60, which is limited to 0 before it is stored.
  s->ConsumeChest();
  EXPECT_EQ(s->Coins(), 0);
  EXPECT_EQ(s->GetInt("CNS", -1), 0);
}

TEST_F(GameSaveTest, ProgressOfAnotherDeviceIsSeenAndResetClearsIt) {
  VkGameSave* s = Start();
  // A device id that differs from Device::UniqueIdentifier() marks the progress as foreign; after
  // Reset the save counts as this device's own again.
  s->SetDeviceId("another-device");
  s->SetFirstLaunch(false);
  EXPECT_TRUE(s->IsFromAnotherDevice());
  s->Reset();
  EXPECT_FALSE(s->IsFromAnotherDevice());
  EXPECT_TRUE(s->FirstLaunch());
}

TEST(GameSaveIndex, StoredIndicesAreCheckedAgainstTheirList) {
  struct Case {
    int index, count, fallback, expected;
  };
  // The fallback is checked as well: 9 of 4 with fallback 7 gives 0. An empty list also gives 0,
  // which is no valid index there, so a caller has to test for an empty list itself.
  const Case cases[] = {{2, 4, 0, 2}, {4, 4, 0, 0}, {-1, 4, 1, 1}, {9, 4, 7, 0}, {0, 0, 0, 0}, {3, 4, 2, 3}};
  for (const auto& c : cases)
    EXPECT_EQ(VkGameSave::CheckedIndex(c.index, c.count, c.fallback), c.expected) << c.index << " of " << c.count;
}

TEST_F(GameSaveTest, SaveTemplatesOfTheStartUpSceneNameTheirFiles) {
  // Capturing starts before the templates are loaded, so errors from loading and from
  // instantiating both count.
  LogCapture log;
  auto progress = Resources::Load<Template>("templates/core/game_save.json");
  auto options = Resources::Load<Template>("templates/core/game_options.json");
  ASSERT_TRUE(progress && options);
  EXPECT_EQ(Instantiate(*progress)->GetComponent<VkGameSave>()->Name(), "progress");
  EXPECT_EQ(Instantiate(*options)->GetComponent<VkGameOptions>()->Name(), "options");
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}
