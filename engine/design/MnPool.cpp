#include "engine/design/MnPool.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace MorvinEngine::Design {

void MnPool::Awake() {
  if (!CreateOnAwake) return;
  if (CheckChild != E_PoolCheck::DontCheck) {
    // Direct children only, in child order.
    std::vector<Ref<GameObject>> children;
    for (Transform* t : GetTransform().Children()) children.emplace_back(t->GetGameObject());
    for (auto& c : children) {
      if (!c || c->IsDestroying()) continue;
      _pool.push_back(c);
      c->SetActive(false);
    }
  }
  CreatePool();
}

GameObject* MnPool::MakeCopy() {
  GameObject* g = Instantiate(*ObjectToPool);
  if (!g) return nullptr;
  _pool.emplace_back(g);
  return g;
}

bool MnPool::MakeFreeCopy() {
  GameObject* g = MakeCopy();
  if (!g) return false;
  g->SetActive(false);
  g->SetParent(GetGameObject(), true);
  return true;
}

void MnPool::CreatePool() {
  if (!ObjectToPool) return;
  for (int i = 0; i < StartCount; ++i)
    if (!MakeFreeCopy()) return;
}

void MnPool::Reserve(int pCount) {
  if (!ObjectToPool) return;
  int held = 0;
  for (const Ref<GameObject>& r : _pool)
    if (GameObject* g = r.Get(); g && !g->IsDestroying()) ++held;
  for (; held < pCount; ++held)
    if (!MakeFreeCopy()) return;
}

GameObject* MnPool::Spawn() {
  const Transform& self = GetTransform();
  const bool active = GetGameObject()->ActiveInHierarchy();
  size_t i = active && self.ChildStamp() == _takenStamp ? std::min(_taken, _pool.size()) : 0;
  // Children of the pool in use from the start of the list: what the next call may pass over.
  size_t taken = i;
  _taken = 0;
  while (i < _pool.size()) {
    GameObject* g = _pool[i].Get();
    if (!g || g->IsDestroying()) {
      // Destroyed from outside the pool: forget it.
      _pool.erase(_pool.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (!g->ActiveInHierarchy()) {
      // Its own activation restamps the pool once; anything else its handlers change restamps it again.
      uint64_t expected = World::StructureStamp() + 1;
      g->SetActive(true);
      if (active && taken == i && g->GetTransform().Parent() == &self && self.ChildStamp() == expected) {
        _taken = i + 1;
        _takenStamp = expected;
      }
      return g;
    }
    if (taken == i && g->GetTransform().Parent() == &self) ++taken;
    ++i;
  }
  if (!Grow) return nullptr;
  if (!ObjectToPool) {
    Log::Warning("MnPool " + Name() + ": no free object and nothing to grow from");
    return nullptr;
  }
  GameObject* g = MakeCopy();
  if (!g) return nullptr;
  g->SetParent(GetGameObject(), true);
  // Handed out means in use: a copy of an inactive template would otherwise count as free.
  g->SetActive(true);
  return g;
}

void MnPool::CallBack() {
  for (auto& r : _pool)
    if (GameObject* g = r.Get()) g->SetActive(false);
}

void MnPool::Clear() {
  for (auto& r : _pool)
    if (GameObject* g = r.Get()) Destroy(g);
  _pool.clear();
}

}  // namespace MorvinEngine::Design

VK_REGISTER_TYPE_AS(MorvinEngine::Design::MnPool, "MnPool");
