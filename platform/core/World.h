#pragma once
#include <memory>
#include <vector>

#include "GameObject.h"
#include "Scene.h"

// The registry of live objects and the lifecycle calls. Internal to the platform.
class World {
 public:
  static World& Get();
  // False once the world itself has gone (static destruction at exit).
  static bool Alive();
  ~World();

  // Objects are made dormant in the staging scene, then placed and made live.
  static GameObject* NewDormant(const std::string& name, Scene* scene);
  static Scene* Staging();
  static Scene* TemplateStore();
  // Moves a root of a non-live scene into a scene (or under a parent) and runs its lifecycle.
  static void Place(GameObject* root, Scene* scene, Transform* parent, bool worldPositionStays);
  // Lifecycle of a subtree that just became live or active.
  static void Activate(GameObject* root);
  // Marks a scene built from content as live and runs the lifecycle of its roots.
  static void GoLive(Scene* scene);
  static void AwakeComponent(Component* c);
  // Creation and enable handlers of a component on a live, active object.
  static void AwakeAndEnable(Component* c);
  static void WakeComponents(GameObject* g);
  static void DisableComponent(Component* c);
  // Called, once set, after each change that may move the IsActiveAndEnabled of a component that
  // watches its activity: its enabled flag, its object's activity, scene or liveness, its adding.
  using ActivityWatcher = void (*)(Component* c);
  static void SetActivityWatcher(ActivityWatcher pWatcher) { s_watcher = pWatcher; }
  static void Watched(Component* c) {
    if (c->_watched && s_watcher) s_watcher(c);
  }

  static void SetScene(GameObject* root, Scene* scene);
  static void MoveRoot(GameObject* root, Scene* scene);
  // Brings the subtree's flags in line with its own and its parent's, with the lifecycle calls.
  static void ApplyActive(GameObject* root);
  static void DetachRoot(GameObject* g);

  void RunStarts();
  void RunUpdate();
  void RunLateUpdate();
  void RunFixedUpdate();
  void ProcessDestroy();
  void QueueStart(Component* c);

  void MarkDestroy(Object* o);
  void MarkDestroyDelayed(GameObject* g, float seconds);
  void DestroyNow(GameObject* g);
  void DestroyNow(Component* c);
  void DestroyAll();
  void SendQuit();

  // Moves whenever something a per-frame poller may depend on changes: an object is made,
  // placed or re-parented, its active state or sibling order really changes, a component is
  // added or starts, its enabled flag really changes, or a component or object is marked for
  // destruction or destroyed. Pose writes do not move it (see Transform's write stamps).
  static uint64_t StructureStamp() { return s_structure; }
  static void Restructured() { ++s_structure; }
  // The same, for a change among pParent's children (none when null).
  static void Restructured(Transform* pParent);
  // Moves whenever an object or a component is deleted, before and after: a pointer to an object
  // taken since it last moved is still good.
  static uint64_t DestructionStamp() { return s_destructions; }

  size_t ObjectCount() const { return _objects.size(); }
  const std::vector<GameObject*>& Objects() const { return _objects; }

 private:
  friend class GameObject;
  friend class Component;
  void Register(GameObject* g);
  void Unregister(GameObject* g);
  void Forget(Component* c);
  void Collect(GameObject* g, std::vector<GameObject*>& out);
  void Compact();

  static inline uint64_t s_structure = 0;
  static inline uint64_t s_destructions = 0;
  static inline ActivityWatcher s_watcher = nullptr;
  std::vector<GameObject*> _objects;
  // A per-frame list in creation order. Beside each entry, whether it passes the checks of the
  // pass (started, enabled, not being destroyed, on a live active object), kept current by every
  // call that changes one of them, so that a pass reads the flags and only the entries it calls.
  struct RunList {
    explicit RunList(uint32_t Component::*pAt) : at(pAt) {}
    uint32_t Component::*at;          // where a component keeps its place on this list
    std::vector<Component*> entries;  // null once forgotten
    std::vector<uint8_t> runs;
    template <typename F> void Run(F call);
    void Add(Component* c);
    void Set(const Component* c, bool passes);
    void Drop(const Component* c);
    void Compact();
    void Clear();
  };
  static bool Passes(const Component* c);
  // The flags of a component, of an object's components, of every component of a subtree.
  void Refresh(const Component* c);
  void Refresh(const GameObject* g);
  void RefreshTree(const GameObject* g);
  RunList _update{&Component::_updateAt}, _late{&Component::_lateAt}, _fixed{&Component::_fixedAt};
  std::vector<Component*> _starts;
  std::vector<Object*> _pending;
  std::vector<std::pair<double, Ref<GameObject>>> _delayed;
  bool _needsCompact = false;
  std::unique_ptr<Scene> _staging, _templates;
};
