#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TempFiles.h"
#include "platform/device/DataPath.h"
#include "platform/device/AtomicFile.h"

namespace fs = std::filesystem;

namespace {
class AtomicFileTest : public ::testing::Test {
 protected:
  void TearDown() override { DataPath::Reset(); }
  void Put(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  static std::string Get(const fs::path& p) {
    std::string s;
    return AtomicFile::Read(p.string(), s) ? s : "<unreadable>";
  }
  vktest::TempDir temp;
  fs::path dir = temp.path;
};

}  // namespace

// Whatever waits at the temporary name is never written through: the target becomes a new file
// and the other file keeps its bytes.
TEST_F(AtomicFileTest, WhatLiesAtTheTemporaryNameIsNeverWrittenThrough) {
  fs::path target = dir / "progress.sav", outside = dir / "outside" / "victim";
  struct Case {
    const char* name;
    void (*plant)(const fs::path& temp, const fs::path& outside);
  } cases[] = {
      {"symbolic link", [](const fs::path& t, const fs::path& o) { fs::create_symlink(o, t); }},
      {"dangling link", [](const fs::path& t, const fs::path& o) { fs::create_symlink(o.string() + ".none", t); }},
      {"hard link", [](const fs::path& t, const fs::path& o) { fs::create_hard_link(o, t); }},
      {"stale file", [](const fs::path& t, const fs::path&) { std::ofstream(t) << "half written, longer than new"; }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Put(outside, "keep me");
    fs::path temp = AtomicFile::TempPath(target.string());
    c.plant(temp, outside);
    std::string error;
    ASSERT_TRUE(AtomicFile::Write(target.string(), "new", &error)) << error;
    EXPECT_EQ(Get(target), "new");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
    EXPECT_EQ(Get(outside), "keep me");
    EXPECT_FALSE(fs::exists(fs::symlink_status(temp)));
    EXPECT_FALSE(fs::exists(outside.string() + ".none"));
    fs::remove(target);
  }
}

TEST_F(AtomicFileTest, AFailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile) {
  fs::path target = dir / "shot.png";
  Put(target, "old");
  {
    vktest::FileSizeLimit full(64);  // as a full disk
    std::string error;
    EXPECT_FALSE(AtomicFile::Write(target.string(), std::string(4096, 'x'), &error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  }
  EXPECT_EQ(Get(target), "old");
  EXPECT_FALSE(fs::exists(AtomicFile::TempPath(target.string())));

  // A folder at the temporary name, a missing folder, a pipe at the target: refused, nothing replaced.
  fs::create_directory(AtomicFile::TempPath(target.string()));
  EXPECT_FALSE(AtomicFile::Write(target.string(), "new"));
  EXPECT_EQ(Get(target), "old");
  EXPECT_FALSE(AtomicFile::Write((dir / "missing" / "f").string(), "new"));
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0644), 0);
  EXPECT_FALSE(AtomicFile::Write((dir / "pipe").string(), "new"));
  EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
  std::string text;
  EXPECT_FALSE(AtomicFile::Read((dir / "pipe").string(), text));  // and reading it does not wait
}

TEST_F(AtomicFileTest, CopyGivesAWholeNewFile) {
  Put(dir / "replay.gif", "GIF89a...");
  fs::create_symlink(dir / "victim", AtomicFile::TempPath((dir / "shared.gif").string()));
  ASSERT_TRUE(AtomicFile::Copy((dir / "replay.gif").string(), (dir / "shared.gif").string()));
  EXPECT_EQ(Get(dir / "shared.gif"), "GIF89a...");
  EXPECT_FALSE(fs::exists(dir / "victim"));
  EXPECT_FALSE(AtomicFile::Copy((dir / "none.gif").string(), (dir / "shared2.gif").string()));
  EXPECT_FALSE(fs::exists(dir / "shared2.gif"));
}

// The data directory may be any folder (--data-dir ~): setting it removes nothing, whatever the
// names. Only a temporary file of the game's own, by its exact name, is ever removed.
TEST_F(AtomicFileTest, OnlyTheGamesOwnTemporaryFileIsRemovedByItsExactName) {
  const char* others[] = {"Documents/thesis.docx.tmp", "Downloads/ubuntu.iso.part", "notes.temp", "options.sav.tmp",
                          "deeper/still/old.tmp"};
  for (const char* name : others) Put(dir / name, "theirs");
  Put(dir / "options.sav.temp", "half written");
  fs::create_directory(dir / "folder.sav.temp");
  Put(dir / "outside.txt", "kept");
  fs::create_symlink(dir / "outside.txt", dir / "link.sav.temp");

  DataPath::Set(dir.string());
  for (const char* name : others) EXPECT_EQ(Get(dir / name), "theirs") << name;

  EXPECT_TRUE(AtomicFile::RemoveLeftover((dir / "options.sav.temp").string()));
  EXPECT_FALSE(fs::exists(dir / "options.sav.temp"));
  EXPECT_TRUE(AtomicFile::RemoveLeftover((dir / "link.sav.temp").string()));  // the link, not its target
  EXPECT_EQ(Get(dir / "outside.txt"), "kept");
  EXPECT_FALSE(AtomicFile::RemoveLeftover((dir / "folder.sav.temp").string()));
  EXPECT_TRUE(fs::is_directory(dir / "folder.sav.temp"));
  EXPECT_FALSE(AtomicFile::RemoveLeftover((dir / "none.sav.temp").string()));
  for (const char* name : others) EXPECT_EQ(Get(dir / name), "theirs") << name;
}

// Setting a file aside never replaces anything: each copy takes the next free name.
TEST_F(AtomicFileTest, KeepAsideTakesTheNextFreeNameAndNeverReplaces) {
  fs::path file = dir / "records.json";
  fs::create_directory(dir / "records.json.bad.1");
  std::vector<std::string> kept;
  for (const char* text : {"first", "second", "third"}) {
    Put(file, text);
    std::string as, error;
    ASSERT_TRUE(AtomicFile::KeepAside(file.string(), ".bad", &as, &error)) << error;
    EXPECT_FALSE(fs::exists(file));
    kept.push_back(fs::path(as).filename().string());
  }
  EXPECT_EQ(kept, (std::vector<std::string>{"records.json.bad", "records.json.bad.2", "records.json.bad.3"}));
  EXPECT_EQ(Get(dir / "records.json.bad"), "first");
  EXPECT_EQ(Get(dir / "records.json.bad.2"), "second");
  EXPECT_EQ(Get(dir / "records.json.bad.3"), "third");
  EXPECT_TRUE(fs::is_directory(dir / "records.json.bad.1"));
  std::string error;
  EXPECT_FALSE(AtomicFile::KeepAside((dir / "none.json").string(), ".bad", nullptr, &error));
  EXPECT_FALSE(error.empty());
}

// Writes queued faster than the disk takes them: each file ends with its newest text, a write to
// another file is never dropped for a newer one, and a failed write is told to whoever takes it.
TEST_F(AtomicFileTest, QueuedWritesEndWithTheNewestTextOfEachFile) {
  fs::path a = dir / "a.json", b = dir / "b.json", bad = dir / "missing" / "c.json";
  AtomicFile::QueuedWriter writer;
  AtomicFile::QueuedWriter::Finished done;
  EXPECT_FALSE(writer.Take(done));
  for (int i = 0; i < 200; ++i) {
    writer.Queue(a.string(), AtomicFile::TempPath(a.string()), "a" + std::to_string(i));
    if (i % 50 == 0) writer.Queue(b.string(), AtomicFile::TempPath(b.string()), "b" + std::to_string(i));
  }
  writer.Wait();
  EXPECT_FALSE(writer.Busy());
  EXPECT_EQ(Get(a), "a199");
  EXPECT_EQ(Get(b), "b150");
  ASSERT_TRUE(writer.Take(done));
  EXPECT_GE(done.Count, 5);
  EXPECT_EQ(done.Failures, 0);
  EXPECT_TRUE(done.Idle);
  EXPECT_FALSE(writer.Take(done));

  writer.Queue(bad.string(), AtomicFile::TempPath(bad.string()), "lost");
  writer.Queue(a.string(), AtomicFile::TempPath(a.string()), "after");
  writer.Wait();
  ASSERT_TRUE(writer.Take(done));
  EXPECT_EQ(done.Failures, 1);
  EXPECT_FALSE(done.LastFailed) << "the newest write went through";
  EXPECT_NE(done.Error.find("cannot create"), std::string::npos) << done.Error;
  EXPECT_EQ(Get(a), "after");
  EXPECT_FALSE(fs::exists(bad));

  {
    AtomicFile::QueuedWriter last;
    last.Queue(b.string(), AtomicFile::TempPath(b.string()), "at the end");
  }  // the destructor waits for it
  EXPECT_EQ(Get(b), "at the end");
}

// A begun write is decided at once (a target or temporary name that cannot take the file refuses it,
// leaving nothing); the commits that follow land in the order begun, each file's after its last one.
TEST_F(AtomicFileTest, BegunWritesAreDecidedAtOnceAndCommittedInOrder) {
  fs::path a = dir / "a.sav", b = dir / "b.sav";
  std::shared_ptr<AtomicFile::PendingCommit> lastA, lastB;
  for (int i = 0; i < 50; ++i) {
    if (lastA) {
      ASSERT_TRUE(lastA->Wait());
    }
    ASSERT_TRUE(AtomicFile::BeginWrite(a.string(), a.string() + ".temp", "a" + std::to_string(i), lastA));
    if (i % 10 != 0) continue;
    if (lastB) {
      ASSERT_TRUE(lastB->Wait());
    }
    ASSERT_TRUE(AtomicFile::BeginWrite(b.string(), b.string() + ".temp", "b" + std::to_string(i), lastB));
  }
  // Queued behind a pending commit of the same file, written whole after it.
  std::shared_ptr<AtomicFile::PendingCommit> queued;
  ASSERT_TRUE(AtomicFile::QueueWrite(a.string(), a.string() + ".temp", "a50", queued));
  AtomicFile::PendingCommit::WaitAll();
  EXPECT_TRUE(lastA->Done());
  EXPECT_EQ(Get(a), "a50");
  EXPECT_EQ(Get(b), "b40");
  EXPECT_TRUE(queued->Written().Holds(a.string(), "a50"));
  EXPECT_FALSE(fs::exists(a.string() + ".temp"));

  struct Case {
    const char* name;
    fs::path target;
    std::function<void(const fs::path&)> block;
    const char* reason;
    bool queuedKnows;  // whether a queued write finds it out at once too, or only when written
  } cases[] = {
      {"a folder at the target", dir / "folder.sav", [](const fs::path& p) { fs::create_directories(p / "x"); },
       "cannot replace", true},
      {"a folder at the temporary name", dir / "temp.sav",
       [](const fs::path& p) { fs::create_directory(p.string() + ".temp"); }, "cannot create", true},
      {"no folder for the file", dir / "missing" / "c.sav", [](const fs::path&) {}, "cannot create", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.block(c.target);
    std::shared_ptr<AtomicFile::PendingCommit> commit;
    std::string error;
    const std::string path = c.target.string(), temp = path + ".temp";
    EXPECT_FALSE(AtomicFile::BeginWrite(path, temp, "lost", commit, &error));
    EXPECT_EQ(commit, nullptr);
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_FALSE(fs::is_regular_file(temp));

    error.clear();
    bool queued = AtomicFile::QueueWrite(path, temp, "lost", commit, &error);
    EXPECT_EQ(queued, !c.queuedKnows);
    if (queued) {
      EXPECT_FALSE(commit->Wait(&error));
    }
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_FALSE(fs::is_regular_file(path));
    EXPECT_FALSE(fs::is_regular_file(temp));
  }
}

// The program's end waits for the commits still pending: the file is whole on the disk after it.
TEST_F(AtomicFileTest, APendingCommitIsDoneBeforeTheProgramEnds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a child of its own, with no commit thread yet
  // The child runs this test again from the start: it writes where the parent looks.
  setenv("VK_TEST_COMMIT_FILE", (dir / "progress.sav").c_str(), 0);
  const std::string target = getenv("VK_TEST_COMMIT_FILE");
  const std::string bytes(1 << 20, 'x');
  EXPECT_EXIT(
      {
        std::shared_ptr<AtomicFile::PendingCommit> commit;
        AtomicFile::BeginWrite(target, target + ".temp", bytes, commit);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  unsetenv("VK_TEST_COMMIT_FILE");
  EXPECT_TRUE(Get(target) == bytes) << Get(target).size() << " bytes";
  EXPECT_FALSE(fs::exists(target + ".temp"));
}

// The bytes last written are known on the disk only while the file they went to is left alone.
TEST_F(AtomicFileTest, LastWriteHoldsOnlyItsOwnBytesInAnUntouchedFile) {
  std::string target = (dir / "progress.sav").string();
  struct Case {
    const char* name;
    void (*touch)(const std::string& path, AtomicFile::LastWrite& last);
    bool holds;
  } cases[] = {
      {"left alone", [](const std::string&, AtomicFile::LastWrite&) {}, true},
      {"forgotten", [](const std::string&, AtomicFile::LastWrite& l) { l.Forget(); }, false},
      {"removed", [](const std::string& p, AtomicFile::LastWrite&) { fs::remove(p); }, false},
      {"replaced by the same bytes", [](const std::string& p, AtomicFile::LastWrite&) { AtomicFile::Write(p, "v1"); },
       false},
      {"changed in place to as many bytes",
       [](const std::string& p, AtomicFile::LastWrite&) {
         std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
         f.write("v2", 2);
       },
       false},
      {"a folder now",
       [](const std::string& p, AtomicFile::LastWrite&) {
         fs::remove(p);
         fs::create_directory(p);
       },
       false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(target);
    AtomicFile::LastWrite last;
    EXPECT_FALSE(last.Holds(target, "v1"));
    ASSERT_TRUE(AtomicFile::Write(target, "v1"));
    last.Remember(target, "v1");
    EXPECT_FALSE(last.Holds(target, "v2"));
    EXPECT_FALSE(last.Holds(target + ".other", "v1"));
    c.touch(target, last);
    EXPECT_EQ(last.Holds(target, "v1"), c.holds);
  }
}
