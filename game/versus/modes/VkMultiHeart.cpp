/*
 * Keeps a row of hearts in step with a number of lives. Hearts with an index below _count are
 * shown and the rest are inactive, so hearts join and leave at the end of the row. Init sets that
 * split and must come before the other container calls; each active heart then moves itself.
 */
#include "game/versus/modes/VkMultiHeart.h"

#include <algorithm>

#include "platform/core/Time.h"

void VkMultiHeart::Init(Color pColor, int pOrder) {
  if (SpriteRenderer* r = _renderer.Get()) {
    r->SetColor(pColor);
    r->SetSortingOrder(pOrder - 1);
  }
  if (SpriteRenderer* back = _backRenderer.Get()) back->SetSortingOrder(pOrder);
  // Free of the row, so it can lag behind its anchor.
  GetGameObject()->SetParent(nullptr, true);
}

void VkMultiHeart::Activate(Vec3 pPosition) {
  GetTransform().SetPosition(pPosition);
  SetEnabled(true);
  GetGameObject()->SetActive(true);
}

Vec3 VkMultiHeart::Deactivate() {
  SetEnabled(false);
  GetGameObject()->SetActive(false);
  return GetTransform().Position();
}

void VkMultiHeart::Update() {
  GameObject* target = _target.Get();
  if (!target) return;
  // Speed 10 over a 0.02 s frame covers a fifth of the remaining way; the cap stops a long frame
  // from overshooting.
  float t = std::min(1.0f, Time::DeltaTime() * _speed);
  GetTransform().SetPosition(Vec3::Lerp(GetTransform().Position(), target->GetTransform().Position(), t));
}

VkMultiHeart* VkMultiHeartContainer::Heart(int pIndex) const {
  return pIndex >= 0 && pIndex < Size() ? _hearts[pIndex].Get() : nullptr;
}

void VkMultiHeartContainer::Init(Color pColor, int pOrder, int pCount) {
  _count = std::clamp(pCount, 0, Size());
  for (int i = 0; i < Size(); ++i) {
    VkMultiHeart* heart = _hearts[i].Get();
    if (!heart) continue;
    heart->Init(pColor, pOrder);
    // Each heart uses two orders: from 10, the first takes 10 and 9, the next 8 and 7.
    pOrder -= 2;
    if (GameObject* target = heart->_target.Get()) heart->GetTransform().SetPosition(target->GetTransform().Position());
    if (i >= _count) heart->Deactivate();
  }
}

void VkMultiHeartContainer::Add(Vec3 pPosition) {
  if (_count >= Size()) return;
  if (VkMultiHeart* heart = Heart(_count)) heart->Activate(pPosition);
  // An empty slot still counts, so Follow's loop ends.
  ++_count;
}

Vec3 VkMultiHeartContainer::Remove() {
  if (_count <= 0) return GetTransform().Position();
  --_count;
  VkMultiHeart* heart = Heart(_count);
  return heart ? heart->Deactivate() : GetTransform().Position();
}

Vec3 VkMultiHeartContainer::Follow(int pLife, Vec3 pFrom) {
  // The clamp matters: Add does nothing on a full row, so a larger target would loop forever. From
  // 3 hearts to life 1, indices 2 and 1 are hidden and the position of 1 is returned.
  int target = std::clamp(pLife, 0, Size());
  Vec3 last = pFrom;
  while (_count > target) last = Remove();
  while (_count < target) Add(pFrom);
  return last;
}

VK_REGISTER_TYPE(VkMultiHeart);
VK_REGISTER_TYPE(VkMultiHeartContainer);
