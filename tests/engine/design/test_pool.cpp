/*
 * Checks how MnPool fills itself, hands objects out and takes them back. An object is free when it
 * is not active in the hierarchy, so deactivating it is enough to return it, and Spawn gives the
 * first free one in pool order. MakeTemplate and MakePool build a pool from a small template whose
 * component counts its awakenings and can switch another object from its handlers. The cases then
 * change objects behind the pool's back, by deactivation, reparenting or destruction, and check
 * which one comes next.
 */
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "Harness.h"
#include "engine/design/MnPool.h"
#include "platform/core/World.h"

using namespace MorvinEngine::Design;

namespace {
struct Pooled : Component {
  int awakes = 0;
  Ref<GameObject> light;  // switched with the object, from its handlers
  void Awake() override { ++awakes; }
  void OnEnable() override {
    if (light) light->SetActive(true);
  }
  void OnDisable() override {
    if (light) light->SetActive(false);
  }
};
// Frees another object as its own is handed out.
struct Releaser : Component {
  Ref<GameObject> target;
  void OnEnable() override {
    if (target) target->SetActive(false);
  }
};
}  // namespace
// Registered by name, so that the "type" entry of a template's JSON can ask for a Pooled.
VK_REGISTER_TYPE(Pooled);
VK_REGISTER_TYPE(Releaser);

namespace {
struct PoolTest : ::testing::Test {
  Harness h;
  // A template built as content would build it: a dormant hierarchy in the template store.
  std::shared_ptr<Template> MakeTemplate(bool active = true) {
    LoadContext ctx;
    ctx.file = "test";
    Json j = {{"name", "Bullet"}, {"active", active}, {"components", Json::array({{{"type", "Pooled"}}})}};
    GameObject* root = Content::BuildDormant(j, ctx);
    EXPECT_EQ(ctx.errors, 0);
    World::MoveRoot(root, World::TemplateStore());
    return std::make_shared<Template>(root, "test");
  }
  // A pool whose fields are set before its creation handler runs.
  MnPool* MakePool(std::shared_ptr<Template> t, int count, bool grow, std::function<void(MnPool&)> more = {}) {
    auto* g = GameObject::Create("Pool");
    // An inactive object holds back the component's Awake, so the fields set below are in place
    // when SetActive(true) fills the pool.
    g->SetActive(false);
    auto* p = g->AddComponent<MnPool>();
    p->ObjectToPool = std::move(t);
    p->StartCount = count;
    p->Grow = grow;
    if (more) more(*p);
    g->SetActive(true);
    return p;
  }
  // Counts from index 0 to the first one that yields no Pooled, so it holds only for a pool
  // without gaps.
  static int Size(MnPool* p) {
    int n = 0;
    while (p->Get<Pooled>(n)) ++n;
    return n;
  }
};
}  // namespace

TEST_F(PoolTest, FixedPoolRunsOutAndReusesAFreedObject) {
  auto* p = MakePool(MakeTemplate(), 3, false);
  ASSERT_EQ(Size(p), 3);
  for (int i = 0; i < 3; ++i) {
    auto* g = p->Get<Pooled>(i)->GetGameObject();
    EXPECT_FALSE(g->ActiveSelf());
    EXPECT_EQ(g->Parent(), p->GetGameObject());
    EXPECT_EQ(p->Get<Pooled>(i)->awakes, 1);  // made active, then put away
  }
  GameObject* a = p->Spawn();
  GameObject* b = p->Spawn();
  auto* c = p->Spawn<Pooled>();
  ASSERT_TRUE(a && b && c);
  EXPECT_TRUE(a != b && b != c->GetGameObject() && a != c->GetGameObject());
  EXPECT_TRUE(a->ActiveInHierarchy());
  EXPECT_EQ(p->Spawn(), nullptr);
  EXPECT_EQ(p->Spawn<Pooled>(), nullptr);
  // Switching the object off is the whole return: no call tells the pool.
  b->SetActive(false);
  EXPECT_EQ(p->Spawn(), b);
  EXPECT_EQ(Size(p), 3);
}

// An inactive template must give an active copy as well, so both kinds are run. The pool starts
// with one object; the second and third Spawn each grow it by one.
TEST_F(PoolTest, GrowingPoolCountsTheGrownCopyAsTaken) {
  for (bool templateActive : {true, false}) {
    auto* p = MakePool(MakeTemplate(templateActive), 1, true);
    GameObject* first = p->Spawn();
    GameObject* grown = p->Spawn();
    ASSERT_NE(grown, nullptr);
    EXPECT_NE(grown, first);
    EXPECT_TRUE(grown->ActiveInHierarchy()) << templateActive;
    EXPECT_EQ(grown->Parent(), p->GetGameObject());
    EXPECT_EQ(Size(p), 2);
    GameObject* third = p->Spawn();  // the grown copy is in use: never handed out twice
    EXPECT_TRUE(third != grown && third != first) << templateActive;
    EXPECT_EQ(Size(p), 3);
  }
}

TEST_F(PoolTest, GrowthWithoutTemplateGivesNone) {
  LogCapture log;
  auto* p = MakePool(nullptr, 3, true);
  EXPECT_EQ(Size(p), 0);
  EXPECT_EQ(p->Spawn(), nullptr);
  EXPECT_TRUE(log.Contains("nothing to grow from"));
}

TEST_F(PoolTest, NeverHandsOutADestroyedObject) {
  auto* p = MakePool(MakeTemplate(), 2, false);
  Ref<GameObject> first(p->Get<Pooled>(0)->GetGameObject());
  // Destroy only marks the object until the next step, so the pool has to pass it over in the
  // meantime too.
  Destroy(first.Get());
  EXPECT_NE(p->Spawn(), first.Get()) << "marked for destruction";
  h.Step();
  EXPECT_FALSE(first);
  // Puts the surviving copy back, so exactly one of the next two Spawns succeeds: the destroyed
  // object leaves no empty place to hand out.
  p->CallBack();
  GameObject* g = p->Spawn();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(p->Spawn(), nullptr);

  p->Clear();
  EXPECT_EQ(p->Spawn(), nullptr);  // no growth: nothing left
  h.Step();
  EXPECT_EQ(p->GetGameObject()->GetTransform().ChildCount(), 0);
  p->Grow = true;
  GameObject* fresh = p->Spawn();
  ASSERT_NE(fresh, nullptr);
  EXPECT_FALSE(fresh->IsDestroying());
  EXPECT_EQ(Size(p), 1);
}

TEST_F(PoolTest, CreatePoolAppendsAndCallBackFreesAll) {
  auto* p = MakePool(MakeTemplate(), 2, false);
  // A second filling adds StartCount copies to those already there: 2 + 2 = 4.
  p->CreatePool();
  EXPECT_EQ(Size(p), 4);
  for (int i = 0; i < 4; ++i) ASSERT_NE(p->Spawn(), nullptr);
  p->CallBack();
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(p->Get<Pooled>(i)->GetGameObject()->ActiveSelf());
  EXPECT_EQ(p->Get<Pooled>(-1), nullptr);
  EXPECT_EQ(p->Get<Pooled>(4), nullptr);
}

// No template is set, so the size counts children alone. C1 and C2 are direct children and join;
// Grand, under C1, does not, even with CheckChildRecursively. With DontCheck, or with
// CreateOnAwake off, nothing joins and the children stay active.
TEST_F(PoolTest, ChildrenJoinByTheCheckSetting) {
  struct Case {
    E_PoolCheck check;
    bool onAwake;
    int joined;
  };
  for (auto k : {Case{E_PoolCheck::DontCheck, true, 0}, Case{E_PoolCheck::CheckChild, true, 2},
                 Case{E_PoolCheck::CheckChildRecursively, true, 2}, Case{E_PoolCheck::CheckChild, false, 0}}) {
    auto* g = GameObject::Create("Pool");
    g->SetActive(false);
    auto* c1 = GameObject::Create("C1", g)->AddComponent<Pooled>();
    GameObject::Create("Grand", c1->GetGameObject())->AddComponent<Pooled>();
    GameObject::Create("C2", g)->AddComponent<Pooled>();
    auto* p = g->AddComponent<MnPool>();
    p->CheckChild = k.check;
    p->CreateOnAwake = k.onAwake;
    g->SetActive(true);
    ASSERT_EQ(Size(p), k.joined);
    if (k.joined) {
      EXPECT_EQ(p->Get<Pooled>(0), c1);
      EXPECT_FALSE(c1->GetGameObject()->ActiveSelf());
      EXPECT_TRUE(c1->GetGameObject()->FindChild("Grand")->ActiveSelf()) << "grandchildren never join";
    } else {
      EXPECT_TRUE(c1->GetGameObject()->ActiveSelf());
    }
  }
}

// The object's own flag stays on, but its inactive parent makes it inactive in the hierarchy, and
// that is what Spawn goes by.
TEST_F(PoolTest, ObjectUnderAnInactiveParentCountsAsFree) {
  auto* p = MakePool(MakeTemplate(), 1, false);
  GameObject* g = p->Spawn();
  auto* holder = GameObject::Create("Holder");
  g->SetParent(holder);
  holder->SetActive(false);
  EXPECT_TRUE(g->ActiveSelf());
  EXPECT_EQ(p->Spawn(), g);
}

TEST_F(PoolTest, PoolFromContentFillsOnCreation) {
  // The process id keeps test runs going on at once out of each other's folder.
  auto dir = std::filesystem::temp_directory_path() / ("vk_pool_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "templates");
  std::ofstream(dir / "templates/bullet.json") << R"({"name": "Bullet", "components": [{"type": "Pooled"}]})";
  std::ofstream(dir / "templates/pool.json")
      << R"({"name": "Bullets", "components": [{"type": "MnPool", "ObjectToPool": "templates/bullet.json",
             "StartCount": 4, "Grow": false, "CheckChild": "DontCheck"}], "children": [{"name": "Extra"}]})";
  // The content root is shared by the whole process, so it is put back at the end for the tests
  // that follow.
  auto old = Resources::ContentRoot();
  Resources::SetContentRoot(dir);
  {
    LogCapture log;
    auto t = Resources::Load<Template>("templates/pool.json");
    ASSERT_NE(t, nullptr);
    auto* p = Instantiate(*t)->GetComponent<MnPool>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Size(p), 4);
    EXPECT_EQ(p->CheckChild, E_PoolCheck::DontCheck);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
  }
  Resources::SetContentRoot(old);
  std::filesystem::remove_all(dir);
}

TEST_F(PoolTest, HandlersMayChangeOtherObjectsWhileTheirObjectIsSwitched) {
  auto* p = MakePool(MakeTemplate(), 2, false);
  GameObject* lights[2] = {GameObject::Create("L0"), GameObject::Create("L1")};
  for (int i = 0; i < 2; ++i) {
    p->Get<Pooled>(i)->light = lights[i];
    lights[i]->SetActive(false);
  }
  // Index 0 goes out first and its OnEnable switches L0 on within the Spawn call; CallBack
  // switches both lights off the same way, through OnDisable.
  GameObject* a = p->Spawn();
  EXPECT_TRUE(lights[0]->ActiveSelf());
  EXPECT_FALSE(lights[1]->ActiveSelf());
  p->Spawn();
  p->CallBack();
  EXPECT_FALSE(lights[0]->ActiveSelf() || lights[1]->ActiveSelf());
  EXPECT_EQ(p->Spawn(), a);
  EXPECT_TRUE(lights[0]->ActiveSelf());
}

// Spawn passes over the objects it last found in use only while none of them can have changed.
TEST_F(PoolTest, HandsOutTheFirstFreeObjectWhateverChangedSince) {
  enum Change { FreedDirectly, FreedByTheNextOnesHandler, PoolSwitchedOffAndOn, MovedAwayAndBack, Destroyed };
  struct Case {
    Change change;
    int expected;  // index of the next object handed out
  };
  // Objects 0 and 1 are out when the change happens, so the next one is 2 unless the change frees
  // 0. Switching the pool off and on, or moving 0 away and back, leaves its own flag on, so it
  // counts as in use again afterwards.
  for (auto k : {Case{FreedDirectly, 0}, Case{FreedByTheNextOnesHandler, 0}, Case{PoolSwitchedOffAndOn, 2},
                 Case{MovedAwayAndBack, 2}, Case{Destroyed, 2}}) {
    auto* p = MakePool(MakeTemplate(), 4, false);
    GameObject* o[4];
    for (int i = 0; i < 4; ++i) o[i] = p->Get<Pooled>(i)->GetGameObject();
    ASSERT_EQ(p->Spawn(), o[0]);
    ASSERT_EQ(p->Spawn(), o[1]);
    GameObject* pool = p->GetGameObject();
    switch (k.change) {
      case FreedDirectly: o[0]->SetActive(false); break;
      case FreedByTheNextOnesHandler:
        // Object 2 is still inactive, so the Releaser's OnEnable waits for the Spawn below, which
        // frees 0 in the middle of handing out 2. The next Spawn must go back to 0 instead of on
        // to 3.
        o[2]->AddComponent<Releaser>()->target = o[0];
        ASSERT_EQ(p->Spawn(), o[2]);
        break;
      case PoolSwitchedOffAndOn:
        pool->SetActive(false);
        pool->SetActive(true);
        break;
      case MovedAwayAndBack:
        o[0]->SetParent(GameObject::Create("Elsewhere"));
        o[0]->SetParent(pool);
        break;
      case Destroyed: Destroy(o[0]); break;
    }
    EXPECT_EQ(p->Spawn(), o[k.expected]) << k.change;
    if (k.change == Destroyed) h.Step();
  }
}

// Reserve tops the pool up to a count of live copies, each free and awake before it is handed out.
TEST_F(PoolTest, ReserveMakesFreeCopiesUpToTheCount) {
  auto* p = MakePool(MakeTemplate(), 2, false);
  // Adds three copies to the two, although Grow is off.
  p->Reserve(5);
  EXPECT_EQ(Size(p), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_FALSE(p->Get<Pooled>(i)->GetGameObject()->ActiveSelf());
    EXPECT_EQ(p->Get<Pooled>(i)->awakes, 1);
  }
  // A count below the present size removes nothing.
  p->Reserve(3);
  EXPECT_EQ(Size(p), 5);
  Destroy(p->Get<Pooled>(4)->GetGameObject());
  // Four copies are left alive, so one is made; the five Spawns below then succeed and the sixth
  // finds none.
  p->Reserve(5);  // the copy being destroyed is not one of them
  h.Step();
  for (int i = 0; i < 5; ++i) EXPECT_NE(p->Spawn(), nullptr);
  EXPECT_EQ(p->Spawn(), nullptr);
}
