#include "platform/services/FrameRecorder.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawTape.h"
#include "platform/render/FrameDeveloper.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/device/AtomicFile.h"
#include "platform/services/GifWriter.h"

VK_REGISTER_TYPE(FrameRecorder);

namespace {
constexpr size_t kMaxRingBytes = size_t{256} << 20;

void BuildMap(std::vector<int>* pMaps, int pSrc, int pDst) {
  pMaps[0].resize(pDst);
  pMaps[1].resize(pDst);
  for (int i = 0; i < pDst; ++i) {
    // Two samples per kept pixel, a quarter and three quarters across its footprint.
    int a = static_cast<int>((i + 0.25) * pSrc / pDst);
    int b = static_cast<int>((i + 0.75) * pSrc / pDst);
    pMaps[0][i] = std::min(a, pSrc - 1);
    pMaps[1][i] = std::min(b, pSrc - 1);
  }
}
}  // namespace

FrameRecorder::FrameRecorder() = default;

FrameRecorder::~FrameRecorder() {
  DetachFromCamera();
  CancelSave();
  MakeTextures();
  StopPrefault();
  FrameDeveloper::GiveBack(std::move(_developer));
}

void FrameRecorder::Awake() {
  _camera = Ref<Camera>(GetComponent<Camera>());
  if (_camera) {
    _frameHandler = Renderer::Get().OnFrameDrawn.Add(this, [this] { OnCameraFrame(); });
    _lostHandler = DrawTape::RendererEnding().Add(this, [this] { DevelopAll(); });
  }
}

void FrameRecorder::DetachFromCamera() {
  if (_frameHandler) Renderer::Get().OnFrameDrawn.Remove(_frameHandler);
  if (_lostHandler) DrawTape::RendererEnding().Remove(_lostHandler);
  _frameHandler = _lostHandler = 0;
  _camera.Reset();
}

bool FrameRecorder::TakesCameraFrames() const {
  return _state == RecorderState::Recording && !IsSaving() && _camera && _camera->IsActiveAndEnabled();
}

void FrameRecorder::OnCameraFrame() {
  if (!TakesCameraFrames() || _capacity == 0 || !TakeDue()) return;
  auto t0 = std::chrono::steady_clock::now();
  if (!_target) _target = std::make_shared<RenderTexture>(_width, _height);
  _target->Resize(_width, _height);
  MakeTextures();
  _tapes[_head].Take(*_camera.Get(), _target);
  _taped[_head] = true;
  Advance();
  _lastCaptureSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

FrameDeveloper* FrameRecorder::Developer() const {
  if (!_developer || _developer->Width() != _width || _developer->Height() != _height) {
    FrameDeveloper::GiveBack(std::move(_developer));
    _developer = FrameDeveloper::Take(_width, _height);
  }
  return _developer->Ready() ? _developer.get() : nullptr;
}

void FrameRecorder::DevelopInto(int pSlot) const {
  uint16_t* dst = _ring.get() + static_cast<size_t>(pSlot) * _width * _height;
  if (_developer->Develop(_tapes[pSlot])) Fill(dst, _developer->Pixels(), _width, _height, _developer->Pitch(), true);
  else std::fill(dst, dst + static_cast<size_t>(_width) * _height, uint16_t{0});
}

void FrameRecorder::Develop(int pSlot) const { DevelopSlots(&pSlot, 1); }

void FrameRecorder::DevelopSlots(const int* pSlots, size_t pCount) const {
  if (!_taped) return;
  if (_worker.joinable()) {  // the save's worker develops every kept frame: each is waited for
    for (size_t i = 0; i < pCount; ++i)
      if (_taped[pSlots[i]]) _ready[pSlots[i]].wait(0, std::memory_order_acquire);
    return;
  }
  FrameDeveloper* developer = Developer();
  if (developer) developer->BeginBatch();
  for (size_t i = 0; i < pCount; ++i) {
    int slot = pSlots[i];
    if (!_taped[slot]) continue;
    _taped[slot] = false;
    DrawTape& tape = _tapes[slot];
    if (developer && tape.Playable()) {
      developer->Adopt(tape);
      DevelopInto(slot);
    } else {
      uint16_t* dst = _ring.get() + static_cast<size_t>(slot) * _width * _height;
      std::fill(dst, dst + static_cast<size_t>(_width) * _height, uint16_t{0});
    }
    tape.Clear();
  }
}

void FrameRecorder::DevelopAll() const {
  std::vector<int> slots(_capacity);
  for (int i = 0; i < _capacity; ++i) slots[i] = i;
  DevelopSlots(slots.data(), slots.size());
}

// Once the worker is joined: the frames it developed are kept as pixels only.
void FrameRecorder::TakeBackDeveloped() {
  if (!_ready) return;
  for (int i = 0; i < _capacity; ++i) {
    if (_ready[i].load(std::memory_order_acquire) == 0) continue;
    _ready[i].store(0, std::memory_order_relaxed);
    if (!_taped[i]) continue;
    _taped[i] = false;
    _tapes[i].Clear();
  }
}

void FrameRecorder::Start() {
  if (RecordOnStart) Record();
}

void FrameRecorder::Update() { Poll(); }

void FrameRecorder::OnDestroy() {
  DetachFromCamera();
  CancelSave();
  MakeTextures();
}

void FrameRecorder::Allocate() {
  MakeTextures();
  int rate = FrameRate;
  if (rate != 25 && rate != 50) {
    Log::Warning("frame recorder: frame rate " + std::to_string(FrameRate) + " is not 25 or 50, using 25");
    rate = 25;
  }
  int w = std::clamp(Width, 8, 1920), h = std::clamp(Height, 8, 1080);
  double seconds = std::clamp(static_cast<double>(Seconds), 0.04, 60.0);
  int capacity = std::max(1, static_cast<int>(std::lround(seconds * rate)));
  size_t frameBytes = static_cast<size_t>(w) * h * sizeof(uint16_t);
  if (frameBytes * capacity > kMaxRingBytes) {
    capacity = std::max(1, static_cast<int>(kMaxRingBytes / frameBytes));
    Log::Warning("frame recorder: ring limited to " + std::to_string(capacity) + " frames");
  }
  _rate = rate;
  _width = w;
  _height = h;
  _capacity = capacity;
  size_t need = static_cast<size_t>(w) * h * capacity;
  if (_ringSize != need) {
    StopPrefault();
    _ring.reset();
    _ring = std::make_unique_for_overwrite<uint16_t[]>(need);
    _ringSize = need;
    _prefaulted = false;
  }
  if (_camera) {
    _tapes = std::make_unique<DrawTape[]>(static_cast<size_t>(capacity));
    _taped = std::make_unique<bool[]>(static_cast<size_t>(capacity));
    _ready = std::make_unique<std::atomic<uint8_t>[]>(static_cast<size_t>(capacity));
    for (int i = 0; i < capacity; ++i) _tapes[i].Reserve(256, 1024);  // a busy round's frame, grown if need be
  }
  _mapSrcW = _mapSrcH = 0;
  _head = _count = 0;
}

void FrameRecorder::Record() {
  if (_state == RecorderState::Recording) return;
  if (_state == RecorderState::Stopped) {
    if (IsSaving()) CancelSave();
    Allocate();
  }
  _state = RecorderState::Recording;
  _nextDue = Time::UnscaledTime();
}

void FrameRecorder::Pause() {
  if (_state == RecorderState::Recording) _state = RecorderState::Paused;
}

void FrameRecorder::Stop() {
  CancelSave();
  _state = RecorderState::Stopped;
  FreeRing();
}

// Once the main thread writes pixels into the ring, the ring's pages are made on a thread of their own,
// so that the frames that follow do not take a page fault each 4 KiB there; their contents are left
// alone. Camera frames are written where they are developed, often never: their pages come as they do.
void FrameRecorder::StartPrefault() {
  if (_prefaulted) return;
  _prefaulted = true;
#ifdef MADV_POPULATE_WRITE
  const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  uintptr_t begin = (reinterpret_cast<uintptr_t>(_ring.get()) + page - 1) & ~(page - 1);
  uintptr_t end = (reinterpret_cast<uintptr_t>(_ring.get() + _ringSize)) & ~(page - 1);
  if (end <= begin) return;
  _stopPrefault.store(false, std::memory_order_relaxed);
  _prefault = std::thread([this, begin, end] {
    constexpr uintptr_t kStep = uintptr_t{1} << 20;  // a stop is seen within a megabyte
    for (uintptr_t at = begin; at < end && !_stopPrefault.load(std::memory_order_relaxed); at += kStep)
      if (madvise(reinterpret_cast<void*>(at), std::min(kStep, end - at), MADV_POPULATE_WRITE) != 0) break;
  });
#endif
}

void FrameRecorder::StopPrefault() {
  if (!_prefault.joinable()) return;
  _stopPrefault.store(true, std::memory_order_relaxed);
  _prefault.join();
}

void FrameRecorder::FreeRing() {
  MakeTextures();
  StopPrefault();
  _ring.reset();
  _ringSize = 0;
  _tapes.reset();
  _taped.reset();
  _ready.reset();
  FrameDeveloper::GiveBack(std::move(_developer));
  _capacity = _head = _count = 0;
}

void FrameRecorder::Capture(const uint8_t* pRgba, int pWidth, int pHeight, int pPitch) {
  if (_state != RecorderState::Recording || IsSaving() || !TakeDue()) return;
  CaptureNow(pRgba, pWidth, pHeight, pPitch);
}

bool FrameRecorder::TakeDue() {
  double now = Time::UnscaledTime();
  if (now + 1e-6 < _nextDue) return false;
  double period = 1.0 / _rate;
  _nextDue += period;
  if (_nextDue < now) _nextDue = now + period;
  return true;
}

void FrameRecorder::CaptureNow(const uint8_t* pRgba, int pWidth, int pHeight, int pPitch) {
  Store(pRgba, pWidth, pHeight, pPitch, false);
}

namespace {
// 0xAABBGGRR (bytes R, G, B, A) or 0xAARRGGBB (bytes B, G, R, A) as RGB565.
template <bool Bgra> inline uint16_t To565(uint32_t v) {
  if constexpr (Bgra) return static_cast<uint16_t>(((v >> 8) & 0xf800u) | ((v >> 5) & 0x07e0u) | ((v >> 3) & 0x001fu));
  return static_cast<uint16_t>(((v << 8) & 0xf800u) | ((v >> 5) & 0x07e0u) | ((v >> 19) & 0x001fu));
}

inline uint32_t Load(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// GCC is told to vectorise the row loop below; clang does it by itself and knows no such option.
#if defined(__clang__)
#define VK_VECTORISE
#else
#define VK_VECTORISE __attribute__((optimize("vect-cost-model=dynamic")))
#endif

// One row; the source and the ring never overlap, which lets the compiler convert several pixels at once.
template <bool Bgra>
VK_VECTORISE void ConvertRow(const uint8_t* __restrict pSrc, uint16_t* __restrict pDst, int pWidth) {
  for (int x = 0; x < pWidth; ++x) pDst[x] = To565<Bgra>(Load(pSrc + static_cast<size_t>(x) * 4));
}

// RGB565 back to opaque RGBA bytes, each channel's top bits repeated below it; whole words, so that the
// compiler converts several pixels at once.
VK_VECTORISE void ExpandRow(const uint16_t* __restrict pSrc, uint8_t* __restrict pDst, size_t pCount) {
  for (size_t i = 0; i < pCount; ++i) {
    uint32_t p = pSrc[i];
    uint32_t r = p >> 11, g = (p >> 5) & 63u, b = p & 31u;
    uint32_t v = (r << 3 | r >> 2) | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2) << 16 | 0xff000000u;
    std::memcpy(pDst + i * 4, &v, 4);
  }
}

template <bool Bgra> void Convert(const uint8_t* pSrc, int pPitch, uint16_t* pDst, int pWidth, int pHeight) {
  for (int y = 0; y < pHeight; ++y)
    ConvertRow<Bgra>(pSrc + static_cast<size_t>(y) * pPitch, pDst + static_cast<size_t>(y) * pWidth, pWidth);
}

// Two samples of each kept pixel's footprint averaged, the outer channels together.
template <bool Bgra> void Downscale(const uint8_t* pSrc, int pPitch, const std::vector<int>* pX,
                                    const std::vector<int>* pY, uint16_t* pDst, int pWidth, int pHeight) {
  const int* x0 = pX[0].data();
  const int* x1 = pX[1].data();
  for (int y = 0; y < pHeight; ++y) {
    const uint8_t* r0 = pSrc + static_cast<size_t>(pY[0][y]) * pPitch;
    const uint8_t* r1 = pSrc + static_cast<size_t>(pY[1][y]) * pPitch;
    uint16_t* out = pDst + static_cast<size_t>(y) * pWidth;
    for (int x = 0; x < pWidth; ++x) {
      uint32_t a = Load(r0 + x0[x] * 4), d = Load(r1 + x1[x] * 4);
      uint32_t outer = ((a & 0x00ff00ffu) + (d & 0x00ff00ffu)) >> 1 & 0x00ff00ffu;
      uint32_t g = (((a >> 8) & 0xffu) + ((d >> 8) & 0xffu)) >> 1;
      out[x] = To565<Bgra>(outer | g << 8);
    }
  }
}
}  // namespace

void FrameRecorder::Store(const uint8_t* pPixels, int pWidth, int pHeight, int pPitch, bool pBgra) {
  if (_state != RecorderState::Recording || IsSaving() || !pPixels || pWidth <= 0 || pHeight <= 0 ||
      pPitch < pWidth * 4 || _capacity == 0)
    return;
  auto t0 = std::chrono::steady_clock::now();
  MakeTextures();
  StartPrefault();
  if (_taped) {
    _taped[_head] = false;
    _tapes[_head].Clear();
  }
  Fill(Slot(_head), pPixels, pWidth, pHeight, pPitch, pBgra);
  Advance();
  _lastCaptureSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void FrameRecorder::Advance() {
  _head = (_head + 1) % _capacity;
  if (_count < _capacity) ++_count;
}

void FrameRecorder::Fill(uint16_t* pDst, const uint8_t* pPixels, int pWidth, int pHeight, int pPitch,
                         bool pBgra) const {
  if (pWidth == _width && pHeight == _height) {
    if (pBgra) Convert<true>(pPixels, pPitch, pDst, _width, _height);
    else Convert<false>(pPixels, pPitch, pDst, _width, _height);
    return;
  }
  if (pWidth != _mapSrcW || pHeight != _mapSrcH) {
    BuildMap(_xMap, pWidth, _width);
    BuildMap(_yMap, pHeight, _height);
    _mapSrcW = pWidth;
    _mapSrcH = pHeight;
  }
  if (pBgra) Downscale<true>(pPixels, pPitch, _xMap, _yMap, pDst, _width, _height);
  else Downscale<false>(pPixels, pPitch, _xMap, _yMap, pDst, _width, _height);
}

const uint16_t* FrameRecorder::Frame(int pIndex) const {
  if (pIndex < 0 || pIndex >= _count) return nullptr;
  int slot = (_head - _count + pIndex + _capacity) % _capacity;
  Develop(slot);
  return _ring.get() + static_cast<size_t>(slot) * _width * _height;
}

bool FrameRecorder::CopyFrameRgba(int pIndex, uint8_t* pDst) const {
  const uint16_t* src = Frame(pIndex);
  if (!src || !pDst) return false;
  ExpandRow(src, pDst, static_cast<size_t>(_width) * _height);
  return true;
}

std::shared_ptr<Texture> FrameRecorder::FrameTexture(int pIndex) {
  if (pIndex < 0 || pIndex >= _count) return nullptr;
  std::erase_if(_textures, [](const std::weak_ptr<DeferredTexture>& t) {
    auto held = t.lock();
    return !held || held->Made();
  });
  // The recorder makes every texture still held before it goes, so the source never outlives it.
  auto texture = std::make_shared<DeferredTexture>(_width, _height,
                                                   [this, pIndex](uint8_t* pRgba) { CopyFrameRgba(pIndex, pRgba); });
  _textures.push_back(texture);
  return texture;
}

void FrameRecorder::MakeTextures() {
  if (_textures.empty()) return;
  std::vector<std::weak_ptr<DeferredTexture>> textures = std::move(_textures);
  _textures.clear();
  for (auto& t : textures)
    if (auto held = t.lock()) held->Make();
}

bool FrameRecorder::Save(const std::string& pPath) {
  if (IsSaving()) {
    Log::Warning("frame recorder: a save is already running, " + pPath + " refused");
    return false;
  }
  if (_count == 0) {
    Log::Warning("frame recorder: no frame to save to " + pPath);
    return false;
  }
  std::string part = pPath + ".part";
  std::string why;
  int fd = AtomicFile::CreateTemp(part, &why);
  if (fd < 0) {
    Log::Warning("frame recorder: " + why);
    return false;
  }
  std::vector<int> order(_count);
  for (int i = 0; i < _count; ++i) order[i] = (_head - _count + i + _capacity) % _capacity;
  // The worker develops the kept camera frames, oldest first, with copies of the textures they name.
  std::vector<int> develop;
  if (_taped) {
    FrameDeveloper* developer = Developer();
    if (developer) developer->BeginBatch();
    for (int slot : order) {
      if (!_taped[slot]) continue;
      if (developer && _tapes[slot].Playable()) {
        developer->Adopt(_tapes[slot]);
        _ready[slot].store(0, std::memory_order_relaxed);
        develop.push_back(slot);
      } else {
        Develop(slot);  // black: its renderer is gone
      }
    }
  }
  _savePath = pPath;
  _partPath = part;
  ++_saveId;
  _lastReported = -1;
  _progress.store(0, std::memory_order_release);
  _result.store(0, std::memory_order_release);
  _cancel.store(false, std::memory_order_release);
  _workerError.clear();
  _worker = std::thread(&FrameRecorder::Worker, this, std::move(order), std::move(develop), fd, part);
  return true;
}

void FrameRecorder::Worker(std::vector<int> pOrder, std::vector<int> pDevelop, int pFd, std::string pPartPath) {
  std::string error;
  bool ok = true;
  // Every frame handed over is developed, whatever happens to the file: the main thread may be waiting
  // for one. A cancel comes from the main thread, which then waits for no frame.
  if (!pDevelop.empty()) _developer->StopWhen(&_cancel);
  for (int slot : pDevelop) {
    if (_cancel.load(std::memory_order_acquire)) break;
    DevelopInto(slot);
    if (_cancel.load(std::memory_order_acquire)) break;  // perhaps left unfinished: developed again if read
    _ready[slot].store(1, std::memory_order_release);
    _ready[slot].notify_all();
  }
  if (!pDevelop.empty()) _developer->StopWhen(nullptr);
  {
    GifWriter gif;
    std::vector<uint8_t> indices(static_cast<size_t>(_width) * _height);
    ok = gif.Open(pFd, _width, _height);
    int delay = 100 / _rate;
    const size_t n = pOrder.size();
    for (size_t i = 0; ok && i < n; ++i) {
      if (_cancel.load(std::memory_order_acquire)) {
        ok = false;
        error = "cancelled";
        break;
      }
      const uint16_t* src = _ring.get() + static_cast<size_t>(pOrder[i]) * _width * _height;
      GifPalette::Quantize565(src, _width, _height, _width, indices.data());
      ok = gif.AddFrame(indices.data(), delay);
      _progress.store(0.99f * static_cast<float>(i + 1) / static_cast<float>(n), std::memory_order_release);
    }
    if (ok) ok = gif.Close();
    if (!ok && error.empty()) error = gif.Error();
  }
  if (ok && _cancel.load(std::memory_order_acquire)) {
    ok = false;
    error = "cancelled";
  }
  if (!ok) {
    ::close(pFd);
    ::unlink(pPartPath.c_str());
  } else if (!AtomicFile::Commit(pFd, pPartPath, _savePath, &error)) {
    ok = false;
  } else {
    _progress.store(1, std::memory_order_release);
  }
  _workerError = error;
  _result.store(ok ? 1 : 2, std::memory_order_release);
}

void FrameRecorder::Poll() {
  if (!_worker.joinable()) return;
  int result = _result.load(std::memory_order_acquire);
  float p = _progress.load(std::memory_order_acquire);
  if (p != _lastReported && result != 2) {
    _lastReported = p;
    OnFileSaveProgressed.Invoke(_saveId, p);
  }
  if (result == 0) return;
  _worker.join();
  TakeBackDeveloped();
  int id = _saveId;
  if (result == 1) {
    OnFileSaved.Invoke(id, _savePath);
  } else {
    Log::Warning("frame recorder: saving " + _savePath + " failed: " + _workerError);
    OnFileSaveFailed.Invoke(id, _workerError);
  }
}

void FrameRecorder::WaitForSave() {
  while (_worker.joinable() && _result.load(std::memory_order_acquire) == 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  Poll();
}

void FrameRecorder::CancelSave() {
  if (!_worker.joinable()) return;
  _cancel.store(true, std::memory_order_release);
  _worker.join();
  TakeBackDeveloped();
}
