#pragma once
// The four singleton kinds. Each is a template over the concrete class, with one slot per class.
// Every slot is emptied (a plain singleton made anew) when the world resets.
#include <new>
#include <string>

#include "engine/design/MnTypeName.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

namespace MorvinEngine::Design {

// A plain object made on first use. A world reset makes it again in place: a pointer to it stays
// good and reads the fresh object.
template <typename T> class MnSingleton {
 public:
  static T* Instance() {
    static T instance;
    static const WorldReset::On reset(&Remake);
    return &instance;
  }

 protected:
  MnSingleton() = default;

 private:
  static void Remake() {
    T* p = Instance();
    p->~T();
    new (p) T();
  }
};

// A scene component that registers itself when created. With IsSingle a second one is refused
// (and logged); without it the newest takes the place.
template <typename T> class MnSingletonComponent : public Component {
 public:
  bool IsSingle = true;

  template <typename F> static void Describe(F& f) { f.Field("IsSingle", &MnSingletonComponent::IsSingle); }

  static T* Instance() { return _instance; }

  void Awake() override {
    if (IsSingle && _instance) {
      Log::Error("Instance of type : " + FullTypeName<T>() + "already exist");
      return;
    }
    _instance = static_cast<T*>(this);
    static const WorldReset::On reset([] { _instance = nullptr; });
    if (IsSingle && !GetGameObject()->Parent()) DontDestroyOnLoad(GetGameObject());
  }
  void OnDestroy() override {
    if (_instance == static_cast<T*>(this)) _instance = nullptr;
  }

 private:
  static inline T* _instance = nullptr;
};

// A component placed in the start-up scenes; a second one is logged and left alive, unregistered.
template <typename T> class MnSingletonPrefab : public Component {
 public:
  static constexpr const char* PATH_SINGLETONS = "Assets/Prefabs/Singletons";

  static T* Instance() { return _instance; }
  static void CreateInstance() {}
  virtual void OnDynamicallyInstantiated() {}

  void Awake() override {
    if (_instance) {
      Log::Error("instance of type " + FullTypeName<T>() + " already exists");
      return;
    }
    _instance = static_cast<T*>(this);
    static const WorldReset::On reset([] { _instance = nullptr; });
    if (!GetGameObject()->Parent()) DontDestroyOnLoad(GetGameObject());
  }
  void OnDestroy() override {
    if (_instance == static_cast<T*>(this)) _instance = nullptr;
  }

 private:
  static inline T* _instance = nullptr;
};

}  // namespace MorvinEngine::Design

namespace MorvinEngine {

// A component that makes its own host object on first use, unless the application is quitting.
template <typename T> class MnAutoSingletonComponent : public Component {
 public:
  static T* Instance() {
    if (_instance) return _instance;
    if (_isApplicationQuitting) return nullptr;
    GameObject* host = GameObject::Create(FullTypeName<T>());
    T* created = host->AddComponent<T>();
    _instance = created;
    DontDestroyOnLoad(host);
    return _instance;
  }

  void Awake() override {
    static const WorldReset::On reset([] {
      _instance = nullptr;
      // Whoever asks after the shutdown still gets none; a new run asks anew.
      if (!Engine::IsShutDown()) _isApplicationQuitting = false;
    });
    if (_instance && _instance != static_cast<T*>(this)) return;
    _instance = static_cast<T*>(this);
    DontDestroyOnLoad(GetGameObject());
  }
  void OnApplicationQuit() override { _isApplicationQuitting = true; }
  void OnDestroy() override {
    if (_instance == static_cast<T*>(this)) _instance = nullptr;
  }

  static bool IsApplicationQuitting() { return _isApplicationQuitting; }
  // A new run in the same process; the world reset does it too.
  static void ResetApplicationQuitting() { _isApplicationQuitting = false; }

 private:
  static inline T* _instance = nullptr;
  static inline bool _isApplicationQuitting = false;
};

}  // namespace MorvinEngine
