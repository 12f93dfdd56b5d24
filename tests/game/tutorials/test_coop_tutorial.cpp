#include <string>
#include <vector>

#include "../core/SaveFixture.h"
#include "TutorialFixture.h"
#include "game/levels/VkEndlessLevelData.h"
#include "game/menus/VkCoopLevelSelectionPanel.h"
#include "game/tutorials/VkCoopTutorialLogic.h"

using namespace vktest;

namespace {

// The co-op tutorial launched from its entry of the story's level list, as the character
// selection launches an entry, with the slots a test dresses.
struct CoopTutorialTest : TutorialFixture {
  std::shared_ptr<VkEndlessLevelData> level;

  static VkCoopTutorialLogic* Coop() { return FindLive<VkCoopTutorialLogic>(); }
  // Dresses the given slots and launches the list's entry that holds a logic of its own.
  void Launch(const std::vector<int>& pSlots) {
    auto list = Resources::Load<Template>("templates/menus/coop_level_selection.json");
    ASSERT_NE(list, nullptr);
    GameObject* made = Instantiate(*list);
    auto* panel = made->GetComponentInChildren<VkCoopLevelSelectionPanel>(true);
    ASSERT_NE(panel, nullptr);
    int index = -1;
    for (size_t i = 0; i < panel->Levels().size(); ++i)
      if (panel->Levels()[i]._logicPrefab) index = static_cast<int>(i);
    ASSERT_GT(index, VkCoopLevelSelectionPanel::INDEX_INTRO) << "the list holds the tutorial";
    ASSERT_LT(index, panel->LastIndex());
    const VkLevelInfoData& entry = panel->Levels()[static_cast<size_t>(index)];
    level = entry.LevelData();
    gm->ResetPlayerData();
    gm->SetPlayerColorIndex(0);
    auto weapon = Resources::Load<VkWeaponData>("data/items/weapons/blaster.json");
    for (int slot : pSlots) {
      gm->PlayerData[static_cast<size_t>(slot)].CostumeData = Resources::Load<VkCostumeData>(
          slot == 0 ? "data/items/costumes/knight.json" : "data/items/costumes/ninja.json");
      gm->PlayerData[static_cast<size_t>(slot)].IsBot = false;
      gm->WeaponData[static_cast<size_t>(slot)] = weapon;
    }
    gm->LaunchCoopLevel(level, entry._logicPrefab, index);
    ASSERT_TRUE(StepUntil([] { return Coop() != nullptr; }, 10)) << "the tutorial scene starts its logic";
  }
  VkEnemyWaveLesson* Wave() const { return Coop()->_enemyWavesLesson.Get(); }
  VkEnemy* Shown() const {
    for (const Ref<VkEnemy>& e : Wave()->Enemies())
      if (VkEnemy* enemy = e.Get();
          enemy && enemy->GetGameObject()->ActiveSelf() && enemy->State() != E_CharacterState::Dead)
        return enemy;
    return nullptr;
  }
  std::string SignText(int pSlot) const { return Coop()->_signs[static_cast<size_t>(pSlot)]->_text->Text()->Text; }
};

}  // namespace

// One fighter or two: the lessons, then each fighter shoots and picks its bullet up again (a
// second pick-up counts for nothing), then the enemies come one by one, alternating sides; an
// enemy that leaves unkilled comes back on the other side. The end gives the entry its star,
// marks the tutorial done and reopens the list on the first level.
TEST_F(CoopTutorialTest, TheFightersLearnPickUpTheirBulletsAndKillTheEnemiesOneByOne) {
  for (int fighters : {1, 2}) {
    SCOPED_TRACE(std::to_string(fighters) + " fighters");
    std::vector<int> slots{0};
    if (fighters == 2) slots.push_back(1);
    ASSERT_NO_FATAL_FAILURE(Launch(slots));
    VkCoopTutorialLogic* logic = Coop();
    EXPECT_EQ(logic->PlayerCount(), fighters);
    EXPECT_EQ(gm->MenuState(), E_MenuState::Coop);
    EXPECT_TRUE(logic->PauseMenu()->PauseButton()->GetGameObject()->ActiveSelf()) << "the co-op can be paused";
    ASSERT_EQ(logic->TutorialInputs().size(), static_cast<size_t>(fighters));
    ASSERT_TRUE(StartRound());
    ASSERT_NO_FATAL_FAILURE(PassLessons());
    for (const auto& authority : logic->TutorialInputs()) EXPECT_TRUE(authority->CanShoot()) << "every fighter learnt";

    ASSERT_TRUE(StepUntil([&] { return logic->IsLastTutorial(); }, 2));
    EXPECT_EQ(TopText(), MorvinEngine::UI::MnLocalization::Instance()->Translate("TUTORIAL_PICK_UP"));
    for (int slot : slots)
      if (Gun(slot)->BulletsInHand() > 0) Input(slot)->Shoot();
    for (int slot : slots) {
      SCOPED_TRACE("slot " + std::to_string(slot));
      ASSERT_TRUE(StepUntil(
          [&] {
            RunForBullet(slot);
            return SignText(slot) == "V";
          },
          20))
          << "its bullet picked up again";
    }
    ASSERT_TRUE(StepUntil([&] { return Shown() != nullptr; }, 5)) << "the first enemy";
    EXPECT_EQ(logic->PlayerLefts(), 0);
    EXPECT_EQ(TopText(), MorvinEngine::UI::MnLocalization::Instance()->Translate("TUTORIAL_ENEMIES"));

    VkEnemy* first = Shown();
    EXPECT_LT(first->GetTransform().Position().x, 0) << "in through the left wall";
    EXPECT_EQ(first->Direction(), 1);
    first->Kill(nullptr, false);  // gone through a wall
    ASSERT_TRUE(StepUntil([&] { return Shown() == first; }, 2)) << "the same enemy again";
    EXPECT_GT(first->GetTransform().Position().x, 0) << "from the other side";
    EXPECT_EQ(Wave()->CurrentEnemyIndex(), 0);
    float side = first->GetTransform().Position().x;
    for (size_t i = 0; i < Wave()->Enemies().size(); ++i) {
      VkEnemy* enemy = nullptr;
      ASSERT_TRUE(StepUntil([&] { return (enemy = Shown()) != nullptr; }, 2));
      EXPECT_EQ(Wave()->CurrentEnemyIndex(), static_cast<int>(i));
      if (i > 0) { EXPECT_LT(enemy->GetTransform().Position().x * side, 0) << "the sides alternate"; }
      side = enemy->GetTransform().Position().x;
      enemy->Touch(Fighter(), 1, E_DeathType::Bullet, std::string());
    }
    VkMultiTutorialOutroScreen* outro = logic->_outroScreen.Get();
    ASSERT_TRUE(StepUntil([&] { return outro->GetGameObject()->ActiveSelf() && outro->TakesInput(); }, 5));
    for (int slot : slots) EXPECT_EQ(SignText(slot), "V");
    EXPECT_EQ(VkArenaLevelScoreData(*level).Stars(), 1);
    SaveFile progress(dir / "progress.sav");
    ASSERT_NE(progress.bools.Find("TUT"), nullptr);
    EXPECT_TRUE(*progress.bools.Find("TUT"));
    ASSERT_NE(progress.ints.Find("LPL"), nullptr);
    EXPECT_EQ(*progress.ints.Find("LPL"), 1);

    outro->Continue();
    ASSERT_TRUE(StepUntil([] { return FindLive<VkCoopLevelSelectionPanel>() && !Coop(); }, 10)) << "back to the list";
    VkGameSave::Instance()->SetDidTutorial(false);
  }
}

// A first slot without a costume holds no fighter: the second slot's fighter is taught, with its
// own sign and panels, and the first slot's stay hidden.
TEST_F(CoopTutorialTest, AnEmptyFirstSlotIsPassedOver) {
  ASSERT_NO_FATAL_FAILURE(Launch({1}));
  VkCoopTutorialLogic* logic = Coop();
  EXPECT_EQ(logic->PlayerCount(), 1);
  ASSERT_EQ(logic->TutorialInputs().size(), 1u);
  EXPECT_EQ(Input(1)->InputAuthority(), logic->TutorialInputs()[0].get());
  EXPECT_FALSE(logic->_signs[0]->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(logic->_signs[1]->CanUpdateText());
  ASSERT_TRUE(StartRound());
  ASSERT_TRUE(StepUntil([] { return LessonBegun(); }, 10));
  EXPECT_EQ(SignText(1), "X");
}
