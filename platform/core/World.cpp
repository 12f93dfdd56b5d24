/*
 * Keeps the object hierarchy and runs component lifecycles. A new object starts dormant in the
 * staging scene; World::Place links it to its scene and parent, works out active flags and wakes
 * its components if the scene is live. Waking adds a component to the run lists its callback bits
 * ask for, and enabling it queues its Start. The update passes read cached flags, so a change to
 * the state Passes tests has to be followed by Refresh. Destroy marks and queues, and
 * ProcessDestroy tears down later, while DestroyImmediate does it at once. Restructured stamps
 * structural changes.
 */
#include "World.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "Log.h"
#include "Reflect.h"
#include "Time.h"

// ---------------------------------------------------------------- Transform

uint64_t Transform::s_writes = 0;

namespace {
// Positive angles turn x towards y: (1, 0) by 90 degrees gives (0, 1). Zero returns the input
// untouched, with no rounding.
Vec2 Rotate(Vec2 v, float degrees) {
  if (degrees == 0) return v;
  float r = degrees * kDeg2Rad, c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Bit for bit, so that a write of -0 over 0 (or of NaN) still counts as a change.
template <typename T> bool Same(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }
}  // namespace

// Takes one path segment per pass: "A/B" finds child A of this transform, then child B of A. The
// first match in sibling order is final; if B is missing there, a later sibling also named A is
// not tried. Children being destroyed are skipped, so a replacement with the same name can be
// found already.
Transform* Transform::Find(const std::string& path) const {
  const Transform* cur = this;
  size_t start = 0;
  if (path.empty() || path == ".") return const_cast<Transform*>(this);
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    for (auto* c : cur->_children)
      if (c->_owner->name == part && !c->_owner->IsDestroying()) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(cur);
}

Transform* Transform::Root() {
  Transform* t = this;
  while (t->_parent) t = t->_parent;
  return t;
}

// A root's index is its place among the scene's roots, and 0 when it has no scene or is not in the
// list.
int Transform::SiblingIndex() const {
  if (!_parent) {
    if (auto* s = _owner->GetScene()) {
      auto& roots = s->Roots();
      for (size_t i = 0; i < roots.size(); ++i)
        if (roots[i] == _owner) return static_cast<int>(i);
    }
    return 0;
  }
  auto& list = _parent->_children;
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!_parent) return;
  auto& list = _parent->_children;
  auto at = std::find(list.begin(), list.end(), this);
  int from = static_cast<int>(at - list.begin());
  list.erase(at);
  // Clamped after the removal, so the index counts among the remaining siblings: with A, B, C,
  // moving A to 5 leaves B, C and clamps to 2, giving B, C, A. SetAsLastSibling relies on this
  // clamp.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
  if (index != from) World::Restructured(_parent);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->_parent)
    if (t == other) return true;
  return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  _owner->SetParent(parent ? parent->_owner : nullptr, worldPositionStays);
}

// Like the rotation and scale setters, returns early on an identical value, so Wrote runs only for
// a real change.
void Transform::SetLocalPosition(Vec3 p) {
  if (Same(p, _localPosition)) return;
  _localPosition = p;
  Wrote(false);
}
void Transform::SetLocalRotation(float d) {
  if (Same(d, _localRotation)) return;
  _localRotation = d;
  Wrote(false);
}
void Transform::SetLocalScale(Vec2 s) {
  if (Same(s, _localScale)) return;
  _localScale = s;
  Wrote(true);
}

// Needs a parent. The local offset is scaled, then rotated, then added to the parent's position:
// local (1, 0) under a parent at (10, 0), rotated by 90 with scale 2, becomes (2, 0), then (0, 2),
// then (10, 2). Depth is only added, never scaled. Scales multiply per axis, so a rotated child of
// an unevenly scaled parent gets no shear.
Transform::Pose Transform::ComposePose() const {
  Pose p = _parent->WorldPose();
  Vec2 d{_localPosition.x * p.scale.x, _localPosition.y * p.scale.y};
  if (p.rotation != 0) d = Rotate(d, p.rotation);
  Vec2 xy = p.position.XY() + d;
  _pose = {{xy.x, xy.y, p.position.z + _localPosition.z},
           p.rotation + _localRotation,
           {p.scale.x * _localScale.x, p.scale.y * _localScale.y}};
  _poseStale = false;
  return _pose;
}

// Stops at children that are already stale, which relies on everything below a stale transform
// being stale too. Code that clears _poseStale must bring the parent's pose up to date first, as
// ComposePose does, or later moves would not reach the children.
void Transform::PoseMoved() {
  _poseStale = true;
  for (Transform* c : _children)
    if (!c->_poseStale) c->PoseMoved();
}

// Undoes ComposePose's steps in reverse order: position, rotation, scale. An axis with scale 0
// yields 0 instead of dividing by zero.
Vec2 Transform::Pose::InversePoint(Vec2 world) const {
  Vec2 v = Rotate(world - position.XY(), -rotation);
  return {scale.x != 0 ? v.x / scale.x : 0, scale.y != 0 ? v.y / scale.y : 0};
}

void Transform::SetPosition(Vec3 p) {
  if (!_parent) {
    SetLocalPosition(p);
    return;
  }
  Pose pp = _parent->WorldPose();
  Vec2 xy = pp.InversePoint(p.XY());
  SetLocalPosition({xy.x, xy.y, p.z - pp.position.z});
}

float Transform::ParentedRotation() const { return _parent->Rotation() + _localRotation; }
void Transform::SetRotation(float d) { SetLocalRotation(_parent ? d - _parent->Rotation() : d); }

Vec2 Transform::ParentedLossyScale() const {
  Vec2 p = _parent->LossyScale();
  return {p.x * _localScale.x, p.y * _localScale.y};
}

Vec2 Transform::TransformPoint(Vec2 local) const {
  Pose p = WorldPose();
  return p.position.XY() + Rotate({local.x * p.scale.x, local.y * p.scale.y}, p.rotation);
}

Vec2 Transform::InverseTransformPoint(Vec2 world) const { return WorldPose().InversePoint(world); }

Vec2 Transform::Right() const { return Rotate({1, 0}, Rotation()); }
Vec2 Transform::Up() const { return Rotate({0, 1}, Rotation()); }

// ---------------------------------------------------------------- Component

Component::~Component() = default;

const std::string& Component::Name() const { return _gameObject->name; }

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  World::Restructured();
  World::Get().Refresh(this);
  // The flag is stored in any case, but handlers wait until the component is awake on a live,
  // active object; AwakeAndEnable calls OnEnable later if it is still due. _enableCalled pairs the
  // handlers, so OnDisable runs only after an OnEnable.
  if (!_gameObject || !_gameObject->IsLive() || !_gameObject->ActiveInHierarchy() || !_awoken) return;
  if (enabled) {
    _enableCalled = true;
    OnEnable();
    World::Get().QueueStart(this);
  } else if (_enableCalled) {
    _enableCalled = false;
    OnDisable();
  }
}

// Types without a registry entry fall back to the typeid name, whose form depends on the compiler.
std::string Component::TypeName() const {
  if (auto* t = TypeRegistry::Of(*this)) return t->name;
  return typeid(*this).name();
}

// Only the object's active state and destruction are checked, so a disabled component can still
// start routines. A refusal returns an empty handle.
RoutineHandle Component::StartRoutine(Routine routine) {
  if (!_gameObject || !_gameObject->ActiveInHierarchy() || IsDestroying()) {
    Log::Warning("Routine not started: the object " + (_gameObject ? _gameObject->name : std::string("?")) +
                 " is inactive");
    return {};
  }
  return Routines::Start(this, std::move(routine));
}
void Component::StopRoutine(const RoutineHandle& h) { Routines::Stop(h); }
void Component::StopAllRoutines() { Routines::StopAll(this); }

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(std::string n) : name(std::move(n)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name) {
  // The staging scene is not live, so nothing wakes before Place has set scene, parent and active
  // flags.
  GameObject* g = World::NewDormant(name, World::Staging());
  World::Place(g, SceneManager::GetActiveScene(), nullptr, false);
  return g;
}

GameObject* GameObject::Create(const std::string& name, GameObject* parent) {
  if (!parent) return Create(name);
  GameObject* g = World::NewDormant(name, World::Staging());
  World::Place(g, parent->GetScene(), &parent->GetTransform(), false);
  return g;
}

GameObject* GameObject::Parent() const { return _transform._parent ? _transform._parent->_owner : nullptr; }
Scene* GameObject::GetScene() const { return _scene; }

void GameObject::Attach(std::unique_ptr<Component> c, unsigned callbacks) { AddComponent(std::move(c), callbacks); }

// Takes ownership. On a live, active object Awake and OnEnable run before this returns, so
// anything they read must be set on the component beforehand.
Component* GameObject::AddComponent(std::unique_ptr<Component> c, unsigned callbacks) {
  Component* raw = c.get();
  raw->_gameObject = this;
  raw->_callbacks = callbacks;
  _components.push_back(std::move(c));
  World::Restructured(_transform._parent);
  NoteCallbacks(_components.size() - 1, callbacks);
  World::Watched(raw);
  if (IsLive() && _activeInHierarchy) World::AwakeAndEnable(raw);
  return raw;
}

// For each contact kind, keeps the first and last index of the components that want it. If
// components 1 and 4 want a kind, the span is 1 to 4, and those between need not want it. The
// shift needs the contact bits to be consecutive from kCollisionEnter.
void GameObject::NoteCallbacks(size_t index, unsigned callbacks) {
  _callbackUnion |= callbacks;
  for (int k = 0; k < kContactKinds; ++k) {
    if (!(callbacks & (unsigned(Component::kCollisionEnter) << k))) continue;
    _spans[k].first = std::min(_spans[k].first, index);
    _spans[k].last = std::max(_spans[k].last, index);
  }
}

// Removing a component shifts the indexes after it and may leave a callback bit without a user, so
// spans and union are rebuilt from scratch.
void GameObject::RecountCallbacks() {
  _callbackUnion = 0;
  for (auto& span : _spans) span = Span{};
  for (size_t i = 0; i < _components.size(); ++i) NoteCallbacks(i, _components[i]->_callbacks);
}

void GameObject::RefreshActive(bool parentActive) { _activeInHierarchy = parentActive && _activeSelf; }

namespace {
// Only records the objects whose stored flag differs from what it should be and writes nothing. A
// child that is switched off itself is not listed when its parent goes inactive, as its flag was
// false already.
void CollectChanged(GameObject* g, bool parentActive, std::vector<Ref<GameObject>>& changed) {
  bool now = parentActive && g->ActiveSelf();
  if (now != g->ActiveInHierarchy()) changed.emplace_back(g);
  for (auto* t : g->GetTransform().Children()) CollectChanged(t->GetGameObject(), now, changed);
}
}  // namespace

void GameObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  World::Restructured(_transform._parent);
  World::ApplyActive(this);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == Parent()) return;
  // IsChildOf also accepts the transform itself, so this refuses parenting an object to itself as
  // well as making a cycle.
  if (parent && parent->_transform.IsChildOf(&_transform)) {
    Log::Error("Cannot parent " + name + " under its own child " + parent->name);
    return;
  }
  // The world pose has to be read before the links change, since it is computed through the old
  // parent.
  Vec3 wp = _transform.Position();
  float wr = _transform.Rotation();
  Vec2 ws = _transform.LossyScale();
  if (auto* old = _transform._parent) {
    auto& list = old->_children;
    list.erase(std::remove(list.begin(), list.end(), &_transform), list.end());
    World::Restructured(old);
  } else {
    World::DetachRoot(this);
  }
  _transform._parent = parent ? &parent->_transform : nullptr;
  _transform.Wrote(true);
  World::Restructured(_transform._parent);
  // An object detached from its parent stays in its scene as a root; the active scene is used only
  // if it had none.
  Scene* scene = parent ? parent->_scene : (_scene ? _scene : SceneManager::GetActiveScene());
  if (parent) parent->_transform._children.push_back(&_transform);
  else if (scene) scene->_roots.push_back(this);
  if (scene != _scene) World::SetScene(this, scene);
  if (worldPositionStays) {
    _transform.SetPosition(wp);
    _transform.SetRotation(wr);
    Vec2 ps = parent ? parent->_transform.LossyScale() : Vec2{1, 1};
    // Divides by the new parent's world scale: world scale 2 under a parent of scale 4 becomes
    // local 0.5. Where the parent's axis is 0, the world scale is stored as the local one.
    _transform.SetLocalScale({ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y});
  }
  // Comes last because it can run OnEnable and OnDisable, which should see the finished hierarchy
  // and pose.
  World::ApplyActive(this);
}

GameObject* GameObject::FindChild(const std::string& path) const {
  Transform* t = _transform.Find(path);
  return t ? t->_owner : nullptr;
}

std::string GameObject::Path() const {
  std::string p = name;
  for (GameObject* g = Parent(); g; g = g->Parent()) p = g->name + "/" + p;
  return p;
}

// Unlike Transform::Find, goes on to the next root of the same name when the rest of the path is
// not found under the first.
GameObject* Scene::Find(const std::string& path) const {
  size_t slash = path.find('/');
  std::string root = path.substr(0, slash);
  for (auto* g : _roots) {
    if (g->name != root || g->IsDestroying()) continue;
    if (slash == std::string::npos) return g;
    if (auto* c = g->FindChild(path.substr(slash + 1))) return c;
  }
  return nullptr;
}

// ---------------------------------------------------------------- World

namespace {
// Set when the static World is destroyed, so that code running later at exit can ask Alive()
// before it calls Get().
bool g_worldGone = false;
}
World& World::Get() {
  static World w;
  return w;
}
bool World::Alive() { return !g_worldGone; }
World::~World() { g_worldGone = true; }

// Each call gives a new stamp. Passing a parent also stamps that parent's child list, so a reader
// holding an older value can tell which level changed.
void World::Restructured(Transform* pParent) {
  ++s_structure;
  if (pParent) pParent->_childStamp = s_structure;
}

Scene* World::Staging() {
  auto& w = Get();
  if (!w._staging) {
    w._staging = std::make_unique<Scene>();
    w._staging->_name = "(staging)";
    w._staging->_live = false;
  }
  return w._staging.get();
}

Scene* World::TemplateStore() {
  auto& w = Get();
  if (!w._templates) {
    w._templates = std::make_unique<Scene>();
    w._templates->_name = "(templates)";
    w._templates->_live = false;
  }
  return w._templates.get();
}

// The object is allocated here and deleted in DestroyNow; the pointers in scenes and parents do
// not own it.
GameObject* World::NewDormant(const std::string& name, Scene* scene) {
  auto* g = new GameObject(name);
  Restructured();
  g->_scene = scene;
  if (scene) scene->_roots.push_back(g);
  Get().Register(g);
  return g;
}

void World::Register(GameObject* g) {
  g->_worldIndex = _objects.size();
  _objects.push_back(g);
}

// Fills the gap with the last entry, so removal takes constant time but _objects keeps no order.
// Removing index 1 of five moves the entry at 4 to 1, and its _worldIndex must follow.
void World::Unregister(GameObject* g) {
  size_t i = g->_worldIndex;
  if (i < _objects.size() && _objects[i] == g) {
    _objects[i] = _objects.back();
    _objects[i]->_worldIndex = i;
    _objects.pop_back();
  }
}

// Leaves _scene as it was; a caller that keeps the object has to set the new scene itself.
void World::DetachRoot(GameObject* g) {
  if (!g->_scene) return;
  Restructured();
  auto& roots = g->_scene->_roots;
  roots.erase(std::remove(roots.begin(), roots.end(), g), roots.end());
}

// Run flags take IsLive into account, so each object is refreshed as soon as its scene changes.
void World::SetScene(GameObject* root, Scene* scene) {
  root->_scene = scene;
  Get().Refresh(root);
  for (auto* t : root->_transform._children) SetScene(t->_owner, scene);
}

// Expects an object without a parent, since only the scene's root list is cleaned up. With a
// parent given, the scene argument is replaced by the parent's scene. If worldPositionStays is
// set, the old local position and rotation count as world values; scale is not converted.
void World::Place(GameObject* root, Scene* scene, Transform* parent, bool worldPositionStays) {
  Vec3 wp = root->_transform._localPosition;
  float wr = root->_transform._localRotation;
  Restructured(parent);
  DetachRoot(root);
  if (parent) {
    root->_transform._parent = parent;
    root->_transform.Wrote(true);
    parent->_children.push_back(&root->_transform);
    scene = parent->_owner->_scene;
    if (worldPositionStays) {
      root->_transform.SetPosition(wp);
      root->_transform.SetRotation(wr);
    }
  } else {
    root->_transform._parent = nullptr;
    root->_transform.Wrote(true);
    if (scene) scene->_roots.push_back(root);
  }
  SetScene(root, scene);
  // Flags of the subtree under its new parent (no code of a component runs in this loop, so one
  // list serves every call).
  static std::vector<GameObject*> all;
  all.clear();
  Get().Collect(root, all);
  // Collect lists parents before children, so each object reads a parent flag that is already up
  // to date.
  for (auto* g : all) {
    g->RefreshActive(g->Parent() ? g->Parent()->_activeInHierarchy : true);
    Get().Refresh(g);
  }
  if (scene && scene->_live) Activate(root);
}

// Works in two phases: all flags in the subtree change first, then handlers run, so no handler
// sees a half-switched tree.
void World::ApplyActive(GameObject* root) {
  bool parentActive = root->Parent() ? root->Parent()->_activeInHierarchy : true;
  // Reused lists, one per nesting level (handlers below may change other objects' flags).
  static std::vector<std::unique_ptr<std::vector<Ref<GameObject>>>> lists;
  static size_t depth = 0;
  if (depth == lists.size()) lists.push_back(std::make_unique<std::vector<Ref<GameObject>>>());
  // The lists are held by pointer, so this reference stays valid when a nested call makes the
  // outer vector grow.
  std::vector<Ref<GameObject>>& changed = *lists[depth];
  // Empties the list and steps back one level on every way out, including the early return for
  // dormant objects.
  struct Level {
    std::vector<Ref<GameObject>>& list;
    ~Level() {
      list.clear();
      --depth;
    }
  } level{changed};
  ++depth;
  CollectChanged(root, parentActive, changed);
  if (!changed.empty()) Restructured();
  for (auto& r : changed) {
    // Flipping is enough, because only objects whose flag was wrong were collected.
    r->_activeInHierarchy = !r->_activeInHierarchy;
    Get().Refresh(r.Get());
  }
  if (!root->IsLive()) return;
  for (auto& r : changed) {
    GameObject* g = r.Get();
    if (!g) continue;
    // Read again here, since an earlier handler may have switched this object back.
    if (g->_activeInHierarchy) {
      WakeComponents(g);
    } else {
      for (size_t i = 0; i < g->_components.size(); ++i) {
        Component* c = g->_components[i].get();
        Routines::StopAll(c);
        DisableComponent(c);
      }
    }
  }
}

// Changes only the scene. Neither ApplyActive nor Activate is called, so a move does not wake the
// object's components.
void World::MoveRoot(GameObject* g, Scene* s) {
  Restructured();
  DetachRoot(g);
  s->_roots.push_back(g);
  SetScene(g, s);
}

void World::Collect(GameObject* g, std::vector<GameObject*>& out) {
  out.push_back(g);
  for (auto* t : g->_transform._children) Collect(t->_owner, out);
}

void World::WakeComponents(GameObject* g) {
  // Handlers may add components or switch the object off: index, and look again each time.
  for (size_t i = 0; i < g->_components.size() && g->_activeInHierarchy; ++i) AwakeAndEnable(g->_components[i].get());
}

void World::AwakeAndEnable(Component* c) {
  if (c->IsDestroying()) return;
  AwakeComponent(c);
  // Checked after Awake, which may have disabled or destroyed the component or switched its object
  // off. A disabled component still gets its Awake, but no OnEnable.
  if (c->_enabled && !c->_enableCalled && c->_gameObject->_activeInHierarchy && !c->IsDestroying()) {
    c->_enableCalled = true;
    c->OnEnable();
    Get().QueueStart(c);
  }
}

void World::DisableComponent(Component* c) {
  if (!c->_enableCalled) return;
  c->_enableCalled = false;
  c->OnDisable();
}

void World::AwakeComponent(Component* c) {
  if (c->_awoken) return;
  // Set before Awake is called, so a nested wake-up cannot run it twice or add the component to
  // the run lists again.
  c->_awoken = true;
  auto& w = Get();
  if (c->_callbacks & Component::kUpdate) w._update.Add(c);
  if (c->_callbacks & Component::kLateUpdate) w._late.Add(c);
  if (c->_callbacks & Component::kFixedUpdate) w._fixed.Add(c);
  c->Awake();
}

void World::Activate(GameObject* root) {
  std::vector<GameObject*> all;
  Get().Collect(root, all);
  // Awake and OnEnable may destroy objects further down the list; a Ref then reads null where a
  // raw pointer would dangle. The list is local because handlers can lead back into this function.
  std::vector<Ref<GameObject>> refs(all.begin(), all.end());
  for (auto& r : refs) {
    GameObject* g = r.Get();
    if (!g || !g->_activeInHierarchy || !g->IsLive() || g->IsDestroying()) continue;
    WakeComponents(g);
  }
}

void World::GoLive(Scene* scene) {
  scene->_live = true;
  Restructured();
  for (auto* g : scene->_roots) Get().RefreshTree(g);
  // Works on a copy, since handlers may add or remove roots. The scene check below skips roots
  // that were moved elsewhere in the meantime.
  std::vector<Ref<GameObject>> roots(scene->_roots.begin(), scene->_roots.end());
  for (auto& r : roots)
    if (r && r->GetScene() == scene) Activate(r.Get());
}

// The two flags keep a component from being queued twice and from starting again after it is
// re-enabled.
void World::QueueStart(Component* c) {
  if (c->_started || c->_startQueued) return;
  c->_startQueued = true;
  _starts.push_back(c);
}

void World::RunStarts() {
  // The size is read on each turn, so components queued by a Start call are started in the same
  // pass.
  for (size_t i = 0; i < _starts.size(); ++i) {
    Component* c = _starts[i];
    if (!c) continue;
    c->_startQueued = false;
    // A component that is inactive now leaves the queue; since _startQueued is already cleared,
    // its next enable can queue it again.
    if (c->_started || c->IsDestroying() || !c->IsActiveAndEnabled()) continue;
    // Must precede Refresh, because Passes rejects components that have not started.
    c->_started = true;
    Restructured();
    Refresh(c);
    c->Start();
  }
  _starts.clear();
}

bool World::Passes(const Component* c) {
  if (!c->HasStarted() || !c->Enabled() || c->IsDestroying()) return false;
  const GameObject* g = c->GetGameObject();
  return g->ActiveInHierarchy() && g->IsLive();
}

// Entries added during the pass wait for the next one; a change made by a call is in the flags
// of the entries after it before they are read.
// The components a few places on are fetched while this one runs: the calls wait on memory
// (each one's table and fields) more than on work.
template <typename F> void World::RunList::Run(F call) {
  // Uses indexes because a call may add entries and make the arrays reallocate.
  size_t n = entries.size();
  constexpr size_t kAhead = 4;
  for (size_t i = 0; i < n; ++i) {
    if (i + kAhead < n && runs[i + kAhead]) __builtin_prefetch(entries[i + kAhead]);
    if (runs[i]) call(entries[i]);
  }
}

void World::RunList::Add(Component* c) {
  // Room for a scene's worth at once, so that the arrays seldom grow (each growth allocates twice).
  if (entries.size() == entries.capacity()) {
    size_t room = std::max<size_t>(1024, 2 * entries.capacity());
    entries.reserve(room);
    runs.reserve(room);
  }
  // The component remembers its slot in this list, so Set and Drop reach it without a search.
  c->*at = static_cast<uint32_t>(entries.size());
  entries.push_back(c);
  runs.push_back(Passes(c));
}

void World::RunList::Set(const Component* c, bool passes) {
  size_t i = c->*at;
  // The slot is trusted only if it still holds this component; it may be out of date, for example
  // after Clear.
  if (i < entries.size() && entries[i] == c) runs[i] = passes;
}

// Leaves a hole instead of erasing, so that a pass in progress keeps its positions.
void World::RunList::Drop(const Component* c) {
  size_t i = c->*at;
  if (i < entries.size() && entries[i] == c) {
    entries[i] = nullptr;
    runs[i] = 0;
  }
}

// Closes the holes and keeps the call order: A, null, C becomes A, C, and C's slot goes from 2 to
// 1. Must not run during a pass, whose indexes would then point at other entries.
void World::RunList::Compact() {
  size_t k = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (!entries[i]) continue;
    entries[k] = entries[i];
    entries[k]->*at = static_cast<uint32_t>(k);
    runs[k] = runs[i];
    ++k;
  }
  entries.resize(k);
  runs.resize(k);
}

void World::RunList::Clear() {
  entries.clear();
  runs.clear();
}

void World::Refresh(const Component* c) {
  Watched(const_cast<Component*>(c));
  // Components join the run lists on waking, so before that there is no flag to update.
  if (!c->_awoken) return;
  bool passes = Passes(c);
  if (c->_callbacks & Component::kUpdate) _update.Set(c, passes);
  if (c->_callbacks & Component::kLateUpdate) _late.Set(c, passes);
  if (c->_callbacks & Component::kFixedUpdate) _fixed.Set(c, passes);
}

void World::Refresh(const GameObject* g) {
  for (auto& c : g->_components) Refresh(c.get());
}

void World::RefreshTree(const GameObject* g) {
  Refresh(g);
  for (auto* t : g->_transform._children) RefreshTree(t->_owner);
}

void World::RunUpdate() {
  // The only place that compacts, before the pass starts; the late and fixed passes skip holes by
  // their cleared flags.
  Compact();
  _update.Run([](Component* c) { c->Update(); });
}
void World::RunLateUpdate() {
  _late.Run([](Component* c) { c->LateUpdate(); });
}
void World::RunFixedUpdate() {
  _fixed.Run([](Component* c) { c->FixedUpdate(); });
}

void World::Compact() {
  if (!_needsCompact) return;
  _needsCompact = false;
  for (RunList* l : {&_update, &_late, &_fixed}) l->Compact();
}

void World::Forget(Component* c) {
  if (c->_awoken) {
    if (c->_callbacks & Component::kUpdate) _update.Drop(c);
    if (c->_callbacks & Component::kLateUpdate) _late.Drop(c);
    if (c->_callbacks & Component::kFixedUpdate) _fixed.Drop(c);
  }
  // Cleared in place rather than erased, because RunStarts may be walking this list.
  if (c->_startQueued)
    for (auto& e : _starts)
      if (e == c) e = nullptr;
  _needsCompact = true;
  Restructured();
}

void World::MarkDestroy(Object* o) {
  if (!o || o->_destroying) return;
  o->_destroying = true;
  auto* c = dynamic_cast<Component*>(o);
  auto* g = dynamic_cast<GameObject*>(o);
  GameObject* owner = c ? c->_gameObject : g;
  Restructured(owner ? owner->_transform._parent : nullptr);
  if (c) Refresh(c);
  if (g) {
    std::vector<GameObject*> all;
    Collect(g, all);
    // Descendants are marked but not queued; the teardown of the root takes them along.
    for (auto* x : all) x->_destroying = true;
  }
  _pending.push_back(o);
}

void World::MarkDestroyDelayed(GameObject* g, float seconds) {
  if (!g) return;
  if (seconds <= 0) {
    MarkDestroy(g);
    return;
  }
  // The delay runs in scaled game time, so it stands still at time scale 0. The Ref lets the entry
  // lapse if the object dies earlier.
  _delayed.emplace_back(Time::GameTime() + seconds, Ref<GameObject>(g));
}

void World::ProcessDestroy() {
  if (!_delayed.empty()) {
    double now = Time::GameTime();
    for (auto& [t, r] : _delayed)
      if (t <= now && r) MarkDestroy(r.Get());
    std::erase_if(_delayed, [now](auto& e) { return e.first <= now || !e.second; });
  }
  // Destruction handlers may destroy more objects: keep going until none is left.
  while (!_pending.empty()) {
    // Moved out so that handlers can queue more objects without disturbing this loop. The Refs
    // below matter because destroying one entry may delete another in the same batch.
    auto batch = std::move(_pending);
    _pending.clear();
    std::vector<Ref<GameObject>> objects;
    std::vector<Ref<Component>> components;
    for (auto* o : batch) {
      if (auto* g = dynamic_cast<GameObject*>(o)) objects.emplace_back(g);
      else if (auto* c = dynamic_cast<Component*>(o)) components.emplace_back(c);
    }
    for (auto& c : components)
      if (c) DestroyNow(c.Get());
    for (auto& g : objects)
      if (g) DestroyNow(g.Get());
  }
}

void World::DestroyNow(Component* c) {
  GameObject* g = c->_gameObject;
  c->_destroying = true;
  Restructured(g->_transform._parent);
  Refresh(c);
  Routines::StopAll(c);
  DisableComponent(c);
  // Only a component that had its Awake gets OnDestroy.
  if (c->_awoken && g->IsLive()) c->OnDestroy();
  Routines::StopAll(c);
  Forget(c);
  auto& comps = g->_components;
  for (auto it = comps.begin(); it != comps.end(); ++it)
    if (it->get() == c) {
      // Taken out of the list before it is deleted, so its destructor sees the object without it
      // and with recounted callback spans.
      auto keep = std::move(*it);
      comps.erase(it);
      g->RecountCallbacks();
      ++s_destructions;
      keep.reset();
      ++s_destructions;
      Restructured(g->_transform._parent);
      break;
    }
}

void World::DestroyNow(GameObject* root) {
  std::vector<GameObject*> all;
  Collect(root, all);
  for (auto* g : all) g->_destroying = true;
  Restructured();
  bool live = root->IsLive();
  if (live) {
    // Every component in the tree is disabled before the first OnDestroy runs. Dormant trees skip
    // both loops and get no handlers.
    for (auto* g : all)
      for (auto& c : g->_components) {
        c->_destroying = true;
        Refresh(c.get());
        Routines::StopAll(c.get());
        DisableComponent(c.get());
      }
    for (auto* g : all)
      for (size_t i = 0; i < g->_components.size(); ++i) {
        Component* c = g->_components[i].get();
        if (c->_awoken) c->OnDestroy();
        Routines::StopAll(c);
      }
  }
  // Handlers above may have re-parented children away from the dying tree; take the tree as it is now.
  all.clear();
  Collect(root, all);
  if (auto* p = root->_transform._parent) {
    auto& list = p->_children;
    list.erase(std::remove(list.begin(), list.end(), &root->_transform), list.end());
    Restructured(p);
  } else {
    DetachRoot(root);
  }
  for (auto* g : all) {
    for (auto& c : g->_components) {
      c->_destroying = true;
      Routines::StopAll(c.get());
      Forget(c.get());
    }
    Unregister(g);
  }
  // Drops queued entries that belong to this tree, which would dangle after the delete. It has to
  // happen while the component lists still exist.
  std::erase_if(_pending, [&](Object* o) {
    for (auto* g : all) {
      if (o == g) return true;
      for (auto& c : g->_components)
        if (o == c.get()) return true;
    }
    return false;
  });
  Restructured();
  ++s_destructions;
  // Reverse order deletes children before their parents.
  for (auto it = all.rbegin(); it != all.rend(); ++it) delete *it;
  ++s_destructions;
}

void World::SendQuit() {
  // Collected first, because quit handlers may create or destroy objects while _objects is being
  // walked.
  std::vector<Ref<Component>> comps;
  for (auto* g : _objects)
    if (g->IsLive())
      for (auto& c : g->_components)
        if (c->_awoken) comps.emplace_back(c.get());
  for (auto& c : comps)
    if (c) c->OnApplicationQuit();
}

void World::DestroyAll() {
  _pending.clear();
  _delayed.clear();
  // Live scenes first, with their handlers; dormant hierarchies after.
  for (int pass = 0; pass < 2; ++pass) {
    // Restarts the scan after each destruction, since Unregister reorders _objects and handlers
    // may add or remove objects. Live roots created by handlers in the first pass are therefore
    // caught too.
    for (bool found = true; found;) {
      found = false;
      for (auto* g : _objects) {
        if (g->Parent()) continue;
        if ((pass == 0) != g->IsLive()) continue;
        DestroyNow(g);
        found = true;
        break;
      }
    }
  }
  for (RunList* l : {&_update, &_late, &_fixed}) l->Clear();
  _starts.clear();
}

// ---------------------------------------------------------------- free functions

void Destroy(Object* o) { World::Get().MarkDestroy(o); }
void Destroy(GameObject* g, float delay) { World::Get().MarkDestroyDelayed(g, delay); }
// Skips the queue: handlers run and the memory is freed before this returns, so the caller must
// not use the pointer afterwards.
void DestroyImmediate(Object* o) {
  if (!o) return;
  if (auto* g = dynamic_cast<GameObject*>(o)) World::Get().DestroyNow(g);
  else if (auto* c = dynamic_cast<Component*>(o)) World::Get().DestroyNow(c);
}

void DontDestroyOnLoad(GameObject* g) {
  if (!g) return;
  if (g->Parent()) {
    Log::Warning("DontDestroyOnLoad only works for root objects: " + g->name);
    return;
  }
  Scene* p = SceneManager::PersistentScene();
  // The check makes a repeated call do nothing, so the object keeps its place among the persistent
  // roots.
  if (g->GetScene() != p) World::MoveRoot(g, p);
}
