// Arbitrary bytes as a WAV file: every input gives a clip, empty when it cannot be read, and a clip
// with samples has a sane format.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "FuzzSupport.h"
#include "platform/audio/AudioClip.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartHeadless();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  auto clip = AudioClip::FromWav("fuzz.wav", bytes);
  if (!clip) std::abort();
  if (clip->IsValid() && (clip->Channels() < 1 || clip->Channels() > 2 || clip->Frequency() <= 0 ||
                          clip->Data().size() % static_cast<size_t>(clip->Channels()) != 0))
    std::abort();
  return 0;
}
