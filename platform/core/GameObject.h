#pragma once
#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "BlockPool.h"
#include "Math.h"
#include "Object.h"
#include "Routine.h"
#include "Scene.h"

class GameObject;
class Component;
class Scene;
class Collider2D;
struct Collision2D;
struct TypeInfo;
struct LoadContext;

// Position, rotation (degrees about the view axis) and scale, local to the parent.
class Transform {
 public:
  // On the block pool: parenting an object does not reach the heap once warm.
  using ChildList = std::vector<Transform*, BlockPool::Allocator<Transform*>>;
  explicit Transform(GameObject* owner) : _owner(owner) {}

  GameObject* GetGameObject() const { return _owner; }
  Transform* Parent() const { return _parent; }
  const ChildList& Children() const { return _children; }
  int ChildCount() const { return static_cast<int>(_children.size()); }
  Transform* GetChild(int i) const { return i >= 0 && i < ChildCount() ? _children[i] : nullptr; }
  Transform* Find(const std::string& path) const;  // "Child/GrandChild"
  Transform* Root();
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  bool IsChildOf(const Transform* other) const;

  // Parenting keeps the world pose when asked, else keeps the local values.
  void SetParent(Transform* parent, bool worldPositionStays = true);

  Vec3 LocalPosition() const { return _localPosition; }
  void SetLocalPosition(Vec3 p);
  float LocalRotation() const { return _localRotation; }
  void SetLocalRotation(float degrees);
  Vec2 LocalScale() const { return _localScale; }
  void SetLocalScale(Vec2 s);

  // A root's world pose is its local one, read here without a call.
  Vec3 Position() const { return _parent ? WorldPose().position : _localPosition; }
  void SetPosition(Vec3 p);
  void SetPosition(Vec2 p) { SetPosition(Vec3(p, Position().z)); }
  float Rotation() const { return _parent ? ParentedRotation() : _localRotation; }
  void SetRotation(float degrees);
  Vec2 LossyScale() const { return _parent ? ParentedLossyScale() : _localScale; }
  // Position, Rotation and LossyScale at once, walked up the parents once.
  struct Pose {
    Vec3 position;
    float rotation;
    Vec2 scale;
    Vec2 InversePoint(Vec2 world) const;
  };
  Pose WorldPose() const {
    if (!_parent) {
      _poseStale = false;
      return {_localPosition, _localRotation, _localScale};
    }
    return _poseStale ? ComposePose() : _pose;
  }

  Vec2 TransformPoint(Vec2 local) const;
  Vec2 InverseTransformPoint(Vec2 world) const;
  Vec2 Right() const;  // the local x axis in world space
  Vec2 Up() const;
  void Translate(Vec3 delta) { SetPosition(Position() + delta); }

  // Write stamps, to tell whether a pose may have changed since a stamp was read. A local write
  // that changes a value (position, rotation, scale or parent) takes the next stamp from Writes();
  // the scale stamp moves with scale and parent changes only. A world pose depends on the stamps
  // of the transform and of all its parents.
  uint64_t WriteStamp() const { return _writeStamp; }
  uint64_t ScaleStamp() const { return _scaleStamp; }
  // The latest write stamp of the transform and its parents: its world pose is as it was at any later one.
  uint64_t ChainStamp() const {
    uint64_t s = _writeStamp;
    for (const Transform* k = _parent; k; k = k->_parent) s = s < k->_writeStamp ? k->_writeStamp : s;
    return s;
  }
  static uint64_t Writes() { return s_writes; }
  // Moves whenever the children, their order, their active flags or their component lists change,
  // or one of them or of their components is marked for destruction: a poller of its children reads
  // this one value rather than the world's structure stamp, which moves with anything anywhere.
  uint64_t ChildStamp() const { return _childStamp; }

 private:
  friend class GameObject;
  friend class World;
  void Wrote(bool scale) {
    _writeStamp = ++s_writes;
    if (scale) _scaleStamp = _writeStamp;
    if (!_poseStale) PoseMoved();
  }
  // Marks its kept pose and its children's stale. A stale pose's children are all stale: the marking
  // stops at them.
  void PoseMoved();
  static uint64_t s_writes;
  Pose ComposePose() const;  // from the parent's pose, kept
  float ParentedRotation() const;
  Vec2 ParentedLossyScale() const;

  // What the stamp checks read first, then the local pose, then the rest.
  Transform* _parent = nullptr;
  uint64_t _writeStamp = ++s_writes;
  uint64_t _scaleStamp = _writeStamp;
  GameObject* _owner;
  Vec3 _localPosition{};
  float _localRotation = 0;
  Vec2 _localScale{1, 1};
  // The world pose as last composed, good until a write to the transform or to a parent marks it stale.
  mutable bool _poseStale = true;
  mutable Pose _pose{};
  ChildList _children;
  uint64_t _childStamp = 0;
};

// Base of every behaviour placed on a scene object. Aligned to a cache line, whose first holds
// what the frame loop and the contact calls read: the flags, the callback bits and the object.
class alignas(64) Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject* GetGameObject() const { return _gameObject; }
  Transform& GetTransform() const;
  const std::string& Name() const;

  bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;

  template <typename T> T* GetComponent() const;
  template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T> T* GetComponentInParent() const;

  // Lifecycle, called by the frame loop.
  virtual void Awake() {}  // creation handler
  virtual void OnEnable() {}
  virtual void Start() {}  // before the first frame of the component
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}  // destruction handler
  virtual void OnApplicationQuit() {}

  // Contacts, delivered after the physics step, enabled or not, never to inactive objects.
  virtual void OnCollisionEnter2D(const Collision2D&) {}
  virtual void OnCollisionStay2D(const Collision2D&) {}
  virtual void OnCollisionExit2D(const Collision2D&) {}
  virtual void OnTriggerEnter2D(Collider2D*) {}
  virtual void OnTriggerStay2D(Collider2D*) {}
  virtual void OnTriggerExit2D(Collider2D*) {}

  // Routines run on this component; the first step runs at once.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  // Designer fields: a type lists its own after its base's ones.
  template <typename F> static void Describe(F&) {}
  // Called once its content fields are read: reports what is wrong with them together (a list
  // that must not be empty, lengths that must agree) as content faults.
  virtual void CheckContent(LoadContext&) {}
  // Registered name of the concrete type, else the C++ one.
  std::string TypeName() const;

  bool HasAwoken() const { return _awoken; }
  bool HasStarted() const { return _started; }

 protected:
  // From now on World's activity watcher is told of every change that may move IsActiveAndEnabled.
  void WatchActivity() { _watched = true; }

 public:
  // Which per-frame and contact calls the concrete type overrides (set on creation).
  enum CallbackBits : unsigned {
    kUpdate = 1,
    kLateUpdate = 2,
    kFixedUpdate = 4,
    kCollisionEnter = 8,
    kCollisionStay = 16,
    kCollisionExit = 32,
    kTriggerEnter = 64,
    kTriggerStay = 128,
    kTriggerExit = 256,
    // A collision stay handler that reads the contact's points, normal or velocities: every one but
    // that of a type saying, with `using StaysReadTheOtherSideOnly = TheType;`, that its own handler
    // reads only the other side's collider, bodies and object (a type deriving from it that writes
    // its own handler does not inherit that).
    kCollisionStayContacts = 512,
  };
  unsigned CallbackMask() const { return _callbacks; }

  template <typename T> static constexpr bool StaysReadTheOtherSideOnly() {
    if constexpr (requires { typename T::StaysReadTheOtherSideOnly; })
      return std::is_same_v<decltype(&T::OnCollisionStay2D),
                            void (T::StaysReadTheOtherSideOnly::*)(const Collision2D&)>;
    else
      return false;
  }
  template <typename T> static constexpr unsigned CallbacksOf() {
    using Tick = void (Component::*)();
    using Hit = void (Component::*)(const Collision2D&);
    using Touch = void (Component::*)(Collider2D*);
    unsigned m = 0;
    if constexpr (!requires {
                    { &T::Update } -> std::same_as<Tick>;
                  })
      m |= kUpdate;
    if constexpr (!requires {
                    { &T::LateUpdate } -> std::same_as<Tick>;
                  })
      m |= kLateUpdate;
    if constexpr (!requires {
                    { &T::FixedUpdate } -> std::same_as<Tick>;
                  })
      m |= kFixedUpdate;
    if constexpr (!requires {
                    { &T::OnCollisionEnter2D } -> std::same_as<Hit>;
                  })
      m |= kCollisionEnter;
    if constexpr (!requires {
                    { &T::OnCollisionStay2D } -> std::same_as<Hit>;
                  }) {
      m |= kCollisionStay;
      if constexpr (!StaysReadTheOtherSideOnly<T>()) m |= kCollisionStayContacts;
    }
    if constexpr (!requires {
                    { &T::OnCollisionExit2D } -> std::same_as<Hit>;
                  })
      m |= kCollisionExit;
    if constexpr (!requires {
                    { &T::OnTriggerEnter2D } -> std::same_as<Touch>;
                  })
      m |= kTriggerEnter;
    if constexpr (!requires {
                    { &T::OnTriggerStay2D } -> std::same_as<Touch>;
                  })
      m |= kTriggerStay;
    if constexpr (!requires {
                    { &T::OnTriggerExit2D } -> std::same_as<Touch>;
                  })
      m |= kTriggerExit;
    return m;
  }

 private:
  friend class GameObject;
  friend class World;
  // The flags first: they fill the space after the base's, beside what the frame loop reads.
  bool _enabled = true;
  bool _awoken = false;
  bool _started = false;
  bool _enableCalled = false;  // OnEnable ran without a matching OnDisable
  bool _startQueued = false;
  bool _watched = false;  // World's activity watcher is told of its changes
  unsigned _callbacks = 0;
  uint32_t _updateAt = 0;  // its places in the world's update lists, while on them
  GameObject* _gameObject = nullptr;
  uint32_t _lateAt = 0, _fixedAt = 0;

 public:
  // Runner bookkeeping, on the block pool: a component's first routine takes no heap block.
  std::vector<std::shared_ptr<RoutineCtl>, BlockPool::Allocator<std::shared_ptr<RoutineCtl>>> _routines;
};

// pComponent as a T, or null: what dynamic_cast answers. For a T derived from Component the answer
// depends on the concrete type alone, so it is kept for the last few concrete types seen, per thread
// (a failed dynamic_cast walks the hierarchy comparing type names, and the lookups run every frame).
template <typename T> T* CastComponent(Component* pComponent) {
  if constexpr (std::is_base_of_v<Component, T>) {
    if (!pComponent) return nullptr;
    struct Seen {
      const std::type_info* type = nullptr;
      bool is = false;
    };
    constexpr size_t kSlots = 16;
    thread_local Seen seen[kSlots];
    const std::type_info* type = &typeid(*pComponent);
    Seen& s = seen[(reinterpret_cast<uintptr_t>(type) >> 4) & (kSlots - 1)];
    if (s.type != type) s = {type, dynamic_cast<T*>(pComponent) != nullptr};
    return s.is ? static_cast<T*>(pComponent) : nullptr;
  } else {
    return dynamic_cast<T*>(pComponent);
  }
}
template <typename T> const T* CastComponent(const Component* pComponent) {
  return CastComponent<T>(const_cast<Component*>(pComponent));
}

// Aligned to a cache line, whose first holds what the per-frame loops read: the flags, the
// layer, the scene and the head of the transform (its parent and write stamps).
class alignas(64) GameObject : public Object {
 private:
  bool _activeSelf = true;
  bool _activeInHierarchy = true;

 public:
  int layer = 0;

 private:
  Scene* _scene = nullptr;
  Transform _transform{this};

 public:
  // Makes an empty active object at the root of the active scene.
  static GameObject* Create(const std::string& name = "GameObject");
  // Makes an object under a parent (same scene as the parent).
  static GameObject* Create(const std::string& name, GameObject* parent);

  ~GameObject() override;

  std::string name;
  std::string tag;

  Transform& GetTransform() { return _transform; }
  const Transform& GetTransform() const { return _transform; }
  GameObject* Parent() const;
  Scene* GetScene() const;

  bool ActiveSelf() const { return _activeSelf; }
  bool ActiveInHierarchy() const { return _activeInHierarchy; }
  void SetActive(bool active);

  // Adds a component; on a live, active object its creation and enable handlers run at once.
  template <typename T, typename... A> T* AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    Attach(std::move(c), Component::CallbacksOf<T>());
    return raw;
  }
  Component* AddComponent(std::unique_ptr<Component> c, unsigned callbacks);

  template <typename T> T* GetComponent() const {
    for (auto& c : _components)
      if (auto p = CastComponent<T>(c.get()); p && !c->IsDestroying()) return p;
    return nullptr;
  }
  template <typename T> void GetComponents(std::vector<T*>& out) const {
    for (auto& c : _components)
      if (auto p = CastComponent<T>(c.get()); p && !c->IsDestroying()) out.push_back(p);
  }
  template <typename T> T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (auto p = GetComponent<T>()) return p;
    for (auto* t : _transform.Children())
      if (auto p = t->GetGameObject()->GetComponentInChildren<T>(includeInactive)) return p;
    return nullptr;
  }
  template <typename T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !_activeInHierarchy) return;
    GetComponents<T>(out);
    for (auto* t : _transform.Children()) t->GetGameObject()->GetComponentsInChildren<T>(out, includeInactive);
  }
  template <typename T> T* GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->Parent())
      if (auto p = g->GetComponent<T>()) return p;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
  // Every callback bit that some component on the list has, those being destroyed included.
  unsigned CallbackUnion() const { return _callbackUnion; }
  // For a contact bit that the union has: the first and last places on the list of a component
  // with it, so that a walk for that kind of contact can start and end there.
  size_t FirstWith(unsigned contactBit) const { return _spans[SpanSlot(contactBit)].first; }
  size_t LastWith(unsigned contactBit) const { return _spans[SpanSlot(contactBit)].last; }

  // Parenting keeps the world pose unless told otherwise. Null makes it a root of its scene.
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  GameObject* FindChild(const std::string& path) const;
  // "Root/Child/Grand" from the scene root.
  std::string Path() const;

  bool CompareTag(const std::string& t) const { return tag == t; }
  // A template prototype or an object being loaded: no lifecycle calls reach it.
  bool IsLive() const;

 private:
  friend class World;
  friend class Transform;
  friend class Scene;
  explicit GameObject(std::string name);
  void Attach(std::unique_ptr<Component> c, unsigned callbacks);
  void RefreshActive(bool parentActive);

  std::vector<std::unique_ptr<Component>> _components;
  unsigned _callbackUnion = 0;
  struct Span {
    size_t first = SIZE_MAX;
    size_t last = 0;
  };
  static constexpr int kContactKinds = 6;  // the bits from kCollisionEnter to kTriggerExit
  static int SpanSlot(unsigned contactBit) {
    return std::countr_zero(contactBit) - std::countr_zero(unsigned(Component::kCollisionEnter));
  }
  Span _spans[kContactKinds];
  void NoteCallbacks(size_t index, unsigned callbacks);
  void RecountCallbacks();
  size_t _worldIndex = 0;
};

inline bool GameObject::IsLive() const { return _scene && _scene->_live; }
inline Transform& Component::GetTransform() const { return _gameObject->GetTransform(); }
inline bool Component::IsActiveAndEnabled() const {
  return _enabled && _gameObject && _gameObject->ActiveInHierarchy() && _gameObject->IsLive();
}

template <typename T> T* Component::GetComponent() const { return _gameObject->GetComponent<T>(); }
template <typename T> T* Component::GetComponentInChildren(bool inc) const {
  return _gameObject->GetComponentInChildren<T>(inc);
}
template <typename T> T* Component::GetComponentInParent() const { return _gameObject->GetComponentInParent<T>(); }

// Destroys the object (with its children and components) or the component at the end of the frame.
void Destroy(Object* object);
void Destroy(GameObject* object, float delaySeconds);
// Destroys at once; for tools and tests.
void DestroyImmediate(Object* object);
// Moves a root object into the scene that survives scene loads.
void DontDestroyOnLoad(GameObject* object);
