#pragma once
// A versus round of four bots as the versus developer scene launches it, headless, at the game's
// cadence, in a fresh world with a data folder of its own; it runs up to its Go, where the match
// camera's recorder starts as in play. Then frames of play measured beside the bare Box2D steps of the
// same bodies, with the frames' heap allocations, the recorder recording and paused in turn.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "BesideBare.h"
#include "HeadlessRun.h"
#include "game/characters/VkPlayer.h"
#include "game/characters/look/VkCamera.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/flow/VkIntro.h"
#include "game/menus/screens/VkIntroScreen.h"
#include "game/versus/VkMultiHelper.h"
#include "game/versus/VkMultiPlayerLogic.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/device/DataPath.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Renderer.h"
#include "platform/services/FrameRecorder.h"

namespace vkbench {

class VersusRound : public HeadlessRun {
 public:
  VersusRound(uint64_t pSeed, const char* pMode) : HeadlessRun(pSeed) {
    Json scene;
    if (!Resources::ReadJson("scenes/dev/versus_dev.json", scene)) {
      _error = "no versus developer scene";
      return;
    }
    for (Json object : scene["objects"]) {
      if (object.contains("template")) {
        if (auto t = Resources::Load<Template>(object["template"].get<std::string>())) Instantiate(*t);
      } else if (object.value("name", "") == "VersusDev") {
        Json& fields = object["components"][0];
        fields["HumanPlays"] = false;
        fields["BotsCount"] = 4;
        fields["NbVictories"] = 20;  // the most a match takes
        fields["GameMode"] = pMode;
        LoadContext ctx;
        ctx.file = "scenes/dev/versus_dev.json";
        Template launcher(Content::BuildDormant(object, ctx), ctx.file);
        Instantiate(launcher);
      }
    }
    if (!Until([] { return Intro() && Intro()->_startButton && Intro()->_startButton->IsInteractable(); })) {
      _error = "the round's intro never shows";
      return;
    }
    Intro()->_startButton->Press();
    if (!Until([] { return VkMultiHelper::CanCollectStats; })) _error = "the round never reaches its Go";
  }
  static FrameRecorder* Recorder() {
    VkCamera* camera = VkGameManager::Instance()->Camera();
    return camera ? camera->Recorder.Get() : nullptr;
  }
  // Recording, as the game does from Go, or paused.
  static void KeepReplay(bool pValue) {
    if (FrameRecorder* recorder = Recorder()) pValue ? recorder->Record() : recorder->Pause();
  }
  // Nobody dies: the round goes on for as long as it is measured.
  static void Unkillable() {
    for (const Ref<VkPlayer>& p : VkGameManager::Instance()->Players())
      if (VkPlayer* player = p.Get()) {
        player->Life = 1000000;
        player->SetCurrentLife(player->Life);
      }
  }
  static VkMultiIntroScreen* Intro() { return Find<VkMultiIntroScreen>(); }
  static VkMultiPlayerLogic* Logic() { return Find<VkMultiPlayerLogic>(); }
};

// Frames of a settled round (warmed up for pWarmFrames) beside the bare Box2D steps of its bodies,
// the recorder recording and paused in turn (TimeRecordingAndPaused). Also capture_us, the recorder's
// time for one captured frame, and captures_per_recording_frame.
inline void MeasureFrames(benchmark::State& state, int pWarmFrames) {
  MirrorWorld bare(*Physics2D::World());
  for (int i = 0; i < pWarmFrames; ++i) Engine::Frame();
  if (VkMultiPlayerLogic* logic = VersusRound::Logic(); !logic || logic->IsEnding()) {
    state.SkipWithError("the round ended");
    return;
  }
  if (!VersusRound::Recorder()) {
    state.SkipWithError("no recorder on the match camera");
    return;
  }
  // The captures as the recorder times them, seen after its own handler: what of the recording
  // frames' extra is the capture itself, and what the rest of the frame pays after it.
  FrameRecorder* recorder = VersusRound::Recorder();
  double captureSeconds = 0, lastSeen = recorder->LastCaptureSeconds();
  int64_t captures = 0, recordingFrames = 0;
  uint64_t counted = Renderer::Get().OnFrameDrawn.Add([&] {
    if (!recorder->IsRecording()) return;
    ++recordingFrames;
    if (recorder->LastCaptureSeconds() == lastSeen) return;  // no frame taken
    lastSeen = recorder->LastCaptureSeconds();
    captureSeconds += lastSeen;
    ++captures;
  });
  TimeRecordingAndPaused(
      state, bare, [] { Engine::Frame(); }, [](bool pRecording) { VersusRound::KeepReplay(pRecording); });
  Renderer::Get().OnFrameDrawn.Remove(counted);
  state.counters["replay_frames"] = recorder->FrameCount();
  state.counters["capture_us"] = captures ? captureSeconds / static_cast<double>(captures) * 1e6 : 0;
  state.counters["captures_per_recording_frame"] =
      recordingFrames ? static_cast<double>(captures) / static_cast<double>(recordingFrames) : 0;
}

}  // namespace vkbench
