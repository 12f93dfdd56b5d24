#pragma once
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace MorvinEngine::Game {

// The DES key and vector of the save files: 8 ASCII characters each, used as their byte values.
struct MnSaveCipherSettings {
  std::string Key = "9dRoxiqB";
  std::string Vector = "2hWenukS";

  template <typename F> static void Describe(F& f) {
    f.Field("Key", &MnSaveCipherSettings::Key);
    f.Field("Vector", &MnSaveCipherSettings::Vector);
  }
};

// A key or vector of the wrong size, or ciphertext that does not decrypt to well-padded data.
class MnSaveCipherError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// DES in CBC mode with PKCS#7 padding; a fresh cipher state for every call.
class MnSaveCipher {
 public:
  static constexpr size_t BLOCK = 8;
  static std::vector<uint8_t> Encrypt(std::span<const uint8_t> pPlain, const MnSaveCipherSettings& pSettings);
  static std::vector<uint8_t> Decrypt(std::span<const uint8_t> pCipher, const MnSaveCipherSettings& pSettings);
};

}  // namespace MorvinEngine::Game
