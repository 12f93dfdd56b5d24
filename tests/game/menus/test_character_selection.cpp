#include <gtest/gtest.h>

#include <set>

#include "SetupFixture.h"

namespace {

class CharacterSelection : public MatchSetup {
 protected:
  static constexpr const char* kSelection = "MultiCharacterSelection/Selection";
  void ToSelection() {
    Tap("GameModeSelection/Panel/ContinueButton");
    ASSERT_TRUE(Arrive(kSelection));
  }
  void Pick(int pColor, int pItem) {
    Tap(std::string(kSelection) + "/Colors/Color" + std::to_string(pColor));
    Tap(std::string(kSelection) + "/Grid/Item" + std::to_string(pItem));
  }
  // Validates and plays with that many bots, at the bot panel's default difficulty.
  void Play(int pBots) {
    Tap(std::string(kSelection) + "/Validate");
    ASSERT_TRUE(StepUntil([] { return HasInput("MultiCharacterSelection/BotPanel"); }));
    for (int i = 0; i < 3 && Settings().BotsCount != pBots; ++i)
      Tap("MultiCharacterSelection/BotPanel/Box/Count/Right");
    ASSERT_EQ(Settings().BotsCount, pBots);
    Tap("MultiCharacterSelection/BotPanel/Box/Continue");
  }
  static const std::vector<VkPlayerData>& Slots() { return VkGameManager::Instance()->PlayerData; }
  static std::string CostumeOfSlot(int pSlot) {
    const auto& c = Slots()[static_cast<size_t>(pSlot)].CostumeData;
    return c ? c->SpriteName() : "";
  }
};

// Slot 0 wears the choice in its colour; each bot another costume in one of the other colours,
// in ascending order, with the weapon of its colour.
TEST_F(CharacterSelection, ValidatingDressesTheSlotsInDistinctColours) {
  Open();
  ToSelection();
  Pick(2, 1);
  EXPECT_EQ(Characters()->ColorIndex(), 2);
  EXPECT_EQ(Characters()->_playerSelectionUI->ShownCostume()->SpriteName(), "knight_gold");
  Play(2);
  VkGameManager* gm = VkGameManager::Instance();
  EXPECT_EQ(gm->PlayerColorIndexs, (std::vector<int>{2, 0, 1, 3}));
  EXPECT_EQ(CostumeOfSlot(0), "knight_gold");
  std::set<std::string> worn{CostumeOfSlot(0), CostumeOfSlot(1), CostumeOfSlot(2)};
  EXPECT_EQ(worn.size(), 3u) << "the bots wear other costumes than the player and each other";
  EXPECT_FALSE(worn.count("random"));
  EXPECT_EQ(CostumeOfSlot(3), "") << "the fourth seat stays empty";
  for (int slot = 0; slot < 3; ++slot)
    EXPECT_EQ(gm->WeaponData[static_cast<size_t>(slot)],
              Characters()->_guns[static_cast<size_t>(gm->PlayerColorIndexs[slot])]);
  // The choice reaches the progress file with the launch.
  SaveFile progress(File("progress"));
  ASSERT_TRUE(progress.read);
  EXPECT_EQ(*progress.ints.Find(VkGameSave::LAST_PLAYED_COLOR), 2);
  EXPECT_EQ(*progress.ints.Find(VkGameSave::LAST_PLAYED_CHARACTER), 1);
}

// The random pick dresses the player in a drawn costume and is remembered as the random pick,
// which a later visit selects again with the stored colour.
TEST_F(CharacterSelection, RandomPickIsDrawnAndRememberedAsRandom) {
  Open([](VkGameOptions&, VkGameSave& pSave) {
    pSave.SetLastPlayedColor(3);
    pSave.SetLastPlayedCharacter(4);
  });
  ToSelection();
  EXPECT_EQ(Characters()->ColorIndex(), 3);
  ASSERT_NE(Characters()->CharacterItem(), nullptr);
  EXPECT_EQ(Characters()->CharacterItem()->ItemIndex, 4);
  EXPECT_TRUE(Characters()->IsRandomItem(Characters()->CharacterItem()));
  EXPECT_EQ(Characters()->_playerSelectionUI->ShownCostume()->SpriteName(), "random");
  Play(3);
  std::set<std::string> worn;
  for (int slot = 0; slot < 4; ++slot) worn.insert(CostumeOfSlot(slot));
  EXPECT_EQ(worn, (std::set<std::string>{"knight", "knight_gold", "ninja", "angel"}));
  EXPECT_EQ(VkGameSave::Instance()->LastPlayedCharacter(), 4);
}

// Back keeps the choice in the progress without writing it; the angel's wing shows only on it.
TEST_F(CharacterSelection, BackKeepsTheChoiceAndTheWingFollowsTheAngel) {
  Open();
  ToSelection();
  Image* wing = Characters()->_playerSelectionUI->_angelWing.Get();
  Pick(1, 3);
  EXPECT_TRUE(wing->Enabled());
  Pick(1, 2);
  EXPECT_FALSE(wing->Enabled());
  Tap("TopMenu/Safe/Back");
  ASSERT_TRUE(Arrive("GameModeSelection/Panel"));
  EXPECT_EQ(VkGameSave::Instance()->LastPlayedColor(), 1);
  EXPECT_EQ(VkGameSave::Instance()->LastPlayedCharacter(), 2);
  SaveFile progress(File("progress"));
  EXPECT_FALSE(progress.read && progress.ints.Find(VkGameSave::LAST_PLAYED_CHARACTER)) << "not written on the way back";
  Tap("GameModeSelection/Panel/ContinueButton");
  ASSERT_TRUE(Arrive(kSelection));
  EXPECT_EQ(Characters()->CharacterItem()->ItemIndex, 2);
  EXPECT_EQ(Characters()->_playerSelectionUI->ShownCostume()->SpriteName(), "ninja");
}

TEST_F(CharacterSelection, StoredChoicesOutOfRangeFallBackWithAWarning) {
  LogCapture log;
  Open([](VkGameOptions&, VkGameSave& pSave) {
    pSave.SetLastPlayedColor(7);
    pSave.SetLastPlayedCharacter(-2);
  });
  ToSelection();
  EXPECT_EQ(Characters()->ColorIndex(), 0);
  EXPECT_EQ(Characters()->CharacterItem()->ItemIndex, 0);
  EXPECT_TRUE(log.Contains("stored LPCOL 7 is out of range"));
  EXPECT_TRUE(log.Contains("stored LPCH -2 is out of range"));
}

// A grid with fewer costumes than seats still dresses every seat: a costume may then come back in
// another colour, never the random pick's picture.
TEST_F(CharacterSelection, SmallGridsDressEverySeat) {
  Open();
  ToSelection();
  auto costume = [](const char* pName) {
    return Resources::LoadData<VkCostumeData>(std::string("data/items/costumes/") + pName + ".json");
  };
  auto random = Resources::LoadData<VkCostumeData>("data/menus/setup/random_costume.json");
  struct Case {
    std::vector<std::shared_ptr<VkCostumeData>> grid;
    int chosen;
  };
  const Case cases[] = {
      {{costume("knight"), costume("ninja"), random}, 0},
      {{costume("knight"), costume("ninja"), random}, 2},
      {{costume("knight"), random}, 1},
      {{costume("knight"), random}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.grid.size()) + " items, chosen " + std::to_string(c.chosen));
    auto skins = std::make_shared<VkSkinData>();
    skins->ImportSecret(c.grid);
    VkMultiCharacterSelectionPanel* panel = Characters();
    panel->Init(skins.get());
    panel->_allItems[static_cast<size_t>(c.chosen)]->Select(false);
    panel->VkCharacterSelectionPanelBase::ShowBotPanel();
    panel->PickBotCostumeData(3);
    for (int slot = 0; slot < 4; ++slot) {
      EXPECT_NE(CostumeOfSlot(slot), "") << "slot " << slot;
      EXPECT_NE(CostumeOfSlot(slot), "random") << "slot " << slot;
    }
    if (c.grid.size() > 2 && c.chosen == 0) {
      EXPECT_NE(CostumeOfSlot(1), "knight") << "another costume while one is left";
    }
    panel->RegainFocus();
  }
}

}  // namespace
