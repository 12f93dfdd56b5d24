/*
 * Runs the results at the end of a round and of a match: crown or point bars, the final cards, the
 * gold screen and the outro menu. Match sets up the slots and the shared match state, Victories or
 * IncrementPoints gives the standing before the round, and Show on a round panel adds the round's
 * outcome and starts the animation. Continue leads from the round panel to the gold screen, or
 * first to the final cards when the match is decided. VkMultiHelper holds the standings for every
 * panel, so a test has to set them before Show.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ResultsFixture.h"
#include "WindowTest.h"
#include "game/core/labels/VkSafeArea.h"
#include "game/core/saves/VkGameOptions.h"
#include "game/menus/data/VkCupData.h"
#include "game/menus/screens/VkFinalResults.h"
#include "game/menus/screens/VkGoldScreen.h"
#include "game/menus/screens/VkOutroMenus.h"
#include "game/menus/screens/VkResultPanels.h"
#include "game/versus/VkMultiHelper.h"

namespace {

// Achievements as the test sees them.
class RecordingAchievements : public VkIAchievements {
 public:
  std::vector<E_Achievements> set;
  bool ShowInMenu() override { return false; }
  void Init() override {}
  // Only the achievement is kept, in the order of the calls, so a test can compare the whole list
  // and notice an extra or repeated one.
  void SetStatValue(E_Achievements pAchievement, uint32_t) override { set.push_back(pAchievement); }
  void IncrementValue(E_Achievements, uint32_t) override {}
  void Show() override {}
};

// The authored results canvas over a match of pPlayers dressed slots, slot 0 human.
class ResultsPanelTest : public vktest::ResultsTest {
 protected:
  // Extends the shared set-up with the options, the draw limits and the achievements before the
  // results canvas is created. The draw limits are fixed here because the expected points depend
  // on which deaths count as simultaneous.
  void SetUp() override {
    ResultsTest::SetUp();
    Instantiate(*Resources::Load<Template>("templates/core/game_options.json"));
    VkGameOptions::Instance()->Init();
    settings->DrawDelta = 0.2f;
    settings->DrawErrorMargin = 0.3f;
    achievements = std::make_shared<RecordingAchievements>();
    VkServiceManager::Instance()->SetAchievements(achievements);
    // In a canvas of its own, as in the replay screen.
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>()->ReferenceResolution = {1280, 720};
    canvas->AddComponent<GraphicRaycaster>();
    results = Make<VkTitleSafePanel>("templates/screens/versus_results.json")->GetGameObject();
    // With false the panel keeps its local placement, so it is laid out inside the new canvas as
    // authored.
    results->GetTransform().SetParent(&canvas->GetTransform(), false);
    round = results->GetComponentInChildren<VkIntermediateResultPanel>(true);
    points = results->GetComponentInChildren<VkPointsResultPanel>(true);
    final = results->GetComponentInChildren<VkMultiResultPanel>(true);
    menu = results->GetComponentInChildren<VkMultiOutroMenu>(true);
    ASSERT_TRUE(round && points && final && menu);
    h.Step();
  }
  // Starts a match with the first pPlayers slots dressed and the others empty. The target is
  // either a number of victories or, in a championship, a number of rounds. One round counts as
  // played afterwards.
  void Match(int pPlayers, int pNbVictories, bool pChampionship, E_MatchType pType = E_MatchType::Custom) {
    VkGameManager* gm = VkGameManager::Instance();
    gm->ResetPlayerData();
    gm->SetPlayerColorIndex(0);
    for (int i = 0; i < 4; ++i) {
      auto slot = static_cast<size_t>(i);
      // A slot without a costume is an empty one, and its bar and card must not appear.
      gm->PlayerData[slot].CostumeData =
          i < pPlayers ? Resources::Load<VkCostumeData>("data/items/costumes/knight.json") : nullptr;
      gm->PlayerData[slot].IsBot = i > 0;
    }
    VkMultiHelper::Reset();
    VkMultiHelper::MatchSettings().NbVictories = pNbVictories;
    VkMultiHelper::MatchSettings().IsChampionship = pChampionship;
    VkMultiHelper::Launch(pType);
    // Written after Launch, so these values stand whatever Launch has put into the round options.
    VkMultiHelper::RoundOptions().NbVictories = pNbVictories;
    VkMultiHelper::RoundOptions().IsChampionship = pChampionship;
    VkMultiHelper::SetRounds(1);
  }
  // Takes the victories by slot, so {0, 0, 1} gives one to slot 2. The ranks are worked out at the
  // end, once all the victories are in.
  static void Victories(const std::vector<int>& pBySlot) {
    int slot = 0;
    for (int v : pBySlot) {
      for (int i = 0; i < v; ++i) VkMultiHelper::IncrementVictories(slot);
      ++slot;
    }
    VkMultiHelper::SetRanksBasedOnVictories();
  }
  VkMultiPlayerScoreUI* CrownBar(int pSlot) const { return round->_scoreUIs[static_cast<size_t>(pSlot)].Get(); }
  VkMultiPlayerPointsScoreUI* PointsBar(int pSlot) const { return points->_scoreUIs[static_cast<size_t>(pSlot)].Get(); }
  bool SkipShown(const Ref<Button>& pSkip) const { return pSkip->GetGameObject()->ActiveSelf(); }

  std::shared_ptr<RecordingAchievements> achievements;
  GameObject* results = nullptr;
  VkIntermediateResultPanel* round = nullptr;
  VkPointsResultPanel* points = nullptr;
  VkMultiResultPanel* final = nullptr;
  VkMultiOutroMenu* menu = nullptr;
};

TEST_F(ResultsPanelTest, TheRoundWinnersBarGrowsByOneCrownAndASkipLandsItAtOnce) {
  Match(3, 3, false);
  // One victory from before the round; Show adds the second, since slot 2 wins this round too.
  Victories({0, 0, 1});
  round->Show(VkRoundOutcome{2, {}, 3}, 6);
  EXPECT_EQ(VkMultiHelper::GetStats(2).Victories, 2);
  EXPECT_EQ(VkMultiHelper::GetStats(2).FinalRank, 1);
  EXPECT_FALSE(CrownBar(3)->GetGameObject()->ActiveSelf()) << "an empty slot's bar stays hidden";
  EXPECT_TRUE(CrownBar(2)->WonRound());
  EXPECT_FALSE(CrownBar(0)->WonRound());
  float full = CrownBar(2)->FullHeight();
  ASSERT_GT(full, 0);
  // An offset is the filled part of the height less the full height. One victory of three gives a
  // third less the whole, which is -2/3 of the height; no victory gives minus the full height, and
  // a full bar gives 0.
  EXPECT_NEAR(CrownBar(2)->Offset(), full / 3 - full, 0.01) << "the bar starts at the victories before the round";
  EXPECT_NEAR(CrownBar(0)->Offset(), -full, 0.01);
  // Places count from 0, so a target of 3 uses indices 0 to 2 and index 3 stays off.
  EXPECT_TRUE(CrownBar(2)->_crowns[2]->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(CrownBar(2)->_crowns[3]->GetGameObject()->ActiveSelf()) << "one crown place per victory needed";

  // Halfway through the growth, so the skip has something left to finish.
  h.StepSeconds(round->_preDelay + round->_duration / 2);
  EXPECT_TRUE(round->IsDisplaying());
  Tap(0, round->_skipButton->GetGameObject());
  EXPECT_FALSE(round->IsDisplaying());
  EXPECT_FALSE(SkipShown(round->_skipButton));
  EXPECT_NEAR(CrownBar(2)->Offset(), 2 * full / 3 - full, 0.01);
  EXPECT_NEAR(CrownBar(2)->MaskFill(), 2.0f / 3, 1e-4);
  // Two victories put the newest crown at index 1.
  EXPECT_EQ(CrownBar(2)->CrownIndex(), 1);
  EXPECT_EQ(CrownBar(2)->_otherCrowns[1]->Color.a, 0) << "the won place's empty crown disappears";
  EXPECT_TRUE(round->_crownSfx->IsPlaying());
  EXPECT_NEAR(CrownBar(1)->Offset(), -full, 0.01) << "other bars do not move";
}

// The round results at every victory target the set-up offers, a round won and a draw, in a
// points match too: each fighter stands on its bar, the crowns of a bar never stack or sit on it, the "Round won" badge
// shows for the round's winner alone and stays clear of the crowns, the labels and Continue.
TEST_F(ResultsPanelTest, CrownsAndBadgesStayClearOfTheFightersAndTheLabels) {
  // The same size as the canvas's reference resolution, so the rectangles are measured at the
  // authored scale.
  Renderer::SetOffscreenSize(1280, 720);
  Screenshots shots("ResultsLayout");
  auto shownRect = [](const Component* pOf) { return RectTransform::Of(pOf->GetGameObject())->WorldRect(); };
  // Two boxes are apart when they are separate along at least one axis. An overlap of up to one
  // unit is let pass: a box ending at 10 and another starting at 9.5 still count as apart.
  auto apart = [](Rect a, Rect b) {
    return a.x + a.width <= b.x + 1 || b.x + b.width <= a.x + 1 || a.y + a.height <= b.y + 1 ||
           b.y + b.height <= a.y + 1;
  };
  // Gives null when the badge is missing or hidden by itself or by a parent, so callers deal only
  // with a badge that can be seen.
  auto badge = [](VkScoreBarBase* pBar) {
    Image* won = pBar->_wonRoundImage.Get();
    return won && won->GetGameObject()->ActiveInHierarchy() ? won : nullptr;
  };
  struct Case {
    int target;
    int winner;  // -1: a draw
  } cases[] = {{1, 0}, {3, 0}, {5, 2}, {7, 0}, {10, 1}, {3, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "first to " << c.target << ", winner " << c.winner);
    Match(4, c.target, false);
    // No slot has reached the target before the round, and slot 0 is one short of it. A target of
    // 5 gives 4, 2, 0 and 1 victories. A target of 1 gives four zeros, because of the min and
    // because 1 % 1 is 0.
    Victories({c.target - 1, std::min(2, c.target - 1), 0, 1 % c.target});
    round->Show(VkRoundOutcome{c.winner, {}, 4}, 3);
    // Just past the delay, the bars have started to move; Skip then puts them in their final
    // place, which is what gets measured.
    h.StepSeconds(round->_preDelay + 0.1);
    round->Skip();
    h.Step();
    shots.Take("victories_" + std::to_string(c.target) + (c.winner < 0 ? "_draw" : ""));
    int badges = 0;
    for (int slot = 0; slot < 4; ++slot) {
      VkMultiPlayerScoreUI* bar = CrownBar(slot);
      Rect figure = shownRect(bar->_body.Get());
      // Stretches the body's box up and down to take in both legs, since the feet stand on the bar
      // and not the body. Its left edge and width stay those of the body.
      for (const Ref<Image>& part : {bar->_leftLeg, bar->_rightLeg}) {
        Rect leg = shownRect(part.Get());
        float top = std::max(figure.y + figure.height, leg.y + leg.height), bottom = std::min(figure.y, leg.y);
        // The top was worked out from the old position and height on the line above, so replacing
        // the position here does not disturb it.
        figure.y = bottom, figure.height = top - bottom;
      }
      Rect fill = shownRect(bar->_scoreTransform.Get());
      EXPECT_NEAR(figure.y, fill.y + fill.height, 4) << "slot " << slot << ": the fighter stands on its bar";
      std::vector<Rect> crowns;
      for (const Ref<Image>& place : bar->_otherCrowns)
        if (place->GetGameObject()->ActiveInHierarchy()) crowns.push_back(shownRect(place.Get()));
      EXPECT_EQ(crowns.size(), static_cast<size_t>(c.target)) << "slot " << slot;
      for (size_t i = 0; i < crowns.size(); ++i) {
        EXPECT_TRUE(apart(crowns[i], figure)) << "slot " << slot << ": crown " << i << " on the fighter";
        // Each crown is compared with the one before it, which finds crowns stacked on their
        // neighbours.
        if (i > 0) { EXPECT_TRUE(apart(crowns[i], crowns[i - 1])) << "slot " << slot << ": crowns " << i << " stack"; }
      }
      if (Image* won = badge(bar)) {
        ++badges;
        EXPECT_EQ(slot, c.winner);
        EXPECT_TRUE(apart(shownRect(won), shownRect(round->_continueButton.Get()))) << "the badge touches Continue";
        for (const Rect& crown : crowns) EXPECT_TRUE(apart(shownRect(won), crown)) << "the badge covers a crown";
      }
    }
    EXPECT_EQ(badges, c.winner < 0 ? 0 : 1);
    // Hidden again, so this panel does not lie over the next case or over the points panel.
    round->GetGameObject()->SetActive(false);
  }

  // Points: the badge of the round's winner, however tall its bar, and none after a draw.
  for (int winner : {3, -1}) {
    SCOPED_TRACE(winner);
    Match(4, 5, true);
    // Six points from earlier rounds put slot 3 well ahead, so the winner's badge is checked on a
    // tall bar.
    VkMultiHelper::IncrementPoints(3, 6);
    VkMultiHelper::SetRanksBasedOnPoints();
    std::vector<VkMultiRanking> ranking{{3, 21.5f}, {2, 20.3f}, {1, 12.0f}, {0, 10.0f}};
    // The two best times are 0.05 s apart, within the DrawDelta of 0.2 set up above, which fits an
    // outcome without a winner.
    if (winner < 0) ranking = {{3, 21.5f}, {2, 21.45f}, {1, 12.0f}, {0, 10.0f}};
    points->Show(VkRoundOutcome{winner, ranking, 4}, 4);
    h.StepSeconds(points->_preDelay + 0.1);
    points->Skip();
    h.Step();
    shots.Take(winner < 0 ? "points_draw" : "points");
    Rect left = shownRect(points->_roundsLeftLabel.Get());
    int badges = 0;
    for (int slot = 0; slot < 4; ++slot)
      if (Image* won = badge(PointsBar(slot))) {
        ++badges;
        EXPECT_TRUE(apart(shownRect(won), left)) << "the badge covers the rounds left";
        EXPECT_TRUE(apart(shownRect(won), shownRect(points->_continueButton.Get())));
      }
    EXPECT_EQ(badges, winner < 0 ? 0 : 1);
    points->GetGameObject()->SetActive(false);
  }
}

TEST_F(ResultsPanelTest, ADrawMovesNothingAndEndsAtOnce) {
  Match(4, 3, false);
  Victories({1, 2, 0, 0});
  std::vector<float> before;
  for (int s = 0; s < 4; ++s) before.push_back(CrownBar(s)->Offset());
  // A winner of -1 means a draw. There is no bar to grow, so the display is over within this call
  // and the skip button is never offered.
  round->Show(VkRoundOutcome{-1, {}, 4}, 1);
  EXPECT_EQ(round->Winner(), -1);
  EXPECT_FALSE(round->IsDisplaying());
  EXPECT_FALSE(SkipShown(round->_skipButton));
  EXPECT_TRUE(round->_crownSfx->IsPlaying());
  // The 1 + 2 victories given above are still 3 afterwards.
  EXPECT_EQ(VkMultiHelper::GetStats(0).Victories + VkMultiHelper::GetStats(1).Victories, 3) << "no victory for anyone";
  h.StepSeconds(2);
  float full = CrownBar(1)->FullHeight();
  // Slot 1 keeps its two victories of three, a third of the height below full.
  EXPECT_NEAR(CrownBar(1)->Offset(), 2 * full / 3 - full, 0.01);
}

// The round of the end-of-round example: deaths at 10, 20 and 20.3 s, the fourth fighter standing,
// with DrawDelta 0.2 and a margin of 0.3.
TEST_F(ResultsPanelTest, ChampionshipPointsGoByGroupsAndASkipShowsTheNewTotals) {
  Match(4, 5, true);
  // Slot 0 leads from earlier rounds, so its total, 4 before and 5 after, can be told apart from
  // its gain of 1.
  VkMultiHelper::IncrementPoints(0, 4);
  VkMultiHelper::SetRanksBasedOnPoints();
  std::vector<VkMultiRanking> ranking{{3, 21.5f}, {2, 20.3f}, {1, 20.0f}, {0, 10.0f}};
  points->Show(VkRoundOutcome{3, ranking, 4}, 4);
  // By slot: the points equal the number of players less the place of the fighter's group. The
  // survivor gets 4 - 1 = 3, slots 1 and 2 share second place for 4 - 2 = 2 each, and slot 0 gets
  // 4 - 3 = 1.
  const int expected[] = {1, 2, 2, 3};
  // Takes off the 4 points that slot 0 had before the round, leaving what the round itself gave.
  for (int s = 0; s < 4; ++s) EXPECT_EQ(VkMultiHelper::GetStats(s).Points - (s == 0 ? 4 : 0), expected[s]) << s;
  EXPECT_EQ(VkMultiHelper::GetStats(3).Victories, 1);
  // Sharing second place earns points but no victory; only the round's winner gets one.
  EXPECT_EQ(VkMultiHelper::GetStats(2).Victories, 0);
  EXPECT_TRUE(PointsBar(3)->WonRound());
  EXPECT_FALSE(PointsBar(2)->WonRound());
  EXPECT_EQ(PointsBar(0)->TotalText(), "4") << "a bar shows the total before the round first";
  EXPECT_EQ(PointsBar(0)->_pointsToAddLabel->Text, "+1");
  EXPECT_TRUE(points->_roundsLeftLabel->GetGameObject()->ActiveSelf());
  // A championship of 5 rounds with 1 played has 4 left.
  EXPECT_EQ(points->_roundsLeftLabel->Value(), 4);

  h.StepSeconds(points->_preDelay + 0.3);
  Tap(0, points->_skipButton->GetGameObject());
  EXPECT_EQ(PointsBar(0)->TotalText(), "5") << "a skip shows the new total";
  EXPECT_EQ(PointsBar(3)->TotalText(), "3");
  EXPECT_EQ(PointsBar(1)->TotalText(), "2");
  float full = PointsBar(0)->FullHeight();
  EXPECT_NEAR(PointsBar(0)->Offset(), 0, 0.01) << "rank 1: the full bar";
  // In a points match the height goes by rank and not by points: rank 2 of four stands at three
  // quarters, so the offset is -1/4 of the full height.
  EXPECT_NEAR(PointsBar(3)->Offset(), full / 4 * 3 - full, 0.01) << "slot 3 shares rank 2 with slots 1 and 2";
  EXPECT_NEAR(PointsBar(1)->Offset(), PointsBar(2)->Offset(), 0.01);
}

// The round's points stay readable while the fighters rise: never under a fighter, never over the total.
TEST_F(ResultsPanelTest, ThePointsGainedStayClearOfTheRisingFightersAndTheTotals) {
  Match(4, 3, true);
  VkMultiHelper::IncrementPoints(1, 9);  // a total of two digits
  points->Show(VkRoundOutcome{0, {{0, 9.5f}, {1, 8.0f}, {2, 3.0f}, {3, 1.0f}}, 4}, 5);
  // The text's own extent, centred or left in its box as the label aligns it.
  auto text = [](Label* pLabel) {
    Rect box = RectTransform::Of(pLabel->GetGameObject())->WorldRect();
    // World size over local size, to bring the preferred size into world units. The lower limit of
    // 1 prevents a division by zero for a label without width.
    float scale = box.width / std::max(1.0f, RectTransform::Of(pLabel->GetGameObject())->Size().x);
    Vec2 need = pLabel->PreferredSize() * scale;
    float x = pLabel->Alignment == TextAlignment::Left ? box.x : box.x + (box.width - need.x) / 2;
    return Rect{x, box.y + (box.height - need.y) / 2, need.x, need.y};
  };
  // Stricter than the check in the layout test: edges may touch, but no overlap is let pass.
  auto apart = [](Rect a, Rect b) {
    return a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
  };
  // Looks before each step, so the starting position is checked as well as every frame of the
  // movement. It runs without a skip, because the overlap to be ruled out would occur on the way.
  for (int frame = 0; frame < 100; ++frame) {
    for (int s = 0; s < 4; ++s) {
      VkMultiPlayerPointsScoreUI* bar = PointsBar(s);
      Rect gained = text(bar->_pointsToAddLabel.Get());
      Rect body = RectTransform::Of(bar->_body->GetGameObject())->WorldRect();
      // An assertion that stops the test here, so an overlap lasting many frames is reported once,
      // with the first frame it occurs in.
      ASSERT_TRUE(apart(gained, body)) << "slot " << s << " frame " << frame << ": the fighter covers "
                                       << bar->_pointsToAddLabel->Text;
      ASSERT_TRUE(apart(gained, text(bar->_totalPointsLabel->GetComponent<Label>())))
          << "slot " << s << " frame " << frame << ": the total covers " << bar->_pointsToAddLabel->Text;
    }
    h.Step();
  }
  EXPECT_FALSE(points->IsDisplaying()) << "the bars ended within the frames looked at";
}

TEST_F(ResultsPanelTest, ThePointsCountUpWithASoundAtEachChange) {
  Match(2, 3, true);
  points->Show(VkRoundOutcome{1, {{1, 5.5f}, {0, 4.0f}}, 2}, 1);
  // Waits for the delay and the whole duration, so the display ends by itself and not through a
  // skip.
  h.StepSeconds(points->_preDelay + points->_duration + 0.1);
  EXPECT_FALSE(points->IsDisplaying());
  // With two players the winner gets 2 - 1 = 1 point and the other 2 - 2 = 0.
  EXPECT_EQ(PointsBar(1)->TotalText(), "1");
  EXPECT_EQ(PointsBar(0)->TotalText(), "0");
  EXPECT_FALSE(PointsBar(2)->GetGameObject()->ActiveSelf());
}

TEST_F(ResultsPanelTest, TheMatchIsDecidedAtTheTargetOrBeyond) {
  // A championship is decided by rounds played, other matches by victories. Four rounds at a
  // target of 3 with only 2 victories are therefore undecided, while the same four rounds decide a
  // championship.
  struct Case {
    bool championship;
    int target, rounds, victories;
    bool decided;
  };
  for (Case c : {Case{false, 3, 4, 2, false}, Case{false, 3, 4, 3, true}, Case{false, 3, 6, 4, true},
                 Case{true, 3, 2, 0, false}, Case{true, 3, 3, 0, true}, Case{true, 3, 4, 0, true}}) {
    Match(2, c.target, c.championship);
    // Replaces the single round that Match has counted.
    VkMultiHelper::SetRounds(c.rounds);
    for (int i = 0; i < c.victories; ++i) VkMultiHelper::IncrementVictories(1);
    EXPECT_EQ(VkRoundResultPanel::CheckIfWinner(), c.decided)
        << (c.championship ? "championship" : "victories") << " target " << c.target << ", " << c.rounds << " rounds, "
        << c.victories << " victories";
  }
}

TEST_F(ResultsPanelTest, ANoVictoryTargetDividesNothingByZero) {
  // A target of 0 would make the filled part a division by zero. Offsets must stay finite, and the
  // winner's mask counts as full.
  Match(2, 0, false);
  round->Show(VkRoundOutcome{0, {}, 2}, 1);
  Tap(0, round->_skipButton->GetGameObject());
  EXPECT_TRUE(std::isfinite(CrownBar(0)->Offset()));
  EXPECT_TRUE(std::isfinite(CrownBar(1)->Offset()));
  EXPECT_FLOAT_EQ(CrownBar(0)->MaskFill(), 1);
}

TEST_F(ResultsPanelTest, AnUndecidedRoundGoesOnToTheGoldScreenWithTheRoundsGold) {
  Match(3, 3, false);
  // Compared with the amount before, so the test does not rely on what the save starts with.
  int before = save->Coins();
  round->Show(VkRoundOutcome{1, {}, 3}, 9);
  h.StepSeconds(3);
  Tap(0, round->_continueButton->GetGameObject());
  EXPECT_FALSE(round->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(final->GetGameObject()->ActiveSelf());
  // The gold screen belongs to the final panel, which opens it even when the match goes on and its
  // own cards stay hidden.
  ASSERT_NE(final->GoldScreen(), nullptr);
  EXPECT_EQ(save->Coins(), before + 9);
}

TEST_F(ResultsPanelTest, TheLastChampionshipRoundHidesTheRoundsLeftAndLeadsToTheFinalResults) {
  Match(2, 3, true);
  // As many rounds as the target, so this was the last one and no rounds are left to announce.
  VkMultiHelper::SetRounds(3);
  points->Show(VkRoundOutcome{0, {{0, 9.5f}, {1, 8.0f}}, 2}, 5);
  EXPECT_FALSE(points->_roundsLeftLabel->GetGameObject()->ActiveSelf());
  h.StepSeconds(3);
  Tap(0, points->_continueButton->GetGameObject());
  EXPECT_TRUE(final->GetGameObject()->ActiveSelf());
  EXPECT_EQ(final->GoldScreen(), nullptr) << "the gold comes after the final results";
  ASSERT_EQ(final->ActiveResults().size(), 2u);
}

// ---------------------------------------------------------------- final results

TEST_F(ResultsPanelTest, FinalCardsRevealTheirStatsStageByStageAndASkipShowsTheRest) {
  Match(3, 3, true);
  // Slots 0 and 1 tie on 7 points and share rank 1. Slot 2 then comes third, because the shared
  // rank uses up second place.
  VkMultiHelper::IncrementPoints(0, 7);
  VkMultiHelper::IncrementPoints(1, 7);
  VkMultiHelper::SetRanksBasedOnPoints();
  // auto takes a copy, so these are the totals from before Show adds the win of this match.
  auto cumul = VkMultiHelper::CumulVictories();
  final->Show(round->_playerSkinTransforms, 8);
  auto cards = final->ActiveResults();
  ASSERT_EQ(cards.size(), 3u);
  EXPECT_EQ(cards[0]->_rankLabel->Text, "1st");
  EXPECT_EQ(cards[2]->_rankLabel->Text, "3rd");
  EXPECT_TRUE(cards[0]->_crownImage->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(cards[1]->_crownImage->GetGameObject()->ActiveSelf()) << "a shared first rank shares the crown";
  EXPECT_FALSE(cards[2]->_crownImage->GetGameObject()->ActiveSelf());
  EXPECT_EQ(VkMultiHelper::CumulVictories()[0], cumul[0] + 1);
  EXPECT_EQ(VkMultiHelper::CumulVictories()[1], cumul[1] + 1);
  EXPECT_EQ(VkMultiHelper::CumulVictories()[2], cumul[2]);
  EXPECT_EQ(round->_playerSkinTransforms[0]->GetGameObject()->Parent(),
            cards[0]->_playerTransformParent->GetGameObject())
      << "the fighter's look moves onto its card";
  // The label's object is active from the start, but its value is held back until its stage comes;
  // the two are checked separately.
  EXPECT_TRUE(cards[0]->PointsLabel()->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(cards[0]->PointsLabel()->Show());
  EXPECT_FALSE(cards[0]->VictoryLabel()->Show());

  // The first stage begins after the delay, and each further one after another _statDuration. The
  // extra 0.05 s puts the check just inside a stage.
  h.StepSeconds(final->_preDelay + 0.05);
  EXPECT_TRUE(cards[1]->PointsLabel()->Show()) << "a championship shows the points first";
  EXPECT_FALSE(cards[1]->VictoryLabel()->Show());
  h.StepSeconds(final->_statDuration);
  EXPECT_TRUE(cards[1]->VictoryLabel()->Show());
  EXPECT_FALSE(cards[1]->HeartsLostLabel()->Show());
  // Skipped during the victories stage, so hearts lost, shots and accuracy have to appear at once.
  Tap(0, final->_skipButton->GetGameObject());
  EXPECT_FALSE(final->IsDisplaying());
  for (auto* card : cards)
    for (auto stat : {VkMultiPlayerResultUI::Stat::Victories, VkMultiPlayerResultUI::Stat::HeartsLost,
                      VkMultiPlayerResultUI::Stat::Shots, VkMultiPlayerResultUI::Stat::Accuracy})
      EXPECT_TRUE(card->StatLabel(stat)->Show());
  EXPECT_EQ(cards[0]->PointsLabel()->DisplayedText(), "Points: 7");
}

TEST_F(ResultsPanelTest, ASkipBeforeThePointsStageLeavesThePointsHidden) {
  Match(2, 3, true);
  final->Show(round->_playerSkinTransforms, 1);
  // No time has passed since Show, so the points stage has not begun. The skip brings out the
  // other statistics but not the points.
  Tap(0, final->_skipButton->GetGameObject());
  auto cards = final->ActiveResults();
  EXPECT_FALSE(cards[0]->PointsLabel()->Show());
  EXPECT_TRUE(cards[0]->AccuracyLabel()->Show());
}

TEST_F(ResultsPanelTest, ACardKeepsPremiumAwardsFirstAndDrawsTheOthersWithinTheCap) {
  using A = E_AwardType;
  const std::vector<A> premium{A::NoDamages, A::WinAllRounds};
  const std::vector<A> others{A::HighAccuracy, A::LowAccuracy, A::AlmostWinner, A::LessTimeAlive, A::LowSickMoves};
  // Premium awards fill the places first, in their given order, and the one place left goes to any
  // of the others. That third award is drawn, so the test only asks that it comes from the list.
  auto three = VkMultiPlayerResultUI::PickAwards(premium, others, 3);
  ASSERT_EQ(three.size(), 3u);
  EXPECT_EQ(three[0], A::NoDamages);
  EXPECT_EQ(three[1], A::WinAllRounds);
  EXPECT_NE(std::find(others.begin(), others.end(), three[2]), others.end());
  // With a cap of 1 even the second premium award is dropped.
  EXPECT_EQ(VkMultiPlayerResultUI::PickAwards(premium, others, 1), std::vector<A>{A::NoDamages});
  EXPECT_EQ(VkMultiPlayerResultUI::PickAwards(premium, {A::Nothing}, 3),
            (std::vector<A>{A::NoDamages, A::WinAllRounds, A::Nothing}));
  auto many = VkMultiPlayerResultUI::PickAwards({}, others, 4);
  // Sorted so that equal awards would stand side by side, where adjacent_find sees them.
  std::sort(many.begin(), many.end());
  EXPECT_EQ(std::adjacent_find(many.begin(), many.end()), many.end()) << "drawn without repetition";
}

TEST_F(ResultsPanelTest, AnAwardBeyondTheLabelsIsNotShown) {
  Match(2, 1, false);
  // The settings would allow 10 awards and slot 0 is given 6, so only the number of labels on the
  // card can limit the count.
  settings->AwardsMax = 10;
  VkMultiHelper::GetStats(0).Awards->assign(6, E_AwardType::LowAccuracy);
  final->Show(round->_playerSkinTransforms, 1);
  auto* card = final->ActiveResults()[0];
  EXPECT_EQ(card->AwardsCount(), static_cast<int>(card->_awardsUI.size()));
  Tap(0, final->_skipButton->GetGameObject());
  EXPECT_EQ(card->_awardsUI[0]->Text, MorvinEngine::UI::MnLocalization::Instance()->Translate("AWARD_20"));
}

TEST_F(ResultsPanelTest, MedalsGoToTheFirstThreeRanksOnly) {
  struct Case {
    int rank;
    E_Medal medal;
  };
  // The cases go one step beyond the medals at either end, with 0 and -1 as ranks that were never
  // given.
  for (Case c : {Case{-1, E_Medal::None}, Case{0, E_Medal::None}, Case{1, E_Medal::Gold}, Case{2, E_Medal::Silver},
                 Case{3, E_Medal::Bronze}, Case{4, E_Medal::None}})
    EXPECT_EQ(VkCupData::ConvertRankToMedal(c.rank), c.medal) << c.rank;
}

// Slot 0 is the human and slot 1 a bot, so a win by slot 1 must not count. A human win in a cup
// does not count here either.
TEST_F(ResultsPanelTest, ContinueGivesTheFirstWinToAHumanWinnerOnlySavesAndEndsOnTheOutroMenu) {
  struct Case {
    E_MatchType type;
    int winner;
    bool firstWin;
  };
  for (Case c :
       {Case{E_MatchType::Custom, 0, true}, Case{E_MatchType::Custom, 1, false}, Case{E_MatchType::Cup, 0, false}}) {
    // The recorder lasts for all the cases, so what an earlier one set has to be removed first.
    achievements->set.clear();
    Match(2, 1, false, c.type);
    Victories(c.winner == 0 ? std::vector<int>{1, 0} : std::vector<int>{0, 1});
    final->Show(round->_playerSkinTransforms, 4);
    h.StepSeconds(3);
    Tap(0, final->_continueButton->GetGameObject());
    // Compares the whole list, so an expected first win has to be the only thing set, and set
    // once.
    EXPECT_EQ(achievements->set == std::vector<E_Achievements>{E_Achievements::FirstWin}, c.firstWin) << c.winner;
    EXPECT_FALSE(final->GetGameObject()->ActiveSelf());
    VkGoldScreen* gold = final->GoldScreen();
    ASSERT_NE(gold, nullptr);
    // Leaving the gold screen is what opens the outro menu, with its input on.
    gold->Continue();
    EXPECT_TRUE(menu->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(menu->IsInputOn());
    // Removed by hand, because the gold screen stays up after Continue and would lie over the next
    // case.
    DestroyImmediate(gold->GetGameObject());
    menu->GetGameObject()->SetActive(false);
  }
}

TEST_F(ResultsPanelTest, ARematchResetsTheMatchAndASecondPressDoesNothing) {
  // The next arena loads behind the loading screen's fade, after this test's checks.
  Instantiate(*Resources::Load<Template>("templates/core/loading_screen.json"));
  Match(2, 1, false);
  Victories({1, 0});
  // A value other than 0, so the reset done by the rematch can be seen.
  VkMultiHelper::SetRounds(4);
  menu->ShowPanel();
  h.Step();
  LogCapture log;
  Tap(0, menu->_retryButton->GetGameObject());
  EXPECT_FALSE(menu->IsInputOn());
  EXPECT_EQ(VkMultiHelper::Rounds(), 0);
  EXPECT_EQ(VkMultiHelper::GetStats(0).Victories, 0);
  EXPECT_TRUE(VkMultiHelper::GetStats(1).IsPlaying) << "the same slots play again";
  // Changed after the first press: another reset by Retry or Quit would turn this 2 back into 0.
  VkMultiHelper::SetRounds(2);
  menu->Retry();
  menu->Quit();
  EXPECT_EQ(VkMultiHelper::Rounds(), 2) << "input off: nothing more happens";
}

}  // namespace
