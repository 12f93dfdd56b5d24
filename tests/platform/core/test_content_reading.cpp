/*
 * Checks how JSON content is read and refused: component fields, nested objects, templates, the
 * build list and plain file reads. Most tests write a small content folder through TempContent,
 * name its scenes in build.json, then run Content::CheckAll or load a scene by its index in that
 * list. Faults are judged by a count or return value together with the logged text, so a
 * LogCapture has to exist before the call under test. Where cases run in a loop with a capture, it
 * is created anew in each round, so a message from one case cannot satisfy the next.
 */
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "Harness.h"
#include "TempContent.h"
#include "platform/core/Reflect.h"
#include "platform/core/Resources.h"

// The values leave a gap on purpose of the cases below: 2 lies between Low and High yet names
// neither, so a mere minimum and maximum check would let it through.
enum class ContentGear { Low = 1, High = 4 };
VK_ENUM_NAMES(ContentGear, {"Low", ContentGear::Low}, {"High", ContentGear::High})

namespace {
// Has no registered names, so the range given in Describe is what bounds it: 0 to 2 covers A to C.
enum class Slot { A, B, C };

struct Gearbox : Component {
  // The defaults matter to the tests: a refused value must leave its field as it was, so the
  // failing cases expect Low, A and 10.
  ContentGear Named = ContentGear::Low;
  Slot Ranged = Slot::A;
  int Teeth = 10;
  template <typename F> static void Describe(F& f) {
    f.Field("Named", &Gearbox::Named);
    f.Field("Ranged", &Gearbox::Ranged, ValueRange{0, 2});
    f.Field("Teeth", &Gearbox::Teeth, ValueRange{1, 99});
  }
};
VK_REGISTER_TYPE(Gearbox);

// Each level opens an object and its children list, and the second loop closes both, so Nested(2)
// gives two objects, one inside the other. No commas are needed because a list holds at most one
// child. In JSON terms the depth is twice the number of levels.
std::string Nested(int levels, const std::string& leaf = "") {
  std::string s;
  for (int i = 0; i < levels; ++i) s += R"({"name": "n", "children": [)";
  s += leaf;
  for (int i = 0; i < levels; ++i) s += "]}";
  return s;
}

// Goes into scenes that test something else, because a scene without a camera is itself a fault
// and would blur the result.
const char* kCamera = R"({"name": "Cam", "components": [{"type": "Camera"}]})";
}  // namespace

// Integers for enumerations must name a value; declared ranges bound numbers and unnamed enumerations.
TEST(ContentFields, EnumerationsAndRangesRefuseValuesOutsideThem) {
  struct Case {
    const char* json;
    ContentGear named;
    Slot ranged;
    int teeth;
    const char* fault;  // "" for none
  };
  // The accepted rows sit on the edges of the ranges (2 for Ranged, 1 and 99 for Teeth), the
  // refused ones just outside or far off. 4294967296 is 2 to the power 32, which no 32-bit int
  // holds; it must be reported as such and not wrapped to 0 first.
  const Case cases[] = {
      {R"({"Named": 4, "Ranged": 2, "Teeth": 99})", ContentGear::High, Slot::C, 99, ""},
      {R"({"Named": "High", "Teeth": 1})", ContentGear::High, Slot::A, 1, ""},
      {R"({"Named": 2})", ContentGear::Low, Slot::A, 10, "[Gearbox.Named]: 2 is not a value of the enumeration"},
      {R"({"Named": -1})", ContentGear::Low, Slot::A, 10, "is not a value of the enumeration"},
      {R"({"Ranged": 3})", ContentGear::Low, Slot::A, 10, "[Gearbox.Ranged]: 3 is outside 0 to 2"},
      {R"({"Ranged": -5})", ContentGear::Low, Slot::A, 10, "is outside 0 to 2"},
      {R"({"Teeth": 0})", ContentGear::Low, Slot::A, 10, "[Gearbox.Teeth]: 0 is outside 1 to 99"},
      {R"({"Teeth": 4294967296})", ContentGear::Low, Slot::A, 10, "4294967296 is out of range"},
      {R"({"Teeth": 2.5})", ContentGear::Low, Slot::A, 10, "expected an integer"},
  };
  Harness h;
  const TypeInfo* info = TypeRegistry::Find("Gearbox");
  ASSERT_NE(info, nullptr);
  for (auto& c : cases) {
    Gearbox g;
    LoadContext ctx;
    // ReadFields is called here without a scene, so the place that its messages report comes from
    // these three values: "f.json: O [Gearbox.Teeth]" for instance.
    ctx.file = "f.json";
    ctx.objectPath = "O";
    ctx.component = "Gearbox";
    LogCapture log;
    ReadFields(info->ownerOf(&g), info->fields(), Json::parse(c.json), ctx);
    EXPECT_EQ(g.Named, c.named) << c.json;
    EXPECT_EQ(g.Ranged, c.ranged) << c.json;
    EXPECT_EQ(g.Teeth, c.teeth) << c.json;
    // Exactly one error per bad value: a field that fails one check must not be reported again by
    // another.
    EXPECT_EQ(ctx.errors, *c.fault ? 1 : 0) << c.json;
    if (*c.fault) { EXPECT_TRUE(log.Contains("f.json: O [Gearbox.") && log.Contains(c.fault)) << c.json; }
  }
}

// Nesting beyond the limits is a fault with its place, never a crash, in scenes and templates alike.
TEST(ContentNesting, DeepFilesAndDeepChildrenAreRefusedWithTheirPlace) {
  struct Case {
    int levels;
    bool inTemplate;
    const char* fault;
  };
  // Two separate limits are at work. 50000 levels exceed the depth allowed for a file, while 70
  // levels make about 140 nested brackets, which stays under 256, so the file parses and the limit
  // of 64 on children is met instead.
  const Case cases[] = {
      {50000, false, "scene.json: nested deeper than 256 levels"},
      {50000, true, "t.json: nested deeper than 256 levels"},
      {70, false, "scene.json: n/n/n"},
      {70, true, "t.json: n/n/n"},
  };
  for (auto& c : cases) {
    TempContent content;
    Harness h;
    std::string deep = Nested(c.levels);
    // For a template the scene itself stays shallow and just refers to t.json, so the fault must
    // name the template file and not the scene.
    std::string objects = c.inTemplate ? R"({"template": "t.json"})" : deep;
    if (c.inTemplate) content.Write("t.json", deep);
    content.Write("scene.json", std::string(R"({"name": "S", "objects": [)") + kCamera + ", " + objects + "]}");
    content.Write("build.json", R"({"scenes": ["scene.json"]})");
    LogCapture log;
    EXPECT_GT(Content::CheckAll(), 0) << c.levels;
    EXPECT_TRUE(log.Contains(c.fault)) << c.levels << (c.inTemplate ? " template" : " scene");
    // Expected just for the 70-level cases; a file refused for its depth has no objects whose
    // children could be left out.
    if (c.levels < 256) { EXPECT_TRUE(log.Contains("children nested deeper than 64 levels are left out")); }
  }
}

TEST(ContentNesting, ASceneTooDeepIsNotLoadedAndObjectsStopAtTheLimit) {
  TempContent content;
  Harness h;
  content.Write("deep.json", std::string(R"({"name": "D", "objects": [)") + Nested(50000) + "]}");
  content.Write("limit.json", std::string(R"({"name": "L", "objects": [)") + Nested(70) + "]}");
  content.Write("build.json", R"({"scenes": ["deep.json", "limit.json"]})");
  // Must follow the writing of build.json and precede the loads, since the indices 0 and 1 below
  // refer to the order of its list.
  SceneManager::LoadBuildSettings();
  EXPECT_EQ(SceneManager::LoadSceneNow(0), nullptr);
  Scene* s = SceneManager::LoadSceneNow(1);
  ASSERT_NE(s, nullptr);
  // Starts with one name and adds 63 more, giving the path of the 64th object. That object must
  // exist and have no children: levels 65 to 70 are dropped while the rest of the scene still
  // loads.
  std::string path = "n";
  for (int i = 1; i < 64; ++i) path += "/n";
  ASSERT_NE(s->Find(path), nullptr);
  EXPECT_TRUE(s->Find(path)->GetTransform().Children().empty());
}

// A template inside a template: the instance sets fields of its own components and, by path, of the
// objects inside it; a path or a type that is not there is a fault with its place.
TEST(ContentTemplates, InstancesSetFieldsOfObjectsInsideTheTemplate) {
  TempContent content;
  Harness h;
  content.Write("box.json", R"({"name": "Box", "components": [{"type": "Gearbox"}],
    "children": [{"name": "Inner", "children": [{"name": "Deep", "components": [{"type": "Gearbox", "Teeth": 5}]}]}]})");
  // The part before "#" is a path from the root of the instance, the part after it a component
  // type. "Gearbox" and "#Gearbox" both reach the root's own component, so Teeth and Named are set
  // on the same Gearbox through two keys.
  content.Write("panel.json", R"({"name": "Panel", "children": [{"template": "box.json", "name": "B",
    "fields": {"Gearbox": {"Teeth": 20}, "Inner/Deep#Gearbox": {"Teeth": 30}, "#Gearbox": {"Named": "High"}}}]})");
  // "Bad" fails in two ways: Missing/Deep is no object of the template, while Inner exists but
  // carries no Gearbox.
  content.Write("scene.json", std::string(R"({"name": "S", "objects": [)") + kCamera + R"(,
    {"template": "panel.json", "name": "P"},
    {"template": "box.json", "name": "Bad", "fields": {"Missing/Deep#Gearbox": {"Teeth": 2}, "Inner#Gearbox": {"Teeth": 3}}}]})");
  content.Write("build.json", R"({"scenes": ["scene.json"]})");
  SceneManager::LoadBuildSettings();
  LogCapture log;
  Scene* s = SceneManager::LoadSceneNow(0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Find("P/B")->GetComponent<Gearbox>()->Teeth, 20);
  EXPECT_EQ(s->Find("P/B")->GetComponent<Gearbox>()->Named, ContentGear::High);
  EXPECT_EQ(s->Find("P/B/Inner/Deep")->GetComponent<Gearbox>()->Teeth, 30);
  // Still the 5 from box.json: the bad keys changed nothing here, and the 30 given to the other
  // instance of the same template did not spill over.
  EXPECT_EQ(s->Find("Bad/Inner/Deep")->GetComponent<Gearbox>()->Teeth, 5);
  EXPECT_TRUE(log.Contains("no object \"Missing/Deep\" in the template"));
  EXPECT_TRUE(log.Contains("Inner#Gearbox") && log.Contains("no such component on the template"));
}

// The build list is checked: a start that would fail is a fault of the content check.
TEST(ContentCheck, TheBuildListMustNameReadableScenes) {
  struct Case {
    const char* build;
    const char* fault;
  };
  // Where a row lists two scenes, ok.json comes first, so the fault must carry index 1 and the
  // check must go on past a good entry.
  const Case cases[] = {
      {R"({"scenes": []})", "no scene is listed"},
      {R"({"scenes": "ok.json"})", "\"scenes\" must be a list"},
      {R"({"scenes": [)", "build.json: not valid JSON"},
      {R"({"scenes": ["missing.json"]})", "scene 0 (missing.json) cannot be read"},
      {R"({"scenes": ["ok.json", 3]})", "scene 1 is not a path"},
      {R"({"scenes": ["ok.json", "asset.json"]})", "scene 1 (asset.json) is not a scene"},
      {R"({"scenes": ["ok.json", "pipe.json"]})", "not a regular file): pipe.json"},
  };
  for (auto& c : cases) {
    TempContent content;
    Harness h;
    content.Write("ok.json", std::string(R"({"name": "Ok", "objects": [)") + kCamera + "]}");
    content.Write("asset.json", R"({"name": "NotAScene"})");
    // Nothing ever writes to this pipe, so an ordinary blocking open for reading would hang the
    // test rather than fail it.
    ASSERT_EQ(::mkfifo((content.Root() / "pipe.json").c_str(), 0600), 0);
    content.Write("build.json", c.build);
    LogCapture log;
    EXPECT_GT(Content::CheckAll(), 0) << c.build;
    EXPECT_TRUE(log.Contains(c.fault)) << c.build;
  }
  // The counterpart to the table: the same ok.json under a correct list gives zero faults, so the
  // faults above stem from the lists.
  TempContent content;
  Harness h;
  content.Write("ok.json", std::string(R"({"name": "Ok", "objects": [)") + kCamera + "]}");
  content.Write("build.json", R"({"scenes": ["ok.json"]})");
  EXPECT_EQ(Content::CheckAll(), 0);
}

// Only regular files are read: a pipe anywhere in the content is refused, not waited on.
TEST(ContentCheck, PipesAreRefusedWhereverTheyAreReferenced) {
  TempContent content;
  Harness h;
  // mkfifo does not create parent folders, so this has to come first.
  std::filesystem::create_directories(content.Root() / "sprites");
  ASSERT_EQ(::mkfifo((content.Root() / "t.json").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((content.Root() / "sprites/p.json").c_str(), 0600), 0);
  content.Write("ok.json", std::string(R"({"name": "Ok", "objects": [)") + kCamera + R"(, {"template": "t.json"}]})");
  content.Write("build.json", R"({"scenes": ["ok.json"]})");
  std::string text;
  EXPECT_FALSE(Resources::ReadText("t.json", text));
  EXPECT_FALSE(Resources::Resolve("sprites/p.json"));
  LogCapture log;
  EXPECT_GT(Content::CheckAll(), 0);
  // The scene's reference to the pipe is reported like a template that is not there.
  EXPECT_TRUE(log.Contains("missing template \"t.json\""));
}

// A scene that can be loaded on its own needs a camera; one marked additive-only does not.
TEST(ContentCheck, AScenesOwnCameraIsRequiredUnlessItIsOnlyLoadedOverAnother) {
  const std::string camChild = std::string(R"({"name": "Rig", "children": [)") + kCamera + "]}";
  // Each row pairs a scene with its expected number of faults, held as text and converted by stoi
  // below. The last two show that a camera counts when it sits on a child or arrives through a
  // template.
  const std::string cases[][2] = {
      {R"({"name": "S", "objects": [{"name": "Star"}]})", "1"},
      {R"({"name": "S", "additiveOnly": true, "objects": [{"name": "Star"}]})", "0"},
      {std::string(R"({"name": "S", "objects": [)") + camChild + "]}", "0"},
      {R"({"name": "S", "objects": [{"template": "rig.json"}]})", "0"},
  };
  for (auto& [scene, faults] : cases) {
    TempContent content;
    Harness h;
    content.Write("rig.json", camChild);
    content.Write("s.json", scene);
    content.Write("build.json", R"({"scenes": ["s.json"]})");
    LogCapture log;
    EXPECT_EQ(Content::CheckAll(), std::stoi(faults)) << scene;
    if (faults == "1") { EXPECT_TRUE(log.Contains("s.json: no camera")) << scene; }
  }
}

// Whole files are read at once within a limit; what is not a plain file is refused without waiting.
TEST(ContentFiles, AFileIsReadWholeWithinItsLimit) {
  TempContent content;
  content.Write("four", "abcd");
  content.Write("empty", "");
  std::filesystem::create_directories(content.Root() / "folder");
  ASSERT_EQ(::mkfifo((content.Root() / "pipe").c_str(), 0600), 0);
  struct Case {
    const char* file;
    size_t limit;
    bool read;
    const char* bytes;
  };
  // The limit is inclusive: four bytes pass at 4 and fail at 3, and an empty file passes even at
  // 0.
  for (const Case& c : {Case{"four", 4, true, "abcd"}, Case{"four", 3, false, ""}, Case{"empty", 0, true, ""},
                        Case{"missing", 8, false, ""}, Case{"folder", 8, false, ""}, Case{"pipe", 8, false, ""}}) {
    // Both buffers start with old contents, which shows that a refused read empties them and a
    // successful one replaces rather than appends.
    std::vector<uint8_t> bytes{1, 2};
    std::string text = "old";
    EXPECT_EQ(Resources::ReadFile(content.Root() / c.file, c.limit, bytes), c.read) << c.file << " " << c.limit;
    EXPECT_EQ(Resources::ReadFile(content.Root() / c.file, c.limit, text), c.read) << c.file << " " << c.limit;
    EXPECT_EQ(text, c.bytes) << c.file;
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.bytes) << c.file;
  }
}
