#pragma once
// A transform's world position, kept until the transform or one of its parents is written: a
// read then walks up the parents' write stamps instead of composing their poses again.
#include <cstdint>

#include "platform/core/GameObject.h"

class VkCachedPosition {
 public:
  Vec3 Get(const Transform& pTransform) {
    if (&pTransform != _of || !Unwritten(pTransform)) {
      _value = pTransform.Position();
      _of = &pTransform;
      _at = Transform::Writes();
    }
    return _value;
  }

 private:
  bool Unwritten(const Transform& pTransform) const {
    for (const Transform* t = &pTransform; t; t = t->Parent())
      if (t->WriteStamp() > _at) return false;
    return true;
  }

  const Transform* _of = nullptr;
  uint64_t _at = 0;
  Vec3 _value{};
};
