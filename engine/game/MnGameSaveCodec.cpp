/*
 * Turns the four save tables into a flat byte sequence and back. Write puts each table as a count
 * followed by key and value pairs, then the end marker; Read must take them in the same order,
 * since nothing in the bytes names a table or a type. Reading goes through one Reader whose
 * position is shared by the table loops, and bad data surfaces as an exception.
 */
#include "engine/game/MnGameSaveCodec.h"

#include <bit>
#include <limits>

namespace MorvinEngine::Game {

namespace {

void PutInt32(std::vector<uint8_t>& out, int32_t v) {
  // Low byte first whatever the machine: 170988 (0x29BEC) becomes EC 9B 02 00.
  auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

void PutString(std::vector<uint8_t>& out, const std::string& s) {
  if (s.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    throw MnSaveFormatError("a text is too long to be saved");
  MnSaveCodec::WriteLength(out, static_cast<uint32_t>(s.size()));
  out.insert(out.end(), s.begin(), s.end());
}

void PutCount(std::vector<uint8_t>& out, size_t n) {
  if (n > static_cast<size_t>(std::numeric_limits<int32_t>::max())) throw MnSaveFormatError("too many entries");
  PutInt32(out, static_cast<int32_t>(n));
}

// Each read checks the bytes left before it moves _pos, so _pos never passes the end and Left()
// cannot wrap around.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> d) : _d(d) {}
  size_t Left() const { return _d.size() - _pos; }
  bool Has(size_t n) const { return Left() >= n; }
  void Need(size_t n) const {
    if (!Has(n)) throw MnSaveFormatError("the data ends early");
  }
  int32_t Int32() {
    Need(4);
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(_d[_pos + i]) << (8 * i);
    _pos += 4;
    return static_cast<int32_t>(u);
  }
  float Float() { return std::bit_cast<float>(Int32()); }
  bool Bool() {
    Need(1);
    return _d[_pos++] != 0;
  }
  // A count of entries that each take at least pMinBytes.
  size_t Count(size_t pMinBytes) {
    int32_t n = Int32();
    if (n < 0) throw MnSaveFormatError("a negative count");
    // Dividing avoids an overflowing product: with 12 bytes left and 5 per entry, a count of 3 is
    // refused.
    if (static_cast<size_t>(n) > Left() / pMinBytes) throw MnSaveFormatError("a count larger than the data left");
    return static_cast<size_t>(n);
  }
  std::string String() {
    uint32_t len = 0;
    for (int i = 0;; ++i) {
      Need(1);
      uint8_t b = _d[_pos++];
      // Four bytes have given 28 bits, so the fifth may only add 4; the limit also refuses a
      // continuation bit.
      if (i == 4) {
        if (b > 0x0F) throw MnSaveFormatError("a text length runs past 5 bytes");
        len |= static_cast<uint32_t>(b) << 28;
        break;
      }
      len |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
      if (!(b & 0x80)) break;
    }
    if (len > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()))
      throw MnSaveFormatError("a negative text length");
    if (len > Left()) throw MnSaveFormatError("a text runs past the end of the data");
    std::string s = MnSaveCodec::SanitizeUtf8(_d.subspan(_pos, len));
    _pos += len;
    return s;
  }

 private:
  std::span<const uint8_t> _d;
  size_t _pos = 0;
};

template <typename V, typename ReadValue>
void ReadTable(Reader& r, MnSaveTable<V>& table, size_t minValueBytes, ReadValue readValue) {
  size_t n = r.Count(1 + minValueBytes);  // the shortest key is one byte
  for (size_t i = 0; i < n; ++i) {
    std::string key = r.String();
    V value = readValue();
    // Keys are compared after String() has replaced bad UTF-8, not as raw bytes.
    if (!table.Add(std::move(key), std::move(value))) throw MnSaveFormatError("a key occurs twice in one table");
  }
}

}  // namespace

// Seven bits per byte, lowest first, with the high bit set while more follow: 300 becomes AC 02.
void MnSaveCodec::WriteLength(std::vector<uint8_t>& rOut, uint32_t pLength) {
  while (pLength >= 0x80) {
    rOut.push_back(static_cast<uint8_t>(pLength | 0x80));
    pLength >>= 7;
  }
  rOut.push_back(static_cast<uint8_t>(pLength));
}

std::vector<uint8_t> MnSaveCodec::Write(const MnSaveTablesRef& t) {
  std::vector<uint8_t> out;
  PutCount(out, t.Ints.Count());
  for (auto& [k, v] : t.Ints.Entries()) {
    PutString(out, k);
    PutInt32(out, v);
  }
  PutCount(out, t.Floats.Count());
  for (auto& [k, v] : t.Floats.Entries()) {
    PutString(out, k);
    // Stores the bit pattern, so Float() restores the same value without rounding.
    PutInt32(out, std::bit_cast<int32_t>(v));
  }
  PutCount(out, t.Bools.Count());
  for (auto& [k, v] : t.Bools.Entries()) {
    PutString(out, k);
    out.push_back(v ? 1 : 0);
  }
  PutCount(out, t.Strings.Count());
  for (auto& [k, v] : t.Strings.Entries()) {
    // The format has no mark for an absent value, and writing an empty text instead would load
    // back as a present one.
    if (!v) throw MnSaveFormatError("the text \"" + k + "\" has no value and cannot be saved");
    PutString(out, k);
    PutString(out, *v);
  }
  PutInt32(out, FILE_END_ID);
  return out;
}

void MnSaveCodec::Read(std::span<const uint8_t> pPlain, const MnSaveTablesRef& t) {
  // The tables are emptied before parsing, so a throw part way leaves them partly filled and the
  // caller has to reset them.
  t.Ints.Clear();
  t.Floats.Clear();
  t.Bools.Clear();
  t.Strings.Clear();
  Reader r(pPlain);
  ReadTable(r, t.Ints, 4, [&] { return r.Int32(); });
  ReadTable(r, t.Floats, 4, [&] { return r.Float(); });
  ReadTable(r, t.Bools, 1, [&] { return r.Bool(); });
  ReadTable(r, t.Strings, 1, [&] { return std::optional<std::string>(r.String()); });
  // Has(4) comes first so that data ending here is reported as a missing marker, not as a format
  // error from Int32().
  if (!r.Has(4) || r.Int32() != FILE_END_ID) throw UncompleteFileException();
}

std::string MnSaveCodec::SanitizeUtf8(std::span<const uint8_t> s) {
  static constexpr char kReplacement[] = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(s.size());
  size_t i = 0, n = s.size();
  while (i < n) {
    uint8_t b = s[i];
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    int need = 0;
    // These bounds apply to the second byte only. The special leads narrow them to refuse overlong
    // forms (E0, F0), surrogates (ED) and values above U+10FFFF (F4); later bytes return to
    // 80..BF.
    uint8_t lo = 0x80, hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) need = 1;
    else if (b == 0xE0) {
      need = 2;
      lo = 0xA0;
    } else if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF) need = 2;
    else if (b == 0xED) {
      need = 2;
      hi = 0x9F;
    } else if (b == 0xF0) {
      need = 3;
      lo = 0x90;
    } else if (b >= 0xF1 && b <= 0xF3) need = 3;
    else if (b == 0xF4) {
      need = 3;
      hi = 0x8F;
    }
    size_t j = i + 1;
    int k = 0;
    for (; k < need && j < n; ++k, ++j) {
      if (s[j] < lo || s[j] > hi) break;
      lo = 0x80;
      hi = 0xBF;
    }
    if (need > 0 && k == need) out.append(reinterpret_cast<const char*>(s.data() + i), j - i);
    else out += kReplacement;
    // Resumes at the byte that broke the sequence, which may be valid itself: E2 82 41 gives one
    // replacement, then "A".
    i = j;
  }
  return out;
}

}  // namespace MorvinEngine::Game
