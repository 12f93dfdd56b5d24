/*
 * Runs a JSON save component against real files in a temporary folder. The fixture points DataPath
 * at a new folder, and Create() builds an object whose activation loads json.sav or writes it when
 * it is absent. Tests then change GameSave() in memory, call Save, Load or Reset, and inspect the
 * file either as text or through the static Load. That static Load throws on bad content, whereas
 * the component logs it and returns false.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "Harness.h"
#include "engine/game/MnJsonGameSave.h"
#include "platform/device/DataPath.h"

using namespace MorvinEngine::Game;
namespace fs = std::filesystem;

namespace {
// Stored as its number: Low is written as 0, and a 1 in the file reads back as High.
enum class E_Level { Low = 0, High = 1 };
struct Inner {
  int Count = 1;
  template <typename F> static void Describe(F& f) { f.Field("Count", &Inner::Count); }
};
struct Progress {
  int Coins = 10;
  float Volume = 0.5f;
  bool Seen = false;
  std::string Player = "p1";
  E_Level Level = E_Level::Low;
  std::vector<int> Stars;
  Inner Nested;
  // The strings are the JSON keys, so renaming one orphans the value in existing files. The order
  // of the calls does not set the order in the file, where the keys come out alphabetically.
  template <typename F> static void Describe(F& f) {
    f.Field("Coins", &Progress::Coins);
    f.Field("Volume", &Progress::Volume);
    f.Field("Seen", &Progress::Seen);
    f.Field("Player", &Progress::Player);
    f.Field("Level", &Progress::Level);
    f.Field("Stars", &Progress::Stars);
    f.Field("Nested", &Progress::Nested);
  }
};

std::string ReadText(const fs::path& p) {
  std::ifstream in(p);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
void WriteText(const fs::path& p, const std::string& s) { std::ofstream(p) << s; }
}  // namespace

struct VkJsonSave : MnJsonGameSave<VkJsonSave, Progress> {};

class JsonSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so this has to be a writable array, not a
    // pointer to a literal.
    char tmpl[] = "/tmp/vk-json-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    DataPath::Set(dir.string());
  }
  void TearDown() override {
    DataPath::Reset();
    fs::remove_all(dir);
  }
  // A save named "json" whose creation handler runs once the object goes live.
  VkJsonSave* Create(bool autoSave = false) {
    auto* g = GameObject::Create("Json");
    // Kept inactive while it is configured, because activation runs the handler that already needs
    // the name and the auto-save flag.
    g->SetActive(false);
    auto* s = g->AddComponent<VkJsonSave>();
    s->Name = "json";
    s->SetAutoSave(autoSave);
    g->SetActive(true);
    return s;
  }
  fs::path File() const { return dir / "json.sav"; }

  Harness h;
  fs::path dir;
};

TEST_F(JsonSaveTest, FirstCreationWritesAFreshObjectAsOneCompactLine) {
  auto* s = Create();
  EXPECT_EQ(s->Path(), File().string());
  EXPECT_EQ(ReadText(File()),
            "{\"Coins\":10,\"Level\":0,\"Nested\":{\"Count\":1},\"Player\":\"p1\",\"Seen\":false,\"Stars\":[],"
            "\"Volume\":0.5}\n");
}

TEST_F(JsonSaveTest, FieldsComeBackByNameAndMissingOnesKeepTheirDefaults) {
  // Volume, Seen and Player are left out on purpose, and "Unknown" matches no field and must be
  // ignored.
  WriteText(File(), R"({"Coins":42,"Level":1,"Nested":{"Count":7},"Stars":[3,1],"Unknown":true})");
  auto* s = Create();
  EXPECT_EQ(s->GameSave().Coins, 42);
  EXPECT_EQ(s->GameSave().Level, E_Level::High);
  EXPECT_EQ(s->GameSave().Nested.Count, 7);
  EXPECT_EQ(s->GameSave().Stars, (std::vector<int>{3, 1}));
  EXPECT_EQ(s->GameSave().Player, "p1");
  s->GameSave().Volume = 0.25f;
  s->GameSave().Player = "\xC3\xA9t\xC3\xA9";
  EXPECT_TRUE(s->Save());
  // Reads the file into a separate object, so the comparison proves what reached the disk, not
  // what the component holds in memory.
  Progress back = MnJsonGameSave<>::Load<Progress>(File().string());
  EXPECT_EQ(back.Volume, 0.25f);
  EXPECT_EQ(back.Player, "\xC3\xA9t\xC3\xA9");
}

TEST_F(JsonSaveTest, BadFilesAreLoggedAndNeverThrownAtTheGame) {
  // The last three parse as JSON but do not fit an int field: a string, a number in exponent form
  // even though 1e3 is whole, and a value beyond 32 bits.
  const char* texts[] = {"", "{not json", R"({"Coins":"many"})", R"({"Coins":1e3})", R"({"Coins":99999999999})"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    WriteText(File(), text);
    LogCapture log;
    auto* s = Create();
    // Counted before the explicit Load, so the one error comes from creation. Creation also leaves
    // the bad text in the file, as the two loads below still fail on it.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(s->GameSave().Coins, 10);
    EXPECT_FALSE(s->Load());
    EXPECT_THROW(MnJsonGameSave<>::Load<Progress>(File().string()), std::exception);
    DestroyImmediate(s->GetGameObject());
  }
}

TEST_F(JsonSaveTest, AutoSaveWritesOnceInTheLateUpdateOfTheFrame) {
  auto* s = Create(true);
  std::string fresh = ReadText(File());
  s->GameSave().Coins = 77;
  // With auto-save on, Save just marks the data as pending; the three calls lead to one write
  // during the next Step.
  s->Save();
  s->Save();
  s->Save();
  EXPECT_EQ(ReadText(File()), fresh);
  h.Step();
  EXPECT_NE(ReadText(File()).find("\"Coins\":77"), std::string::npos);
  // Foreign text acts as a probe: a second write would replace it.
  WriteText(File(), "changed outside");
  h.Step();  // nothing pending any more
  EXPECT_EQ(ReadText(File()), "changed outside");
}

TEST_F(JsonSaveTest, ResetLeavesAFreshObjectInTheFile) {
  auto* s = Create();
  s->GameSave().Coins = 5;
  s->Save();
  // Reset replaces both the object in memory and the file, so the 5 saved above must be gone from
  // each.
  EXPECT_TRUE(s->Reset());
  EXPECT_EQ(s->GameSave().Coins, 10);
  EXPECT_EQ(MnJsonGameSave<>::Load<Progress>(File().string()).Coins, 10);
}

TEST_F(JsonSaveTest, WithoutADataDirectoryTheFileIsInTheWorkingDirectory) {
  fs::path cwd = fs::current_path();
  fs::current_path(dir);
  DataPath::Set("");
  auto* s = Create();
  EXPECT_EQ(s->Path(), "json.sav");
  EXPECT_TRUE(fs::exists(dir / "json.sav"));
  // The working directory belongs to the whole process, and it must leave the temporary folder
  // before TearDown deletes that folder.
  fs::current_path(cwd);
}
