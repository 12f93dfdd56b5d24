/*
 * Checks path conversion, file streams and folder listings. The path tests work on strings and
 * mostly need no files; the rest use a fixture that makes a fresh temporary folder for each test
 * and removes it afterwards. Listings append to two parallel lists, one of names to show and one
 * of paths, so a test clears both before it lists again.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Harness.h"
#include "engine/io/MnDirectory.h"
#include "engine/io/MnFile.h"
#include "engine/io/MnPath.h"

using namespace MorvinEngine::IO;
namespace fs = std::filesystem;

TEST(Paths, ConversionsToAssetAndResourcePaths) {
  // A resource path starts after the last Resources folder and loses its extension, so
  // Old\Resources\Hats\Top.png gives Hats/Top. Only a dot in the last part counts as an extension:
  // v1.2/cat stays whole. Folder names match by case, so /no/assets is returned unchanged, and an
  // unknown type gives an empty string.
  struct Case {
    const char* path;
    E_PathType type;
    const char* expected;
  } cases[] = {
      {R"(C:\Game\Assets\Resources\Weapons\Gun.asset)", E_PathType::Resource, "Weapons/Gun"},
      {R"(C:\Game\Assets\Resources\Old\Resources\Hats\Top.png)", E_PathType::Resource, "Hats/Top"},
      {"/game/Assets/Resources/Skins/v1.2/cat", E_PathType::Resource, "Skins/v1.2/cat"},
      {R"(C:\Game\Assets\Sprites\a.png)", E_PathType::Asset, "Assets/Sprites/a.png"},
      {R"(C:\Game\Assets\Sprites\a.png)", E_PathType::File, R"(C:\Game\Assets\Sprites\a.png)"},
      {"/no/assets/here.png", E_PathType::Asset, "/no/assets/here.png"},
      {"x", static_cast<E_PathType>(7), ""},
  };
  for (auto& c : cases) EXPECT_EQ(MnPath::GetPath(c.path, c.type), c.expected) << c.path;
  EXPECT_EQ(MnPath::ToMetroPath("a/b/c"), R"(a\b\c)");
}

TEST(Paths, ResourcePathWithoutResourcesWarnsAndKeepsThePath) {
  // Must exist before the call, to catch the warning it logs.
  LogCapture log;
  EXPECT_EQ(MnPath::ConvertToResourcePath("/a/b.png"), "/a/b.png");
  EXPECT_TRUE(log.Contains("This is not a Resources Path !"));
}

TEST(Paths, CombineUsesThePlatformJoinAndAssetsCombineSlashes) {
  EXPECT_EQ(MnPath::Combine("a", "b", "c.txt"), "a/b/c.txt");
  // As with std::filesystem, a rooted part discards what stands before it.
  EXPECT_EQ(MnPath::Combine("a", "/rooted", "c"), "/rooted/c");
  EXPECT_EQ(MnPath::Combine("", "x.sav"), "x.sav");
  EXPECT_EQ(MnPath::AssetsCombine({"Assets", "Icons/x.png"}), "Assets/Icons/x.png");
  EXPECT_EQ(MnPath::PATH_ASSETS_FULL(), (fs::current_path() / "Assets").string());
}

class FolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name into this buffer, so it has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/vk-io-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override { fs::remove_all(dir); }
  void Touch(const fs::path& rel, const std::string& text = "") {
    // An ofstream does not create folders, so the parents are made first.
    fs::create_directories((dir / rel).parent_path());
    std::ofstream(dir / rel) << text;
  }
  fs::path dir;
};

TEST_F(FolderTest, CreateNameTakesTheFirstFreeNumber) {
  Touch("save (1).txt");
  // Number 1 is taken, so 2 is next. In the second case even a free name gets a number.
  EXPECT_EQ(MnPath::CreateName((dir / "save.txt").string()), (dir / "save (2).txt").string());
  EXPECT_EQ(MnPath::CreateName((dir / "other.txt").string()), (dir / "other (1).txt").string());
}

TEST_F(FolderTest, OpenReadCreatesAMissingFileAndOpenWriteEmptiesOne) {
  std::string p = (dir / "f.bin").string();
  {
    MnFileStream s = MnFile::OpenRead(p);
    EXPECT_TRUE(s.ReadAll().empty());
  }
  EXPECT_TRUE(MnFile::Exists(p));
  {
    MnFileStream s = MnFile::OpenWrite(p);
    s.Write("hello");
    s.Close();
  }
  EXPECT_EQ(MnFile::OpenRead(p).ReadAllText(), "hello");
  // The file holds 5 bytes and the limit is 4: it throws instead of cutting the text short.
  EXPECT_THROW(MnFile::OpenRead(p).ReadAll(4), std::system_error);  // longer than allowed
  MnFile::OpenWrite(p).Close();
  EXPECT_EQ(MnFile::OpenRead(p).ReadAllText(), "");
  MnFile::Delete(p);
  EXPECT_FALSE(MnFile::Exists(p));
  // OpenWrite creates a missing file but not a missing folder.
  EXPECT_THROW(MnFile::OpenWrite((dir / "missing" / "f").string()), std::system_error);
}

// Only regular files open: a pipe at the path is refused at once instead of waiting for a writer.
TEST_F(FolderTest, OpenReadRefusesWhatIsNotAFile) {
  // The result is checked, since without the pipe OpenRead would create a plain file and not
  // throw.
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0644), 0);
  EXPECT_THROW(MnFile::OpenRead((dir / "pipe").string()), std::system_error);
  EXPECT_THROW(MnFile::OpenRead(dir.string()), std::system_error);
}

TEST_F(FolderTest, ListingsFilterByExtensionSkipMetaAndRecurseDepthFirst) {
  Touch("Resources/a.png");
  Touch("Resources/a.png.meta");
  Touch("Resources/b.txt");
  Touch("Resources/Hats/c.png");
  std::string root = (dir / "Resources").string();

  std::vector<std::string> names{"kept"}, paths;
  MnDirectory::GetFilesWithExtension(root, E_PathType::File, {".png"}, false, names, paths);
  // "kept" was there before the call, which shows that results are appended.
  EXPECT_EQ(names, (std::vector<std::string>{"kept", "a (.png)"}));

  names.clear();
  paths.clear();
  MnDirectory::GetFilesWithoutExtension(root, E_PathType::Resource, {".txt"}, true, names, paths);
  // b.txt is excluded by the filter and a.png.meta by the rule for meta files; files of a folder
  // come before those of its subfolders.
  EXPECT_EQ(names, (std::vector<std::string>{"a (.png)", "c (.png)"}));
  EXPECT_EQ(paths, (std::vector<std::string>{"a", "Hats/c"}));

  names.clear();
  paths.clear();
  MnDirectory::GetFiles(root, E_PathType::File, true, names, paths);
  EXPECT_EQ(names, (std::vector<std::string>{"a (.png)", "b (.txt)", "c (.png)"}));

  std::vector<MnTextRecord> menu, full;
  MnDirectory::GetFiles(root, E_PathType::Resource, true, menu, full);
  ASSERT_EQ(menu.size(), 3u);
  EXPECT_EQ(menu[2].text, "c (.png)");  // the resource path after its first folder
  EXPECT_EQ(full[2].text, "Hats/c");
  // A path without a folder has nothing to drop, so the whole name is shown.
  EXPECT_EQ(menu[0].text, "a (.png)");
}
