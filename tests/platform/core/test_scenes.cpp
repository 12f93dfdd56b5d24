/*
 * Loads scenes, templates and paths from a temporary content folder and checks both what gets
 * built and how faults are reported. A scene test writes JSON files through TempContent, has
 * SceneManager read the build list, loads by build index and then looks objects up by name or
 * path. Marker and Needy are registered as component types so that the JSON can name them, and
 * their Describe functions tie JSON keys to members. Tests of logged faults create a LogCapture
 * before the step that should fail and then look for the message text in it.
 */
#include "Harness.h"
#include "TempContent.h"
#include "platform/core/Reflect.h"
#include "platform/core/Resources.h"

namespace {
struct Marker : Component {
  int Value = 0;
  Ref<GameObject> Other;
  std::shared_ptr<Template> Spawn;
  std::vector<int> List;
  template <typename F> static void Describe(F& f) {
    f.Field("Value", &Marker::Value);
    f.Field("Other", &Marker::Other);
    f.Field("Spawn", &Marker::Spawn);
    f.Field("List", &Marker::List);
  }
  // One count for all Markers in the program, so a test sets it to zero just before the part it
  // measures.
  static inline int awakes = 0;
  void Awake() override { ++awakes; }
};
VK_REGISTER_TYPE(Marker);

// A component whose content must name its target.
struct Needy : Component {
  Ref<GameObject> Target;
  int Count = 0;
  template <typename F> static void Describe(F& f) {
    // Required makes a missing, null or empty Target a fault; Count goes through Field and may be
    // left out.
    f.Required("Target", &Needy::Target);
    f.Field("Count", &Needy::Count);
  }
};
VK_REGISTER_TYPE(Needy);

// Two scenes and a template: in a.json a child refers to an object outside its own branch, and in
// b.json a Marker's Spawn names bullet.json. The tests that load these scenes read the build list
// again after making their Harness.
struct SceneFixture {
  TempContent content;
  SceneFixture() {
    content.Write("build.json", R"({"scenes": ["a.json", "b.json"]})");
    content.Write("a.json", R"({"name": "A", "objects": [
      {"name": "Keeper", "components": [{"type": "Marker", "Value": 1}]},
      {"name": "Root", "children": [{"name": "Child", "components": [{"type": "Marker", "Value": 2, "Other": "Keeper"}]}]}
    ]})");
    content.Write("b.json", R"({"name": "B", "objects": [
      {"name": "Spawner", "components": [{"type": "Marker", "Spawn": "bullet.json", "List": [1, 2, 3]}]}
    ]})");
    content.Write("bullet.json", R"({"name": "Bullet", "position": [1, 2],
      "components": [{"type": "Marker", "Value": 9, "Other": ""}],
      "children": [{"name": "Trail"}]})");
    SceneManager::LoadBuildSettings();
  }
};
}  // namespace

TEST(Scenes, BuildsObjectsFieldsAndReferencesFromContent) {
  SceneFixture f;
  Harness h;
  SceneManager::LoadBuildSettings();
  Scene* a = SceneManager::LoadSceneNow(0);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Name(), "A");
  GameObject* child = a->Find("Root/Child");
  ASSERT_NE(child, nullptr);
  auto* m = child->GetComponent<Marker>();
  EXPECT_EQ(m->Value, 2);
  EXPECT_EQ(m->Other.Get(), a->Find("Keeper"));
}

// A scene is found by its file's stem, its path or the name it gives itself, the first in build
// order; a run reads a scene file only once its name is looked up, and a bad one is a fault then.
TEST(Scenes, FindsScenesByStemPathOrNameReadingFilesOnlyWhenAsked) {
  TempContent content;
  Harness h;
  content.Write("build.json", R"({"scenes": ["a.json", "levels/b.json", "missing.json"]})");
  content.Write("a.json", R"({"name": "b", "objects": []})");
  content.Write("levels/b.json", R"({"name": "Second", "objects": []})");
  LogCapture log;
  ASSERT_TRUE(SceneManager::LoadBuildSettings());
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_EQ(SceneManager::BuildIndexByName("b"), 0);  // a's name comes before b's stem
  EXPECT_EQ(SceneManager::BuildIndexByName("levels/b.json"), 1);
  EXPECT_EQ(SceneManager::BuildIndexByName("Second"), 1);
  // The stem is enough to answer, so the absent file causes no error yet.
  EXPECT_EQ(SceneManager::BuildIndexByName("missing"), 2);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  // No stem, path or name fits, so every file has to be read for its name, and only now is the
  // absent one logged.
  EXPECT_EQ(SceneManager::BuildIndexByName("Nothing"), -1);
  EXPECT_TRUE(log.Contains("scene 2 (missing.json) cannot be read"));
}

TEST(Scenes, SingleLoadReplacesScenesButKeepsSurvivors) {
  SceneFixture f;
  Harness h;
  SceneManager::LoadBuildSettings();
  Scene* a = SceneManager::LoadSceneNow(0);
  GameObject* keeper = a->Find("Keeper");
  DontDestroyOnLoad(keeper);
  // Root is held by a Ref, which turns false when its object goes. Keeper can stay a plain pointer
  // because it survives the load.
  Ref<GameObject> root(a->Find("Root"));
  SceneManager::LoadScene(1);
  EXPECT_TRUE(root);  // the load happens at the end of the frame
  h.Step();
  EXPECT_FALSE(root);
  EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "B");
  EXPECT_EQ(keeper->GetScene(), SceneManager::PersistentScene());
  auto* spawner = SceneManager::GetActiveScene()->Find("Spawner")->GetComponent<Marker>();
  ASSERT_TRUE(spawner->Spawn);
  EXPECT_EQ(spawner->List, (std::vector<int>{1, 2, 3}));
  // The template gives only two numbers for its position, which leaves z at 0, and its child Trail
  // must come along with the copy.
  GameObject* b1 = Instantiate(*spawner->Spawn);
  EXPECT_EQ(b1->GetComponent<Marker>()->Value, 9);
  EXPECT_EQ(b1->GetTransform().Position(), Vec3(1, 2, 0));
  EXPECT_NE(b1->FindChild("Trail"), nullptr);
}

TEST(Scenes, AsyncLoadWaitsForActivationAndAdditiveKeepsTheFirst) {
  SceneFixture f;
  Harness h;
  SceneManager::LoadBuildSettings();
  SceneManager::LoadSceneNow(0);
  Marker::awakes = 0;
  auto op = SceneManager::LoadSceneAsync(1, LoadSceneMode::Additive);
  // Set before any Step, so the load cannot finish first: it holds at 0.9, with no component
  // awake, until activation is allowed.
  op->AllowSceneActivation = false;
  h.Step(5);
  EXPECT_FALSE(op->IsDone());
  EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
  EXPECT_EQ(Marker::awakes, 0);
  int completed = 0;
  op->OnCompleted.Add([&] { ++completed; });
  op->AllowSceneActivation = true;
  h.Step();
  EXPECT_TRUE(op->IsDone());
  EXPECT_EQ(completed, 1);
  // The one Awake is the Spawner's. The Marker inside bullet.json, loaded for the Spawn field,
  // lies dormant and must not be counted.
  EXPECT_EQ(Marker::awakes, 1);
  EXPECT_EQ(SceneManager::SceneCount(), 2);
  EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "A");
}

TEST(Content, FaultsAreReportedWithFileObjectComponentAndFieldAndSkipped) {
  TempContent c;
  Harness h;
  c.Write("build.json", R"({"scenes": ["bad.json"]})");
  c.Write("bad.json", R"({"name": "Bad", "objects": [
    {"name": "O", "components": [
      {"type": "NoSuchType"},
      {"type": "Marker", "Value": "text", "Spawn": "missing.json", "Nope": 1, "Other": "Nowhere"},
      {"type": "Marker", "Spawn": "../outside.json"}
    ]}
  ]})");
  SceneManager::LoadBuildSettings();
  LogCapture log;
  Scene* s = SceneManager::LoadSceneNow(0);
  ASSERT_NE(s, nullptr);
  GameObject* o = s->Find("O");
  ASSERT_NE(o, nullptr);
  std::vector<Marker*> markers;
  o->GetComponents(markers);
  // The unknown type is left out but both Markers are still added: one bad component does not stop
  // the rest of its object.
  ASSERT_EQ(markers.size(), 2u);
  EXPECT_EQ(markers[0]->Value, 0);  // wrong type: default kept
  EXPECT_TRUE(log.Contains("bad.json: O [NoSuchType]: unknown component type"));
  EXPECT_TRUE(log.Contains("bad.json: O [Marker.Value]: expected a number"));
  EXPECT_TRUE(log.Contains("bad.json: O [Marker.Nope]: unknown field"));
  EXPECT_TRUE(log.Contains("missing asset \"missing.json\""));
  EXPECT_TRUE(log.Contains("does not name an object"));
  EXPECT_TRUE(log.Contains("Resource path refused (outside the content root): ../outside.json"));
}

TEST(Content, ARequiredFieldLeftUnsetIsAFaultWithItsPlace) {
  TempContent c;
  Harness h;
  c.Write("build.json", R"({"scenes": ["needs.json"]})");
  c.Write("needs.json", R"({"name": "Needs", "additiveOnly": true, "objects": [
    {"name": "Set", "components": [{"type": "Needy", "Target": "Set"}]},
    {"name": "Missing", "components": [{"type": "Needy", "Count": 2}]},
    {"name": "Null", "components": [{"type": "Needy", "Target": null}]},
    {"name": "Empty", "components": [{"type": "Needy", "Target": ""}]}
  ]})");
  LogCapture log;
  // One fault each for Missing, Null and Empty. Set names itself as its target, which is enough,
  // and leaving out its Count is no fault.
  EXPECT_EQ(Content::CheckAll(), 3);
  for (const char* name : {"Missing", "Null", "Empty"})
    EXPECT_TRUE(log.Contains(std::string("needs.json: ") + name + " [Needy.Target]: must be set")) << name;
  EXPECT_FALSE(log.Contains("needs.json: Set [Needy"));
}

TEST(Content, PathsCannotLeaveTheContentRoot) {
  TempContent c;
  c.Write("ok.json", "{}");
  // "a/../../x" goes down one folder and up two, so it ends above the root; the last entry has a
  // backslash as its separator.
  for (std::string bad : {"../x.json", "/etc/passwd", "a/../../x", "", "..\\x.json"})
    EXPECT_FALSE(Resources::Resolve(bad)) << bad;
  EXPECT_TRUE(Resources::Resolve("ok.json"));
  // Steps back are accepted while they stay inside the root. This test makes no folder called sub,
  // so the result cannot depend on one being there.
  EXPECT_TRUE(Resources::Resolve("sub/../ok.json"));
}

// Links are followed wherever they are, also in a folder whose files were resolved before.
TEST(Content, LinksResolveToWhereTheyLead) {
  TempContent c;
  namespace fs = std::filesystem;
  c.Write("sub/ok.json", "{}");
  // The name begins with the root's own full name, so a check by bare string prefix would take
  // this folder as lying inside the root.
  fs::path outside = c.Root().parent_path() / (c.Root().filename().string() + "-outside");
  fs::create_directories(outside);
  std::ofstream(outside / "x.json") << "{}";
  // Resolved before the links exist, so that whatever is remembered about the folder is already in
  // place when they are added.
  ASSERT_TRUE(Resources::Resolve("sub/ok.json"));
  fs::create_symlink(outside / "x.json", c.Root() / "sub/out.json");
  fs::create_symlink(c.Root() / "sub/ok.json", c.Root() / "sub/in.json");
  fs::create_directory_symlink(outside, c.Root() / "away");
  EXPECT_FALSE(Resources::Resolve("sub/out.json"));
  EXPECT_FALSE(Resources::Resolve("away/x.json"));
  auto in = Resources::Resolve("sub/in.json");
  ASSERT_TRUE(in);
  EXPECT_EQ(*in, fs::canonical(c.Root() / "sub/ok.json"));
  fs::remove_all(outside);
}

TEST(Content, MalformedJsonIsLoggedNotFatal) {
  TempContent c;
  Harness h;
  c.Write("build.json", R"({"scenes": ["broken.json"]})");
  c.Write("broken.json", R"({"name": "X", "objects": [ {"name": )");
  SceneManager::LoadBuildSettings();
  LogCapture log;
  EXPECT_EQ(SceneManager::LoadSceneNow(0), nullptr);
  EXPECT_TRUE(log.Contains("broken.json: not valid JSON"));
}

TEST(Content, ATemplateHeldAcrossAWorldResetHasNoRootAndGoesQuietly) {
  SceneFixture f;
  Harness h;
  std::shared_ptr<Template> t = Resources::Load<Template>("bullet.json");
  ASSERT_TRUE(t && t->Root());
  Engine::ResetWorld();  // destroys the dormant hierarchy while the template is still held
  // The shared pointer keeps the Template alive but not the objects it stood for, so a holder must
  // expect null from Root, GetComponent and Instantiate once the world has been reset.
  EXPECT_EQ(t->Root(), nullptr);
  EXPECT_EQ(t->GetComponent<Marker>(), nullptr);
  EXPECT_EQ(Instantiate(*t), nullptr);
  t.reset();  // must not touch the destroyed root
}
