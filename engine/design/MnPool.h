#pragma once
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Resources.h"

namespace MorvinEngine::Design {

enum class E_PoolCheck { DontCheck = 0, CheckChild = 1, CheckChildRecursively = 2 };

// A set of objects made from one template and kept inactive until handed out. An object
// goes back to the pool by deactivating itself: inactive in the hierarchy means free.
class MnPool : public Component {
 public:
  std::shared_ptr<Template> ObjectToPool;
  int StartCount = 1;
  bool CreateOnAwake = true;
  bool Grow = true;
  E_PoolCheck CheckChild = E_PoolCheck::CheckChild;

  void Awake() override;

  // Makes StartCount more inactive copies under the pool's object.
  void CreatePool();
  // Makes inactive copies until the pool holds pCount: what a user will need at once, made before
  // play rather than grown in a play frame.
  void Reserve(int pCount);
  // Activates and returns the first free object; grows when allowed; none otherwise.
  GameObject* Spawn();
  template <typename T> T* Spawn() {
    GameObject* g = Spawn();
    return g ? g->GetComponent<T>() : nullptr;
  }
  // The T of the object at that place in joining order, active or not; none when out of range.
  template <typename T> T* Get(int pIndex) const {
    if (pIndex < 0 || pIndex >= static_cast<int>(_pool.size())) return nullptr;
    GameObject* g = _pool[pIndex].Get();
    return g && !g->IsDestroying() ? g->GetComponent<T>() : nullptr;
  }
  // Deactivates every pooled object.
  void CallBack();
  // Destroys every pooled object; the pool is empty afterwards.
  void Clear();

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("ObjectToPool", &MnPool::ObjectToPool);
    f.Field("StartCount", &MnPool::StartCount, {0, 1000});
    f.Field("CreateOnAwake", &MnPool::CreateOnAwake);
    f.Field("Grow", &MnPool::Grow);
    f.Field("CheckChild", &MnPool::CheckChild);
  }

 private:
  GameObject* MakeCopy();
  bool MakeFreeCopy();

  std::vector<Ref<GameObject>> _pool;
  // The first _taken objects are children of the pool found in use by the last Spawn; they still
  // are while no child of the pool changed since (its child stamp is _takenStamp) and the pool is
  // active, so the next Spawn starts after them.
  size_t _taken = 0;
  uint64_t _takenStamp = 0;
};

}  // namespace MorvinEngine::Design

VK_ENUM_NAMES(MorvinEngine::Design::E_PoolCheck, {"DontCheck", MorvinEngine::Design::E_PoolCheck::DontCheck},
              {"CheckChild", MorvinEngine::Design::E_PoolCheck::CheckChild},
              {"CheckChildRecursively", MorvinEngine::Design::E_PoolCheck::CheckChildRecursively})
