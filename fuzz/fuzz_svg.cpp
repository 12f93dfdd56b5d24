// Arbitrary bytes as a sprite's SVG file: every input loads or is refused, and a loaded sprite has a
// sane size and draws at a small size without being drawn at the size it declares.
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartHeadless();
  Renderer::Install();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Two names in turn: the loader remembers the files it could not read by their size and time.
  static unsigned n = 0;
  std::filesystem::path file = fuzz::Folder() / ("input" + std::to_string(n++ % 2) + ".svg");
  fuzz::WriteFile(file, data, size);
  std::shared_ptr<Sprite> sprite = Sprite::LoadFile("input.svg", file);
  if (!sprite) return 0;
  if (sprite->PixelWidth() < 1 || sprite->PixelHeight() < 1 || sprite->PixelWidth() > 4096 ||
      sprite->PixelHeight() > 4096)
    std::abort();
  sprite->TextureFor(32, 32);
  return 0;
}
