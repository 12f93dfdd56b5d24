/*
 * Runs the program frame by frame and keeps the state that outlives scenes: options, registered
 * systems, reset hooks and layer names. Adding a system sorts it into per-phase lists, and each
 * frame walks those lists between the world's own updates, routines and destruction, so a system
 * is called only in the phases it takes part in. A world reset empties routines, caches, objects
 * and scenes first, then tells every system, then runs the hooks, and finally restores clock and
 * time. Systems and hooks stay registered across it.
 */
#include "Engine.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "Log.h"
#include "Reflect.h"
#include "Resources.h"
#include "Routine.h"
#include "Scene.h"
#include "Time.h"
#include "World.h"

namespace {
EngineOptions g_options;
std::vector<EngineSystem*> g_systems;
// Per phase, the systems whose type overrides its call, in the order they were added.
enum Phase { kInput, kFixedStep, kAfterUpdate, kRender, kEndFrame, kPhases };
std::vector<EngineSystem*> g_phase[kPhases];

// Whether the system's type overrides each phase's call: GCC reads the function that a virtual
// call would reach; elsewhere every system takes part in every phase.
bool TakesPart(EngineSystem* s, Phase p) {
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
  // A bare base object to compare with: a system whose call resolves to the same function as this
  // one has not overridden it.
  static EngineSystem plain;
  auto differs = [s]<typename... A>(void (EngineSystem::*call)(A...)) {
    using Fn = void (*)(EngineSystem*, A...);
    return reinterpret_cast<Fn>(s->*call) != reinterpret_cast<Fn>(plain.*call);
  };
  switch (p) {
    case kInput: return differs(&EngineSystem::Input);
    case kFixedStep: return differs(&EngineSystem::FixedStep);
    case kAfterUpdate: return differs(&EngineSystem::AfterUpdate);
    case kRender: return differs(&EngineSystem::Render);
    // Answers for kEndFrame. A phase added to the enum needs its own case, or it would be judged
    // by whether EndFrame is overridden.
    default: return differs(&EngineSystem::EndFrame);
  }
#pragma GCC diagnostic pop
#else
  (void)s;
  (void)p;
  return true;
#endif
}
VirtualClock g_virtualClock;
std::vector<std::string> g_layers, g_sorting;
uint64_t g_sortingStamp = 1;  // moved whenever g_sorting is set

// Built on first use, because hooks register during static initialisation, when a plain global in
// this file might not be constructed yet.
std::vector<WorldReset::Hook>& ResetHooks() {
  static std::vector<WorldReset::Hook> hooks;
  return hooks;
}

// Layers 3 and 6 to 31 keep an empty name, which marks them as unnamed.
void DefaultLayers() {
  g_layers.assign(32, "");
  g_layers[0] = "Default";
  g_layers[1] = "TransparentFX";
  g_layers[2] = "Ignore Raycast";
  g_layers[4] = "Water";
  g_layers[5] = "UI";
  g_sorting = {"Default"};
  ++g_sortingStamp;
}
}  // namespace

void Engine::Init(const EngineOptions& options) {
  g_options = options;
  _shutDown = false;
  Time::SetClock(options.virtualClock ? static_cast<Clock*>(&g_virtualClock) : nullptr);
  Layers::Load();
  SceneManager::LoadBuildSettings();
}

const EngineOptions& Engine::Options() { return g_options; }

void Engine::AddSystem(EngineSystem* s) {
  if (std::find(g_systems.begin(), g_systems.end(), s) != g_systems.end()) return;
  g_systems.push_back(s);
  for (int p = 0; p < kPhases; ++p)
    if (TakesPart(s, Phase(p))) g_phase[p].push_back(s);
}
void Engine::RemoveSystem(EngineSystem* s) {
  std::erase(g_systems, s);
  for (auto& list : g_phase) std::erase(list, s);
}

void Engine::Frame() {
  // The clock moves only while it is still the one in use, so another clock set after Init is left
  // alone.
  if (g_options.virtualClock && &Time::GetClock() == &g_virtualClock)
    g_virtualClock.Advance(g_options.virtualFrameSeconds);
  World& w = World::Get();
  Time::BeginFrame();
  // The phase loops go by index and read the size each time, since a call may add a system and
  // make the vector move.
  for (size_t i = 0; i < g_phase[kInput].size(); ++i) g_phase[kInput][i]->Input();
  w.RunStarts();
  while (Time::NextFixedStep()) {
    w.RunFixedUpdate();
    for (size_t i = 0; i < g_phase[kFixedStep].size(); ++i) g_phase[kFixedStep][i]->FixedStep(Time::FixedDeltaTime());
    Routines::RunPhase(WaitKind::Fixed);
  }
  Time::EndFixedSteps();
  // Starts run again here because the fixed steps, of which a frame may have none or several, come
  // after the first run.
  w.RunStarts();
  w.RunUpdate();
  Routines::RunPhase(WaitKind::Frame);
  for (size_t i = 0; i < g_phase[kAfterUpdate].size(); ++i) g_phase[kAfterUpdate][i]->AfterUpdate();
  w.RunLateUpdate();
  for (size_t i = 0; i < g_phase[kRender].size(); ++i) g_phase[kRender][i]->Render();
  Routines::RunPhase(WaitKind::EndOfFrame);
  w.ProcessDestroy();
  SceneManager::ProcessPending();
  for (size_t i = 0; i < g_phase[kEndFrame].size(); ++i) g_phase[kEndFrame][i]->EndFrame();
  Time::EndFrame();
}

void Engine::Shutdown() {
  World::Get().SendQuit();
  // Set after the quit calls but before the reset, so code run by the destruction already sees
  // IsShutDown as true.
  _shutDown = true;
  ResetWorld();
}

void Engine::ResetWorld() {
  Routines::Reset();
  Resources::Clear();
  World::Get().DestroyAll();
  SceneManager::Reset();
  // Goes through the full list, not a phase list, as OnWorldReset has none.
  for (size_t i = 0; i < g_systems.size(); ++i) g_systems[i]->OnWorldReset();
  WorldReset::RunHooks();
  Log::ForgetLogged();
  // A second time, to drop routines begun while objects, systems and hooks were being reset.
  Routines::Reset();
  g_virtualClock = VirtualClock{};  // frame times come out the same, to the last bit, in every world
  Time::Reset();
  _quit = false;
}

void WorldReset::Add(Hook hook) {
  auto& hooks = ResetHooks();
  if (std::find(hooks.begin(), hooks.end(), hook) == hooks.end()) hooks.push_back(hook);
}

void WorldReset::RunHooks() {
  // A hook may register another (a singleton made again by a reset): index, not iterators.
  auto& hooks = ResetHooks();
  for (size_t i = 0; i < hooks.size(); ++i) hooks[i]();
}

// ---------------------------------------------------------------- layers

void Layers::Load() {
  DefaultLayers();
  Json j;
  std::error_code ec;
  if (!std::filesystem::exists(Resources::ContentRoot() / "project.json", ec)) return;
  if (!Resources::ReadJson("project.json", j) || !j.is_object()) return;
  if (j.contains("layers") && j["layers"].is_array()) {
    auto& l = j["layers"];
    // The position in the array is the layer number; an entry that is not a string leaves that
    // layer's default name.
    for (size_t i = 0; i < l.size() && i < 32; ++i)
      if (l[i].is_string()) g_layers[i] = l[i].get<std::string>();
  }
  if (j.contains("sortingLayers") && j["sortingLayers"].is_array()) {
    // Unlike layers, the sorting list is replaced whole and skips other entries, so "A", 5, "B"
    // gives B index 1.
    g_sorting.clear();
    for (auto& s : j["sortingLayers"])
      if (s.is_string()) g_sorting.push_back(s.get<std::string>());
    if (g_sorting.empty()) g_sorting = {"Default"};
    ++g_sortingStamp;
  }
}

void Layers::SetNames(const std::vector<std::string>& layers, const std::vector<std::string>& sorting) {
  DefaultLayers();
  for (size_t i = 0; i < layers.size() && i < 32; ++i) g_layers[i] = layers[i];
  if (!sorting.empty()) g_sorting = sorting;
  ++g_sortingStamp;
}

int Layers::NameToLayer(const std::string& name) {
  if (g_layers.empty()) DefaultLayers();
  // An empty name gives -1 instead of matching the first unnamed layer.
  for (size_t i = 0; i < g_layers.size(); ++i)
    if (!name.empty() && g_layers[i] == name) return static_cast<int>(i);
  return -1;
}

std::string Layers::LayerToName(int layer) {
  if (g_layers.empty()) DefaultLayers();
  return layer >= 0 && layer < 32 ? g_layers[layer] : std::string();
}

int Layers::SortingLayerIndex(const std::string& name) {
  if (g_sorting.empty()) DefaultLayers();
  for (size_t i = 0; i < g_sorting.size(); ++i)
    if (g_sorting[i] == name) return static_cast<int>(i);
  return 0;
}

const std::vector<std::string>& Layers::SortingLayers() {
  if (g_sorting.empty()) DefaultLayers();
  return g_sorting;
}

uint64_t Layers::SortingStamp() {
  // Defaults are set before the stamp is read, as setting them later would move it.
  if (g_sorting.empty()) DefaultLayers();
  return g_sortingStamp;
}
