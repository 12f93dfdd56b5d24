#pragma once
// Key-value data stored as two parallel lists, so that it can live in authored data assets.
#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

namespace MorvinEngine {

// The lists are the only storage: every lookup is a linear search, and the first equal key wins.
template <typename K, typename V> class MnDictionary {
 public:
  MnDictionary() = default;
  MnDictionary(const MnDictionary& pCopy) = default;
  MnDictionary& operator=(const MnDictionary&) = default;

  std::vector<K>& Keys() { return _keys; }
  const std::vector<K>& Keys() const { return _keys; }
  std::vector<V>& Values() { return _values; }
  const std::vector<V>& Values() const { return _values; }

  // The value of the first equal key. A missing key reads as V's default, and a write to it
  // is dropped: the indexer never adds.
  V& operator[](const K& pKey) {
    std::ptrdiff_t i = IndexOf(pKey);
    if (i >= 0) return _values[static_cast<size_t>(i)];
    _missing = V{};
    return _missing;
  }
  const V& operator[](const K& pKey) const {
    std::ptrdiff_t i = IndexOf(pKey);
    if (i >= 0) return _values[static_cast<size_t>(i)];
    static const V empty{};
    return empty;
  }

  bool ContainsKey(const K& pKey) const { return IndexOf(pKey) >= 0; }

  // Appends without looking for a present key.
  void Add(const K& pKey, const V& pValue) {
    _keys.push_back(pKey);
    _values.push_back(pValue);
  }

  bool TryGetValue(const K& pKey, V& pValue) const {
    std::ptrdiff_t i = IndexOf(pKey);
    if (i < 0) {
      pValue = V{};
      return false;
    }
    pValue = _values[static_cast<size_t>(i)];
    return true;
  }
  // The stored value or none, without a copy.
  const V* Find(const K& pKey) const {
    std::ptrdiff_t i = IndexOf(pKey);
    return i < 0 ? nullptr : &_values[static_cast<size_t>(i)];
  }

  // Content: {"Keys": [...], "Values": [...]} (names with a leading "_" are comments there).
  template <typename F> static void Describe(F& f) {
    f.Field("Keys", &MnDictionary::_keys);
    f.Field("Values", &MnDictionary::_values);
  }

 private:
  // Only positions that have a value count: authored lists of unequal length are not trusted.
  std::ptrdiff_t IndexOf(const K& pKey) const {
    size_t n = _keys.size() < _values.size() ? _keys.size() : _values.size();
    for (size_t i = 0; i < n; ++i)
      if (_keys[i] == pKey) return static_cast<std::ptrdiff_t>(i);
    return -1;
  }

  std::vector<K> _keys;
  std::vector<V> _values;
  V _missing{};
};

class MnStringDictionary : public MnDictionary<std::string, std::string> {};

// A hash map for work at run time, copied to and from the stored lists on request.
template <typename K, typename V> class MnDictionaryBase {
 public:
  using Map = std::unordered_map<K, V>;

  MnDictionaryBase() = default;
  explicit MnDictionaryBase(const Map& pMap) : _dictionary(pMap) {}

  // Reading a missing key adds nothing; the non-const form sets or adds.
  const V& operator[](const K& pKey) const {
    auto it = _dictionary.find(pKey);
    if (it != _dictionary.end()) return it->second;
    static const V empty{};
    return empty;
  }
  V& operator[](const K& pKey) { return _dictionary[pKey]; }

  int Count() const { return static_cast<int>(_dictionary.size()); }

  // A present key is refused and logged; the map keeps its value.
  void Add(const K& pKey, const V& pValue) {
    if (!_dictionary.emplace(pKey, pValue).second) Log::Error("MnDictionaryBase: the key is already present");
  }
  bool Remove(const K& pKey) { return _dictionary.erase(pKey) > 0; }
  bool ContainsKey(const K& pKey) const { return _dictionary.count(pKey) > 0; }
  bool ContainsValue(const V& pValue) const {
    for (auto& [k, v] : _dictionary)
      if (v == pValue) return true;
    return false;
  }
  void Clear() { _dictionary.clear(); }

  auto begin() const { return _dictionary.begin(); }
  auto end() const { return _dictionary.end(); }
  const Map& GetEnumerator() const { return _dictionary; }

  const std::vector<K>& Keys() const { return _keys; }
  const std::vector<V>& Values() const { return _values; }

  // Stores the map's pairs in the lists, in the map's order.
  void Save() {
    std::vector<K> keys;
    std::vector<V> values;
    keys.reserve(_dictionary.size());
    values.reserve(_dictionary.size());
    for (auto& [k, v] : _dictionary) {
      keys.push_back(k);
      values.push_back(v);
    }
    _keys = std::move(keys);
    _values = std::move(values);
  }

  // Rebuilds the map from the lists. A key without a value, or a repeated key, is logged
  // and skipped; the first occurrence stays.
  void Load() {
    Map map;
    if (_values.size() < _keys.size())
      Log::Error("MnDictionaryBase: fewer values than keys; the keys without a value are skipped");
    size_t n = _keys.size() < _values.size() ? _keys.size() : _values.size();
    for (size_t i = 0; i < n; ++i)
      if (!map.emplace(_keys[i], _values[i]).second)
        Log::Error("MnDictionaryBase: a key occurs twice; the second is skipped");
    _dictionary = std::move(map);
  }

  template <typename F> static void Describe(F& f) {
    f.Field("Keys", &MnDictionaryBase::_keys);
    f.Field("Values", &MnDictionaryBase::_values);
  }

 private:
  std::vector<K> _keys;
  std::vector<V> _values;
  Map _dictionary;
};

}  // namespace MorvinEngine
