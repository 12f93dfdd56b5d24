#pragma once
// The active entries of a mode's hazard list, for hazards that are active exactly while their
// object is: they are gathered again only when the world's structure (which changes with every
// object switched on or off) has changed since the last look, and then only the objects' flags
// are read.
#include <algorithm>
#include <vector>

#include "game/bots/VkBotInterfaces.h"
#include "platform/core/ChangeWatch.h"

class VkActiveObstacles {
 public:
  explicit VkActiveObstacles(const std::vector<VkIObstacle*>& pAll) : _all(&pAll) {}
  VkActiveObstacles(const VkActiveObstacles&) = delete;
  VkActiveObstacles& operator=(const VkActiveObstacles&) = delete;

  // Follows an entry the mode has just appended to its list; pObject is the one whose active
  // state is the hazard's.
  void Add(VkIObstacle* pObstacle, const GameObject* pObject) {
    _entries.push_back(Entry{pObstacle, pObject});
    _active.reserve(_entries.size());  // gathering never allocates
    _structure.Forget();
  }
  // Stands for pList: that list, holding exactly the entries added here, in the same order.
  bool Covers(const std::vector<VkIObstacle*>* pList) const {
    return pList == _all && std::equal(_all->begin(), _all->end(), _entries.begin(), _entries.end(),
                                       [](const VkIObstacle* a, const Entry& e) { return a == e.obstacle; });
  }
  // The entries active now, in the list's order.
  const std::vector<VkIObstacle*>& Active() {
    if (!_structure.Changed()) return _active;
    _active.clear();
    for (const Entry& e : _entries)
      if (e.obstacle && e.object && e.object->ActiveInHierarchy()) _active.push_back(e.obstacle);
    _structure.Mark();
    return _active;
  }

 private:
  struct Entry {
    VkIObstacle* obstacle;
    const GameObject* object;
  };
  const std::vector<VkIObstacle*>* _all;
  std::vector<Entry> _entries;
  std::vector<VkIObstacle*> _active;
  StructureWatch _structure;
};
