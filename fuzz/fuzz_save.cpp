// Arbitrary bytes into the save loader: every input must end in a loaded save or a load error.
// The first byte picks the way in: odd feeds the rest as a file, even encrypts the rest first so
// that the bytes reach the reader. A save that loads must write back to a file that loads the same.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <span>

#include "engine/game/MnGameSaveCodec.h"

using namespace MorvinEngine::Game;

namespace {
struct Tables {
  MnIntTable ints;
  MnFloatTable floats;
  MnBoolTable bools;
  MnStringTable strings;
  MnSaveTablesRef Ref() { return {ints, floats, bools, strings}; }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const MnSaveCipherSettings cipher;
  std::span<const uint8_t> rest(data + 1, size - 1);
  Tables t;
  try {
    if (data[0] & 1) MnSaveCodec::Decode(rest, t.Ref(), cipher);
    else MnSaveCodec::Decode(MnSaveCipher::Encrypt(rest, cipher), t.Ref(), cipher);
  } catch (const std::exception&) {
    return 0;  // a load error
  }
  std::vector<uint8_t> plain = MnSaveCodec::Write(t.Ref());
  Tables again;
  MnSaveCodec::Decode(MnSaveCipher::Encrypt(plain, cipher), again.Ref(), cipher);
  if (MnSaveCodec::Write(again.Ref()) != plain) std::abort();
  return 0;
}
