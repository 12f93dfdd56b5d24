// The game's executable on a data folder, as a player and a second copy meet it: the saves outlive
// a change of the environment, no file that is not the game's is touched, and a second copy on the
// same folder says so and stops.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "GameRun.h"
#include "TempFiles.h"
#include "engine/game/MnGameSaveCodec.h"

namespace fs = std::filesystem;
using namespace MorvinEngine::Game;

namespace {

struct Save {
  MnIntTable ints;
  MnFloatTable floats;
  MnBoolTable bools;
  MnStringTable strings;
  MnSaveTablesRef Ref() { return {ints, floats, bools, strings}; }

  bool Read(const fs::path& pPath) {
    std::ifstream in(pPath, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    try {
      MnSaveCodec::Decode(bytes, Ref(), {});
      return true;
    } catch (const std::exception&) { return false; }
  }
  void Write(const fs::path& pPath) {
    std::vector<uint8_t> bytes = MnSaveCodec::Encode(Ref(), {});
    std::ofstream(pPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
};

class DataFolder : public ::testing::Test {
 protected:
  vktest::TempDir temp;
  fs::path data = temp.path / "data";
  int runs = 0;

  // Runs the game headless on the folder to its end.
  std::string Run(std::vector<std::string> pArgs, std::map<std::string, std::string> pEnv = {}, int* pCode = nullptr) {
    pArgs.insert(pArgs.begin(), {"--headless", "--seed", "1", "--data-dir", data.string()});
    vktest::GameRun run(pArgs, pEnv, temp.path / ("run" + std::to_string(++runs) + ".log"));
    int code = run.Wait();
    if (pCode) *pCode = code;
    else EXPECT_EQ(code, 0) << run.Output();
    return run.Output();
  }
  // Options with the consent and privacy answered, so that a start goes on to the progress.
  void AnswerConsent() {
    fs::create_directories(data);
    Save options;
    options.bools.Set("CST", true);
    options.bools.Set("AKP", true);
    options.Write(data / "options.sav");
  }
};

}  // namespace

// The device identifier that keys the progress comes from the machine and the account, never from
// a variable: a start with another $USER (a sudo, a launcher) keeps the progress as it was.
TEST_F(DataFolder, TheProgressOutlivesAChangeOfTheEnvironment) {
  AnswerConsent();
  // The first start plays the intro cinematic before the menu that keys the progress.
  Run({"--frames", "2400"}, {{"USER", "alice"}, {"LOGNAME", "alice"}});
  Save progress;
  ASSERT_TRUE(progress.Read(data / "progress.sav")) << "the first start writes the progress";
  ASSERT_TRUE(progress.strings.Find("DID"));
  progress.ints.Set("CNS", 4200);
  progress.Write(data / "progress.sav");

  Run({"--frames", "900"}, {{"USER", "bob"}, {"LOGNAME", "bob"}, {"HOME", temp.path.string()}});
  Save after;
  ASSERT_TRUE(after.Read(data / "progress.sav"));
  ASSERT_TRUE(after.ints.Find("CNS"));
  EXPECT_EQ(*after.ints.Find("CNS"), 4200) << "the progress was reset";
  EXPECT_EQ(*after.strings.Find("DID"), *progress.strings.Find("DID"));
  EXPECT_FALSE(fs::exists(data / "progress.sav.other-device"));
}

// --data-dir may name any folder: a start removes nothing there but the game's own temporary files.
TEST_F(DataFolder, AStartRemovesNoFileThatIsNotTheGames) {
  const char* theirs[] = {"Documents/thesis.docx.tmp", "Downloads/ubuntu.iso.part", "notes.temp", "cache/x.tmp"};
  for (const char* name : theirs) {
    fs::create_directories((data / name).parent_path());
    std::ofstream(data / name) << "theirs";
  }
  std::ofstream(data / "progress.sav.temp") << "half written by a crash";
  AnswerConsent();
  Run({"--frames", "900"});
  for (const char* name : theirs) EXPECT_TRUE(fs::exists(data / name)) << name;
  EXPECT_FALSE(fs::exists(data / "progress.sav.temp")) << "the game's own leftover goes";
}

// A second copy of the game on the folder of a running one stops at once and says why; once the
// first is gone, however it went, the folder is free again.
TEST_F(DataFolder, ASecondCopyOnTheSameFolderSaysItIsInUseAndStops) {
  fs::create_directories(data);
  vktest::GameRun first({"--headless", "--data-dir", data.string()}, {}, temp.path / "first.log");
  // It holds the folder once its lock names it.
  bool held = false;
  for (int i = 0; i < 1000 && !held; ++i) {
    std::ifstream lock(data / "vkarena.lock");
    std::string pid;
    held = static_cast<bool>(lock >> pid);
    if (!held) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(held) << first.Output();

  int code = 0;
  std::string second = Run({"--frames", "5"}, {}, &code);
  EXPECT_NE(code, 0);
  EXPECT_NE(second.find("is in use by another copy of the game"), std::string::npos) << second;
  EXPECT_EQ(second.find("Scene loaded"), std::string::npos) << "it stops before anything runs";

  first.Kill();  // as kill -9 would
  Run({"--frames", "5"});
}

// Options with an empty value, and the developer scene's options given without it, are refused.
TEST_F(DataFolder, TheCommandLineRefusesEmptyValuesAndMisplacedOptions) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"--screenshot", ""}, "--screenshot needs a value"},
      {{"--log-level", ""}, "--log-level needs a value"},
      {{"--data-dir", ""}, "--data-dir needs a value"},
      {{"--mode", "bomb", "--bots", "2"}, "--bots, --mode: read only by --scene VersusDev"},
      {{"--scene", "DevArena", "--options", "Ghost"}, "--options: read only by --scene VersusDev"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    std::vector<std::string> args{"--frames", "2"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    int code = 0;
    std::string out = Run(args, {}, &code);
    EXPECT_EQ(code, 2);
    EXPECT_NE(out.find(c.says), std::string::npos) << out;
  }
  Run({"--frames", "2", "--scene", "VersusDev", "--mode", "bomb"});
}
