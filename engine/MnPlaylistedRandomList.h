#pragma once
#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace MorvinEngine {

// A random draw without repeats: every item comes once per pass, and after a refill the item
// drawn last never comes first. Duplicates in the full list weigh an item.
// A draw that cannot be made (empty list, empty sub-list, nothing allowed) logs a warning and
// gives T's default value.
template <typename T> class MnPlaylistedRandomList {
 public:
  MnPlaylistedRandomList() = default;
  explicit MnPlaylistedRandomList(const std::vector<T>& pList) : _fullList(pList) { ResetPlaylist(); }
  explicit MnPlaylistedRandomList(std::span<const T> pList) : _fullList(pList.begin(), pList.end()) { ResetPlaylist(); }
  virtual ~MnPlaylistedRandomList() = default;
  // A copy has the room of a refill already, as a list made from its items has.
  MnPlaylistedRandomList(const MnPlaylistedRandomList& o)
      : _lastPicked(o._lastPicked), _fullList(o._fullList), _hasLastPicked(o._hasLastPicked) {
    _playList.reserve(_fullList.size() + 1);
    _playList.assign(o._playList.begin(), o._playList.end());
  }
  MnPlaylistedRandomList& operator=(const MnPlaylistedRandomList& o) {
    if (this == &o) return *this;
    _fullList = o._fullList;
    _playList.reserve(std::max(_fullList.size() + 1, o._playList.size()));
    _playList.assign(o._playList.begin(), o._playList.end());
    _lastPicked = o._lastPicked;
    _hasLastPicked = o._hasLastPicked;
    return *this;
  }

  // As if made anew from pList, keeping the lists' capacity: a refill of the same size allocates nothing.
  void Assign(const std::vector<T>& pList) {
    _fullList.assign(pList.begin(), pList.end());
    _lastPicked = T{};
    _hasLastPicked = false;
    ResetPlaylist();
  }

  T Next() {
    if (_playList.empty()) return Reset();
    return Take(static_cast<size_t>(Random::Range(0, static_cast<int>(_playList.size()))));
  }

  // Draws from pSubList (which may hold items of neither list) and takes the item out of the pass.
  T Next(const std::vector<T>& pSubList) {
    if (pSubList.empty()) return Fail("Next: the sub-list is empty");
    if (_playList.empty()) return Reset(pSubList);
    return DrawFrom(pSubList);
  }

  // Draws from the pass, leaving out every item equal to one of pExcludedList.
  T NextBut(const std::vector<T>& pExcludedList) {
    T item{};
    if (!_playList.empty() && DrawAllowed(pExcludedList, item)) return item;
    return ResetBut(pExcludedList);
  }

  // Forces a draw of pItem.
  T Spawn(const T& pItem) {
    RemoveFirst(_playList, pItem);
    _lastPicked = pItem;
    _hasLastPicked = true;
    return pItem;
  }

  void Add(const T& pItem) { _playList.push_back(pItem); }
  void AddIfDontContain(const T& pItem) {
    if (!Contains(pItem)) _playList.push_back(pItem);
  }
  void Remove(const T& pItem) {
    RemoveFirst(_fullList, pItem);
    RemoveFirst(_playList, pItem);
  }

  // Refills the pass and draws; the last pick is set aside for this draw.
  T Reset() {
    if (_fullList.empty()) return Fail("Reset: the list is empty");
    return Refilled([this](T& pItem) {
      pItem = Next();
      return true;
    });
  }
  T Reset(const std::vector<T>& pSubList) {
    if (pSubList.empty()) return Fail("Reset: the sub-list is empty");
    if (_fullList.empty()) return Fail("Reset: the list is empty");
    return Refilled([&](T& pItem) {
      pItem = DrawFrom(pSubList);
      return true;
    });
  }
  T ResetBut(const std::vector<T>& pExcludedList) {
    if (_fullList.empty()) return Fail("ResetBut: the list is empty");
    T last = _lastPicked;
    bool hadLast = _hasLastPicked;
    bool drawn = false;
    T item = Refilled([&](T& pItem) { return drawn = DrawAllowed(pExcludedList, pItem); });
    if (drawn) return item;
    // Only the item set aside is allowed: repeating it beats giving nothing.
    if (hadLast && !IsIn(pExcludedList, last) && IsIn(_fullList, last) && RemoveFirst(_playList, last)) {
      _lastPicked = last;
      return last;
    }
    return Fail("NextBut: every item is excluded");
  }

  // Starts a new pass at once, without setting the last pick aside.
  void ResetPlaylist() {
    _playList.reserve(_fullList.size() + 1);
    _playList.assign(_fullList.begin(), _fullList.end());
  }

  bool Contains(const T& pValue) const { return IsIn(_playList, pValue); }
  // The item at that place of the pass, not taken; T's default value when out of range.
  T GetFromPlaylist(int pIndex) const {
    if (pIndex < 0 || pIndex >= static_cast<int>(_playList.size())) return Fail("GetFromPlaylist: index out of range");
    return _playList[static_cast<size_t>(pIndex)];
  }
  bool SameItem(const T& pItem, const T& pOtherItem) const { return pItem == pOtherItem; }

  std::vector<T> FullListCopy() const { return _fullList; }
  int Count() const { return static_cast<int>(_fullList.size()); }
  int ElementsLeft() const { return static_cast<int>(_playList.size()); }

 protected:
  T _lastPicked{};
  std::vector<T> _fullList;
  std::vector<T> _playList;

 private:
  static bool IsIn(const std::vector<T>& pList, const T& pItem) {
    for (const T& x : pList)
      if (x == pItem) return true;
    return false;
  }
  static bool RemoveFirst(std::vector<T>& pList, const T& pItem) {
    for (size_t i = 0; i < pList.size(); ++i)
      if (pList[i] == pItem) {
        pList.erase(pList.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
      }
    return false;
  }
  static T Fail(const char* pWhat) {
    Log::Warning(std::string("MnPlaylistedRandomList::") + pWhat + ": no item to draw");
    return T{};
  }

  T Take(size_t pIndex) {
    T item = _playList[pIndex];
    _playList.erase(_playList.begin() + static_cast<std::ptrdiff_t>(pIndex));
    _lastPicked = item;
    _hasLastPicked = true;
    return item;
  }
  T DrawFrom(const std::vector<T>& pSubList) {
    T item = pSubList[static_cast<size_t>(Random::Range(0, static_cast<int>(pSubList.size())))];
    _lastPicked = item;
    _hasLastPicked = true;
    RemoveFirst(_playList, item);
    return item;
  }
  // Draws uniformly among the pass's items that are not excluded; false when there is none.
  bool DrawAllowed(const std::vector<T>& pExcludedList, T& pItem) {
    int allowed = 0;
    for (const T& x : _playList) allowed += IsIn(pExcludedList, x) ? 0 : 1;
    if (allowed == 0) return false;
    int k = Random::Range(0, allowed);
    for (size_t i = 0; i < _playList.size(); ++i) {
      if (IsIn(pExcludedList, _playList[i])) continue;
      if (k-- == 0) {
        pItem = Take(i);
        return true;
      }
    }
    return false;
  }

  // A refill: a copy of the full list without the last pick when there are two items or more;
  // after the draw the last pick goes back at the end, whether or not it was taken out.
  template <typename D> T Refilled(D pDraw) {
    T last = _lastPicked;
    bool setAside = _fullList.size() >= 2 && _hasLastPicked;
    ResetPlaylist();
    if (setAside) RemoveFirst(_playList, last);
    T item{};
    pDraw(item);
    if (setAside) _playList.push_back(last);
    return item;
  }

  bool _hasLastPicked = false;  // no draw yet: nothing to set aside
};

}  // namespace MorvinEngine
