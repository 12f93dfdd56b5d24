/*
 * Checks objects, components, transforms and the update loop of the world, mostly by comparing
 * call logs, poses and change stamps around an action. Each test that needs objects makes a
 * Harness, builds a small hierarchy and drives frames with Step where it needs them. Probe and
 * Ticker record their callbacks as text in the order they run. Several tests walk a table of
 * cases: in the stamp tests and the last update test the cases share one set of objects and each
 * starts from what the one before left, so their order matters, while the other tables build fresh
 * objects for each case.
 */
#include <cstring>
#include <functional>
#include <utility>

#include "Harness.h"
#include "platform/core/Reflect.h"
#include "platform/core/World.h"

namespace {
// Filled by every Probe and shared between tests, so a test that reads it clears it first.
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
  // Awake and OnEnable run inside AddComponent on an active object; Start waits for the next
  // frame, where it comes before the first Update.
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
  // Awake was held back together with OnEnable, and both run inside SetActive. Start is not among
  // them, as it needs a frame.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  parent->SetActive(false);
  EXPECT_EQ(g_calls.back(), "p.OnDisable");
}

namespace {
struct Shape : Component {};
struct Round : Shape {};
struct Tag {
  virtual ~Tag() = default;
};
// Has a base that is no Component, so a search for Tag must cross from one base to the other. The
// Tag part may lie at another address, which is why the test compares with a static_cast to Tag.
struct Tagged : Component, Tag {};
template <int N> struct Kind : Component {};

// One object a kind, each asked for every kind in turn: more kinds than the cast remembers at once.
template <int... N> void ExpectEachFindsOnlyItsOwn(std::integer_sequence<int, N...>) {
  // Each list expands once per N, so objects[N] carries Kind<N> and added[N] is that component.
  // This holds only for a sequence that counts up from 0, as make_integer_sequence gives.
  GameObject* objects[] = {GameObject::Create("K" + std::to_string(N))...};
  Component* added[] = {objects[N]->template AddComponent<Kind<N>>()...};
  // The first round asks each object for each kind, 40 times 40 for the call below; the second
  // asks again when earlier answers may have been displaced.
  for (int round = 0; round < 2; ++round)
    for (GameObject* g : objects) {
      int found = 0;
      ((found += g->template GetComponent<Kind<N>>() != nullptr), ...);
      EXPECT_EQ(found, 1) << g->name;
      // A count of one could still be the wrong component, so the pointers are compared as well:
      // added[N] in its own place and null in the others.
      EXPECT_EQ((std::vector<Component*>{g->template GetComponent<Kind<N>>()...}),
                (std::vector<Component*>{(objects[N] == g ? added[N] : nullptr)...}));
    }
}
}  // namespace

TEST(World, ComponentLookupsAnswerAsTheTypesSay) {
  Harness h;
  auto* g = GameObject::Create("A");
  g->AddComponent<Plain>();
  auto* round = g->AddComponent<Round>();
  auto* tagged = g->AddComponent<Tagged>();
  for (int i = 0; i < 2; ++i) {  // the second time from what was remembered
    EXPECT_EQ(g->GetComponent<Shape>(), round);
    EXPECT_EQ(g->GetComponent<Round>(), round);
    EXPECT_EQ(g->GetComponent<Tag>(), static_cast<Tag*>(tagged));
    EXPECT_EQ(GameObject::Create("B")->GetComponent<Shape>(), nullptr);
    std::vector<Component*> all;
    g->GetComponents<Component>(all);
    EXPECT_EQ(all.size(), 3u);
  }
  ExpectEachFindsOnlyItsOwn(std::make_integer_sequence<int, 40>{});
}

TEST(World, ComponentsWithoutUpdateAreNotListed) {
  EXPECT_EQ(Component::CallbacksOf<Plain>(), 0u);
  // Probe overrides Awake, Start and others too, yet the value is kUpdate alone, so this mask does
  // not tell of those.
  EXPECT_EQ(Component::CallbacksOf<Probe>(), unsigned(Component::kUpdate));
}

TEST(World, InstantiateCopiesFieldsAndRemapsInnerReferences) {
  Harness h;
  auto* root = GameObject::Create("Root");
  auto* inner = GameObject::Create("Inner", root);
  auto* outside = GameObject::Create("Outside");
  auto* p = root->AddComponent<Probe>();
  p->Count = 7;
  // Points inside the tree to be copied, so the copy must name its own Inner. The reference in p2
  // leads outside the tree and must go on naming the original Outside.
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
  // Keeping the world pose means solving for the local one: (12 - 10) / 2 = 1 along x.
  b->SetParent(a, true);
  EXPECT_FLOAT_EQ(b->GetTransform().Position().x, 12);
  EXPECT_FLOAT_EQ(b->GetTransform().LocalPosition().x, 1);
  auto* c = GameObject::Create("C");
  c->GetTransform().SetPosition(Vec3(1, 1, 0));
  // The local (1, 1) stays as it is and is now read under the new parent, which moves the object:
  // 10 + 2 * 1 = 12.
  c->SetParent(a, false);
  EXPECT_FLOAT_EQ(c->GetTransform().Position().x, 12);
}

TEST(World, WorldPoseComposesThroughEveryParent) {
  Harness h;
  auto* a = GameObject::Create("A");
  auto* b = GameObject::Create("B");
  auto* c = GameObject::Create("C");
  b->SetParent(a, false);
  c->SetParent(b, false);
  Transform& ta = a->GetTransform();
  Transform& tb = b->GetTransform();
  Transform& tc = c->GetTransform();
  ta.SetLocalPosition({10, 0, 1});
  ta.SetLocalRotation(90);
  ta.SetLocalScale({2, 2});
  tb.SetLocalPosition({1, 0, 2});
  tb.SetLocalRotation(90);
  tb.SetLocalScale({1, 3});
  tc.SetLocalPosition({1, 1, 0.5f});
  auto near = [](Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
  };
  // The local (1, 0) is scaled by 2 to (2, 0), turned 90 degrees to (0, 2) and then added to (10,
  // 0). Scale comes before rotation, and rotation before the offset.
  near(tb.Position().XY(), {10, 2});
  // Through b first: (1, 1) scales to (1, 3), turns to (-3, 1) and moves to (-2, 1). Then through
  // a: it scales to (-4, 2), turns to (-2, -4) and moves to (8, -4).
  near(tc.Position().XY(), {8, -4});
  // Depth is only summed, 1 + 2 + 0.5, and takes no part in scale or rotation.
  EXPECT_FLOAT_EQ(tc.Position().z, 3.5f);
  EXPECT_FLOAT_EQ(tc.Rotation(), 180);
  near(tc.LossyScale(), {2, 6});
  near(tc.TransformPoint({1, 0}), {6, -4});
  near(tc.InverseTransformPoint({6, -4}), {1, 0});
  tc.SetPosition(Vec3(0, 0, 1));
  // The chain run backwards. In a, (0, 0) less (10, 0) is (-10, 0), turned back to (0, 10) and
  // halved to (0, 5). In b, less (1, 0) it is (-1, 5), turned back to (5, 1) and divided by (1, 3)
  // to (5, 1/3).
  near(tc.LocalPosition().XY(), {5, 1.0f / 3});
  near(tc.Position().XY(), {0, 0});
  EXPECT_FLOAT_EQ(tc.Position().z, 1);
}

// A chain deeper than the pose walk's buffer composes the same way across its far end.
TEST(World, WorldPoseOfADeepChain) {
  Harness h;
  GameObject* g = GameObject::Create("0");
  for (int i = 1; i <= 40; ++i) {
    GameObject* child = GameObject::Create(std::to_string(i), g);
    child->GetTransform().SetLocalPosition({1, 0, 1});
    // A node's own rotation and scale act on its children and not on its own offset, so step 5
    // still goes along x and step 20 still has length 1.
    if (i == 5) child->GetTransform().SetLocalRotation(90);
    if (i == 20) child->GetTransform().SetLocalScale({2, 2});
    g = child;
  }
  Transform& t = g->GetTransform();
  // Five steps along x, then fifteen along y, then twenty of twice the length.
  EXPECT_NEAR(t.Position().x, 5, 1e-4f);
  EXPECT_NEAR(t.Position().y, 15 + 40, 1e-4f);
  EXPECT_FLOAT_EQ(t.Position().z, 40);
  EXPECT_FLOAT_EQ(t.Rotation(), 90);
  EXPECT_EQ(t.LossyScale(), Vec2(2, 2));
  EXPECT_NEAR(t.TransformPoint({1, 0}).y, 57, 1e-4f);
}

// A pose read before a write anywhere up its chain is not served again after it: it matches, bit for bit,
// the pose of a chain that had the write before anything was read.
TEST(World, WorldPoseFollowsEveryWriteUpItsChain) {
  Harness h;
  // a is the parent of b, and b of c; d is a separate root with its own offset and turn, for b to
  // be moved under.
  struct Chain {
    GameObject *a, *b, *c, *d;
  };
  auto make = [] {
    Chain k{GameObject::Create("A"), nullptr, nullptr, GameObject::Create("D")};
    k.b = GameObject::Create("B", k.a);
    k.c = GameObject::Create("C", k.b);
    k.a->GetTransform().SetLocalRotation(20);
    k.b->GetTransform().SetLocalPosition({1, 2, 0.5f});
    k.c->GetTransform().SetLocalPosition({0.5f, -1, 1});
    k.d->GetTransform().SetLocalPosition({5, 5, 0});
    k.d->GetTransform().SetLocalRotation(45);
    return k;
  };
  const std::vector<std::pair<const char*, std::function<void(Chain&)>>> writes = {
      {"root moves",
       [](Chain& k) {
         k.a->GetTransform().SetLocalPosition({3, 1, 2});
       }},
      {"middle turns", [](Chain& k) { k.b->GetTransform().SetLocalRotation(33); }},
      {"root scales",
       [](Chain& k) {
         k.a->GetTransform().SetLocalScale({2, 0.5f});
       }},
      {"leaf moves",
       [](Chain& k) {
         k.c->GetTransform().SetLocalPosition({-2, 0, 0});
       }},
      {"middle moves under another root", [](Chain& k) { k.b->SetParent(k.d, false); }},
      {"middle becomes a root", [](Chain& k) { k.b->SetParent(nullptr, false); }},
      {"middle turns and is read, then the root moves",
       [](Chain& k) {
         // Reading b between the two writes gives it a fresh pose while c still has an older one;
         // the root's move must make both stale.
         k.b->GetTransform().SetLocalRotation(33);
         (void)k.b->GetTransform().Position();
         k.a->GetTransform().SetLocalPosition({3, 1, 2});
       }},
  };
  for (auto& [name, write] : writes) {
    SCOPED_TRACE(name);
    Chain read = make();
    // The leaf is read before the write, so that there is an earlier pose which could wrongly be
    // served again.
    Transform& t = read.c->GetTransform();
    (void)t.Position();
    write(read);
    // This chain gets the same writes with its leaf not yet read. The comparisons are exact, so
    // both chains must go through the same arithmetic.
    Chain fresh = make();
    write(fresh);
    Transform& f = fresh.c->GetTransform();
    EXPECT_EQ(t.Position(), f.Position());
    EXPECT_EQ(t.Rotation(), f.Rotation());
    EXPECT_EQ(t.LossyScale(), f.LossyScale());
    EXPECT_EQ(t.TransformPoint({1, 1}), f.TransformPoint({1, 1}));
  }
}

// Only a write that changes a value moves a stamp; scale stamps move with scale and parent changes.
TEST(World, TransformStampsMoveWithWritesThatChangeSomething) {
  Harness h;
  auto* a = GameObject::Create("A");
  auto* b = GameObject::Create("B");
  Transform& t = b->GetTransform();
  t.SetLocalPosition({1, 2, 0});
  t.SetLocalRotation(10);
  t.SetLocalScale({1, 2});
  struct Case {
    const char* what;
    std::function<void()> write;
    bool moves, scale;
  };
  // The cases run in order on one transform: "depth only" needs the (1, 3) left by "position" to
  // change z alone, and "minus zero" needs the zero before it. That one counts as a change
  // although -0.0f == 0.0f, so a plain float comparison would not be enough to spot it.
  std::vector<Case> cases = {
      {"same local position",
       [&] {
         t.SetLocalPosition({1, 2, 0});
       },
       false, false},
      {"same world position", [&] { t.SetPosition(t.Position()); }, false, false},
      {"same rotation", [&] { t.SetRotation(10); }, false, false},
      {"same scale",
       [&] {
         t.SetLocalScale({1, 2});
       },
       false, false},
      {"position",
       [&] {
         t.SetLocalPosition({1, 3, 0});
       },
       true, false},
      {"depth only", [&] { t.SetPosition(Vec3(1, 3, 5)); }, true, false},
      {"translate",
       [&] {
         t.Translate({0.5f, 0, 0});
       },
       true, false},
      {"rotation", [&] { t.SetLocalRotation(20); }, true, false},
      {"zero", [&] { t.SetLocalRotation(0); }, true, false},
      {"minus zero", [&] { t.SetLocalRotation(-0.0f); }, true, false},
      {"scale",
       [&] {
         t.SetLocalScale({-1, 2});
       },
       true, true},
      {"parent", [&] { b->SetParent(a, false); }, true, true},
      {"same parent", [&] { b->SetParent(a, true); }, false, false},
      {"root again", [&] { t.SetParent(nullptr); }, true, true},
  };
  for (auto& c : cases) {
    uint64_t write = t.WriteStamp(), scale = t.ScaleStamp(), before = Transform::Writes();
    c.write();
    EXPECT_EQ(t.WriteStamp() != write, c.moves) << c.what;
    EXPECT_EQ(t.ScaleStamp() != scale, c.scale) << c.what;
    // A stamp that moves must lie above the global count from before the write and, by the next
    // check, not above the count after it.
    if (c.moves) { EXPECT_GT(t.WriteStamp(), before) << c.what; }
    EXPECT_LE(t.WriteStamp(), Transform::Writes()) << c.what;
    EXPECT_LE(a->GetTransform().WriteStamp(), before) << c.what;  // a parent's stamp stays
  }
}

// The structure stamp moves with what a per-frame poller may depend on, and with nothing else; a
// transform's children stamp moves with the part of it that concerns its own children.
TEST(World, StructureStampMovesWithStructuralChangesOnly) {
  Harness h;
  auto* a = GameObject::Create("A");
  auto* b = GameObject::Create("B", a);
  auto* c = GameObject::Create("C", a);
  auto* p = b->AddComponent<Plain>();
  auto* q = c->AddComponent<Plain>();
  auto* doomed = GameObject::Create("Doomed");
  // Lets the new components start. A start moves the structure stamp, as a later case shows, and
  // would spoil the first case.
  h.Step();
  struct Case {
    const char* what;
    std::function<void()> write;
    bool moves;
    const char* kids;  // the objects among A, B and C whose children stamp moves
  };
  // Objects carry over from case to case: the start case, for example, needs the component added
  // just before it. Moving B under C lists "AC" because A loses a child and C gains one. Switching
  // A itself lists nothing, since A has no parent whose children changed.
  std::vector<Case> cases = {
      {"a frame with nothing to do", [&] { h.Step(); }, false, ""},
      {"position",
       [&] {
         b->GetTransform().SetLocalPosition({3, 0, 0});
       },
       false, ""},
      {"rotation and scale",
       [&] {
         b->GetTransform().SetRotation(30);
         b->GetTransform().SetLocalScale({2, 2});
       },
       false, ""},
      {"active, same value", [&] { b->SetActive(true); }, false, ""},
      {"inactive", [&] { b->SetActive(false); }, true, "A"},
      {"active again", [&] { b->SetActive(true); }, true, "A"},
      {"parent off", [&] { a->SetActive(false); }, true, ""},
      {"child off under an inactive parent", [&] { c->SetActive(false); }, true, "A"},
      {"child on under an inactive parent", [&] { c->SetActive(true); }, true, "A"},
      {"parent on", [&] { a->SetActive(true); }, true, ""},
      {"enabled, same value", [&] { p->SetEnabled(true); }, false, ""},
      {"disabled", [&] { p->SetEnabled(false); }, true, ""},
      {"enabled", [&] { p->SetEnabled(true); }, true, ""},
      {"component added", [&] { c->AddComponent<Plain>(); }, true, "A"},
      {"it starts in the next frame", [&] { h.Step(); }, true, ""},
      {"then frames change nothing", [&] { h.Step(); }, false, ""},
      {"same sibling place", [&] { c->GetTransform().SetAsLastSibling(); }, false, ""},
      {"sibling order", [&] { c->GetTransform().SetSiblingIndex(0); }, true, "A"},
      {"same parent", [&] { b->SetParent(a); }, false, ""},
      {"parent", [&] { b->SetParent(c); }, true, "AC"},
      {"root", [&] { b->SetParent(nullptr); }, true, "C"},
      {"object made", [&] { GameObject::Create("D"); }, true, ""},
      {"kept across loads", [&] { DontDestroyOnLoad(b); }, true, ""},
      {"component marked for destruction", [&] { Destroy(q); }, true, "A"},
      {"marked again", [&] { Destroy(q); }, false, ""},
      {"component destroyed at the end of the frame", [&] { h.Step(); }, true, "A"},
      {"object marked for destruction", [&] { Destroy(doomed); }, true, ""},
      {"object destroyed at the end of the frame", [&] { h.Step(); }, true, ""},
      {"object destroyed at once", [&] { DestroyImmediate(c); }, true, "A"},
  };
  // Held by Ref because the last case destroys C, whose entry is then skipped in the check.
  const std::pair<char, Ref<GameObject>> watched[] = {
      {'A', Ref<GameObject>(a)}, {'B', Ref<GameObject>(b)}, {'C', Ref<GameObject>(c)}};
  for (auto& k : cases) {
    uint64_t before = World::StructureStamp();
    uint64_t kids[3];
    for (int i = 0; i < 3; ++i) kids[i] = watched[i].second->GetTransform().ChildStamp();
    k.write();
    EXPECT_EQ(World::StructureStamp() != before, k.moves) << k.what;
    for (int i = 0; i < 3; ++i)
      if (GameObject* g = watched[i].second.Get()) {
        // The letter is looked up in kids: found means the stamp should have moved. An empty
        // string finds no letter, so all three must stay.
        EXPECT_EQ(g->GetTransform().ChildStamp() != kids[i], std::strchr(k.kids, watched[i].first) != nullptr)
            << k.what << ": " << watched[i].first;
      }
  }
  (void)p;
}

namespace {
// Update uses log without a check, so it must be set before the first frame; the code that adds a
// Ticker sets it straight after.
struct Ticker : Component {
  std::string id;
  std::vector<std::string>* log = nullptr;
  std::function<void()> onThird;  // runs in its third update
  int updates = 0;
  void Update() override {
    log->push_back(id);
    if (++updates == 3 && onThird) onThird();
  }
};
}  // namespace

// Steady frames call the same components without looking at them; a change made by an update
// is seen by every entry after it in the same frame, as when each one was checked in turn.
TEST(World, UpdatesSeeChangesMadeEarlierInTheSameFrame) {
  struct Case {
    const char* what;
    std::function<void(Ticker* b, Ticker* c, Ticker* d)> act;  // what "a" does in its third update
    std::vector<std::string> third, fourth;
  };
  std::vector<Case> cases = {
      {"nothing", [](Ticker*, Ticker*, Ticker*) {}, {"a", "d"}, {"a", "d"}},
      {"enables the next one",
       [](Ticker* b, Ticker*, Ticker*) { b->SetEnabled(true); },
       {"a", "b", "d"},
       {"a", "b", "d"}},
      {"activates a later object",
       [](Ticker*, Ticker* c, Ticker*) { c->GetGameObject()->SetActive(true); },
       {"a", "c", "d"},
       {"a", "c", "d"}},
      {"disables the last", [](Ticker*, Ticker*, Ticker* d) { d->SetEnabled(false); }, {"a"}, {"a"}},
      {"destroys the last at once", [](Ticker*, Ticker*, Ticker* d) { DestroyImmediate(d); }, {"a"}, {"a"}},
      {"adds one",
       [](Ticker*, Ticker*, Ticker* d) {
         // A component added during updates has not started yet, so it is passed over in this
         // frame and first logs in the fourth.
         auto* e = d->GetGameObject()->AddComponent<Ticker>();
         e->id = "e";
         e->log = d->log;
       },
       {"a", "d"},
       {"a", "d", "e"}},
  };
  for (auto& k : cases) {
    Harness h;
    std::vector<std::string> log;
    auto make = [&](const char* id, GameObject* g) {
      auto* t = g->AddComponent<Ticker>();
      t->id = id;
      t->log = &log;
      return t;
    };
    auto* a = make("a", GameObject::Create("A"));
    auto* b = make("b", GameObject::Create("B"));
    auto* c = make("c", GameObject::Create("C"));
    auto* d = make("d", GameObject::Create("D"));
    h.Step();  // every one starts
    // Switched off only after the first frame, so b and c have already started. When "a" turns one
    // back on, it can update in that same frame.
    b->SetEnabled(false);
    c->GetGameObject()->SetActive(false);
    a->onThird = [&] { k.act(b, c, d); };
    h.Step();  // the second frame passes the same ones as the third will, unless "a" changes that
    log.clear();
    h.Step();
    EXPECT_EQ(log, k.third) << k.what;
    log.clear();
    h.Step();
    EXPECT_EQ(log, k.fourth) << k.what;
  }
}

// Whatever changes a component's checks (its object's activity, its parent, its scene, its
// enabled flag, its destruction), the next frame updates exactly the started ones that pass them.
TEST(World, UpdatesFollowEveryChangeOfTheirChecks) {
  Harness h;
  std::vector<std::string> log;
  // Kept in creation order, which is also the order expected of the updates. A Ref turns empty
  // when its component is destroyed, so the entry drops out of the expected list.
  std::vector<Ref<Ticker>> all;
  auto make = [&](const char* id, GameObject* g) {
    auto* t = g->AddComponent<Ticker>();
    t->id = id;
    t->log = &log;
    all.emplace_back(t);
    return t;
  };
  auto* root = GameObject::Create("Root");
  auto* mid = GameObject::Create("Mid", root);
  auto* other = GameObject::Create("Other");
  Ticker* r = make("r", root);
  Ticker* m = make("m", mid);
  Ticker* o = make("o", other);
  make("leaf", GameObject::Create("Leaf", mid));
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  // Each change acts on the state left before it. Mid is back under Root before Other is
  // destroyed, so its Tickers survive that; Destroy(r) takes only the component, and Root stays
  // with its children.
  std::vector<Case> cases = {
      {"first frame", [] {}},
      {"root off", [&] { root->SetActive(false); }},
      {"a component added under an inactive parent", [&] { make("late", mid); }},
      {"moved out from under it", [&] { mid->SetParent(other); }},
      {"moved back", [&] { mid->SetParent(root); }},
      {"root on", [&] { root->SetActive(true); }},
      {"disabled", [&] { m->SetEnabled(false); }},
      {"parent off, then the child switched",
       [&] {
         root->SetActive(false);
         m->SetEnabled(true);
       }},
      {"root on again", [&] { root->SetActive(true); }},
      {"kept across loads", [&] { DontDestroyOnLoad(other); }},
      {"marked for destruction", [&] { Destroy(r); }},
      {"destroyed", [] {}},
      {"an object destroyed at once", [&] { DestroyImmediate(other); }},
      {"one made", [&] { make("new", GameObject::Create("New")); }},
  };
  (void)o;
  for (auto& k : cases) {
    k.change();
    log.clear();
    h.Step();
    // Worked out after the step from the components' own state, which is sound because no update
    // here changes anything. A Ticker that started in this frame already counts, since its first
    // update follows in the same frame; "late" is left out until it is moved under an active
    // parent.
    std::vector<std::string> expected;
    for (auto& t : all)
      if (t && t->HasStarted() && t->IsActiveAndEnabled() && !t->IsDestroying()) expected.push_back(t->id);
    // "destroyed": the one marked last frame went at its end; the rest run in creation order.
    EXPECT_EQ(log, expected) << k.what;
  }
}
