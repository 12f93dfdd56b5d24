#pragma once
// The timed presses of a bot: each waits its delay, then presses one input of the fighter, or is
// dropped without a press the first frame it can no longer be carried out. Small value records.
#include <cstddef>
#include <variant>
#include <vector>

class VkBot;

// The delay every action counts down before its press.
struct VkTimedAction {
  float _timeLeft = 0;
  bool IsDone = false;
  explicit VkTimedAction(float pDuration) : _timeLeft(pDuration) {}
};

struct VkWaitAction : VkTimedAction {
  using VkTimedAction::VkTimedAction;
  bool CanBePerformed(const VkBot&) const { return true; }
  void Update(VkBot& pBot, float pDeltaTime);
};

// Turns toward a side.
struct VkMoveAction : VkTimedAction {
  int _direction = 1;
  VkMoveAction(float pDuration, int pDirection) : VkTimedAction(pDuration), _direction(pDirection) {}
  bool CanBePerformed(const VkBot& pBot) const;
  void Update(VkBot& pBot, float pDeltaTime);
};

// A press toward the side the fighter already faces.
struct VkDashAction : VkTimedAction {
  int _direction = 1;
  VkDashAction(float pDuration, int pDirection) : VkTimedAction(pDuration), _direction(pDirection) {}
  bool CanBePerformed(const VkBot& pBot) const;
  void Update(VkBot& pBot, float pDeltaTime);
};

struct VkJumpAction : VkTimedAction {
  using VkTimedAction::VkTimedAction;
  bool CanBePerformed(const VkBot& pBot) const;
  void Update(VkBot& pBot, float pDeltaTime);
};

// The dash down; needs the fighter in the air.
struct VkDiveAction : VkTimedAction {
  using VkTimedAction::VkTimedAction;
  bool CanBePerformed(const VkBot& pBot) const;
  void Update(VkBot& pBot, float pDeltaTime);
};

struct VkShootAction : VkTimedAction {
  using VkTimedAction::VkTimedAction;
  bool CanBePerformed(const VkBot& pBot) const;
  void Update(VkBot& pBot, float pDeltaTime);
};

// The second burst of an airborne jetpack jump; landing first cancels it.
struct VkJetpackAction : VkTimedAction {
  using VkTimedAction::VkTimedAction;
  bool CanBePerformed(const VkBot& pBot) const;
  void Update(VkBot& pBot, float pDeltaTime);
};

using VkBotAction =
    std::variant<VkWaitAction, VkMoveAction, VkDashAction, VkJumpAction, VkDiveAction, VkShootAction, VkJetpackAction>;

inline bool IsDone(const VkBotAction& pAction) {
  return std::visit([](const auto& a) { return a.IsDone; }, pAction);
}
inline bool CanBePerformed(const VkBotAction& pAction, const VkBot& pBot) {
  return std::visit([&](const auto& a) { return a.CanBePerformed(pBot); }, pAction);
}
inline void Update(VkBotAction& pAction, VkBot& pBot, float pDeltaTime) {
  std::visit([&](auto& a) { a.Update(pBot, pDeltaTime); }, pAction);
}

// The actions waiting behind the running one, first in first out. A ring over storage that only
// grows when full, so a bot's steady play makes no allocation.
class VkBotActionQueue {
 public:
  static constexpr size_t INITIAL_CAPACITY = 16;

  VkBotActionQueue() : _items(INITIAL_CAPACITY, VkWaitAction(0)) {}

  bool empty() const { return _count == 0; }
  size_t size() const { return _count; }
  size_t capacity() const { return _items.size(); }
  const VkBotAction& front() const { return _items[_head]; }
  const VkBotAction& operator[](size_t pIndex) const { return _items[(_head + pIndex) % _items.size()]; }

  void push_back(const VkBotAction& pAction) {
    if (_count == _items.size()) Grow();
    _items[(_head + _count) % _items.size()] = pAction;
    ++_count;
  }
  void pop_front() {
    _head = (_head + 1) % _items.size();
    --_count;
  }
  void clear() {
    _head = 0;
    _count = 0;
  }

  class const_iterator {
   public:
    const_iterator(const VkBotActionQueue* pQueue, size_t pIndex) : _queue(pQueue), _index(pIndex) {}
    const VkBotAction& operator*() const { return (*_queue)[_index]; }
    const_iterator& operator++() {
      ++_index;
      return *this;
    }
    bool operator!=(const const_iterator& pOther) const { return _index != pOther._index; }

   private:
    const VkBotActionQueue* _queue;
    size_t _index;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, _count}; }

 private:
  // Doubles the storage, the waiting actions moved to its start in order.
  void Grow() {
    std::vector<VkBotAction> bigger(_items.size() * 2, VkWaitAction(0));
    for (size_t i = 0; i < _count; ++i) bigger[i] = (*this)[i];
    _items.swap(bigger);
    _head = 0;
  }

  std::vector<VkBotAction> _items;
  size_t _head = 0;
  size_t _count = 0;
};
