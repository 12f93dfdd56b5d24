/*
 * Checks which label a save notification shows for each write, and how it fades, survives scene
 * loads and stops listening. Save raises its events before it returns; the notification reacts by
 * activating one of three labels and then plays the fade over the following steps. The fixture
 * therefore saves first and samples the labels frame by frame afterwards. Failures are provoked on
 * disk, so the real write path is exercised.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../SaveFixture.h"
#include "game/core/saves/VkGameOptions.h"
#include "game/core/saves/VkGameSave.h"
#include "game/core/saves/VkGameSaveNotification.h"

namespace {

class SaveNotificationTest : public DataDirTest {
 protected:
  // Both saves are started before a notification is made, because its Init looks for the save to
  // follow and logs a message if there is none.
  void SetUp() override {
    DataDirTest::SetUp();
    progress = Spawn<VkGameSave>("GameSave");
    progress->Init();
    options = Spawn<VkGameOptions>("GameOptions");
    options->Init();
  }
  void TearDown() override {
    // The time scale is global, and a test that pauses the game would otherwise leave it at 0 for
    // the next one.
    Time::SetTimeScale(1);
    DataDirTest::TearDown();
  }

  // Builds the notification by hand with inactive labels. The fields are filled before Init, as
  // _isProgression decides which of the two saves it subscribes to.
  VkGameSaveNotification* Make(bool pIsProgression, float pFade = 0.5f, float pStay = 1) {
    GameObject* root = GameObject::Create(pIsProgression ? "SaveNotification" : "OptionsNotification");
    auto* n = root->AddComponent<VkGameSaveNotification>();
    auto label = [&](const char* pName) {
      GameObject* g = GameObject::Create(pName, root);
      g->SetActive(false);
      return Ref<Label>(g->AddComponent<Label>());
    };
    n->_gameSaveSucceedLabel = label("Saved");
    n->_gameSaveFailedLabel = label("Failed");
    n->_savingLabel = label("Saving");
    n->_fadeDuration = pFade;
    n->_stayDuration = pStay;
    n->_isProgression = pIsProgression;
    n->Init();
    return n;
  }

  // Makes the next writes of a save fail: its temporary file cannot be made.
  void BreakWrites(const std::string& pName) { std::filesystem::create_directory(File(pName).string() + ".temp"); }
  // Removes the directory that blocks the temporary file's path; until then each notified write of
  // that save fails.
  void MendWrites(const std::string& pName) { std::filesystem::remove(File(pName).string() + ".temp"); }

  // The labels that are visible at some point while the notification plays out.
  std::vector<std::string> Shown(VkGameSaveNotification* pN, double pSeconds = 3) {
    // Samples once at the start and again after each step, adding a name only if it differs from
    // the last one. A label that stays up for many frames is listed once, while a change of label
    // would give two entries. The default of 3 seconds outlasts the 0.5 + 1 + 0.5 seconds of a
    // full showing.
    std::vector<std::string> shown;
    auto note = [&] {
      for (Label* l : {pN->_savingLabel.Get(), pN->_gameSaveSucceedLabel.Get(), pN->_gameSaveFailedLabel.Get()})
        if (l->GetGameObject()->ActiveSelf() && (shown.empty() || shown.back() != l->GetGameObject()->name))
          shown.push_back(l->GetGameObject()->name);
    };
    note();
    // Measured in unscaled time, the clock that the fades run on, so the loop also ends while the
    // time scale is 0.
    for (double end = Time::UnscaledTime() + pSeconds; Time::UnscaledTime() < end;) {
      h.Step();
      note();
    }
    return shown;
  }

  VkGameSave* progress = nullptr;
  VkGameOptions* options = nullptr;
  using Names = std::vector<std::string>;
};

}  // namespace

TEST_F(SaveNotificationTest, EachWriteShowsItsLabel) {
  VkGameSaveNotification* n = Make(true);
  n->SetDisplayNotifications(true);

  progress->Save(true);
  EXPECT_EQ(Shown(n), Names{"Saving"});
  progress->Save(true);
  EXPECT_EQ(Shown(n), Names{"Saving"}) << "two successes in a row never show the saved label";

  BreakWrites("progress");
  // The write has failed by the time Save returns, so the first sample already finds the failed
  // label and "Saving" is not listed.
  progress->Save(true);
  EXPECT_TRUE(n->LastSaveFailed());
  EXPECT_EQ(Shown(n), Names{"Failed"});
  MendWrites("progress");
  progress->Save(true);
  EXPECT_EQ(Shown(n), Names{"Saved"}) << "the first success after a failure";
  progress->Save(true);
  EXPECT_EQ(Shown(n), Names{"Saving"});
  for (Label* l : {n->_savingLabel.Get(), n->_gameSaveSucceedLabel.Get(), n->_gameSaveFailedLabel.Get()})
    EXPECT_FALSE(l->GetGameObject()->ActiveSelf());

  progress->Save(false);
  EXPECT_EQ(Shown(n), Names{}) << "an unnotified write shows nothing";
}

TEST_F(SaveNotificationTest, SilentUntilTurnedOnButRemembersAFailure) {
  VkGameSaveNotification* n = Make(false);
  BreakWrites("options");
  options->Save(true);
  // Nothing is shown while notifications are off, but the failure is still recorded. That is why
  // the next success shows "Saved" and not "Saving".
  EXPECT_EQ(Shown(n), Names{});
  MendWrites("options");
  n->SetDisplayNotifications(true);
  options->Save(true);
  EXPECT_EQ(Shown(n), Names{"Saved"});
}

// Fades in, stays, fades out on real time, so it plays while the game is paused.
TEST_F(SaveNotificationTest, FadesOnRealTime) {
  VkGameSaveNotification* n = Make(true, 0.5f, 1);
  n->SetDisplayNotifications(true);
  Time::SetTimeScale(0);
  progress->Save(true);
  Label* saving = n->_savingLabel.Get();
  EXPECT_TRUE(saving->GetGameObject()->ActiveSelf());
  EXPECT_EQ(saving->Color.a, 0.0f);
  // Halfway through the 0.5 second fade the alpha is near 0.5; the wide bounds leave room for the
  // length of a frame.
  h.StepSeconds(0.25);
  EXPECT_GT(saving->Color.a, 0.2f);
  EXPECT_LT(saving->Color.a, 0.8f);
  // The checks go on at 0.75 seconds, inside the stay, at 1.75, halfway through the fade out that
  // starts at 1.5, and at 2.25, after the end at 2.
  h.StepSeconds(0.5);
  EXPECT_EQ(saving->Color.a, 1.0f);
  h.StepSeconds(1.0);
  EXPECT_LT(saving->Color.a, 0.8f);
  EXPECT_TRUE(saving->GetGameObject()->ActiveSelf());
  h.StepSeconds(0.5);
  EXPECT_EQ(saving->Color.a, 0.0f);
  EXPECT_FALSE(saving->GetGameObject()->ActiveSelf());

  // No fade time: shows at once, stays, goes at once.
  n->_fadeDuration = 0;
  progress->Save(true);
  EXPECT_TRUE(saving->GetGameObject()->ActiveSelf());
  EXPECT_EQ(saving->Color.a, 1.0f);
  // Just over the stay of 1 second, with no fade to add.
  h.StepSeconds(1.1);
  EXPECT_FALSE(saving->GetGameObject()->ActiveSelf());
}

// Both notifications outlive scene loads, and a destroyed one hears no more writes.
TEST_F(SaveNotificationTest, SurvivesSceneLoadsAndStopsListeningWhenDestroyed) {
  size_t before = options->OnBeginSave.Count();
  size_t others = options->OnSaveSucceed.Count() + options->OnSaveFailed.Count();
  VkGameSaveNotification* n = Make(false);
  EXPECT_EQ(n->GetGameObject()->GetScene(), SceneManager::PersistentScene());
  EXPECT_EQ(options->OnBeginSave.Count(), before + 1);
  n->Init();
  EXPECT_EQ(options->OnBeginSave.Count(), before + 1) << "a second Init does not subscribe twice";

  n->SetDisplayNotifications(true);
  // DestroyImmediate takes effect without a step, so the listener counts can be compared right
  // away. The save and the steps after it would reach a listener left behind.
  DestroyImmediate(n->GetGameObject());
  EXPECT_EQ(options->OnBeginSave.Count(), before);
  EXPECT_EQ(options->OnSaveSucceed.Count() + options->OnSaveFailed.Count(), others);
  options->Save(true);
  h.Step(3);
}

TEST_F(SaveNotificationTest, WithoutItsSaveItLogsAndStaysQuiet) {
  EndRun(progress);
  LogCapture log;
  VkGameSaveNotification* n = Make(true);
  EXPECT_TRUE(log.Contains("no progress save to follow"));
  n->SetDisplayNotifications(true);
  // With no save to raise the events, the handlers are called directly to check that they cope
  // without one, as must the destruction below.
  n->HandleSaveBegun();
  n->HandleSaveSucceed();
  h.Step(3);
  DestroyImmediate(n->GetGameObject());
}

TEST_F(SaveNotificationTest, TheAuthoredNotificationsFollowTheirFiles) {
  struct Case {
    const char* path;
    bool progression;
  };
  for (Case c : {Case{"templates/core/progress_notification.json", true},
                 Case{"templates/core/options_notification.json", false}}) {
    SCOPED_TRACE(c.path);
    LogCapture log;
    auto tmpl = Resources::Load<Template>(c.path);
    ASSERT_NE(tmpl, nullptr);
    auto* n = Instantiate(*tmpl)->GetComponent<VkGameSaveNotification>();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(n->_isProgression, c.progression);
    n->Init();
    n->SetDisplayNotifications(true);
    // Each notification gets a write of its own save, so "Saving" shows that the authored flag led
    // it to the right one.
    if (c.progression) progress->Save(true);
    else options->Save(true);
    EXPECT_EQ(Shown(n), Names{"Saving"});
  }
}
