#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "TempFiles.h"
#include "Harness.h"
#include "engine/game/MnGameSave.h"
#include "platform/device/DataPath.h"

using namespace MorvinEngine::Game;
namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// The concrete save of these tests, global so that its type name is plain.
struct VkTestSave : MnGameSave<VkTestSave> {
  static inline int created = 0;
  static inline bool throwInEndLoad = false;
  VkTestSave() { _name = "test"; }
  void CreateNewFile() override {
    ++created;
    SetInt("NEW", 1);
  }
  void EndLoad() override {
    if (throwInEndLoad) throw std::runtime_error("applying the options failed");
    MnGameSave::EndLoad();
  }
  MnSaveTablesRef TablesForTest() { return Tables(); }
};

namespace {

// The disk as the game leaves it: the writes that saves began are on it (their commits run on a thread
// of their own), so that a test neither reads a file too early nor changes one under a commit.
void Settle() { AtomicFile::PendingCommit::WaitAll(); }
bool Exists(const fs::path& p) {
  Settle();
  return fs::exists(p);
}
void MakeFolder(const fs::path& p) {
  Settle();
  fs::create_directory(p);
}

Bytes ReadBytes(const fs::path& p) {
  Settle();
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}
void WriteBytes(const fs::path& p, const Bytes& b) {
  Settle();
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}
Bytes Encode(const std::function<void(MnSaveTablesRef)>& fill, MnSaveCipherSettings cipher = {}) {
  MnIntTable i;
  MnFloatTable f;
  MnBoolTable b;
  MnStringTable s;
  MnSaveTablesRef t{i, f, b, s};
  fill(t);
  return MnSaveCodec::Encode(t, cipher);
}

// Marks a file immutable (it can be read, never opened for writing, renamed over or deleted)
// for the guard's life; IsSet is false where the file system or the user cannot do it.
struct Immutable {
  explicit Immutable(const fs::path& p) : path(p) { IsSet = Flag(true); }
  ~Immutable() {
    if (IsSet) Flag(false);
  }
  bool Flag(bool on) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
  }
  fs::path path;
  bool IsSet = false;
};

class SaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vk-save-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    DataPath::Set(dir.string());
    VkTestSave::created = 0;
    VkTestSave::throwInEndLoad = false;
  }
  void TearDown() override {
    Log::SetListener(nullptr);
    DataPath::Reset();
    fs::remove_all(dir);
  }

  // A new save object, its events recorded as text.
  VkTestSave* Create() {
    auto* s = GameObject::Create("Save")->AddComponent<VkTestSave>();
    s->OnLoaded.Add([this, s](E_LoadResult r) {
      events.push_back(r == E_LoadResult::Ok ? "Loaded(Ok)" : "Loaded(Error)");
      resultDuringEvent = s->LoadResult();
      intsDuringEvent = s->TablesForTest().Ints.Count();
    });
    s->OnBeginSave.Add([this] { events.push_back("BeginSave"); });
    s->OnSaveSucceed.Add([this] { events.push_back("SaveSucceed"); });
    s->OnSaveFailed.Add([this] { events.push_back("SaveFailed"); });
    return s;
  }
  // Ends this run: the save object goes, as at the end of the program.
  void EndRun(VkTestSave* s) {
    DestroyImmediate(s->GetGameObject());
    events.clear();
  }
  fs::path File() const { return dir / "test.sav"; }

  Harness h;
  fs::path dir;
  std::vector<std::string> events;
  E_LoadResult resultDuringEvent = E_LoadResult::Ok;
  size_t intsDuringEvent = 0;
};

}  // namespace

TEST_F(SaveTest, NewSaveWithoutFileWritesItAtOnceAndRaisesOnlySuccess) {
  auto* s = Create();
  EXPECT_FALSE(Exists(File()));
  s->Init();
  EXPECT_EQ(events, std::vector<std::string>{"SaveSucceed"});
  EXPECT_EQ(VkTestSave::created, 1);
  Bytes file = ReadBytes(File());
  EXPECT_EQ(file, Encode([](MnSaveTablesRef t) { t.Ints.Add("NEW", 1); }));
  EXPECT_FALSE(Exists(dir / "test.sav.temp"));
}

TEST_F(SaveTest, ValuesComeBackInTheNextRunInTableOrder) {
  auto* s = Create();
  s->Init();
  s->SetInt("Z", 3);
  s->SetFloat("F", 2.5f);
  s->SetBool("B", true);
  s->SetString("S", "text");
  s->SetInt("A", -1);
  events.clear();
  s->Save(false);
  EXPECT_TRUE(events.empty());
  EndRun(s);

  s = Create();
  s->Init();
  EXPECT_EQ(events, std::vector<std::string>{"Loaded(Ok)"});
  auto t = s->TablesForTest();
  ASSERT_EQ(t.Ints.Count(), 3u);
  EXPECT_EQ(t.Ints.Entries()[0].first, "NEW");
  EXPECT_EQ(t.Ints.Entries()[1].first, "Z");
  EXPECT_EQ(t.Ints.Entries()[2].first, "A");
  EXPECT_EQ(s->GetFloat("F", 0), 2.5f);
  EXPECT_TRUE(s->GetBool("B", false));
  EXPECT_EQ(s->GetString("S", std::nullopt), "text");
  EXPECT_EQ(VkTestSave::created, 1);
}

TEST_F(SaveTest, GetIntStoresItsDefaultAndTheNextFileHoldsIt) {
  auto* s = Create();
  s->Init();
  EXPECT_EQ(s->GetInt("MISSING", 5), 5);
  s->SetInt("MISSING", 5);  // no change: the default is already stored
  EXPECT_EQ(s->GetInt("MISSING", 9), 5);
  s->Save(false);
  EXPECT_EQ(ReadBytes(File()), Encode([](MnSaveTablesRef t) {
              t.Ints.Add("NEW", 1);
              t.Ints.Add("MISSING", 5);
            }));
}

// Every unreadable file is kept, under a name of its own: the first as <name>.sav.corrupt, the next
// ones numbered after it, also past a folder that holds one of those names.
TEST_F(SaveTest, UnreadableFilesGiveErrorStartEmptyAndAreEachKeptAside) {
  MakeFolder(dir / "test.sav.corrupt.2");
  WriteBytes(dir / "test.sav.corrupt.2" / "inside", {1});
  Bytes truncated = MnSaveCipher::Encrypt(Bytes{0, 0, 0, 0, 0, 0, 0, 0}, {});
  Bytes offByOne =
      MnSaveCipher::Encrypt(Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xED, 0x9B, 0x02, 0x00}, {});
  Bytes duplicate = Encode([](MnSaveTablesRef) {});
  {
    Bytes plain = {2, 0, 0, 0, 1, 'k', 1, 0, 0, 0, 1, 'k', 2, 0, 0, 0};
    for (int i = 0; i < 3; ++i) plain.insert(plain.end(), {0, 0, 0, 0});
    plain.insert(plain.end(), {0xEC, 0x9B, 0x02, 0x00});
    duplicate = MnSaveCipher::Encrypt(plain, {});
  }
  struct Case {
    const char* name;
    Bytes file;
  } cases[] = {
      {"empty", {}},
      {"not a multiple of 8", Bytes(13, 0x42)},
      {"another key", Encode([](MnSaveTablesRef t) { t.Ints.Add("LNG", 2); }, {"otherKey", "2hWenukS"})},
      {"truncated", truncated},
      {"marker off by one", offByOne},
      {"duplicate key", duplicate},
  };
  const char* keptAs[] = {"test.sav.corrupt",   "test.sav.corrupt.1", "test.sav.corrupt.3",
                          "test.sav.corrupt.4", "test.sav.corrupt.5", "test.sav.corrupt.6"};
  static_assert(std::size(keptAs) == std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    WriteBytes(File(), c.file);
    auto* s = Create();
    s->Init();
    EXPECT_EQ(events, std::vector<std::string>{"Loaded(Error)"});
    EXPECT_EQ(resultDuringEvent, E_LoadResult::Error);
    EXPECT_EQ(s->LoadResult(), E_LoadResult::Ok);
    EXPECT_EQ(intsDuringEvent, 1u);  // only what CreateNewFile supplies
    EXPECT_EQ(s->GetInt("NEW", 0), 1);
    EXPECT_FALSE(Exists(File()));
    EndRun(s);
  }
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(ReadBytes(dir / keptAs[i]), cases[i].file) << keptAs[i];
  EXPECT_EQ(ReadBytes(dir / "test.sav.corrupt.2" / "inside"), Bytes{1});
}

// A folder where the first copy would go is not a reason to lose the file: it goes past it.
TEST_F(SaveTest, AFolderAtTheCopysNameKeepsTheUnreadableFileToo) {
  MakeFolder(dir / "test.sav.corrupt");
  WriteBytes(File(), Bytes(13, 0x42));
  auto* s = Create();
  s->Init();
  EXPECT_EQ(events, std::vector<std::string>{"Loaded(Error)"});
  EXPECT_TRUE(fs::is_directory(dir / "test.sav.corrupt"));
  EXPECT_EQ(ReadBytes(dir / "test.sav.corrupt.1"), Bytes(13, 0x42));
  events.clear();
  s->Save(true);
  EXPECT_EQ(events, (std::vector<std::string>{"BeginSave", "SaveSucceed"}));
}

TEST_F(SaveTest, SameKeyInTwoTablesLoads) {
  WriteBytes(File(), Encode([](MnSaveTablesRef t) {
               t.Ints.Add("K", 1);
               t.Strings.Add("K", std::string("one"));
             }));
  auto* s = Create();
  s->Init();
  EXPECT_EQ(events, std::vector<std::string>{"Loaded(Ok)"});
  EXPECT_EQ(s->GetInt("K", 0), 1);
  EXPECT_EQ(s->GetString("K", ""), "one");
}

TEST_F(SaveTest, EventSequences) {
  auto blockTemp = [this] { MakeFolder(dir / "test.sav.temp"); };
  auto blockTarget = [this] {  // the final rename cannot replace a folder that holds a file
    MakeFolder(File());
    WriteBytes(File() / "x", {1});
  };
  struct Case {
    const char* name;
    std::function<void()> prepare;
    std::function<void(VkTestSave*)> run;
    std::vector<std::string> expected;
  } cases[] = {
      {"Init, file read",
       [this] { WriteBytes(File(), Encode([](MnSaveTablesRef) {})); },
       [](VkTestSave* s) { s->Init(); },
       {"Loaded(Ok)"}},
      {"Init, file unreadable",
       [this] {
         WriteBytes(File(), {1, 2, 3});
       },
       [](VkTestSave* s) { s->Init(); },
       {"Loaded(Error)"}},
      {"Init, no file, written", [] {}, [](VkTestSave* s) { s->Init(); }, {"SaveSucceed"}},
      {"Init, no file, write failed", blockTemp, [](VkTestSave* s) { s->Init(); }, {"SaveFailed"}},
      {"Init, no file, final replace failed", blockTarget, [](VkTestSave* s) { s->Init(); }, {"SaveFailed"}},
      {"Init, no file, after Save(false)",
       blockTemp,
       [](VkTestSave* s) {
         s->Save(false);
         s->Init();
       },
       {}},
      {"Save(true), written",
       [] {},
       [this](VkTestSave* s) {
         s->Init();
         events.clear();
         s->Save(true);
       },
       {"BeginSave", "SaveSucceed"}},
      {"Save(true), failed",
       [] {},
       [&](VkTestSave* s) {
         s->Init();
         events.clear();
         blockTemp();
         s->Save(true);
       },
       {"BeginSave", "SaveFailed"}},
      {"Save(false), written",
       [] {},
       [this](VkTestSave* s) {
         s->Init();
         events.clear();
         s->Save(false);
       },
       {}},
      {"Save(false), failed",
       [] {},
       [&](VkTestSave* s) {
         s->Init();
         events.clear();
         blockTemp();
         s->Save(false);
       },
       {}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<fs::path> old;
    for (auto& e : fs::directory_iterator(dir)) old.push_back(e.path());
    Settle();
    for (auto& p : old) fs::remove_all(p);
    c.prepare();
    auto* s = Create();
    c.run(s);
    EXPECT_EQ(events, c.expected);
    EndRun(s);
  }
}

// Saves in quick succession, each made while the last is still being committed, all succeed and the
// file ends with the newest values; the same bytes again write nothing more.
TEST_F(SaveTest, SavesInARowEndWithTheNewestValues) {
  auto* s = Create();
  s->Init();
  events.clear();
  for (int i = 0; i < 20; ++i) {
    s->SetInt("N", i);
    s->Save(true);
    s->Save(true);
  }
  EXPECT_EQ(events.size(), 80u);
  EXPECT_EQ(std::count(events.begin(), events.end(), "SaveSucceed"), 40);
  EXPECT_EQ(ReadBytes(File()), Encode([](MnSaveTablesRef t) {
              t.Ints.Add("NEW", 1);
              t.Ints.Add("N", 19);
            }));
  EXPECT_FALSE(Exists(dir / "test.sav.temp"));
  EndRun(s);
}

TEST_F(SaveTest, FailedWriteKeepsThePreviousFile) {
  auto* s = Create();
  s->Init();
  Bytes before = ReadBytes(File());
  s->SetString("VER", std::nullopt);  // an absent text cannot be written
  s->Save(true);
  EXPECT_EQ(events.back(), "SaveFailed");
  EXPECT_EQ(ReadBytes(File()), before);
  s->SetString("VER", "1.0");
  MakeFolder(dir / "test.sav.temp");
  s->Save(true);
  EXPECT_EQ(events.back(), "SaveFailed");
  EXPECT_EQ(ReadBytes(File()), before);
  fs::remove(dir / "test.sav.temp");
  s->Save(true);
  EXPECT_EQ(events.back(), "SaveSucceed");
  EXPECT_NE(ReadBytes(File()), before);
}

// A save whose bytes are those already in its untouched file reports success without a new write; any
// change to the file, or to the values, writes it again.
TEST_F(SaveTest, UnchangedSaveOverItsOwnFileIsNotWrittenAgain) {
  auto* s = Create();
  s->Init();
  struct stat first {};
  Settle();
  ASSERT_EQ(::stat(File().c_str(), &first), 0);
  Bytes ours = ReadBytes(File());
  s->Save(true);
  EXPECT_EQ(events.back(), "SaveSucceed");
  struct stat again {};
  Settle();
  ASSERT_EQ(::stat(File().c_str(), &again), 0);
  EXPECT_EQ(again.st_ino, first.st_ino);  // not replaced

  WriteBytes(File(), Bytes{1, 2, 3});  // changed behind the save's back
  s->Save(true);
  EXPECT_EQ(events.back(), "SaveSucceed");
  EXPECT_EQ(ReadBytes(File()), ours);
  s->SetInt("LNG", 3);
  s->Save(true);
  EXPECT_NE(ReadBytes(File()), ours);
  EndRun(s);
}

TEST_F(SaveTest, FailureAfterACompleteReadIsNoLoadError) {
  WriteBytes(File(), Encode([](MnSaveTablesRef t) { t.Ints.Add("LNG", 2); }));
  Bytes before = ReadBytes(File());
  for (bool inOverride : {true, false}) {
    SCOPED_TRACE(inOverride ? "EndLoad override" : "OnLoaded subscriber");
    LogCapture log;
    VkTestSave::throwInEndLoad = inOverride;
    auto* s = Create();
    if (!inOverride) s->OnLoaded.Add([](E_LoadResult) { throw std::runtime_error("subscriber failed"); });
    s->Init();
    EXPECT_EQ(s->GetInt("LNG", 0), 2);
    EXPECT_EQ(s->LoadResult(), E_LoadResult::Ok);
    EXPECT_EQ(VkTestSave::created, 0);
    EXPECT_EQ(ReadBytes(File()), before);
    EXPECT_FALSE(Exists(dir / "test.sav.corrupt"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EndRun(s);
  }
}

TEST_F(SaveTest, CipherSettingsChooseTheKeyOfTheFile) {
  auto* s = Create();
  s->CipherSettings = {"k3yK3yk3", "vectorv3"};
  s->Init();
  Bytes file = ReadBytes(File());
  EXPECT_EQ(file, Encode([](MnSaveTablesRef t) { t.Ints.Add("NEW", 1); }, {"k3yK3yk3", "vectorv3"}));
  EndRun(s);
  s = Create();
  s->Init();  // the default key cannot read it
  EXPECT_EQ(events, std::vector<std::string>{"Loaded(Error)"});
}

// A link planted at the temporary name is replaced, not written through, and the save stays a file.
TEST_F(SaveTest, ALinkAtTheTemporaryNameIsNeverFollowed) {
  WriteBytes(dir / "victim", {7, 7, 7});
  fs::create_symlink(dir / "victim", dir / "test.sav.temp");
  auto* s = Create();
  s->Init();
  EXPECT_EQ(events, std::vector<std::string>{"SaveSucceed"});
  EXPECT_EQ(ReadBytes(dir / "victim"), (Bytes{7, 7, 7}));
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(File())));
  EXPECT_EQ(ReadBytes(File()), Encode([](MnSaveTablesRef t) { t.Ints.Add("NEW", 1); }));
}

// Reading never asks for writing: a valid file that cannot be written loads, and stays.
TEST_F(SaveTest, AFileThatCannotBeWrittenStillLoads) {
  WriteBytes(File(), Encode([](MnSaveTablesRef t) { t.Ints.Add("LNG", 2); }));
  Bytes before = ReadBytes(File());
  Immutable lock(File());
  if (!lock.IsSet) GTEST_SKIP() << "files cannot be made immutable here";
  auto* s = Create();
  s->Init();
  EXPECT_EQ(events, std::vector<std::string>{"Loaded(Ok)"});
  EXPECT_EQ(s->GetInt("LNG", 0), 2);
  events.clear();
  s->Save(true);
  EXPECT_EQ(events, (std::vector<std::string>{"BeginSave", "SaveFailed"}));
  EXPECT_EQ(ReadBytes(File()), before);
  EXPECT_FALSE(Exists(dir / "test.sav.corrupt"));
}

// A file that cannot be opened is not a broken one: the load error is told, the run goes on with
// the first values, and neither the load nor a later save touches the player's file.
TEST_F(SaveTest, AnOpenErrorLeavesTheFileAlone) {
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizers' own checks open descriptors and misreport once none is left.
  GTEST_SKIP() << "needs a process that can run out of file descriptors";
#endif
  WriteBytes(File(), Encode([](MnSaveTablesRef t) { t.Ints.Add("LNG", 2); }));
  Bytes before = ReadBytes(File());
  LogCapture log;
  auto* s = Create();
  {
    vktest::NoFreeFile limit;
    s->Init();
  }
  EXPECT_EQ(events, std::vector<std::string>{"Loaded(Error)"});
  EXPECT_EQ(s->GetInt("NEW", 0), 1);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  events.clear();
  s->Save(true);
  EXPECT_EQ(events, (std::vector<std::string>{"BeginSave", "SaveFailed"}));
  EXPECT_EQ(ReadBytes(File()), before);
  EXPECT_FALSE(Exists(dir / "test.sav.corrupt"));
  EXPECT_FALSE(Exists(dir / "test.sav.temp"));

  s->Load();  // it opens again: read, and written from then on
  EXPECT_EQ(s->GetInt("LNG", 0), 2);
  events.clear();
  s->Save(true);
  EXPECT_EQ(events, (std::vector<std::string>{"BeginSave", "SaveSucceed"}));
}
