#include <gtest/gtest.h>

#include <set>

#include "CupsFixture.h"
#include "game/menus/data/VkClashdomeData.h"

namespace {

class ClashdomeFlowTest : public CupsTest {
 protected:
  // From the clashdome panel, of that kind and clashdome, through the bot panel.
  void Launch(E_ClashdomeMode pMode, int pClashdome) {
    ASSERT_TRUE(StepUntil([&] { return HasInput(Clashdome()); }, 5));
    VkClashdomePanel* panel = Clashdome();
    if (panel->CurrentMode() != pMode) Tap(panel->_gameModeButton->RightArrow()->GetGameObject());
    ASSERT_EQ(VkMultiHelper::MatchSettings().ClashdomeMode, pMode);
    while (panel->CurrentPlayerLevel() != pClashdome) Tap(panel->_arenaLevelButton->RightArrow()->GetGameObject());
    data = panel->_clashdomeData[static_cast<size_t>(pClashdome)];
    Tap(panel->_validateButton->GetGameObject());
    ThroughBotPanel(ClashdomeSelection(), ClashdomeSelection()->_botPanel.Get());
  }
  std::shared_ptr<VkClashdomeData> data;

  bool AllowedByClashdome(const VkMultiplayerDataPtr& pMode) const {
    for (const auto& m : data->GameModes)
      if (m == pMode) return true;
    return false;
  }
};

}  // namespace

// By vote with no first mode: the vote comes before the first round over the menu, its
// countdown ticks at a rising pitch, a touch selects, the select button takes the vote at once,
// the two others explode, and the chosen mode is the round's; the next round votes again.
TEST_F(ClashdomeFlowTest, TheVoteComesFirstAndItsChoiceIsTheNextRoundsMode) {
  WriteLaterStart();
  BootToMenu(E_MenuState::Battle);
  Launch(E_ClashdomeMode::Vote, 0);
  ASSERT_LT(data->FirstGameModeToLaunch, 0);
  ASSERT_TRUE(StepUntil([] { return Vote() != nullptr; }, 5)) << "the vote opens over the menu";
  EXPECT_TRUE(SceneIs("Menu"));
  EXPECT_FALSE(Top()->IsShown()) << "the top bar hides for the vote";
  VkVotePanel* vote = Vote();
  ASSERT_TRUE(StepUntil([&] { return vote->IsCountingDown() && HasInput(vote); }, 5));
  std::set<VkMultiplayerDataPtr> offered;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(AllowedByClashdome(vote->Item(i)->GameMode()));
    offered.insert(vote->Item(i)->GameMode());
  }
  EXPECT_EQ(offered.size(), 3u) << "three different presets";
  EXPECT_EQ(vote->CurrentPresetItem(), vote->Item(vote->_startVoteIndex));
  h.StepSeconds(vote->_countDownDelay + 2.5);
  const std::vector<float> pitches = vote->PlayedTickPitches();
  ASSERT_EQ(pitches.size(), 3u) << "a tick a second after the delay";
  for (size_t i = 0; i < pitches.size(); ++i) EXPECT_FLOAT_EQ(pitches[i], vote->_startingPitch + i * vote->_pitchToAdd);

  Tap(vote->Item(2)->GetGameObject());
  EXPECT_EQ(vote->CurrentPresetItem(), vote->Item(2));
  EXPECT_FALSE(vote->Item(1)->IsSelected());
  VkMultiplayerDataPtr chosen = vote->Item(2)->GameMode();
  Tap(vote->_selectButton->GetGameObject());
  EXPECT_TRUE(vote->HasVoted());
  EXPECT_FALSE(vote->IsCountingDown()) << "the countdown stops";
  size_t ticks = vote->PlayedTickPitches().size();
  h.StepSeconds(vote->_preDelay + 0.1f);
  EXPECT_EQ(vote->PlayedTickPitches().size(), ticks) << "no tick after the vote";
  EXPECT_TRUE(vote->Item(2)->_bulletImpactGO->ActiveSelf());
  EXPECT_FALSE(vote->Item(2)->HasExploded());
  EXPECT_TRUE(vote->Item(0)->HasExploded() && vote->Item(1)->HasExploded());
  ASSERT_TRUE(StepUntil(InArena, 10)) << "the round is launched";
  ASSERT_TRUE(StartRound());
  EXPECT_EQ(VkMultiHelper::RoundOptions().GameMode, chosen);

  // The next round votes again, from the round results.
  KillInOrder({3, 2, 1});
  EXPECT_EQ(PassRound(), nullptr);
  ASSERT_TRUE(StepUntil([] { return Vote() != nullptr && Vote()->IsCountingDown(); }, 10))
      << "a vote before the next round";
}

// Without a touch the countdown runs out: its last tick two steps higher, the start item taken.
TEST_F(ClashdomeFlowTest, AtZeroTheSelectedPresetIsTaken) {
  WriteLaterStart();
  BootToMenu(E_MenuState::Battle);
  Launch(E_ClashdomeMode::Vote, 0);
  ASSERT_TRUE(StepUntil([] { return Vote() != nullptr && Vote()->IsCountingDown(); }, 5));
  VkVotePanel* vote = Vote();
  VkMultiplayerDataPtr start = vote->Item(vote->_startVoteIndex)->GameMode();
  ASSERT_TRUE(StepUntil([&] { return vote->HasVoted(); }, vote->_countDownDelay + vote->_timeTicksCount + 1));
  const std::vector<float>& pitches = vote->PlayedTickPitches();
  ASSERT_EQ(static_cast<int>(pitches.size()), vote->_timeTicksCount);
  EXPECT_NEAR(pitches.back() - pitches[pitches.size() - 2], 2 * vote->_pitchToAdd, 1e-4);
  EXPECT_EQ(vote->_timeLeftLabel->Text()->Text, "0");
  ASSERT_TRUE(StepUntil(InArena, 10));
  ASSERT_TRUE(StartRound());
  EXPECT_EQ(VkMultiHelper::RoundOptions().GameMode, start);
}

// At random the rounds play modes of the clashdome, its first mode first, each mode once before
// any comes again.
TEST_F(ClashdomeFlowTest, AtRandomTheRoundsDrawTheClashdomesModes) {
  WriteLaterStart();
  BootToMenu(E_MenuState::Battle);
  VkMultiHelper::MatchSettings().IsChampionship = true;
  Launch(E_ClashdomeMode::Random, 1);
  ASSERT_GE(data->FirstGameModeToLaunch, 0);
  ASSERT_TRUE(StepUntil(InArena, 10)) << "no vote: the first arena at once";
  EXPECT_EQ(Vote(), nullptr);
  std::vector<VkMultiplayerDataPtr> played;
  for (int round = 0; round < static_cast<int>(data->GameModes.size()); ++round) {
    ASSERT_TRUE(StartRound()) << round;
    played.push_back(VkMultiHelper::RoundOptions().GameMode);
    EXPECT_TRUE(AllowedByClashdome(played.back())) << round;
    KillInOrder({3, 2, 1});
    if (PassRound()) break;
    ASSERT_TRUE(StepUntil(InArena, 10));
  }
  ASSERT_FALSE(played.empty());
  EXPECT_EQ(played.front(), data->GameModes[static_cast<size_t>(data->FirstGameModeToLaunch)]);
  EXPECT_EQ(std::set<VkMultiplayerDataPtr>(played.begin(), played.end()).size(), played.size()) << "no mode twice";
}

// An arrow of the kind or clashdome row brings that row's new description in with the label's pop,
// as selecting a row does.
TEST_F(ClashdomeFlowTest, ChangingTheKindOrTheClashdomePopsItsNewDescription) {
  WriteLaterStart();
  BootToMenu(E_MenuState::Battle);
  ASSERT_TRUE(StepUntil([&] { return HasInput(Clashdome()); }, 5));
  VkClashdomePanel* panel = Clashdome();
  MorvinEngine::UI::MnScaledAnimatedTextMesh* description = panel->_descriptionLabel.Get();
  ASSERT_NE(description, nullptr);
  const float rest = description->GetTransform().LocalScale().x;
  auto pops = [&] {
    bool grew = false;
    for (int i = 0; i < 10; ++i, h.Step()) grew = grew || description->GetTransform().LocalScale().x > rest * 1.01f;
    return grew;
  };
  struct Case {
    const char* row;
    VkArrowNavigableButton* button;
    std::function<std::string()> key;
  };
  const Case cases[] = {
      {"kind", panel->_gameModeButton.Get(),
       [&] { return panel->_gameModeDescriptions[static_cast<size_t>(panel->CurrentMode())]; }},
      {"clashdome", panel->_arenaLevelButton.Get(),
       [&] { return panel->_clashdomeData[static_cast<size_t>(panel->CurrentPlayerLevel())]->DescriptionKey; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    ASSERT_NE(c.button, nullptr);
    Tap(c.button->RightArrow()->GetGameObject());  // selects the row, then changes it
    h.StepSeconds(1);
    ASSERT_EQ(description->GetTransform().LocalScale().x, rest);
    std::string before = description->Text()->Text;
    Tap(c.button->RightArrow()->GetGameObject());
    EXPECT_NE(description->Text()->Text, before);
    EXPECT_EQ(description->Text()->Text, Translate(c.key()));
    EXPECT_TRUE(pops()) << "the new description pops in";
    EXPECT_EQ(description->GetTransform().LocalScale().x, rest) << "and settles back";
  }
}

// A stored clashdome the panel does not offer opens the first one; a vote screen over another
// provider launches the round as it stands.
TEST_F(ClashdomeFlowTest, BadInputFallsBackSafely) {
  WriteLaterStart();
  LogCapture log;
  VkMultiHelper::MatchSettings().PlayerLevel = 9;
  VkMultiHelper::IsInit = true;
  BootToMenu(E_MenuState::Battle);
  EXPECT_EQ(Clashdome()->CurrentPlayerLevel(), 0);
  EXPECT_EQ(VkMultiHelper::MatchSettings().PlayerLevel, 0);
  EXPECT_TRUE(log.Contains("stored clashdome 9 is not offered"));

  VkMultiHelper::RoundProvider = std::make_shared<VkCustomRoundOptionsProvider>(std::vector<VkMultiplayerDataPtr>{});
  VkGameManager::Instance()->GameLogicPrefab = Resources::Load<Template>("templates/versus/versus_logic.json");
  GameObject* made = Instantiate(*Resources::Load<Template>("templates/screens/vote_screen.json"));
  made->GetComponent<VkVotePanel>()->Init();
  EXPECT_TRUE(log.Contains("the round provider offers no vote"));
  EXPECT_TRUE(StepUntil([] { return SceneIs("Arena1") || SceneIs("Arena2"); }, 10)) << "the round is launched anyway";
}
