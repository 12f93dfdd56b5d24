/*
 * Holds the build's scene list, the loaded scenes and a queue of loads and unloads. The public
 * load and unload calls only add to that queue; ProcessPending works it off front to back and
 * hands each load to LoadSceneNow, which reads the JSON, builds the objects and then sets the
 * scene live. Build indices are positions in the list that LoadBuildSettings fills, so it has to
 * run before an index or name can be found. The active scene is a plain pointer to a scene owned
 * elsewhere, so it is cleared before its scene is freed.
 */
#include "Scene.h"

#include <algorithm>
#include <optional>
#include <nlohmann/json.hpp>

#include "Log.h"
#include "Reflect.h"
#include "Resources.h"
#include "Time.h"
#include "World.h"

namespace {
// One queued request. A set unload makes it an unload, and index and mode are then ignored.
struct PendingLoad {
  int index;
  LoadSceneMode mode;
  std::shared_ptr<AsyncOperation> op;  // null for a plain load
  // The frame it was queued in, looked at only for requests with an operation.
  long long frame;
  Scene* unload = nullptr;
};

std::vector<std::string> g_build;
// The "name" each scene file gives itself, read from the file when first asked for.
std::vector<std::optional<std::string>> g_buildNames;
std::vector<std::unique_ptr<Scene>> g_scenes;
std::unique_ptr<Scene> g_persistent;
Scene* g_active = nullptr;
std::vector<PendingLoad> g_pending;

Scene* EnsureActive() {
  if (!g_active) {
    auto s = std::make_unique<Scene>();
    g_active = s.get();
    g_scenes.push_back(std::move(s));
  }
  return g_active;
}
}  // namespace

class SceneAccess {
 public:
  static Scene* Make(const std::string& name, int index) {
    auto s = std::make_unique<Scene>();
    Scene* raw = s.get();
    SetName(raw, name, index);
    g_scenes.push_back(std::move(s));
    return raw;
  }
  static void SetName(Scene* s, const std::string& name, int index) {
    s->_name = name;
    s->_buildIndex = index;
    s->_live = index < 0;  // built scenes go live once every object exists
  }
};

namespace {
void BuildFault(int& bad, const std::string& message) {
  Log::Error("Content: build.json: " + message);
  ++bad;
}

// The name scene i of the build gives itself, its file read the first time; a file that cannot be
// read, or is no scene, is a fault of the build list.
const std::string& BuildName(size_t i, int& bad) {
  // An empty optional means not read yet. It is filled with an empty name before the read, so a
  // bad file is read and reported once, not at each lookup.
  std::optional<std::string>& name = g_buildNames[i];
  if (name) return *name;
  name.emplace();
  const std::string& entry = g_build[i];
  std::string index = "scene " + std::to_string(i);
  std::shared_ptr<const Json> parsed = Resources::ReadJsonShared(entry);
  if (!parsed) BuildFault(bad, index + " (" + entry + ") cannot be read");
  else if (!parsed->is_object() || !parsed->contains("objects") || !(*parsed)["objects"].is_array())
    BuildFault(bad, index + " (" + entry + ") is not a scene");
  else if (parsed->contains("name") && (*parsed)["name"].is_string())
    *name = (*parsed)["name"].get<std::string>();
  return *name;
}
}  // namespace

bool SceneManager::LoadBuildSettings(int* faults) {
  g_build.clear();
  g_buildNames.clear();
  int bad = 0;
  Json j;
  if (!Resources::ReadJson("build.json", j)) return false;
  if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
    BuildFault(bad, "\"scenes\" must be a list of scene paths");
    return false;
  }
  for (auto& s : j["scenes"]) {
    // An entry that is no string still takes a place, as an empty path, so the indices after it do
    // not shift.
    g_build.push_back(s.is_string() ? s.get<std::string>() : std::string());
    g_buildNames.emplace_back();
    if (!s.is_string()) {
      BuildFault(bad, "scene " + std::to_string(g_build.size() - 1) + " is not a path");
      // Marks the name as read, so BuildName does not try the empty path and report the entry a
      // second time.
      g_buildNames.back().emplace();
    } else if (faults) {
      BuildName(g_build.size() - 1, bad);  // the content check reads every scene; a run, when a name is asked for
    }
  }
  if (faults) *faults += bad;
  if (g_build.empty()) {
    Log::Error("Content: build.json: no scene is listed, so there is no boot scene");
    return false;
  }
  return true;
}

int SceneManager::SceneCountInBuild() { return static_cast<int>(g_build.size()); }

std::string SceneManager::ScenePathByBuildIndex(int index) {
  return index >= 0 && index < SceneCountInBuild() ? g_build[index] : std::string();
}

// Matches the file name without folder and extension, the whole path, or the name inside the file:
// "scenes/Boot.json" is found as "Boot". The file is read only when the first two differ, and the
// lowest matching index wins, whichever way it matched.
int SceneManager::BuildIndexByName(const std::string& name) {
  for (size_t i = 0; i < g_build.size(); ++i) {
    std::string stem = g_build[i];
    auto slash = stem.rfind('/');
    if (slash != std::string::npos) stem = stem.substr(slash + 1);
    auto dot = stem.rfind('.');
    if (dot != std::string::npos) stem = stem.substr(0, dot);
    int bad = 0;
    if (stem == name || g_build[i] == name || BuildName(i, bad) == name) return static_cast<int>(i);
  }
  return -1;
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
  g_pending.push_back({buildIndex, mode, nullptr, Time::FrameCount()});
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  int i = BuildIndexByName(name);
  if (i < 0) {
    Log::Error("Scene not in the build: " + name);
    return;
  }
  LoadScene(i, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  g_pending.push_back({buildIndex, mode, op, Time::FrameCount()});
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  int i = BuildIndexByName(name);
  if (i < 0) Log::Error("Scene not in the build: " + name);
  // An unknown name is queued as -1 all the same: LoadSceneNow refuses it, and the operation still
  // completes, so whoever waits on it goes on.
  return LoadSceneAsync(i, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
  auto op = std::make_shared<AsyncOperation>();
  g_pending.push_back({-1, LoadSceneMode::Additive, op, Time::FrameCount(), scene});
  return op;
}

namespace {
// The loop ends only because DestroyNow takes the root out of the list. The scene is freed last,
// as the unload callback still receives it.
void UnloadScene(Scene* s) {
  while (!s->Roots().empty()) World::Get().DestroyNow(s->Roots().back());
  SceneManager::OnSceneUnloaded(s);
  if (g_active == s) g_active = nullptr;
  std::erase_if(g_scenes, [s](const std::unique_ptr<Scene>& p) { return p.get() == s; });
}
}  // namespace

Scene* SceneManager::LoadSceneNow(int index, LoadSceneMode mode) {
  std::string path = ScenePathByBuildIndex(index);
  if (path.empty()) {
    Log::Error("No scene at build index " + std::to_string(index));
    return nullptr;
  }
  // Read before anything is unloaded, so an unreadable file leaves the current scenes in place.
  std::shared_ptr<const Json> parsed = Resources::ReadJsonShared(path);
  if (!parsed) return nullptr;
  const Json& j = *parsed;
  if (mode == LoadSceneMode::Single) {
    // A copy, because UnloadScene erases from g_scenes.
    std::vector<Scene*> old;
    for (auto& s : g_scenes) old.push_back(s.get());
    for (auto* s : old) UnloadScene(s);
  }
  std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : path;
  Scene* scene = SceneAccess::Make(name, index);
  LoadContext ctx;
  ctx.file = path;
  static const Json none = Json::array();
  Content::BuildScene(scene, j.contains("objects") ? j["objects"] : none, ctx);
  // An additive load takes over as active only when there is no active scene. This comes before
  // GoLive, so code run there already sees the right one.
  if (mode == LoadSceneMode::Single || !g_active) g_active = scene;
  World::GoLive(scene);
  Log::Info("Scene loaded: " + name + " (build index " + std::to_string(index) + ")");
  OnSceneLoaded(scene, mode);
  return scene;
}

// Strictly in order: a background load that still waits at the front holds back everything behind
// it, plain loads too. One queued in frame 10 is passed over in frame 10 and can finish from frame
// 11 on.
void SceneManager::ProcessPending() {
  long long frame = Time::FrameCount();
  while (!g_pending.empty()) {
    PendingLoad& p = g_pending.front();
    if (p.op) {
      // A background load shows progress for at least one frame and waits for activation.
      if (p.frame == frame) break;
      p.op->_progress = 0.9f;
      // An unload does not wait for activation.
      if (!p.op->AllowSceneActivation && !p.unload) break;
    }
    // Taken off the queue before it runs, since code run by the load may queue more and so move
    // the entries p refers to.
    PendingLoad load = std::move(p);
    g_pending.erase(g_pending.begin());
    if (load.unload) {
      // An earlier single load may have freed the scene already, so the pointer is only compared
      // until it is found in the list. The operation completes either way.
      auto it = std::find_if(g_scenes.begin(), g_scenes.end(), [&](auto& s) { return s.get() == load.unload; });
      if (it != g_scenes.end()) UnloadScene(load.unload);
    } else {
      LoadSceneNow(load.index, load.mode);
    }
    if (load.op) {
      load.op->_done = true;
      load.op->_progress = 1;
      load.op->OnCompleted();
    }
  }
}

Scene* SceneManager::GetActiveScene() { return EnsureActive(); }
void SceneManager::SetActiveScene(Scene* s) {
  if (s) g_active = s;
}
int SceneManager::SceneCount() { return static_cast<int>(g_scenes.size()); }
Scene* SceneManager::GetSceneAt(int i) { return i >= 0 && i < SceneCount() ? g_scenes[i].get() : nullptr; }
Scene* SceneManager::GetSceneByBuildIndex(int index) {
  for (auto& s : g_scenes)
    if (s->BuildIndex() == index) return s.get();
  return nullptr;
}

// Kept out of g_scenes, so a single load does not unload it and SceneCount leaves it out. Its
// index of -1 makes it live from the start.
Scene* SceneManager::PersistentScene() {
  if (!g_persistent) {
    g_persistent = std::make_unique<Scene>();
    SceneAccess::SetName(g_persistent.get(), "DontDestroyOnLoad", -1);
  }
  return g_persistent.get();
}

// Drops scenes without the unload callback. The build list stays, so scenes can be loaded again
// without reading build.json.
void SceneManager::Reset() {
  g_pending.clear();
  g_scenes.clear();
  g_persistent.reset();
  g_active = nullptr;
}
