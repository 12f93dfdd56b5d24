/*
 * Drives the game services, ad, analytics and sharing clients through their public calls, then
 * checks the files, screens and callbacks that result. The persistence tests let one GameServices
 * go out of scope and build another on the same folder, so what the second knows has come through
 * the disk. The ad tests move time with Harness steps, while handlers attached to the client
 * collect what it raises. DataPath, the folders of Analytics and ShareSheet and the screen's texts
 * are process-wide, so a test that changes one puts it back at its end.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "Harness.h"
#include "platform/device/DataPath.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/services/AdClient.h"
#include "platform/services/Analytics.h"
#include "platform/services/GameServices.h"
#include "platform/services/ServiceScreen.h"
#include "platform/services/ShareSheet.h"

namespace fs = std::filesystem;

namespace {
// A temporary folder that lives as long as the object and takes its contents with it. A copy would
// delete the same path, so it is held in place and not passed by value.
struct Folder {
  fs::path path;
  Folder() {
    // The process id separates test processes running side by side, the counter the folders within
    // one. A process id can come round again, so what an earlier run left under this name is
    // removed first.
    path = fs::temp_directory_path() / ("vk_svc_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~Folder() {
    // The overload with an error code does not throw; an exception leaving a destructor would end
    // the test process.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  std::string str() const { return path.string(); }
  // Replaces the whole file. The unnamed stream is closed when the statement ends, so the text can
  // be read back at once.
  void Write(const std::string& name, const std::string& text) const { std::ofstream(path / name) << text; }
  // A file that is missing reads as an empty string, so tests that care about the difference ask
  // fs::exists.
  std::string Read(const std::string& name) const {
    std::ifstream in(path / name);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  static inline int counter = 0;
};

// Counts on Authenticate answering before it returns: the callback writes to locals of this
// function, and the count is checked straight away. No answer, or a second one, fails the test.
bool SignIn(GameServices& s) {
  bool result = false;
  int calls = 0;
  s.Authenticate([&](bool ok) {
    result = ok;
    ++calls;
  });
  EXPECT_EQ(calls, 1);
  return result;
}
}  // namespace

// Each test gets an empty folder of its own, so there are no settings and no saved records until
// the test makes them.
class GameServicesTest : public ::testing::Test {
 protected:
  Harness harness;
  Folder dir;
};

TEST_F(GameServicesTest, ProgressAndScoresAreKeptAcrossARestart) {
  dir.Write("services.json",
            R"({"profileName": "Ana", "achievements": [{"id": "destroy", "name": "Destroy 10", "steps": 10}]})");
  {
    GameServices s(dir.str());
    ASSERT_TRUE(SignIn(s));
    EXPECT_EQ(s.UserName(), "Ana");
    EXPECT_TRUE(s.ReportProgress("village", 40));
    EXPECT_TRUE(s.ReportProgress("village", 20));  // never goes down
    EXPECT_TRUE(s.ReportProgress("win", 100));
    EXPECT_TRUE(s.IncrementAchievement("destroy", 4));
    EXPECT_TRUE(s.ReportScore("level1", 300));
    EXPECT_TRUE(s.ReportScore("level1", 120));  // the best stays
    // The outcome of the writes is settled after the wait, so LastWriteFailed is asked afterwards.
    s.WaitForWrites();
    EXPECT_FALSE(s.LastWriteFailed());
  }
  GameServices again(dir.str());
  ASSERT_TRUE(SignIn(again));
  // Stops the test here if nothing was loaded, as the lines below dereference the result.
  ASSERT_NE(again.FindAchievement("village"), nullptr);
  EXPECT_DOUBLE_EQ(again.FindAchievement("village")->Percent, 40);
  EXPECT_FALSE(again.FindAchievement("village")->Unlocked);
  EXPECT_TRUE(again.FindAchievement("win")->Unlocked);
  EXPECT_EQ(again.FindAchievement("destroy")->Steps, 4);
  // 4 + 6 reaches the 10 steps of the settings, which works out only if the first 4 were saved.
  again.IncrementAchievement("destroy", 6);
  EXPECT_TRUE(again.FindAchievement("destroy")->Unlocked);
  auto scores = again.Scores("level1");
  ASSERT_EQ(scores.size(), 1u);
  EXPECT_EQ(scores[0].Score, 300);
  EXPECT_EQ(scores[0].PlayerName, "Ana");
  EXPECT_EQ(scores[0].Rank, 1);
}

// The records file is written by hand: the text json would write, escapes and numbers read back exactly.
TEST_F(GameServicesTest, TheRecordsFileIsJsonThatReadsBackTheSame) {
  dir.Write("services.json", R"({"profileName": "A\"n\\a\u00e9"})");
  // One string has characters JSON must escape (quote, backslash, newline, tab, a control
  // character) and DEL, which it need not. The other has the byte ff, which cannot occur in UTF-8.
  const std::string odd = "quo\"te\\\n\t\x01\x7f", bad = "bad\xff";
  // Has no finite decimal form, yet it is compared for equality below, so enough digits must be
  // written to give back the same double.
  const double third = 100.0 / 3;
  {
    GameServices s(dir.str());
    ASSERT_TRUE(SignIn(s));
    ASSERT_TRUE(s.ReportProgress(odd, third));
    ASSERT_TRUE(s.ReportProgress(bad, 1e-5));
    ASSERT_TRUE(s.ReportProgress("whole", 100));
    ASSERT_TRUE(s.ReportScore("level1", -7));
    // INT64_MAX lies far beyond 2^53, where a double no longer holds every whole number; a score
    // that passed through one would come back changed.
    ASSERT_TRUE(s.ReportScore("level2", INT64_MAX));
  }
  std::string text = dir.Read(GameServices::kFileName);
  // With false as the last argument, bad text gives a discarded value instead of an exception, and
  // the next line can print that text.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  ASSERT_FALSE(j.is_discarded()) << text;
  // Equal text means equal layout too: an indent of one, the library's sorted keys, its escapes
  // and its way of writing numbers.
  EXPECT_EQ(j.dump(1), text);
  GameServices again(dir.str());
  ASSERT_TRUE(SignIn(again));
  ASSERT_NE(again.FindAchievement(odd), nullptr);
  EXPECT_EQ(again.FindAchievement(odd)->Percent, third);
  ASSERT_NE(again.FindAchievement("bad\xEF\xBF\xBD"), nullptr);  // not UTF-8: replaced
  EXPECT_EQ(again.FindAchievement("bad\xEF\xBF\xBD")->Percent, 1e-5);
  EXPECT_TRUE(again.FindAchievement("whole")->Unlocked);
  ASSERT_EQ(again.Scores("level1").size(), 1u);
  EXPECT_EQ(again.Scores("level1")[0].PlayerName, "A\"n\\a\xC3\xA9");
  EXPECT_EQ(again.Scores("level1")[0].Score, -7);
  EXPECT_EQ(again.Scores("level2")[0].Score, INT64_MAX);
}

// Steps that unlock nothing wait in memory; whatever writes next, a flush or the end takes them along.
TEST_F(GameServicesTest, StepsThatUnlockNothingAreWrittenLater) {
  dir.Write("services.json", R"({"achievements": [{"id": "destroy", "name": "Destroy 3", "steps": 3}]})");
  // Reads the saved count from the disk, not from the client: -1 when the file is missing or is
  // not a JSON object, 0 when it holds no steps for this achievement.
  auto stepsOnDisk = [&] {
    auto j = nlohmann::json::parse(dir.Read("game_services.json"), nullptr, false);
    return j.is_object() ? j["achievements"].value("destroy", nlohmann::json::object()).value("steps", 0) : -1;
  };
  {
    GameServices s(dir.str());
    ASSERT_TRUE(SignIn(s));
    EXPECT_TRUE(s.IncrementAchievement("destroy", 1));
    EXPECT_TRUE(s.HasHeldSteps());
    EXPECT_FALSE(fs::exists(s.FilePath()));
    s.ReportScore("level1", 10);  // writes, the steps with it
    EXPECT_FALSE(s.HasHeldSteps());
    s.WaitForWrites();
    EXPECT_EQ(stepsOnDisk(), 1);
    s.IncrementAchievement("destroy", 1);
    // The count stays at 1 after the wait, which shows that no write was started; without the
    // wait, a slow write could look the same.
    s.WaitForWrites();
    EXPECT_EQ(stepsOnDisk(), 1);
    // Flush is done when it returns, so the file is read without a wait.
    EXPECT_TRUE(s.Flush());
    EXPECT_EQ(stepsOnDisk(), 2);
    s.IncrementAchievement("destroy", 1);  // unlocks: at once
    EXPECT_FALSE(s.HasHeldSteps());
    s.WaitForWrites();
    EXPECT_EQ(stepsOnDisk(), 3);
    s.IncrementAchievement("destroy", 1);  // unlocked already: held
    EXPECT_TRUE(s.HasHeldSteps());
  }
  EXPECT_EQ(stepsOnDisk(), 4);  // the end wrote them

  // The process's client writes them itself a while later.
  DataPath::Set(dir.str());
  // The process-wide client is pointed at this folder and signs in there, so it begins with the 4
  // steps saved above; the 5 expected at the end is those and one more.
  GameServices& g = GameServices::Get();
  ASSERT_TRUE(SignIn(g));
  g.IncrementAchievement("destroy", 1);
  // Half the hold time passes and the file still says 4. The next steps bring the total to one and
  // a half times the hold, and the fifth step is on disk without a flush or another report.
  harness.StepSeconds(GameServices::kHoldSeconds / 2);
  g.WaitForWrites();
  EXPECT_EQ(stepsOnDisk(), 4);
  harness.StepSeconds(GameServices::kHoldSeconds);
  g.WaitForWrites();
  EXPECT_EQ(stepsOnDisk(), 5);
  DataPath::Reset();
}

TEST_F(GameServicesTest, SignInCanFailAndReportsWhileSignedOutAreDropped) {
  dir.Write("services.json", R"({"signInFails": true})");
  GameServices s(dir.str());
  EXPECT_FALSE(SignIn(s));
  // With nobody signed in each call answers false, and no records file appears.
  EXPECT_FALSE(s.ReportProgress("win", 100));
  EXPECT_FALSE(s.IncrementAchievement("destroy", 1));
  EXPECT_FALSE(s.ReportScore("level1", 5));
  EXPECT_FALSE(s.ShowAchievementsUI());
  EXPECT_FALSE(fs::exists(s.FilePath()));

  GameServices t(dir.str() + "/none");  // no settings file: succeeds as "Player", unless told to fail
  t.SetSignInFails(true);
  // A failed sign-in does not stick: the same object succeeds once the setting is turned off.
  EXPECT_FALSE(SignIn(t));
  t.SetSignInFails(false);
  EXPECT_TRUE(SignIn(t));
  EXPECT_EQ(t.UserName(), "Player");
  // Signed in by now, so it is the arguments that are refused: an empty id, a percentage that is
  // not a number and a negative step count.
  EXPECT_FALSE(t.ReportProgress("", 10));
  EXPECT_FALSE(t.ReportProgress("nan", std::nan("")));
  EXPECT_FALSE(t.IncrementAchievement("destroy", -3));
}

TEST_F(GameServicesTest, ScreensListAchievementsAndLeaderboards) {
  GameServices s(dir.str());
  ASSERT_TRUE(SignIn(s));
  s.ReportProgress("win", 100);
  s.ReportProgress("village", 50);
  s.ReportScore("level1", 42);
  ASSERT_TRUE(s.ShowAchievementsUI());
  // One screen serves every list. The reference stays good through the test, and showing the
  // leaderboard below replaces the achievements without a Close in between.
  auto& screen = ServiceScreen::Get();
  ASSERT_TRUE(screen.IsOpen());
  std::string dump = screen.TextDump();
  EXPECT_NE(dump.find("village: 50%"), std::string::npos) << dump;
  EXPECT_NE(dump.find("win: unlocked"), std::string::npos) << dump;
  EXPECT_EQ(screen.Title(), "Achievements") << "the list is the player's, not the profile's name";
  EXPECT_NE(dump.find("Tap anywhere to close"), std::string::npos) << "the screen says how it closes";
  ASSERT_TRUE(s.ShowLeaderboardUI("level1"));
  // Rank, name and score, with two spaces before the score. The name is the default one, as this
  // folder has no settings file.
  EXPECT_NE(screen.TextDump().find("1. Player  42"), std::string::npos) << screen.TextDump();
  screen.Close();
  EXPECT_FALSE(screen.IsOpen());
  // In the words the game gives, in its language.
  ServiceTexts french;
  french.Achievements = "Succès";
  french.Unlocked = "débloqué";
  french.Close = "Touchez pour fermer";
  ServiceScreen::SetTexts(french);
  ASSERT_TRUE(s.ShowAchievementsUI());
  EXPECT_EQ(screen.Title(), "Succès");
  EXPECT_NE(screen.TextDump().find("win: débloqué"), std::string::npos) << screen.TextDump();
  EXPECT_NE(screen.TextDump().find("Touchez pour fermer"), std::string::npos) << screen.TextDump();
  screen.Close();
  // The texts are static, and the French ones would otherwise reach later tests.
  ServiceScreen::SetTexts({});
}

// A records file that cannot be written or read: failure is reported, nothing crashes, nothing saved is lost.
TEST_F(GameServicesTest, WriteFailuresKeepTheSavedFile) {
  {
    GameServices s(dir.str());
    ASSERT_TRUE(SignIn(s));
    s.ReportProgress("win", 100);
  }
  // Read after the first client is gone, so its writes are finished and this copy can be compared
  // byte for byte later.
  std::string saved = dir.Read("game_services.json");
  // A folder in the way blocks the write even for a user whom file permissions do not stop, such
  // as root.
  fs::create_directories(dir.path / "game_services.json.tmp");  // the temporary file cannot be made
  GameServices s(dir.str());
  ASSERT_TRUE(SignIn(s));
  std::vector<std::string> failures;
  std::vector<std::thread::id> threads;
  // The handler notes the thread it runs on as well as the reason, so the test can tell a call
  // from the worker from one on its own thread.
  s.OnWriteFailed.Add([&](const std::string& why) {
    failures.push_back(why);
    threads.push_back(std::this_thread::get_id());
  });
  // True means the report was accepted in memory; whether it reached the disk shows up later,
  // through LastWriteFailed and the event.
  EXPECT_TRUE(s.ReportProgress("village", 10));
  s.WaitForWrites();
  EXPECT_TRUE(s.LastWriteFailed());
  EXPECT_EQ(failures.size(), 1u);
  EXPECT_EQ(threads, std::vector{std::this_thread::get_id()}) << "raised on the game's thread";
  EXPECT_EQ(dir.Read("game_services.json"), saved);
  EXPECT_DOUBLE_EQ(s.FindAchievement("village")->Percent, 10);  // still known for this run

  GameServices nowhere(dir.str() + "/game_services.json");  // a file where the folder should be
  ASSERT_TRUE(SignIn(nowhere));
  EXPECT_TRUE(nowhere.ReportScore("level1", 1));
  // Asked without WaitForWrites: when the folder cannot be had, the failure is known by the time
  // ReportScore returns.
  EXPECT_TRUE(nowhere.LastWriteFailed());

  // An unreadable file is set aside, not overwritten.
  fs::remove_all(dir.path / "game_services.json.tmp");
  dir.Write("game_services.json", "{broken");
  GameServices fresh(dir.str());
  ASSERT_TRUE(SignIn(fresh));
  EXPECT_TRUE(fresh.Achievements().empty());
  EXPECT_EQ(dir.Read("game_services.json.bad"), "{broken");
}

// A records file read only in part keeps every value that could be read, and the file itself is
// kept aside before anything is written; one that cannot be read at all (not JSON, too large, a
// folder) is kept aside whole, each copy under a name of its own, and never written over.
TEST_F(GameServicesTest, ARecordsFileNotReadWholeIsKeptAsideAndWhatCanBeReadStays) {
  // Good and bad values stand side by side at each level. The achievement odd has a percentage of
  // the wrong type but usable steps, bad is no object at all, level1 has one usable score out of
  // two, and level2 is a number.
  const std::string partial =
      R"({"achievements": {"win": {"percent": 100, "unlocked": true}, "odd": {"percent": "half", "steps": 3},)"
      R"( "bad": 7, "ten": {"steps": 10}}, "leaderboards": {"level1": {"Ana": "lots", "Bo": 70}, "level2": 5,)"
      R"( "level3": {"Ana": 30}}})";
  dir.Write("game_services.json", partial);
  {
    GameServices s(dir.str());
    ASSERT_TRUE(SignIn(s));
    ASSERT_NE(s.FindAchievement("win"), nullptr);
    EXPECT_TRUE(s.FindAchievement("win")->Unlocked);
    EXPECT_EQ(s.FindAchievement("odd")->Steps, 3);
    EXPECT_EQ(s.FindAchievement("ten")->Steps, 10);
    ASSERT_EQ(s.Scores("level3").size(), 1u);
    ASSERT_EQ(s.Scores("level1").size(), 1u);
    EXPECT_EQ(s.Scores("level1")[0].Score, 70);
    // The copy is there before any report is made, so it dates from loading and not from the first
    // write.
    EXPECT_EQ(dir.Read("game_services.json.bad"), partial);
    // This write replaces the partial file with a well-formed one, which is why the next client
    // reads it whole and makes no second copy.
    EXPECT_TRUE(s.ReportScore("level4", 1));
  }
  GameServices again(dir.str());
  ASSERT_TRUE(SignIn(again));
  EXPECT_TRUE(again.FindAchievement("win")->Unlocked);
  EXPECT_EQ(again.FindAchievement("odd")->Steps, 3);
  EXPECT_EQ(again.Scores("level1")[0].Score, 70);
  EXPECT_EQ(again.Scores("level3")[0].Score, 30);
  EXPECT_EQ(again.Scores("level4").size(), 1u);
  EXPECT_FALSE(fs::exists(dir.path / "game_services.json.bad.1")) << "a file read whole is left as it is";

  // The order of the cases matters: the name ending in .bad is taken by the copy made above, so
  // these get .1, .2 and .3 in turn. The large file is valid JSON, so its size alone rules it out.
  struct Case {
    const char* name;
    std::function<void()> plant;
    const char* keptAs;
  } cases[] = {
      {"not JSON", [&] { dir.Write("game_services.json", "{broken"); }, "game_services.json.bad.1"},
      {"over 16 MiB", [&] { dir.Write("game_services.json", "{\"leaderboards\": {}}" + std::string(17u << 20, ' ')); },
       "game_services.json.bad.2"},
      {"a folder", [&] { fs::create_directory(dir.path / "game_services.json"); }, "game_services.json.bad.3"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(dir.path / "game_services.json");
    c.plant();
    // A regular file or a directory. Comparing types after loading shows that the folder was moved
    // as a folder.
    auto before = fs::status(dir.path / "game_services.json").type();
    GameServices s(dir.str());
    ASSERT_TRUE(SignIn(s));
    EXPECT_TRUE(s.Leaderboards().empty());
    EXPECT_EQ(fs::status(dir.path / c.keptAs).type(), before) << "kept aside whole";
    // With the unreadable entry moved away its name is free again, so a normal write must succeed,
    // in the folder case too.
    EXPECT_TRUE(s.ReportScore("level1", 5));
    s.WaitForWrites();
    EXPECT_FALSE(s.LastWriteFailed());
  }
  EXPECT_EQ(dir.Read("game_services.json.bad.1"), "{broken");
  // The JSON text is 20 bytes long and 17 MiB of spaces follow, 17825812 bytes in all: nothing was
  // cut off.
  EXPECT_EQ(fs::file_size(dir.path / "game_services.json.bad.2"), 20u + (17u << 20));
}

// The settings are filled in by the constructor but handed over in Configure, so a test can change
// one in between. Each test calls Configure itself, before its first request.
class AdClientTest : public ::testing::Test {
 protected:
  AdClientTest() {
    settings.AdLoadSeconds = 0.5f;
    settings.AdShowSeconds = 3;
    settings.AdExpirySeconds = 3600;
  }
  void Configure() {
    ads.SetSettings(settings);
    AdOptions o;
    o.GdprConsent = "1";
    // Two placements: inter without a reward, and video, which grants 50 coins.
    ads.Configure("app", o, {{"inter"}, {"video", true, "coins", 50}});
    ads.OnAdReceived.Add([this](std::shared_ptr<LoadedAd> a) { received.push_back(a); });
    ads.OnRequestFailed.Add([this](const std::string& z) { failed.push_back(z); });
    ads.OnReward.Add([this](const std::string& z, bool ok, const std::string& name, int amount) {
      // Flattens a reward into one string for comparison, such as video:ok:coins:50.
      rewards.push_back(z + ":" + (ok ? "ok" : "no") + ":" + name + ":" + std::to_string(amount));
    });
  }
  Harness harness;
  ServiceSettings settings;
  AdClient ads;
  // Holding the pointers keeps each ad alive after it was shown or has expired, so a test can
  // still ask about it or try to show it again.
  std::vector<std::shared_ptr<LoadedAd>> received;
  std::vector<std::string> failed, rewards;
};

TEST_F(AdClientTest, RewardedAdShowsItsPlaceholderAndGrantsOnce) {
  Configure();
  ads.RequestAd("video");
  ads.RequestAd("video");  // already on its way
  // The load takes 0.5 s: nothing has come at 0.4, and the ad is there at 0.6. The second request
  // adds no second ad.
  harness.StepSeconds(0.4);
  EXPECT_TRUE(received.empty());
  harness.StepSeconds(0.2);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0]->ZoneId(), "video");
  EXPECT_TRUE(ads.IsReady("video"));
  EXPECT_FALSE(ads.IsReady("inter"));

  ASSERT_TRUE(ads.Show(received[0]));
  EXPECT_TRUE(ServiceScreen::Get().IsOpen());
  // A player sees the stand-in and its reward, never the placement's identifier.
  EXPECT_EQ(ServiceScreen::Get().TextDump().find("Placement"), std::string::npos) << ServiceScreen::Get().TextDump();
  EXPECT_NE(ServiceScreen::Get().TextDump().find("Reward: 50"), std::string::npos) << ServiceScreen::Get().TextDump();
  // Showing uses the ad up at once, so the placement is not ready even while the ad is on the
  // screen.
  EXPECT_FALSE(ads.IsReady("video"));
  // The show lasts 3 s: no reward at 2.9, exactly one at 3.1.
  harness.StepSeconds(2.9);
  EXPECT_TRUE(rewards.empty());
  harness.StepSeconds(0.2);
  EXPECT_EQ(rewards, std::vector<std::string>{"video:ok:coins:50"});
  EXPECT_FALSE(ServiceScreen::Get().IsOpen());
  EXPECT_FALSE(ads.Show(received[0]));  // shown once only
  // Longer than a whole show, so a second grant from the refused Show would have turned up by now.
  harness.StepSeconds(4);
  EXPECT_EQ(rewards.size(), 1u);

  // An interstitial grants nothing.
  ads.RequestAd("inter");
  harness.StepSeconds(0.6);
  ASSERT_EQ(received.size(), 2u);
  ASSERT_TRUE(ads.Show(received[1]));
  harness.StepSeconds(3.1);
  EXPECT_EQ(rewards.size(), 1u);
}

TEST_F(AdClientTest, NoAdAvailableAnswersNotReady) {
  settings.AdsAvailable = false;
  Configure();
  ads.RequestAd("video");
  harness.StepSeconds(1);
  EXPECT_TRUE(received.empty());
  EXPECT_EQ(failed, std::vector<std::string>{"video"});
  EXPECT_FALSE(ads.IsReady("video"));
  EXPECT_FALSE(ads.Show(nullptr));
  // A placement that was not configured fails inside the call, with no step needed.
  ads.RequestAd("unknown");
  EXPECT_EQ(failed.size(), 2u);
}

TEST_F(AdClientTest, ExpiredAdIsNotReadyAndCannotBeShown) {
  settings.AdExpirySeconds = 1;
  Configure();
  std::vector<std::string> expiring;
  ads.OnAdExpiring.Add([&](std::shared_ptr<LoadedAd> a) { expiring.push_back(a->ZoneId()); });
  ads.RequestAd("video");
  harness.StepSeconds(0.6);
  ASSERT_EQ(received.size(), 1u);
  // Loaded at 0.5 s with a life of 1 s, the ad expires at 1.5; the clock now stands at 1.6.
  harness.StepSeconds(1);
  EXPECT_EQ(expiring, std::vector<std::string>{"video"});
  EXPECT_TRUE(received[0]->Expired());
  EXPECT_FALSE(ads.IsReady("video"));
  EXPECT_FALSE(ads.Show(received[0]));
}

// Quiet frames are skipped up to the next load or expiry; each of these must still be seen on time.
TEST_F(AdClientTest, EveryLoadAndExpiryIsSeenAfterQuietFrames) {
  settings.AdExpirySeconds = 1;
  Configure();
  std::vector<std::string> expiring;
  ads.OnAdExpiring.Add([&](std::shared_ptr<LoadedAd> a) { expiring.push_back(a->ZoneId()); });
  // An ad received asks for the next one from its handler: that load must count too.
  int chained = 0;
  ads.OnAdReceived.Add([&](std::shared_ptr<LoadedAd> a) {
    // The counter rises only for inter and lets one further request through; without it each inter
    // ad would ask for another without end.
    if (a->ZoneId() == "inter" && chained++ == 0) ads.RequestAd("inter");
  });
  struct Case {
    const char* what;
    std::function<void()> act;
    double seconds;
    size_t received, expired;
  };
  // Cases share one client and one clock, and the counts are running totals, so their order
  // matters. Video is asked for at 2.0 s, loads at 2.5 and expires at 3.5. Inter is asked for at
  // 2.6, loads at 3.1, ahead of that expiry, and expires at 4.1. The chained ad loads at 3.6 and
  // expires at 4.6. After the reset at 4.9 one more loads at 5.4, and the handlers attached before
  // it still count that one.
  std::vector<Case> cases = {
      {"nothing asked: quiet", [] {}, 2, 0, 0},
      {"a request after quiet frames", [&] { ads.RequestAd("video"); }, 0.6, 1, 0},
      {"a later, nearer load while one ad waits", [&] { ads.RequestAd("inter"); }, 0.6, 2, 0},
      {"the chained load, and the first ad's expiry", [] {}, 0.6, 3, 1},
      {"the second ad expires", [] {}, 0.5, 3, 2},
      {"the chained ad expires", [] {}, 0.6, 3, 3},
      {"a request after a reset",
       [&] {
         ads.Reset();
         ads.SetSettings(settings);
         ads.Configure("app", {}, {{"video"}});
         ads.RequestAd("video");
       },
       0.6, 4, 3},
  };
  for (auto& k : cases) {
    k.act();
    harness.StepSeconds(k.seconds);
    EXPECT_EQ(received.size(), k.received) << k.what;
    EXPECT_EQ(expiring.size(), k.expired) << k.what;
  }
}

TEST(AnalyticsTest, AdEventsAreAppendedOneLineEachAndPrivacyUrlComesFromSettings) {
  Folder dir;
  Analytics::SetFolder(dir.str());
  EXPECT_TRUE(Analytics::AdStart(AnalyticsAdType::Rewarded, "local"));
  // The newline and the quotes in the network name have to be escaped; written raw, they would add
  // a line that passes for an event of its own.
  EXPECT_TRUE(Analytics::AdSkip(AnalyticsAdType::Rewarded, "local\n{\"event\":\"fake\"}"));
  EXPECT_TRUE(Analytics::AdStart(AnalyticsAdType::Interstitial, "local", "vz_interstitial"));
  std::string log = dir.Read("analytics.log");
  std::vector<nlohmann::json> lines;
  std::istringstream in(log);
  // Each line must be a JSON document in itself; parse throws on anything else, which fails the
  // test.
  for (std::string l; std::getline(in, l);) lines.push_back(nlohmann::json::parse(l));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["event"], "ad_start");
  EXPECT_EQ(lines[0]["type"], "rewarded_ad");
  EXPECT_EQ(lines[1]["event"], "ad_skip");
  EXPECT_EQ(lines[1]["network"], "local\n{\"event\":\"fake\"}");
  // No placement given, none written; one given, written.
  EXPECT_FALSE(lines[0].contains("placement"));
  EXPECT_FALSE(lines[1].contains("placement"));
  EXPECT_EQ(lines[2]["placement"], "vz_interstitial");

  struct Case {
    const char* settings;
    bool ok;
  } cases[] = {{R"({"privacyUrl": "https://example.test/privacy"})", true},
               {R"({})", false},
               {R"({"privacyUrl": "file:///etc/passwd"})", false}};
  // The settings file is replaced on each pass and the answer must follow it, so it is read anew
  // by each fetch. Both callbacks have to run before FetchPrivacyUrl returns, and exactly one of
  // the two strings ends up filled; a file: address counts as a failure.
  for (auto& c : cases) {
    dir.Write("services.json", c.settings);
    std::string got, why;
    Analytics::FetchPrivacyUrl([&](const std::string& u) { got = u; }, [&](const std::string& w) { why = w; });
    EXPECT_EQ(!got.empty(), c.ok) << c.settings;
    EXPECT_EQ(why.empty(), c.ok) << c.settings;
  }
  // Two levels of the path do not exist, so the event cannot be written and the call says so.
  Analytics::SetFolder(dir.str() + "/missing/deeper");
  EXPECT_FALSE(Analytics::AdStart(AnalyticsAdType::Interstitial, "local"));
  Analytics::SetFolder({});
}

TEST(ShareSheetTest, TextAndFileGoToTheSharedFolder) {
  Harness harness;  // headless: the folder opener is never started
  Folder dir;
  ShareSheet::SetFolder(dir.str());
  dir.Write("qel_replay.gif", "GIF89a");
  // The text goes to share.txt and the file is copied beside it under its own name.
  ASSERT_TRUE(ShareSheet::Share("#arena", dir.str() + "/qel_replay.gif"));
  EXPECT_EQ(dir.Read("shared/share.txt"), "#arena");
  EXPECT_EQ(dir.Read("shared/qel_replay.gif"), "GIF89a");
  EXPECT_EQ(ShareSheet::LastOpenedFolder(), fs::absolute(dir.path / "shared").lexically_normal().string());

  // An attachment that is missing does not fail the share. The text replaces the earlier one
  // instead of being added to it.
  ASSERT_TRUE(ShareSheet::Share("text only", dir.str() + "/missing.gif"));  // the text alone
  EXPECT_EQ(dir.Read("shared/share.txt"), "text only");
  EXPECT_FALSE(fs::exists(dir.path / "shared/missing.gif"));

  ShareSheet::SetFolder(dir.str() + "/qel_replay.gif");  // a file where the folder should be
  EXPECT_FALSE(ShareSheet::Share("x"));
  ShareSheet::SetFolder({});
}

// Headless, the placeholder is drawn over the frame while the ad shows.
TEST_F(AdClientTest, PlaceholderCoversTheFrameWhileTheAdShows) {
  Renderer::SetOffscreenSize(320, 180);
  auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
  cam->BackgroundColor = Color{1, 0, 0, 1};
  Configure();
  ads.RequestAd("video");
  harness.StepSeconds(0.6);
  ASSERT_EQ(received.size(), 1u);
  FrameImage frame;
  ASSERT_TRUE(Renderer::ReadPixels(frame));
  // Pixels read as red, green, blue and alpha from the highest byte down, so this is the opaque
  // red of the camera's background.
  EXPECT_EQ(frame.At(1, 1), 0xff0000ffu);
  ASSERT_TRUE(ads.Show(received[0]));
  // The pixels are those of a drawn frame, so one step must pass before the open screen can be
  // seen in them.
  harness.Step();
  ASSERT_TRUE(Renderer::ReadPixels(frame));
  // The shift leaves the red byte, which was ff and must now be below 40 hex, a quarter of full.
  EXPECT_LT(frame.At(1, 1) >> 24, 0x40u);                       // the red scene is dimmed
  // The point is x = 42, y = 160: two pixels right of x = 40 and two above y = 162.
  EXPECT_EQ(frame.At(320 / 8 + 2, 18 + 144 - 2), 0x22263affu);  // the panel
  harness.StepSeconds(3.1);
  ASSERT_TRUE(Renderer::ReadPixels(frame));
  EXPECT_EQ(frame.At(1, 1), 0xff0000ffu);
}

// The process's own clients start every world afresh: no ad, placement, open screen or listener
// of the last one is left, so what a run measures does not depend on the runs before it.
TEST(ProcessServices, TheWorldResetLeavesNothingOfTheLastRun) {
  // Declared outside the block because the handlers hold a reference to it and belong to clients
  // that outlive the block.
  int heard = 0;
  {
    Harness h;
    AdClient& ads = AdClient::Get();
    ServiceSettings s;
    s.AdLoadSeconds = 0.1f;
    // Far longer than the 0.2 s stepped, so the ad and its screen are still open when the first
    // world ends.
    s.AdShowSeconds = 30;
    ads.SetSettings(s);
    ads.Configure("app", {}, {{"inter"}});
    ads.OnAdReceived.Add([&](std::shared_ptr<LoadedAd> a) { ++heard, ads.Show(a); });
    ServiceScreen::Get().OnClosed.Add([&] { ++heard; });
    ads.RequestAd("inter");
    h.StepSeconds(0.2);
    ASSERT_TRUE(ads.IsShowing());
    ASSERT_TRUE(ServiceScreen::Get().IsOpen());
  }
  Harness h;
  AdClient& ads = AdClient::Get();
  EXPECT_FALSE(ads.IsConfigured());
  EXPECT_FALSE(ads.IsShowing());
  EXPECT_FALSE(ads.IsReady("inter"));
  EXPECT_TRUE(ads.OnAdReceived.Empty());
  EXPECT_FALSE(ServiceScreen::Get().IsOpen());
  EXPECT_TRUE(ServiceScreen::Get().Lines().empty());
  EXPECT_TRUE(ServiceScreen::Get().OnClosed.Empty());
  // The one call is the ad's arrival. Had the reset closed the screen with its listener still
  // attached, this would be 2.
  EXPECT_EQ(heard, 1);
}
