#include "platform/services/FrameRecorder.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/core/Engine.h"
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
constexpr int kWorkerNice = 19;  // a save's worker thread's, the lowest

// A kept camera frame drawn into its slot of the ring, black when it cannot be drawn.
void DevelopTape(FrameDeveloper& pDeveloper, const DrawTape& pTape, uint16_t* pDst, int pWidth, int pHeight);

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

// What a save's worker reads, and what it reports.
struct FrameRecorder::SaveJob {
  std::vector<int> order;    // the slots written, oldest first
  std::vector<int> develop;  // the slots whose camera frames it draws first, oldest first
  uint16_t* ring = nullptr;
  DrawTape* tapes = nullptr;
  std::atomic<uint8_t>* ready = nullptr;
  FrameDeveloper* developer = nullptr;
  int width = 0, height = 0, rate = 25;
  int fd = -1;
  std::string savePath, partPath;

  std::atomic<float> progress{0};
  std::atomic<int> result{0};  // 0 running, 1 done, 2 failed
  std::atomic<bool> cancel{false};
  std::string error;  // written by the worker before result, read after
  // The part file's name is the worker's until a cancel, then the canceller's: the worker renames or
  // removes it only under the lock and not once cancelled; a cancel removes it unless the worker has.
  std::mutex fileLock;
  bool fileDone = false;
};

// A save cancelled while its worker ran, with everything the worker reads.
struct FrameRecorder::Cancelled {
  std::thread worker;
  std::unique_ptr<SaveJob> job;
  std::unique_ptr<uint16_t[]> ring;
  std::unique_ptr<DrawTape[]> tapes;
  std::unique_ptr<bool[]> taped;
  std::unique_ptr<std::atomic<uint8_t>[]> ready;
  std::unique_ptr<FrameDeveloper> developer;
};

// Cancelled saves still running, freed on the main thread once ended: their tapes hold sprites and
// textures, and their developers go back to be used again.
std::vector<std::unique_ptr<FrameRecorder::Cancelled>>& FrameRecorder::CancelledSaves() {
  static auto* saves = new std::vector<std::unique_ptr<Cancelled>>();
  return *saves;
}

namespace {
uint64_t g_cancelledHandler = 0;  // on Renderer::OnFrameDrawn while there are some
const WorldReset::On kFinishCancelled([] { FrameRecorder::FinishCancelledSaves(); });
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
  DevelopTape(*_developer, _tapes[pSlot], _ring.get() + static_cast<size_t>(pSlot) * _width * _height, _width,
              _height);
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
    // Room for a busy kept frame (a few calls, some dozens of looks, no vertices), so that the ring's first
    // lap allocates nothing in play.
    for (int i = 0; i < capacity; ++i) _tapes[i].Reserve(16, 160, 2048);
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

void DevelopTape(FrameDeveloper& pDeveloper, const DrawTape& pTape, uint16_t* pDst, int pWidth, int pHeight) {
  if (pDeveloper.Develop(pTape)) Convert<true>(pDeveloper.Pixels(), pDeveloper.Pitch(), pDst, pWidth, pHeight);
  else std::fill(pDst, pDst + static_cast<size_t>(pWidth) * pHeight, uint16_t{0});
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
  _job = std::make_unique<SaveJob>();
  SaveJob& job = *_job;
  job.order = std::move(order);
  job.develop = std::move(develop);
  job.ring = _ring.get();
  job.tapes = _tapes.get();
  job.ready = _ready.get();
  job.developer = _developer.get();
  job.width = _width;
  job.height = _height;
  job.rate = _rate;
  job.fd = fd;
  job.savePath = pPath;
  job.partPath = std::move(part);
  ++_saveId;
  _lastReported = -1;
  _worker = std::thread(&FrameRecorder::Work, std::ref(job));
  return true;
}

// Reads nothing of the recorder: a cancelled save may end after it.
void FrameRecorder::Work(SaveJob& pJob) {
  // The game's own thread comes first on a shared core: the replay is drawn in the time it leaves, and a
  // frame it waits for gets the core then. A save skipped at once is then cancelled before it draws.
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kWorkerNice);
  std::string error;
  bool ok = true;
  auto cancelled = [&pJob] { return pJob.cancel.load(std::memory_order_acquire); };
  const size_t frameSize = static_cast<size_t>(pJob.width) * pJob.height;
  // Every frame handed over is developed, whatever happens to the file: the main thread may be waiting
  // for one. A cancel comes from the main thread, which then waits for no frame.
  if (!pJob.develop.empty()) pJob.developer->StopWhen(&pJob.cancel);
  for (int slot : pJob.develop) {
    if (cancelled()) break;
    DevelopTape(*pJob.developer, pJob.tapes[slot], pJob.ring + slot * frameSize, pJob.width, pJob.height);
    if (cancelled()) break;  // perhaps left unfinished: developed again if read
    pJob.ready[slot].store(1, std::memory_order_release);
    pJob.ready[slot].notify_all();
  }
  if (!pJob.develop.empty()) pJob.developer->StopWhen(nullptr);
  if (cancelled()) {
    ok = false;
    error = "cancelled";
  }
  if (ok) {
    GifWriter gif;
    std::vector<uint8_t> indices(frameSize);
    ok = gif.Open(pJob.fd, pJob.width, pJob.height);
    int delay = 100 / pJob.rate;
    const size_t n = pJob.order.size();
    for (size_t i = 0; ok && i < n; ++i) {
      if (cancelled()) {
        ok = false;
        error = "cancelled";
        break;
      }
      const uint16_t* src = pJob.ring + static_cast<size_t>(pJob.order[i]) * frameSize;
      GifPalette::Quantize565(src, pJob.width, pJob.height, pJob.width, indices.data());
      ok = gif.AddFrame(indices.data(), delay);
      pJob.progress.store(0.99f * static_cast<float>(i + 1) / static_cast<float>(n), std::memory_order_release);
    }
    if (ok) ok = gif.Close();
    if (!ok && error.empty()) error = gif.Error();
  }
  if (ok) ok = AtomicFile::SyncClose(pJob.fd, pJob.partPath, &error);
  else ::close(pJob.fd);
  {
    std::lock_guard lock(pJob.fileLock);
    if (cancelled()) {  // the canceller removed the part file
      ok = false;
      error = "cancelled";
    } else {
      if (ok) ok = AtomicFile::Replace(pJob.partPath, pJob.savePath, &error);
      if (!ok) ::unlink(pJob.partPath.c_str());
      pJob.fileDone = true;
    }
  }
  if (ok) {
    AtomicFile::SyncFolderOf(pJob.savePath);
    pJob.progress.store(1, std::memory_order_release);
  }
  pJob.error = error;
  pJob.result.store(ok ? 1 : 2, std::memory_order_release);
}

float FrameRecorder::SaveProgress() const { return _job ? _job->progress.load(std::memory_order_acquire) : 0; }

void FrameRecorder::Poll() {
  if (!_worker.joinable()) return;
  int result = _job->result.load(std::memory_order_acquire);
  float p = _job->progress.load(std::memory_order_acquire);
  if (p != _lastReported && result != 2) {
    _lastReported = p;
    OnFileSaveProgressed.Invoke(_saveId, p);
  }
  if (result == 0) return;
  _worker.join();
  TakeBackDeveloped();
  int id = _saveId;
  if (result == 1) {
    OnFileSaved.Invoke(id, _job->savePath);
  } else {
    Log::Warning("frame recorder: saving " + _job->savePath + " failed: " + _job->error);
    OnFileSaveFailed.Invoke(id, _job->error);
  }
}

void FrameRecorder::WaitForSave() {
  while (_worker.joinable() && _job->result.load(std::memory_order_acquire) == 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  Poll();
}

bool FrameRecorder::HoldsTextures() const {
  for (const auto& t : _textures) {
    auto held = t.lock();
    if (held && !held->Made()) return true;
  }
  return false;
}

void FrameRecorder::CancelSave() {
  if (!_worker.joinable()) return;
  SaveJob& job = *_job;
  {
    std::lock_guard lock(job.fileLock);
    job.cancel.store(true, std::memory_order_release);
    if (!job.fileDone) ::unlink(job.partPath.c_str());
  }
  // A frame texture still to be drawn reads the ring: the worker is waited for, as it is when it has
  // ended anyway. Otherwise it ends by itself, with what it reads.
  if (job.result.load(std::memory_order_acquire) != 0 || HoldsTextures()) {
    _worker.join();
    TakeBackDeveloped();
    return;
  }
  StopPrefault();
  auto c = std::make_unique<Cancelled>();
  c->worker = std::move(_worker);
  c->job = std::move(_job);
  c->ring = std::move(_ring);
  c->tapes = std::move(_tapes);
  c->taped = std::move(_taped);
  c->ready = std::move(_ready);
  c->developer = std::move(_developer);
  _textures.clear();
  _ringSize = 0;
  _prefaulted = false;
  _capacity = _head = _count = 0;
  auto& saves = CancelledSaves();
  saves.push_back(std::move(c));
  // A program that ends without a world reset still waits for them: their workers use what the exit frees.
  static const bool joinAtExit = std::atexit([] {
    for (auto& save : CancelledSaves())
      if (save->worker.joinable()) save->worker.join();
  }) == 0;
  (void)joinAtExit;
  if (!g_cancelledHandler) g_cancelledHandler = Renderer::Get().OnFrameDrawn.Add([] { FreeEndedCancelledSaves(); });
  // Their tapes pin the renderer's textures: they are freed before it goes.
  static const uint64_t ending = DrawTape::RendererEnding().Add([] { FinishCancelledSaves(); });
  (void)ending;
}

void FrameRecorder::FreeEndedCancelledSaves() {
  auto& saves = CancelledSaves();
  std::erase_if(saves, [](std::unique_ptr<Cancelled>& c) {
    if (c->job->result.load(std::memory_order_acquire) == 0) return false;
    if (c->worker.joinable()) c->worker.join();
    FrameDeveloper::GiveBack(std::move(c->developer));
    return true;
  });
  if (saves.empty() && g_cancelledHandler) {
    Renderer::Get().OnFrameDrawn.Remove(g_cancelledHandler);
    g_cancelledHandler = 0;
  }
}

void FrameRecorder::FinishCancelledSaves() {
  for (auto& c : CancelledSaves())
    if (c->worker.joinable()) c->worker.join();
  FreeEndedCancelledSaves();
}
