#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct GifFileType;

// Colour reduction for GIF frames: a fixed 6x7x6 palette (252 colours) with 4x4 ordered dithering.
namespace GifPalette {
constexpr int kColors = 252;
// Palette entry i as 0xRRGGBB.
uint32_t Color(int pIndex);
// RGB565 pixels to palette indices (pitch in pixels of the source).
void Quantize565(const uint16_t* pSrc, int pWidth, int pHeight, int pPitch, uint8_t* pDst);
}  // namespace GifPalette

// Writes an animated, looping GIF of palette-index frames to an open file descriptor, through a buffer
// of its own (giflib hands over a few bytes at a time). Not thread-bound: one writer may live on a worker
// thread.
class GifWriter {
 public:
  GifWriter() = default;
  GifWriter(const GifWriter&) = delete;
  GifWriter& operator=(const GifWriter&) = delete;
  ~GifWriter();

  // Writes the header, the global palette and the endless-loop extension.
  bool Open(int pFd, int pWidth, int pHeight);
  // One frame shown for pDelayHundredths of a second.
  bool AddFrame(const uint8_t* pIndices, int pDelayHundredths);
  // Writes the trailer. The descriptor stays open (the caller syncs and closes it).
  bool Close();
  const std::string& Error() const { return _error; }

 private:
  bool Fail(const char* pWhat, int pCode);
  bool Flush();  // false once a write failed
  GifFileType* _gif = nullptr;
  int _fd = -1;
  int _width = 0, _height = 0;
  bool _writeFailed = false;
  std::string _error;
  std::vector<uint8_t> _buffer;
  static int Output(GifFileType* pGif, const unsigned char* pData, int pLength);
};
