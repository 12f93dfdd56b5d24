/*
 * Runs a leaderboard panel against a fake leaderboard service, and a sound bank against real audio
 * sources. The fixture registers the fake with the service manager and builds the panel's objects
 * by hand. A panel request is recorded in the fake, its answer comes back through OnGetResult, and
 * once frames have been stepped the tests read the row labels, canvases and message objects. The
 * sound test stands apart and needs just its own harness.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Harness.h"
#include "game/core/services/VkServiceManager.h"
#include "game/menus/VkCoopLevelSelectionPanel.h"
#include "game/menus/VkLeaderboardPanel.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Canvas.h"

namespace {

// Answers each request at once, or keeps it until Answer.
class FakeBoard : public VkILeaderboard {
 public:
  E_LeaderboardUI UIType() override { return E_LeaderboardUI::Custom; }
  void Init() override {}
  // The request is recorded before the answer goes out. With atOnce set, the listeners run inside
  // this call, before it returns to the panel.
  void GetResult(int pLevel, E_LeaderboardType pType, int pRange) override {
    requests.push_back({pLevel, pType, pRange});
    if (atOnce) OnGetResult.Invoke(next);
  }
  void UpdateScore(int, int) override {}
  void Show() override {}
  // Sends whatever next holds at this moment to whoever is listening; it is not matched to a
  // particular request.
  void Answer() { OnGetResult.Invoke(next); }

  struct Request {
    int level;
    E_LeaderboardType type;
    int range;
  };
  std::vector<Request> requests;
  VkLeaderboardResult next = VkLeaderboardResult::Empty;
  bool atOnce = true;
};

struct LeaderboardPanelTest : ::testing::Test {
  Harness h{0.05};
  // The fixture keeps its own share of the fake, so tests can change its answers and read its
  // requests after handing it to the manager.
  std::shared_ptr<FakeBoard> board = std::make_shared<FakeBoard>();
  VkLeaderboardPanel* panel = nullptr;
  VkCoopLevelSelectionPanel* levels = nullptr;

  static Label* NewLabel(GameObject* pParent, const char* pName) {
    return GameObject::Create(pName, pParent)->AddComponent<Label>();
  }
  void SetUp() override {
    VkServiceManager::Instance()->Reset();
    VkServiceManager::Instance()->SetLeaderboard(board);
    // The story's list, left unset up: the intro, ten levels and the end.
    GameObject* list = GameObject::Create("Levels");
    list->SetActive(false);
    levels = list->AddComponent<VkCoopLevelSelectionPanel>();
    // Entry 0 is the intro, 1 to 10 are the levels and 11 is the end, so a list entry is one more
    // than the panel's level index: entry 3 is leaderboard level 2.
    for (int i = 0; i < 12; ++i) {
      auto level = std::make_shared<VkEndlessLevelData>();
      level->_nameKey = "Level " + std::to_string(i);
      levels->_levels.emplace_back()._levelData = level;
    }
    levels->SelectedLevel = 1;
    GameObject* g = GameObject::Create("Leaderboard");
    panel = g->AddComponent<VkLeaderboardPanel>();
    panel->_levelSelectionPanel = Ref<VkCoopLevelSelectionPanel>(levels);
    panel->_mainCanvas = Ref<Canvas>(GameObject::Create("Main", g)->AddComponent<Canvas>());
    panel->_loadingCanvas = Ref<Canvas>(GameObject::Create("Loading", g)->AddComponent<Canvas>());
    panel->_noDataGO = Ref<GameObject>(GameObject::Create("NoData", g));
    panel->_networkErrorGO = Ref<GameObject>(GameObject::Create("Error", g));
    // The waits in the tests are chosen around this delay: 0.3 s falls inside it, 0.6 s goes past
    // it.
    panel->_refreshTimeMax = 0.5f;
    // The number of rows is also the range the first test expects in the panel's request.
    for (int i = 0; i < 3; ++i) {
      GameObject* row = GameObject::Create("Row" + std::to_string(i), g);
      auto* item = row->AddComponent<VkLeaderboardUIItem>();
      item->_rankLabel = Ref<Label>(NewLabel(row, "Rank"));
      item->_profileLabel = Ref<Label>(NewLabel(row, "Profile"));
      item->_scoreLabel = Ref<Label>(NewLabel(row, "Score"));
      panel->_leaderboardScores.push_back(Ref<VkLeaderboardUIItem>(item));
    }
    h.Step();
    // Ten levels give indices 0 to 9, the bounds at which the second test expects the level to
    // wrap.
    panel->SetData(10);
  }
  void TearDown() override { VkServiceManager::Instance()->Reset(); }

  // Joins the three labels with bars, so an emptied row reads "||".
  std::string Row(int i) const {
    const VkLeaderboardUIItem* item = panel->_leaderboardScores[static_cast<size_t>(i)].Get();
    return item->_rankLabel->Text + "|" + item->_profileLabel->Text + "|" + item->_scoreLabel->Text;
  }
  // Needs both the loading canvas on and the main one off; it is false as soon as the main canvas
  // is enabled.
  bool Loading() const { return panel->_loadingCanvas->Enabled() && !panel->_mainCanvas->Enabled(); }
};

}  // namespace

// Unranked entries are skipped; the rows left over are emptied; no usable entry shows the
// no-data message; a network error empties every row and shows only its message.
TEST_F(LeaderboardPanelTest, RowsShowTheRankedEntriesAndTheMessagesTheirState) {
  // Rank 0 marks an unranked entry, so Bob moves up to the second row and the third is emptied.
  // Ann's score does not fit in 32 bits, so a narrower type on the way to the label would show.
  board->next = VkLeaderboardResult({{1, "Ann", 5000000000LL}, {0, "Nobody", 3}, {2, "Bob", 40}});
  levels->SelectedLevel = 3;
  panel->ShowPanel();
  EXPECT_EQ(panel->CurrentLevelIndex(), 2);
  EXPECT_TRUE(Loading()) << "the loading canvas is up when the panel opens";
  panel->GainFocus();
  ASSERT_EQ(board->requests.size(), 1u);
  EXPECT_EQ(board->requests[0].level, 2);
  EXPECT_EQ(board->requests[0].range, 3);
  // The answer arrives before GetResult returns, so a panel that marked itself as waiting only
  // after asking would wait forever.
  EXPECT_FALSE(panel->IsWaiting()) << "an answer given at once is not lost";
  h.StepSeconds(0.6);
  EXPECT_FALSE(Loading());
  EXPECT_EQ(Row(0), "1|Ann|5000000000");
  EXPECT_EQ(Row(1), "2|Bob|40");
  EXPECT_EQ(Row(2), "||");
  EXPECT_FALSE(panel->_noDataGO->ActiveSelf());

  board->next = VkLeaderboardResult({{0, "Nobody", 3}});
  panel->NextLeaderboardType();
  h.StepSeconds(0.6);
  EXPECT_EQ(board->requests.back().type, E_LeaderboardType::MyScore);
  EXPECT_EQ(Row(0), "||");
  EXPECT_TRUE(panel->_noDataGO->ActiveSelf());

  board->next = VkLeaderboardResult::NetWorkError;
  panel->PreviousLevel();
  h.StepSeconds(0.6);
  EXPECT_EQ(board->requests.back().level, 1);
  EXPECT_TRUE(panel->_networkErrorGO->ActiveSelf());
  EXPECT_FALSE(panel->_noDataGO->ActiveSelf());
  panel->LoseFocus();
  // Losing the focus hands the level back to the list: index 1 becomes entry 2.
  EXPECT_EQ(levels->SelectedLevel, 2);
}

// On a later refresh the list stays for the delay; an answer by then shows without the loading
// canvas, a later one after it; level and list kind wrap.
TEST_F(LeaderboardPanelTest, ALateAnswerShowsTheLoadingCanvasFirst) {
  panel->ShowPanel();
  panel->GainFocus();
  // Lets the first refresh finish with the fake's immediate empty answer, so the next one counts
  // as a later refresh.
  h.StepSeconds(0.6);
  board->atOnce = false;
  board->next = VkLeaderboardResult({{1, "Late", 1}});
  panel->PreviousLeaderboardType();
  EXPECT_EQ(panel->LeaderboardType(), E_LeaderboardType::Global);
  h.StepSeconds(0.3);
  EXPECT_FALSE(Loading()) << "the previous list stays during the delay";
  h.StepSeconds(0.3);
  EXPECT_TRUE(Loading());
  board->Answer();
  h.Step(2);
  EXPECT_FALSE(Loading());
  EXPECT_EQ(Row(0), "1|Late|1");
  // The list's entry 1 opened the panel at index 0, so one step back wraps to 9 and one forward
  // returns to 0.
  panel->PreviousLevel();
  EXPECT_EQ(panel->CurrentLevelIndex(), 9);
  panel->NextLevel();
  EXPECT_EQ(panel->CurrentLevelIndex(), 0);
  panel->HidePanel();
  // The fake still holds its answers back, so the last level change is left waiting; an answer
  // after hiding must not clear that.
  board->Answer();  // no longer heard
  EXPECT_TRUE(panel->IsWaiting());
}

// A looping sound already playing is left alone; others play at a pitch in [0.9, 1.1]; a random
// sound is one of its group's children; indices out of range do nothing.
TEST(MultiSoundPlayer, PlaysByIndexOrAtRandomAndLeavesARunningLoop) {
  Harness h;
  auto clip = AudioClip::FromSamples("tone", std::vector<int16_t>(44100, 1000), 1, 44100);
  GameObject* g = GameObject::Create("Sounds");
  auto* bank = g->AddComponent<VkMultiSoundPlayer>();
  auto* loop = GameObject::Create("Loop", g)->AddComponent<AudioSource>();
  loop->SetLoop(true);
  auto* shot = GameObject::Create("Shot", g)->AddComponent<AudioSource>();
  loop->SetClip(clip);
  shot->SetClip(clip);
  bank->Sounds = {Ref<AudioSource>(loop), Ref<AudioSource>(shot)};
  GameObject* group = GameObject::Create("Group", g);
  std::vector<AudioSource*> choices;
  for (int i = 0; i < 3; ++i) {
    choices.push_back(GameObject::Create("Choice", group)->AddComponent<AudioSource>());
    choices.back()->SetClip(clip);
  }
  // Index 1 is within the list but refers to no group, a different case from an index outside it.
  bank->RandomSounds = {Ref<GameObject>(group), Ref<GameObject>()};
  // No frame is stepped after this one, so the playing states below follow from the calls on the
  // bank.
  h.Step();

  bank->PlayIndexedSound(0);
  ASSERT_TRUE(loop->IsPlaying());
  float pitch = loop->Pitch();
  EXPECT_GE(pitch, 0.9f);
  EXPECT_LE(pitch, 1.1f);
  // A restart would draw a new pitch, so an unchanged pitch after five more calls shows the loop
  // was not restarted.
  for (int i = 0; i < 5; ++i) bank->PlayIndexedSound(0);
  EXPECT_EQ(loop->Pitch(), pitch) << "a running loop is left alone";
  bank->PauseIndexedSound(0);
  EXPECT_FALSE(loop->IsPlaying());
  bank->PlayIndexedSound(1);
  EXPECT_TRUE(shot->IsPlaying());
  bank->StopIndexedSound(1);
  EXPECT_FALSE(shot->IsPlaying());
  // Both lists hold two entries, so -1 and 2 are the nearest indices outside them on either side.
  for (int i : {-1, 2}) {
    bank->PlayIndexedSound(i);
    bank->PlayRandomSound(i);
  }
  bank->PlayRandomSound(1);  // an unset group
  int playing = 0;
  for (AudioSource* s : choices) playing += s->IsPlaying();
  EXPECT_EQ(playing, 0);
  bank->PlayRandomSound(0);
  // The count carries on from the 0 checked above, so it reaches 1 when a single child has
  // started.
  for (AudioSource* s : choices) playing += s->IsPlaying();
  EXPECT_EQ(playing, 1);
}
