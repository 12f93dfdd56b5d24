#pragma once
#include <atomic>
#include <memory>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"

class Camera;
class DeferredTexture;
class DrawTape;
class FrameDeveloper;
class RenderTexture;
class Texture;

enum class RecorderState { Stopped, Recording, Paused };

// Keeps the last seconds of frames, downscaled into a fixed ring (16-bit RGB565 pixels, allocated when
// recording starts and freed on Stop), replays them frame by frame and saves them as an animated looping
// GIF on a worker thread.
//
// Frames come from Capture (any RGBA source); on an object with a Camera the recorder also takes that
// camera alone at the recorder's size after each frame, at its own frame rate (the frame itself is
// neither read nor, headless, drawn for it). A camera frame is kept as what its renderers look like (a
// DrawTape, whose memory each slot keeps from one lap of the ring to the next) and drawn into its slot
// only when it is first read (Frame, CopyFrameRgba), saved, or its renderer goes: recording costs a copy
// of each visible renderer's drawable state, and no projection, sort, drawing call or pixel. Frames are
// drawn by a FrameDeveloper: a save hands the undrawn ones to its worker, which draws them oldest first
// before writing the file, and a frame read meanwhile waits until the worker has drawn it.
// While a save runs no frame is captured, so the worker reads the ring unchanged. Progress and
// completion cross threads only through atomics; the events are raised on the main thread by Poll
// (called by Update). A save cancelled while its worker draws takes what the worker reads with it: the
// recorder goes on (or goes) at once, and the worker ends by itself, its partial file already removed.
class FrameRecorder : public Component {
 public:
  float Seconds = 5;   // length kept
  int FrameRate = 25;  // 25 or 50: GIF delays are whole hundredths of a second
  int Width = 480;     // size of the kept frames
  int Height = 270;
  bool RecordOnStart = false;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Seconds", &FrameRecorder::Seconds, {0.04, 60});
    f.Field("FrameRate", &FrameRecorder::FrameRate, {1, 60});
    f.Field("Width", &FrameRecorder::Width, {8, 1920});
    f.Field("Height", &FrameRecorder::Height, {8, 1080});
    f.Field("RecordOnStart", &FrameRecorder::RecordOnStart);
  }

  FrameRecorder();
  ~FrameRecorder() override;

  // Recording from Stopped starts an empty ring (sized from the settings); from Paused it goes on.
  void Record();
  void Pause();
  // Stops recording, cancels a running save (its partial file is removed, and no file comes of it) and
  // frees the kept frames.
  void Stop();
  RecorderState State() const { return _state; }
  bool IsRecording() const { return _state == RecorderState::Recording; }

  // Takes one frame when recording and a frame period (unscaled time) has passed since the last one.
  // Any size: it is scaled to the recorder's size. Pitch is in bytes.
  void Capture(const uint8_t* pRgba, int pWidth, int pHeight, int pPitch);
  // Adds the frame at once, without pacing (sources that pace themselves, tests).
  void CaptureNow(const uint8_t* pRgba, int pWidth, int pHeight, int pPitch);

  // Kept frames, oldest first; a camera frame is drawn when first read.
  int FrameCount() const { return _count; }
  int Capacity() const { return _capacity; }
  int FrameWidth() const { return _width; }
  int FrameHeight() const { return _height; }
  const uint16_t* Frame(int pIndex) const;  // RGB565, FrameWidth() x FrameHeight(); null out of range
  // Copies a frame as RGBA (opaque) into pDst of FrameWidth() * FrameHeight() * 4 bytes.
  bool CopyFrameRgba(int pIndex, uint8_t* pDst) const;
  // A frame as a texture whose pixels are copied when it is first drawn; null out of range. Before the
  // kept frames change or go, those still held get their pixels, so each shows the frame it was made of.
  std::shared_ptr<Texture> FrameTexture(int pIndex);
  int EffectiveFrameRate() const { return _rate; }
  float TimePerFrame() const { return 1.0f / static_cast<float>(_rate); }
  int DelayHundredths() const { return 100 / _rate; }
  size_t MemoryBytes() const { return _ringSize * sizeof(uint16_t); }

  // Starts writing the kept frames to pPath (through "<pPath>.part", renamed at the end).
  // False, and nothing started, when a save already runs, there is no frame, or the file cannot be made.
  bool Save(const std::string& pPath);
  bool IsSaving() const { return _worker.joinable(); }
  float SaveProgress() const;
  int LastSaveId() const { return _saveId; }
  // Reads the worker's state and raises the events; called every frame by Update.
  void Poll();
  // Waits for the running save to end, then raises its events (tools, tests).
  void WaitForSave();
  // Waits for the workers of cancelled saves that had not ended, and frees what they held (at every
  // world reset; tests). They are freed anyway, on the main thread, after the frame they end in.
  static void FinishCancelledSaves();

  // (save id, progress 0..1), (save id, file path), (save id, reason); on the main thread.
  Event<int, float> OnFileSaveProgressed;
  Event<int, const std::string&> OnFileSaved;
  Event<int, const std::string&> OnFileSaveFailed;

  // Time spent in the last capture (from a camera: keeping what it draws), for the benchmark (seconds).
  double LastCaptureSeconds() const { return _lastCaptureSeconds; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Allocate();
  void Store(const uint8_t* pPixels, int pWidth, int pHeight, int pPitch, bool pBgra);
  void Advance();  // the slot at the head written
  // pPixels into a slot, scaled to the recorder's size when they are not at it.
  void Fill(uint16_t* pDst, const uint8_t* pPixels, int pWidth, int pHeight, int pPitch, bool pBgra) const;
  bool TakeDue();  // pacing: true when a frame period has passed
  bool TakesCameraFrames() const;
  void OnCameraFrame();
  // A slot's camera frame drawn into it, if it holds one still undrawn (black when its renderer is gone).
  // While a save runs, its worker develops the frames and these wait for them.
  void Develop(int pSlot) const;
  void DevelopAll() const;
  void DevelopSlots(const int* pSlots, size_t pCount) const;
  void DevelopInto(int pSlot) const;  // by the developer, on the thread that holds it
  FrameDeveloper* Developer() const;  // null when it cannot draw
  void TakeBackDeveloped();
  void DetachFromCamera();
  void MakeTextures();  // the frame textures still held get their pixels
  struct SaveJob;
  struct Cancelled;
  void CancelSave();
  bool HoldsTextures() const;  // frame textures handed out are still held, undrawn
  static void Work(SaveJob& pJob);
  static void FreeEndedCancelledSaves();
  static std::vector<std::unique_ptr<Cancelled>>& CancelledSaves();
  uint16_t* Slot(int pSlot) { return _ring.get() + static_cast<size_t>(pSlot) * _width * _height; }
  void FreeRing();
  void StartPrefault();
  void StopPrefault();

  RecorderState _state = RecorderState::Stopped;
  std::unique_ptr<uint16_t[]> _ring;  // left unfilled: pages are touched as frames come
  size_t _ringSize = 0;
  std::thread _prefault;  // making the ring's pages
  bool _prefaulted = false;  // that thread started for this ring
  std::atomic<bool> _stopPrefault{false};
  std::unique_ptr<DrawTape[]> _tapes;                  // per slot: the camera frame still to draw into it
  std::unique_ptr<bool[]> _taped;                      // per slot: holds such a frame
  std::unique_ptr<std::atomic<uint8_t>[]> _ready;      // per slot: developed by the save's worker
  std::vector<std::weak_ptr<DeferredTexture>> _textures;  // frame textures handed out, pixels not made yet
  mutable std::unique_ptr<FrameDeveloper> _developer;  // the main thread's, or the worker's while it runs
  mutable std::vector<int> _xMap[2], _yMap[2];         // source columns and rows sampled per kept pixel
  mutable int _mapSrcW = 0, _mapSrcH = 0;
  int _width = 0, _height = 0, _capacity = 0, _rate = 25;
  int _head = 0, _count = 0;  // next slot written; frames kept
  double _nextDue = 0;
  double _lastCaptureSeconds = 0;

  // Save: the thread, and what it reads, writes and reports.
  std::thread _worker;
  std::unique_ptr<SaveJob> _job;
  int _saveId = 0;
  float _lastReported = -1;

  // Camera frames, when the recorder sits on a camera.
  Ref<Camera> _camera;
  uint64_t _frameHandler = 0, _lostHandler = 0;
  mutable std::shared_ptr<RenderTexture> _target;  // where a kept frame is drawn, at the recorder's size
};
