#include "Harness.h"
#include "platform/core/Reflect.h"

namespace {
std::vector<std::string> g_calls;

struct Probe : Component {
  std::string id = "p";
  int Count = 0;
  Ref<GameObject> Target;
  template <typename F> static void Describe(F& f) {
    f.Field("Count", &Probe::Count);
    f.Field("Target", &Probe::Target);
  }
  void Awake() override { g_calls.push_back(id + ".Awake"); }
  void OnEnable() override { g_calls.push_back(id + ".OnEnable"); }
  void Start() override { g_calls.push_back(id + ".Start"); }
  void Update() override { g_calls.push_back(id + ".Update"); }
  void OnDisable() override { g_calls.push_back(id + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(id + ".OnDestroy"); }
};
VK_REGISTER_TYPE(Probe);

struct Plain : Component {};
}  // namespace

TEST(World, LifecycleOrderAndDestructionAtEndOfFrame) {
  Harness h;
  g_calls.clear();
  auto* g = GameObject::Create("A");
  auto* p = g->AddComponent<Probe>();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  h.Step();
  EXPECT_EQ(g_calls.back(), "p.Update");
  EXPECT_EQ(g_calls[2], "p.Start");
  Ref<Probe> ref(p);
  Destroy(g);
  EXPECT_TRUE(ref);  // still there until the end of the frame
  h.Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(g_calls[g_calls.size() - 2], "p.OnDisable");
  EXPECT_EQ(g_calls.back(), "p.OnDestroy");
}

TEST(World, InactiveObjectsWaitForActivationAndUpdatesSkipThem) {
  Harness h;
  g_calls.clear();
  auto* parent = GameObject::Create("Parent");
  auto* child = GameObject::Create("Child", parent);
  parent->SetActive(false);
  child->AddComponent<Probe>();
  EXPECT_TRUE(g_calls.empty());
  h.Step(2);
  EXPECT_TRUE(g_calls.empty());
  EXPECT_FALSE(child->ActiveInHierarchy());
  parent->SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  parent->SetActive(false);
  EXPECT_EQ(g_calls.back(), "p.OnDisable");
}

TEST(World, ComponentsWithoutUpdateAreNotListed) {
  EXPECT_EQ(Component::CallbacksOf<Plain>(), 0u);
  EXPECT_EQ(Component::CallbacksOf<Probe>(), unsigned(Component::kUpdate));
}

TEST(World, InstantiateCopiesFieldsAndRemapsInnerReferences) {
  Harness h;
  auto* root = GameObject::Create("Root");
  auto* inner = GameObject::Create("Inner", root);
  auto* outside = GameObject::Create("Outside");
  auto* p = root->AddComponent<Probe>();
  p->Count = 7;
  p->Target = Ref<GameObject>(inner);
  auto* p2 = inner->AddComponent<Probe>();
  p2->Target = Ref<GameObject>(outside);
  GameObject* copy = Instantiate(root);
  ASSERT_NE(copy, nullptr);
  auto* cp = copy->GetComponent<Probe>();
  EXPECT_EQ(cp->Count, 7);
  EXPECT_EQ(cp->Target.Get(), copy->FindChild("Inner"));
  EXPECT_EQ(copy->FindChild("Inner")->GetComponent<Probe>()->Target.Get(), outside);
}

TEST(World, TransformParentingKeepsOrResetsWorldPose) {
  Harness h;
  auto* a = GameObject::Create("A");
  a->GetTransform().SetPosition(Vec3(10, 0, 0));
  a->GetTransform().SetLocalScale({2, 2});
  auto* b = GameObject::Create("B");
  b->GetTransform().SetPosition(Vec3(12, 2, 0));
  b->SetParent(a, true);
  EXPECT_FLOAT_EQ(b->GetTransform().Position().x, 12);
  EXPECT_FLOAT_EQ(b->GetTransform().LocalPosition().x, 1);
  auto* c = GameObject::Create("C");
  c->GetTransform().SetPosition(Vec3(1, 1, 0));
  c->SetParent(a, false);
  EXPECT_FLOAT_EQ(c->GetTransform().Position().x, 12);
}
