#pragma once
// Change watches: whether something the platform tracks may have changed since a watcher marked it
// seen. Code that keeps a result for speed asks one of these rather than reading the stamps behind
// them. Each answers "changed" until its first Mark and again after Forget.
#include <cstdint>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

// Whether a world stamp moved since the mark.
template <uint64_t (*Stamp)()> class StampWatch {
 public:
  bool Changed() const { return !_marked || Stamp() != _at; }
  void Mark() {
    _at = Stamp();
    _marked = true;
  }
  void Forget() { _marked = false; }

 private:
  uint64_t _at = 0;
  bool _marked = false;
};

// The world's structure: an object made, re-parented, switched on or off or marked for destruction,
// a component added, enabled or disabled (pose writes do not count).
using StructureWatch = StampWatch<&World::StructureStamp>;

// Deletions of objects and components: while there was none since the mark, every object looked
// up before it is still there.
using DestructionWatch = StampWatch<&World::DestructionStamp>;

// A transform's world pose: a write to it or to any of its parents since the mark.
class PoseWatch {
 public:
  bool Changed(const Transform& pTransform) const { return !_marked || pTransform.ChainStamp() > _at; }
  void Mark() {
    _at = Transform::Writes();
    _marked = true;
  }
  void Forget() { _marked = false; }

 private:
  uint64_t _at = 0;
  bool _marked = false;
};
