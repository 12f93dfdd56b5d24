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

  size_t ObjectCount() const { return _objects.size(); }
  const std::vector<GameObject*>& Objects() const { return _objects; }

 private:
  friend class GameObject;
  void Register(GameObject* g);
  void Unregister(GameObject* g);
  void Forget(Component* c);
  void Collect(GameObject* g, std::vector<GameObject*>& out);
  void Compact();

  static inline uint64_t s_structure = 0;
  std::vector<GameObject*> _objects;
  // A per-frame list with the places of the entries that passed its checks in its last full
  // pass, good while the structure stamp and the list's length are what they were then.
  struct RunList {
    std::vector<Component*> entries;
    std::vector<uint32_t> runnable;
    uint64_t stamp = ~uint64_t{0};
    size_t size = 0;
    void Forget() { stamp = ~uint64_t{0}; }
    template <typename F> void Run(F call);
  };
  RunList _update, _late, _fixed;
  std::vector<Component*> _starts;
  std::vector<Object*> _pending;
  std::vector<std::pair<double, Ref<GameObject>>> _delayed;
  bool _needsCompact = false;
  long long _order = 0;
  std::unique_ptr<Scene> _staging, _templates;
};
