#pragma once
// The plaintext of a save file: four counted tables (int, float, bool, string) and an end marker.
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/game/MnSaveCipher.h"

// The end marker is missing: the file stops early or is not a save.
class UncompleteFileException : public std::exception {
 public:
  const char* what() const noexcept override { return "the end marker is missing"; }
};

namespace MorvinEngine::Game {

enum class E_LoadResult { Ok = 0, Error = 1, Corrupted = 2 };
enum class E_ExistResult { Exist = 0, DontExist = 1, Corrupted = 2 };

// Anything else that makes the plaintext unreadable, or a table that cannot be written.
class MnSaveFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Values by exact key, kept in the order their keys were first added.
template <typename V> class MnSaveTable {
 public:
  using Entry = std::pair<std::string, V>;

  V* Find(const std::string& pKey) {
    auto it = _index.find(pKey);
    return it == _index.end() ? nullptr : &_entries[it->second].second;
  }
  const V* Find(const std::string& pKey) const { return const_cast<MnSaveTable*>(this)->Find(pKey); }
  // False, and nothing changed, when the key is already there.
  bool Add(std::string pKey, V pValue) {
    auto [it, added] = _index.try_emplace(std::move(pKey), _entries.size());
    if (added) _entries.emplace_back(it->first, std::move(pValue));
    return added;
  }
  void Set(const std::string& pKey, V pValue) {
    if (V* v = Find(pKey)) *v = std::move(pValue);
    else Add(pKey, std::move(pValue));
  }
  size_t Count() const { return _entries.size(); }
  const std::vector<Entry>& Entries() const { return _entries; }
  void Clear() {
    _entries.clear();
    _index.clear();
  }

 private:
  std::vector<Entry> _entries;
  std::unordered_map<std::string, size_t> _index;
};

using MnIntTable = MnSaveTable<int32_t>;
using MnFloatTable = MnSaveTable<float>;
using MnBoolTable = MnSaveTable<bool>;
using MnStringTable = MnSaveTable<std::optional<std::string>>;  // a value may be absent

struct MnSaveTablesRef {
  MnIntTable& Ints;
  MnFloatTable& Floats;
  MnBoolTable& Bools;
  MnStringTable& Strings;
};

class MnSaveCodec {
 public:
  static constexpr int32_t FILE_END_ID = 170988;
  // A larger file is refused before it is read.
  static constexpr size_t MAX_FILE_BYTES = 16u << 20;

  // The plaintext; an absent string value cannot be written (MnSaveFormatError).
  static std::vector<uint8_t> Write(const MnSaveTablesRef& pTables);
  // Fills the (emptied) tables from the plaintext. Every count and length is checked against the
  // bytes left before anything is allocated; a bad one, a duplicate key or a missing marker throws.
  static void Read(std::span<const uint8_t> pPlain, const MnSaveTablesRef& pTables);

  // The file's bytes, and back.
  static std::vector<uint8_t> Encode(const MnSaveTablesRef& pTables, const MnSaveCipherSettings& pCipher) {
    return MnSaveCipher::Encrypt(Write(pTables), pCipher);
  }
  static void Decode(std::span<const uint8_t> pFile, const MnSaveTablesRef& pTables,
                     const MnSaveCipherSettings& pCipher) {
    Read(MnSaveCipher::Decrypt(pFile, pCipher), pTables);
  }

  // The 7-bit length prefix of a string.
  static void WriteLength(std::vector<uint8_t>& rOut, uint32_t pLength);
  // Bytes that are not UTF-8 become U+FFFD, one per maximal bad subsequence.
  static std::string SanitizeUtf8(std::span<const uint8_t> pBytes);
};

}  // namespace MorvinEngine::Game
