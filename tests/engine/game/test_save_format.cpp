/*
 * Pins the save format at byte level: four typed tables are written to a plaintext, which is then
 * encrypted into the file, and both stages are compared with fixed byte arrays. Write and Read
 * handle the plaintext, while Encode and Decode add the cipher step around them. Tables owns the
 * four containers and Ref() hands the codec a view of them, so a Tables object must outlive the
 * call that uses its view. The remaining tests feed hand-built bytes to the reader, the UTF-8
 * cleaner and the cipher to fix what each refuses or repairs.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/game/MnGameSaveCodec.h"
#include "engine/game/MnSaveCipher.h"

using namespace MorvinEngine::Game;
using Bytes = std::vector<uint8_t>;

namespace {
struct Tables {
  MnIntTable ints;
  MnFloatTable floats;
  MnBoolTable bools;
  MnStringTable strings;
  MnSaveTablesRef Ref() { return {ints, floats, bools, strings}; }
};

// One int entry takes 4 bytes of count, 4 of length-prefixed key and 4 of value; three empty
// counts add 12 and the end marker 4, which makes 28 bytes. Padding brings the encrypted form to
// 32.
const Bytes kLngPlain = {0x01, 0x00, 0x00, 0x00, 0x03, 'L',  'N',  'G',  0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                         0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xEC, 0x9B, 0x02, 0x00};
// Made by `openssl enc -des-cbc` with the default key and vector.
const Bytes kLngFile = {0xbb, 0xc8, 0x36, 0xf1, 0xd5, 0xa1, 0x2a, 0xfe, 0x52, 0xb9, 0xb6, 0x07, 0x52, 0xc6, 0x42, 0x68,
                        0xab, 0x0d, 0xf5, 0x67, 0xc6, 0x4b, 0xc6, 0x2f, 0x20, 0x66, 0xf6, 0xa8, 0x9d, 0x31, 0x59, 0xe6};
const Bytes kEmptyFile = {0xa8, 0xe3, 0xd7, 0xea, 0x4b, 0xb9, 0xd8, 0xed, 0x66, 0xf3, 0xff, 0xe8,
                          0xeb, 0x23, 0xad, 0x38, 0x28, 0xdd, 0x4b, 0x2a, 0xd5, 0xba, 0x52, 0xa6};

// Appends the value lowest byte first, independent of the host's byte order. Going through
// uint32_t makes the shifts well defined for negative input, so -1 becomes four 0xFF bytes.
void Int32(Bytes& b, int32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}
}  // namespace

TEST(SaveFormat, OneIntEntryGivesTheExactPlaintextAndFile) {
  Tables t;
  t.ints.Add("LNG", 2);
  EXPECT_EQ(MnSaveCodec::Write(t.Ref()), kLngPlain);
  EXPECT_EQ(MnSaveCodec::Encode(t.Ref(), {}), kLngFile);
  // Spelling out the key and vector checks that they are what the empty braces of Encode stand
  // for.
  EXPECT_EQ(MnSaveCipher::Decrypt(kLngFile, {"9dRoxiqB", "2hWenukS"}), kLngPlain);
  Tables back;
  MnSaveCodec::Decode(kLngFile, back.Ref(), {});
  ASSERT_EQ(back.ints.Count(), 1u);
  EXPECT_EQ(*back.ints.Find("LNG"), 2);
}

TEST(SaveFormat, EmptySaveIsTwentyBytesPlainAndTwentyFourInTheFile) {
  Tables t;
  Bytes plain = MnSaveCodec::Write(t.Ref());
  ASSERT_EQ(plain.size(), 20u);
  // The last four bytes are the end marker 170988, or 0x00029BEC, stored lowest byte first.
  EXPECT_EQ(Bytes(plain.end() - 4, plain.end()), (Bytes{0xEC, 0x9B, 0x02, 0x00}));
  EXPECT_EQ(MnSaveCodec::Encode(t.Ref(), {}), kEmptyFile);
}

TEST(SaveFormat, LengthPrefixIsSevenBitVariableLength) {
  // Each byte carries seven bits, lowest group first, and its top bit says that another byte
  // follows. For 200 the low group is 72, written as 0xC8 with the top bit set, and the rest, 200
  // >> 7, is 1.
  struct Case {
    uint32_t length;
    Bytes prefix;
  } cases[] = {{0, {0x00}}, {127, {0x7F}}, {128, {0x80, 0x01}}, {200, {0xC8, 0x01}}, {16384, {0x80, 0x80, 0x01}}};
  for (auto& c : cases) {
    Bytes out;
    MnSaveCodec::WriteLength(out, c.length);
    EXPECT_EQ(out, c.prefix) << c.length;
  }
  Tables t;
  t.strings.Add("S", std::string(200, 'x'));
  // Strings come last, so the value's prefix starts at 12 + 4 + 2 = 18.
  Bytes plain = MnSaveCodec::Write(t.Ref());
  // three empty counts, the string count, the key "S", then the value's prefix
  EXPECT_EQ(plain[18], 0xC8);
  EXPECT_EQ(plain[19], 0x01);
  Tables back;
  MnSaveCodec::Read(plain, back.Ref());
  // The first dereference reaches the stored entry, the second unwraps the optional text in it.
  EXPECT_EQ(**back.strings.Find("S"), std::string(200, 'x'));
}

TEST(SaveFormat, AllFourTablesRoundTripInOrder) {
  Tables t;
  t.ints.Add("b", -7);
  t.ints.Add("a", 1 << 30);
  t.floats.Add("f", 0.1f);
  t.bools.Add("t", true);
  t.bools.Add("n", false);
  t.strings.Add("s", std::string("caf\xC3\xA9"));
  // Empty text is a legal value and must survive the trip, unlike the absent text in the next
  // test.
  t.strings.Add("e", std::string());
  // The key "b" is also in the int table: keys need to be unique within one table, not across
  // them.
  t.strings.Add("b", std::string("same key as an int"));
  Tables back;
  MnSaveCodec::Decode(MnSaveCodec::Encode(t.Ref(), {}), back.Ref(), {});
  EXPECT_EQ(back.ints.Entries(), t.ints.Entries());
  EXPECT_EQ(back.floats.Entries(), t.floats.Entries());
  EXPECT_EQ(back.bools.Entries(), t.bools.Entries());
  EXPECT_EQ(back.strings.Entries(), t.strings.Entries());
}

TEST(SaveFormat, AbsentTextCannotBeWritten) {
  Tables t;
  t.strings.Add("VER", std::nullopt);
  EXPECT_THROW(MnSaveCodec::Write(t.Ref()), MnSaveFormatError);
}

TEST(SaveFormat, ReaderRefusesBadCountsLengthsKeysAndMarkers) {
  auto empty = [](int32_t ints) {
    Bytes b;
    Int32(b, ints);
    return b;
  };
  // Completes a body with three empty tables and a marker, so that a case is wrong in just the
  // part it names.
  auto tail = [](Bytes b, int32_t marker = 170988) {
    for (int i = 0; i < 3; ++i) Int32(b, 0);
    Int32(b, marker);
    return b;
  };
  Bytes dup = empty(2);
  for (int i = 0; i < 2; ++i) {
    dup.insert(dup.end(), {0x01, 'k'});
    Int32(dup, i);
  }
  // An int entry needs at least 5 bytes, one for an empty key's prefix and four for the value. A
  // count of 5 therefore asks for 25 bytes where tail leaves 16.
  struct Case {
    const char* name;
    Bytes plain;
  } cases[] = {
      {"empty", {}},
      {"negative count", tail(empty(-1))},
      {"count larger than the bytes left", tail(empty(0x7FFFFFFF))},
      {"count just above what fits", tail(empty(5))},
      {"length past the end", tail([&] {
         Bytes b = empty(1);
         b.insert(b.end(), {0x7F, 'a'});
         return b;
       }())},
      {"length prefix of six bytes", tail([&] {
         // Five groups of seven bits already cover a 32-bit length, so a fifth byte that still
         // announces another one is refused.
         Bytes b = empty(1);
         b.insert(b.end(), {0x80, 0x80, 0x80, 0x80, 0x80, 0x00});
         return b;
       }())},
      {"negative length", tail([&] {
         // Four groups of ones give 28 bits and 0x0F the last four, so the length reads as -1 when
         // taken as signed.
         Bytes b = empty(1);
         b.insert(b.end(), {0xFF, 0xFF, 0xFF, 0xFF, 0x0F});
         return b;
       }())},
      {"duplicate key", tail(dup)},
      {"marker off by one", tail(empty(0), 170989)},
      {"marker cut short", Bytes(kLngPlain.begin(), kLngPlain.end() - 2)},
      {"ends before the marker", Bytes(kLngPlain.begin(), kLngPlain.end() - 4)},
  };
  for (auto& c : cases) {
    Tables t;
    EXPECT_ANY_THROW(MnSaveCodec::Read(c.plain, t.Ref())) << c.name;
  }
  Tables t;
  // A wrong marker has its own exception type, which the loop above does not check.
  EXPECT_THROW(MnSaveCodec::Read(tail(empty(0), 170987), t.Ref()), UncompleteFileException);
}

TEST(SaveFormat, ReaderAcceptsNonZeroBoolsAndIgnoresBytesAfterTheMarker) {
  Bytes b;
  Int32(b, 0);
  Int32(b, 0);
  Int32(b, 1);
  // The third count belongs to the bool table; its one entry has key "B" and the value byte 0x7F,
  // which must read as true.
  b.insert(b.end(), {0x01, 'B', 0x7F});
  Int32(b, 0);
  Int32(b, 170988);
  b.insert(b.end(), {0xDE, 0xAD});
  Tables t;
  MnSaveCodec::Read(b, t.Ref());
  EXPECT_TRUE(*t.bools.Find("B"));
}

TEST(SaveFormat, InvalidUtf8BecomesReplacementCharacters) {
  // A lead byte with valid continuations is replaced as one unit, so E2 82 before 'x' gives one
  // replacement. ED does not allow A0 after it, so in the surrogate case the three bytes fail one
  // by one and give three.
  struct Case {
    Bytes in;
    // The expected literal is split before "b" because b is a hex digit and would otherwise be
    // read as part of the \xBD escape.
    std::string out;
  } cases[] = {
      {{'a', 0xFF, 'b'},
       "a\xEF\xBF\xBD"
       "b"},
      {{0xC3}, "\xEF\xBF\xBD"},  // cut short
      {{0xE2, 0x82, 'x'},
       "\xEF\xBF\xBD"
       "x"},                                                         // one replacement for the maximal bad part
      {{0xED, 0xA0, 0x80}, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
      {{0xE2, 0x82, 0xAC}, "\xE2\x82\xAC"},
  };
  for (auto& c : cases) EXPECT_EQ(MnSaveCodec::SanitizeUtf8(c.in), c.out);
}

TEST(SaveCipher, PadsEveryLengthAndRefusesBadInput) {
  // Padding adds 1 to 8 bytes, so a full block gains another: n = 7 gives 8 bytes, n = 8 gives 16,
  // and n = 0 still gives 8. That is why empty ciphertext is refused below.
  for (size_t n = 0; n <= 17; ++n) {
    Bytes plain(n, 0x5A);
    Bytes c = MnSaveCipher::Encrypt(plain, {});
    EXPECT_EQ(c.size(), (n / 8 + 1) * 8);
    EXPECT_EQ(MnSaveCipher::Decrypt(c, {}), plain);
  }
  EXPECT_THROW(MnSaveCipher::Decrypt({}, {}), MnSaveCipherError);
  EXPECT_THROW(MnSaveCipher::Decrypt(Bytes(kLngFile.begin(), kLngFile.end() - 1), {}), MnSaveCipherError);
  // This key has the required eight characters, so the refusal has to come from the decrypted
  // result. The two calls after it fail on the length of the key and of the vector.
  EXPECT_THROW(MnSaveCipher::Decrypt(kLngFile, {"otherKey", "2hWenukS"}), MnSaveCipherError);
  EXPECT_THROW(MnSaveCipher::Encrypt(kLngPlain, {"short", "2hWenukS"}), MnSaveCipherError);
  EXPECT_THROW(MnSaveCipher::Encrypt(kLngPlain, {"9dRoxiqB", "toolongvector"}), MnSaveCipherError);
}
