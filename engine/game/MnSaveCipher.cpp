/*
 * Turns bytes into DES-CBC ciphertext and back with nettle. Both directions first build a key
 * schedule and a private copy of the vector from the settings, and any failure is thrown as
 * MnSaveCipherError. The vector copy matters because the CBC calls overwrite it as they run.
 */
#include "engine/game/MnSaveCipher.h"

#include <nettle/cbc.h>
#include <nettle/des.h>

#include <cstring>

namespace MorvinEngine::Game {

namespace {
struct Keyed {
  des_ctx ctx;
  uint8_t iv[DES_BLOCK_SIZE];
};

Keyed Prepare(const MnSaveCipherSettings& s) {
  // The sizes are checked first, since des_set_key and memcpy below read 8 bytes through bare
  // pointers.
  if (s.Key.size() != DES_KEY_SIZE) throw MnSaveCipherError("the save key must be 8 characters");
  if (s.Vector.size() != DES_BLOCK_SIZE) throw MnSaveCipherError("the save vector must be 8 characters");
  Keyed k{};
  // nettle refuses the weak DES keys; parity bits are ignored as DES does.
  if (!des_set_key(&k.ctx, reinterpret_cast<const uint8_t*>(s.Key.data())))
    throw MnSaveCipherError("the save key is a weak DES key");
  std::memcpy(k.iv, s.Vector.data(), DES_BLOCK_SIZE);
  return k;
}
}  // namespace

std::vector<uint8_t> MnSaveCipher::Encrypt(std::span<const uint8_t> pPlain, const MnSaveCipherSettings& pSettings) {
  Keyed k = Prepare(pSettings);
  // A whole block is added when the input already fits: 13 bytes get 3 of padding, 16 get 8, so
  // the last byte always tells the count.
  size_t pad = BLOCK - pPlain.size() % BLOCK;  // 1..8
  std::vector<uint8_t> buf(pPlain.size() + pad, static_cast<uint8_t>(pad));
  if (!pPlain.empty()) std::memcpy(buf.data(), pPlain.data(), pPlain.size());
  cbc_encrypt(&k.ctx, reinterpret_cast<nettle_cipher_func*>(des_encrypt), DES_BLOCK_SIZE, k.iv, buf.size(), buf.data(),
              buf.data());
  return buf;
}

std::vector<uint8_t> MnSaveCipher::Decrypt(std::span<const uint8_t> pCipher, const MnSaveCipherSettings& pSettings) {
  Keyed k = Prepare(pSettings);
  if (pCipher.empty() || pCipher.size() % BLOCK != 0)
    throw MnSaveCipherError("the ciphertext is not a whole number of blocks");
  std::vector<uint8_t> buf(pCipher.size());
  cbc_decrypt(&k.ctx, reinterpret_cast<nettle_cipher_func*>(des_decrypt), DES_BLOCK_SIZE, k.iv, buf.size(), buf.data(),
              pCipher.data());
  // The size check above guarantees a last byte to read here.
  uint8_t pad = buf.back();
  bool ok = pad >= 1 && pad <= BLOCK;
  for (size_t i = 0; ok && i < pad; ++i) ok = buf[buf.size() - 1 - i] == pad;
  if (!ok) throw MnSaveCipherError("the padding is invalid");
  buf.resize(buf.size() - pad);
  return buf;
}

}  // namespace MorvinEngine::Game
