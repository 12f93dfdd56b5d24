/*
 * Turns RGB565 frames into palette indices and writes them as a looping GIF through giflib.
 * Quantize565 dithers a frame with tables built once, and Color gives the matching palette that
 * Open puts in the header. The calls go Open, then AddFrame per frame, then Close. giflib hands
 * its bytes to Output, which gathers them in a buffer that Flush writes to the descriptor. The
 * first write error is remembered and makes every later step fail.
 */
#include "platform/services/GifWriter.h"

#include <gif_lib.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/device/AtomicFile.h"

namespace GifPalette {

namespace {
// 6 * 7 * 6 levels give 252 colours, few enough for a one-byte index.
constexpr int kR = 6, kG = 7, kB = 6;
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// Per dither threshold and source value: the channel's level, premultiplied by its palette stride.
struct Tables {
  uint8_t r[16][32], g[16][64], b[16][32];
  Tables() {
    for (int t = 0; t < 16; ++t) {
      // The offset runs from -0.469 to +0.469 of a level, always less than half, so 0 and 255 keep
      // their exact end levels.
      float d = (t + 0.5f) / 16.0f - 0.5f;
      // Rounds to the nearest level after shifting by d. For v8 = 24 and 6 levels the value is
      // 0.47: thresholds 8 to 15 give level 1 and the others 0, so a flat area averages about half
      // a level.
      auto level = [d](int v8, int levels) {
        int l = static_cast<int>(std::floor(v8 * (levels - 1) / 255.0f + 0.5f + d));
        return l < 0 ? 0 : l > levels - 1 ? levels - 1 : l;
      };
      for (int v = 0; v < 32; ++v) {
        // The top bits are repeated below, so 31 widens to 255 and not 248.
        int v8 = (v << 3) | (v >> 2);
        r[t][v] = static_cast<uint8_t>(level(v8, kR) * kG * kB);
        b[t][v] = static_cast<uint8_t>(level(v8, kB));
      }
      for (int v = 0; v < 64; ++v) g[t][v] = static_cast<uint8_t>(level((v << 2) | (v >> 4), kG) * kB);
    }
  }
};
const Tables& GetTables() {
  static const Tables t;
  return t;
}
}  // namespace

// Undoes the index sum: 100 splits into red 2, green 2 and blue 4, which scale to 0x6655CC. An
// index outside the palette gives black.
uint32_t Color(int pIndex) {
  if (pIndex < 0 || pIndex >= kColors) return 0;
  int r = pIndex / (kG * kB), g = pIndex / kB % kG, b = pIndex % kB;
  auto scale = [](int l, int levels) { return static_cast<uint32_t>(std::lround(l * 255.0 / (levels - 1))); };
  return scale(r, kR) << 16 | scale(g, kG) << 8 | scale(b, kB);
}

// pPitch counts pixels, not bytes, and the output rows are packed without gaps. The threshold
// depends only on the position, so a pixel that does not change keeps its index from frame to
// frame and still areas do not flicker.
void Quantize565(const uint16_t* pSrc, int pWidth, int pHeight, int pPitch, uint8_t* pDst) {
  const Tables& t = GetTables();
  for (int y = 0; y < pHeight; ++y) {
    const uint16_t* s = pSrc + static_cast<size_t>(y) * pPitch;
    uint8_t* d = pDst + static_cast<size_t>(y) * pWidth;
    const int* row = kBayer[y & 3];
    for (int x = 0; x < pWidth; ++x) {
      uint16_t p = s[x];
      int th = row[x & 3];
      // The table values already carry their strides, so the sum is the index; the largest is 210
      // + 36 + 5 = 251.
      d[x] = static_cast<uint8_t>(t.r[th][p >> 11] + t.g[th][(p >> 5) & 63] + t.b[th][p & 31]);
    }
  }
}

}  // namespace GifPalette

GifWriter::~GifWriter() {
  if (_gif) {
    int err = 0;
    EGifCloseFile(_gif, &err);
  }
}

namespace {
constexpr size_t kBufferBytes = size_t{64} << 10;
}  // namespace

// giflib's write callback, which finds its writer through UserData. Returning 0 tells giflib that
// nothing was written. The buffer is emptied before a block that would overfill it.
int GifWriter::Output(GifFileType* pGif, const unsigned char* pData, int pLength) {
  auto* self = static_cast<GifWriter*>(pGif->UserData);
  if (self->_writeFailed) return 0;
  std::vector<uint8_t>& buffer = self->_buffer;
  if (buffer.size() + static_cast<size_t>(pLength) > kBufferBytes && !self->Flush()) return 0;
  buffer.insert(buffer.end(), pData, pData + pLength);
  return pLength;
}

bool GifWriter::Flush() {
  if (!_writeFailed && !AtomicFile::WriteAll(_fd, reinterpret_cast<const char*>(_buffer.data()), _buffer.size())) {
    _error = std::string("write failed: ") + std::strerror(errno);
    _writeFailed = true;
  }
  // Cleared on failure too: later output is refused anyway, and errno's text is already in _error.
  _buffer.clear();
  return !_writeFailed;
}

bool GifWriter::Fail(const char* pWhat, int pCode) {
  // The first error wins, so the disk's own reason is not replaced by giflib's general one that
  // follows from it.
  if (_error.empty()) _error = std::string(pWhat) + ": " + (GifErrorString(pCode) ? GifErrorString(pCode) : "error");
  return false;
}

bool GifWriter::Open(int pFd, int pWidth, int pHeight) {
  _fd = pFd;
  _buffer.reserve(kBufferBytes);
  _width = pWidth;
  _height = pHeight;
  int err = 0;
  _gif = EGifOpen(this, &GifWriter::Output, &err);
  if (!_gif) return Fail("cannot start the GIF", err);
  // Selects GIF89a, the version that has the extension blocks used for looping and delays.
  EGifSetGifVersion(_gif, true);

  // giflib wants a power of two, so the map has 256 entries and those past the palette stay black.
  std::array<GifColorType, 256> colors{};
  for (int i = 0; i < GifPalette::kColors; ++i) {
    uint32_t c = GifPalette::Color(i);
    colors[i] =
        GifColorType{static_cast<GifByteType>(c >> 16), static_cast<GifByteType>(c >> 8), static_cast<GifByteType>(c)};
  }
  ColorMapObject* map = GifMakeMapObject(256, colors.data());
  if (!map) return Fail("cannot make the palette", E_GIF_ERR_NOT_ENOUGH_MEM);
  int rc = EGifPutScreenDesc(_gif, pWidth, pHeight, 8, 0, map);
  // giflib has made its own copy of the map by now.
  GifFreeMapObject(map);
  if (rc != GIF_OK) return Fail("cannot write the header", _gif->Error);

  // Application extension NETSCAPE2.0: loop count 0 = forever.
  static const GifByteType loop[3] = {1, 0, 0};
  if (EGifPutExtensionLeader(_gif, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
      EGifPutExtensionBlock(_gif, 11, "NETSCAPE2.0") != GIF_OK || EGifPutExtensionBlock(_gif, 3, loop) != GIF_OK ||
      EGifPutExtensionTrailer(_gif) != GIF_OK)
    return Fail("cannot write the loop extension", _gif->Error);
  // The header may still sit in the buffer, so true does not mean that it has reached the file.
  return !_writeFailed;
}

bool GifWriter::AddFrame(const uint8_t* pIndices, int pDelayHundredths) {
  if (!_gif) return false;
  GraphicsControlBlock gcb{};
  // Each frame covers the whole picture without transparency, so it can simply be drawn over the
  // last one.
  gcb.DisposalMode = DISPOSE_DO_NOT;
  gcb.UserInputFlag = false;
  gcb.DelayTime = pDelayHundredths;
  gcb.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType ext[4];
  size_t len = EGifGCBToExtension(&gcb, ext);
  if (EGifPutExtension(_gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(len), ext) != GIF_OK)
    return Fail("cannot write a frame delay", _gif->Error);
  if (EGifPutImageDesc(_gif, 0, 0, _width, _height, false, nullptr) != GIF_OK)
    return Fail("cannot write a frame", _gif->Error);
  // giflib takes a non-const line; it only reads it.
  if (EGifPutLine(_gif, const_cast<GifPixelType*>(pIndices), _width * _height) != GIF_OK)
    return Fail("cannot write a frame", _gif->Error);
  return !_writeFailed;
}

bool GifWriter::Close() {
  if (!_gif) return false;
  int err = 0;
  int rc = EGifCloseFile(_gif, &err);
  // Cleared before the result is checked, so the destructor does not close it a second time.
  _gif = nullptr;
  if (rc != GIF_OK) return Fail("cannot finish the GIF", err);
  // Closing sends the GIF's trailer through Output, so the last flush has to come after it. The
  // descriptor is left open.
  return Flush();
}
