#pragma once
#include <map>
#include <string>
#include <vector>

// A platform service that takes part in the frame (physics, drawing, input, audio, animation).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void Input() {}
  virtual void FixedStep(float dt) {}  // after the fixed updates of one step
  virtual void AfterUpdate() {}        // after routines: animation, timelines
  virtual void Render() {}
  virtual void EndFrame() {}      // after end-of-frame routines and destruction
  virtual void OnWorldReset() {}  // every object is gone (tests, quit)
};

struct EngineOptions {
  bool headless = false;
  bool virtualClock = false;
  double virtualFrameSeconds = 1.0 / 60;
  // Named values from the command line for a developer scene.
  std::map<std::string, std::string> sceneArgs;
};

// The frame loop. Its order is fixed:
// input, fixed steps (fixed updates, physics step and contacts, fixed waits), starts,
// updates in creation order, routines, animation and timelines, late updates, drawing,
// end-of-frame routines, destruction, scene activation.
class Engine {
 public:
  static void Init(const EngineOptions& options);
  static const EngineOptions& Options();
  static void AddSystem(EngineSystem* system);
  static void RemoveSystem(EngineSystem* system);
  // Runs one frame; with a virtual clock the clock first moves by one frame time.
  static void Frame();
  static void RequestQuit() { _quit = true; }
  static bool QuitRequested() { return _quit; }
  // Sends the quit call to every component, then destroys every object.
  static void Shutdown();
  // From Shutdown until Init starts a new run.
  static bool IsShutDown() { return _shutDown; }
  // Destroys every object and scene, clears time, routines and caches (tests).
  static void ResetWorld();

 private:
  static inline bool _quit = false;
  static inline bool _shutDown = false;
};

// State that outlives the scenes (statics, singletons, local services) goes back to where it
// started at every Engine::ResetWorld, so that a new run in the same process (a test, a benchmark)
// begins as the first did. The code that owns the state registers how, once.
class WorldReset {
 public:
  using Hook = void (*)();
  // Runs at every reset, after every object is gone and the systems were told; in the order
  // registered. Registering a hook twice keeps one.
  static void Add(Hook hook);
  static void RunHooks();
  // Registers at static initialisation: `const WorldReset::On kReset([] { ... });`.
  struct On {
    explicit On(Hook hook) { Add(hook); }
  };
};

// Names of the 32 object layers and of the sorting layers, from content/project.json.
class Layers {
 public:
  static int NameToLayer(const std::string& name);  // -1 when unknown
  static std::string LayerToName(int layer);
  static int SortingLayerIndex(const std::string& name);  // 0 when unknown
  static const std::vector<std::string>& SortingLayers();
  // Moves whenever the sorting layers are set, whether or not their list's memory changes.
  static uint64_t SortingStamp();
  static void Load();
  static void SetNames(const std::vector<std::string>& layers, const std::vector<std::string>& sorting);
};
