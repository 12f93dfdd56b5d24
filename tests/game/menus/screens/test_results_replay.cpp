/*
 * Checks the replay screen against a real recorder: the GIF it saves, how it shares, skips, loops
 * and leads on to the round results. A test usually fills the recorder, builds the screen, calls
 * SaveReplay and then Show, and only then skips or shares. The save runs on a worker, so tests
 * that need its result join it with WaitForSave, while others act at once to catch it still
 * running. Saved and shared files are looked up on disk, with shares going to the fixture's data
 * folder.
 */
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "ResultsFixture.h"
#include "game/characters/look/VkCamera.h"
#include "game/menus/screens/VkOutroScreen.h"
#include "game/menus/screens/VkResultPanels.h"
#include "game/versus/VkMultiHelper.h"
#include "platform/services/FrameRecorder.h"
#include "platform/services/ShareSheet.h"

namespace {

namespace fs = std::filesystem;

// The authored replay screen over a level camera whose recorder holds frames the test makes.
class ReplayTest : public vktest::ResultsTest {
 protected:
  void SetUp() override {
    ResultsTest::SetUp();
    ShareSheet::SetFolder(data.path.string());
    GameObject* cam = GameObject::Create("LevelCamera");
    cam->AddComponent<::Camera>();
    camera = cam->AddComponent<VkCamera>();
    recorder = GameObject::Create("Recorder")->AddComponent<FrameRecorder>();
    camera->Recorder = Ref<FrameRecorder>(recorder);
    VkGameManager::Instance()->SetCamera(camera);
  }
  void TearDown() override {
    // The share folder is set through a static call and would outlast the test, so it is cleared
    // here.
    ShareSheet::SetFolder({});
    ResultsTest::TearDown();
  }
  // pCount frames of pW x pH, each a plain colour of its own.
  void Record(int pCount, int pW, int pH) {
    recorder->Width = pW;
    recorder->Height = pH;
    recorder->Seconds = 10;
    recorder->Record();
    std::vector<uint8_t> rgba(static_cast<size_t>(pW) * pH * 4);
    for (int f = 0; f < pCount; ++f) {
      for (size_t i = 0; i < rgba.size(); i += 4) {
        // Red and green change with the frame, so neighbouring frames differ: frame 6 gets 240 and
        // 75. From frame 7 on red wraps, 280 becoming 24.
        rgba[i] = static_cast<uint8_t>(f * 40);
        rgba[i + 1] = static_cast<uint8_t>(255 - f * 30);
        rgba[i + 2] = static_cast<uint8_t>((i / 4) % 256);
        rgba[i + 3] = 255;
      }
      recorder->CaptureNow(rgba.data(), pW, pH, pW * 4);
    }
    recorder->Pause();
  }
  VkMultiOutroScreen* MakeOutro() {
    outro = Make<VkMultiOutroScreen>("templates/screens/replay_outro.json");
    // An ASSERT cannot be used in a function that returns a value, so a failed Make is passed on
    // as null and the callers assert on it.
    if (outro) outro->GetGameObject()->SetActive(false);
    return outro;
  }
  static fs::path Gif() { return VkGameManager::FullReplayPath(); }
  // The GIF's folder must exist, as the iterator throws otherwise.
  static bool AnyPartialFile() {
    for (const auto& e : fs::directory_iterator(Gif().parent_path()))
      if (e.path().string().find(".part") != std::string::npos) return true;
    return false;
  }
  // Tells whether the screen's own buttons can be hit. Valid only once MakeOutro has succeeded.
  bool Hit() const { return outro->_graphicRaycaster->Enabled(); }

  VkCamera* camera = nullptr;
  FrameRecorder* recorder = nullptr;
  VkMultiOutroScreen* outro = nullptr;
};

TEST_F(ReplayTest, TheReplayGifDecodesToTheRecordedFramesAndSharesWithItsText) {
  Record(7, 64, 36);
  ASSERT_NE(MakeOutro(), nullptr);
  outro->SaveReplay();
  outro->Show(3);
  EXPECT_EQ(outro->FrameCount(), 7);
  // The worker must finish first, or the decoder could open a file that is still being written.
  recorder->WaitForSave();
  ASSERT_TRUE(outro->CanShare());
  int error = 0;
  GifFileType* gif = DGifOpenFileName(Gif().c_str(), &error);
  ASSERT_NE(gif, nullptr) << error;
  // Opening reads only the header; the slurp reads through every image and so makes ImageCount
  // complete.
  ASSERT_EQ(DGifSlurp(gif), GIF_OK);
  EXPECT_EQ(gif->ImageCount, 7);
  EXPECT_EQ(gif->SWidth, 64);
  EXPECT_EQ(gif->SHeight, 36);
  DGifCloseFile(gif, &error);

  Tap(0, outro->_shareButton->GetGameObject());
  h.Step();
  EXPECT_TRUE(fs::exists(fs::path(ShareSheet::SharedFolder()) / Gif().filename()));
  std::ifstream text(fs::path(ShareSheet::SharedFolder()) / ShareSheet::kTextName);
  std::string line;
  std::getline(text, line);
  EXPECT_EQ(line, VkOutroScreenBase::SHARE_HASHTAG);
  EXPECT_TRUE(Hit());
}

TEST_F(ReplayTest, ASkipDuringTheSaveCancelsItAndLeavesNoFile) {
  // Enough large frames to keep the worker busy until the tap; a short recording could be saved
  // before the assert on IsSaving.
  Record(120, 480, 270);
  ASSERT_NE(MakeOutro(), nullptr);
  outro->SaveReplay();
  outro->Show(3);
  ASSERT_TRUE(recorder->IsSaving());
  Tap(0, outro->_skipButton->GetGameObject());
  EXPECT_FALSE(recorder->IsSaving()) << "the worker is joined before the file goes";
  EXPECT_FALSE(fs::exists(Gif()));
  EXPECT_FALSE(AnyPartialFile());
  // Looks again after a while, to catch a file that turns up late.
  h.StepSeconds(0.5);
  EXPECT_FALSE(fs::exists(Gif()));
  EXPECT_FALSE(outro->_screenPanel->ActiveSelf());
}

TEST_F(ReplayTest, NoFramesOrAFailedSaveStillLetTheTextBeShared) {
  struct Case {
    const char* name;
    int frames;
  };
  // The empty case must come first, because Record leaves its frames in the recorder for the next
  // pass.
  for (Case c : {Case{"an empty ring", 0}, Case{"a file that cannot be made", 4}}) {
    if (c.frames > 0) {
      Record(c.frames, 32, 18);
      // A directory already holding that name blocks the file, so it has to be there before
      // SaveReplay.
      fs::create_directory(Gif().string() + ".part");  // the save's temporary file cannot be created
    }
    ASSERT_NE(MakeOutro(), nullptr);
    outro->SaveReplay();
    outro->Show(2);
    EXPECT_TRUE(outro->SaveFailed()) << c.name;
    h.StepSeconds(0.5);
    if (c.frames == 0) { EXPECT_EQ(outro->ShownFrame(), -1) << "nothing to show"; }
    outro->Share();
    h.Step(2);
    EXPECT_FALSE(outro->IsWaitingToShare()) << c.name << ": the share does not wait for a file that never comes";
    EXPECT_TRUE(fs::exists(fs::path(ShareSheet::SharedFolder()) / ShareSheet::kTextName)) << c.name;
    EXPECT_FALSE(fs::exists(fs::path(ShareSheet::SharedFolder()) / Gif().filename())) << c.name;
    // Removed at once, so that the next pass does not run beside the old screen.
    DestroyImmediate(outro->GetGameObject());
  }
}

TEST_F(ReplayTest, AShareWaitsForTheFileWithTheScreensButtonsOffAndCancelReturns) {
  Record(60, 320, 180);
  ASSERT_NE(MakeOutro(), nullptr);
  outro->SaveReplay();
  outro->Show(2);
  // Called straight after Show, while the 60 frames are still being saved; with a finished file
  // there would be nothing to wait for.
  outro->Share();
  EXPECT_TRUE(outro->IsWaitingToShare());
  EXPECT_FALSE(Hit());
  EXPECT_TRUE(outro->_waitCanvas->GetGameObject()->ActiveSelf());
  // This tap has to land although the screen's raycaster is off, so the cancel button must not
  // depend on it.
  Tap(0, outro->_cancelButton->GetGameObject());
  EXPECT_FALSE(outro->IsWaitingToShare());
  EXPECT_FALSE(outro->_waitCanvas->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(Hit());
  // Ends whatever is left of the save before TearDown takes the fixture apart.
  recorder->WaitForSave();
}

TEST_F(ReplayTest, TheReplayLoopsSlowerWhileTheButtonIsHeldByTheFirstFinger) {
  Record(5, 32, 18);
  ASSERT_NE(MakeOutro(), nullptr);
  outro->SaveReplay();
  // The cap has to be set before Show is given its gold: 40 becomes 25.
  settings->MaxGoldToGive = 25;
  outro->Show(40);
  EXPECT_EQ(outro->GoldToAdd(), 25) << "the gold is capped";
  EXPECT_EQ(outro->ShownFrame(), 0);
  std::vector<int> shown{0};
  // Keeps only changes of frame, since one frame may last several steps. Seven entries cover all
  // five frames and two of the next loop; 60 steps bound a replay that is stuck.
  for (int i = 0; i < 60 && shown.size() < 7; ++i) {
    h.Step();
    if (outro->ShownFrame() != shown.back()) shown.push_back(outro->ShownFrame());
  }
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4, 0, 1})) << "wraps from the last frame to the first";
  GameObject* slow = outro->_slowMotionButton->GetGameObject();
  Press(0, slow);
  EXPECT_FLOAT_EQ(outro->InternalTimeScale(), outro->_slowMotionSpeed);
  // The first finger still holds the button, so the second one's release must not bring back
  // normal speed.
  Press(1, slow);
  Release(1, slow);
  EXPECT_FLOAT_EQ(outro->InternalTimeScale(), outro->_slowMotionSpeed) << "a second finger changes nothing";
  Release(0, slow);
  EXPECT_FLOAT_EQ(outro->InternalTimeScale(), 1);
  // The save has to be over first, or its own progress could replace the value set by hand below.
  recorder->WaitForSave();
  h.Step();
  EXPECT_EQ(outro->_progressionLabel->Text, "100%");
  // 0.999 is 99.9 percent, which rounding would show as 100.
  outro->HandleFileSaveProgressed(1, 0.999f);
  h.Step();
  EXPECT_EQ(outro->_progressionLabel->Text, "99%") << "the whole part, never rounded up";
}

TEST_F(ReplayTest, TheSkipLeadsToTheRoundResultsOfTheMatchsScoring) {
  struct Case {
    bool championship;
  };
  for (Case c : {Case{false}, Case{true}}) {
    // Clears what the previous pass left before this pass picks its scoring.
    VkMultiHelper::Reset();
    VkMultiHelper::RoundOptions().IsChampionship = c.championship;
    ASSERT_NE(MakeOutro(), nullptr);
    outro->SaveReplay();
    outro->Show(4);
    outro->HandleSkip();
    EXPECT_EQ(outro->_pointsResultPanel->GetGameObject()->ActiveSelf(), c.championship);
    EXPECT_EQ(outro->_intermediateResultPanel->GetGameObject()->ActiveSelf(), !c.championship);
    // The 4 given to Show must reach whichever panel opens. Nothing was recorded here, so the skip
    // also has to work without frames.
    EXPECT_EQ(c.championship ? outro->_pointsResultPanel->GoldToAdd() : outro->_intermediateResultPanel->GoldToAdd(),
              4);
    DestroyImmediate(outro->GetGameObject());
  }
}

}  // namespace
