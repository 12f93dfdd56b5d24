#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Event.h"

class GameObject;

// A loaded scene: its root objects, in the order they were made.
class Scene {
 public:
  const std::string& Name() const { return _name; }
  int BuildIndex() const { return _buildIndex; }
  bool IsLoaded() const { return _loaded; }
  const std::vector<GameObject*>& Roots() const { return _roots; }
  // A root object by name, or an object by path "Root/Child".
  GameObject* Find(const std::string& path) const;

 private:
  friend class World;
  friend class GameObject;
  friend class SceneManager;
  friend class Transform;
  friend class SceneAccess;
  std::string _name;
  int _buildIndex = -1;
  bool _loaded = true;
  bool _live = true;  // false for the template store and for scenes still being built
  std::vector<GameObject*> _roots;
};

enum class LoadSceneMode { Single, Additive };

// A scene load in progress. With AllowSceneActivation off it stops at 0.9 and is not done.
class AsyncOperation {
 public:
  bool IsDone() const { return _done; }
  float Progress() const { return _done ? 1.0f : _progress; }
  bool AllowSceneActivation = true;
  Event<> OnCompleted;

 private:
  friend class SceneManager;
  bool _done = false;
  float _progress = 0;
};

class SceneManager {
 public:
  // Reads content/build.json; false (logged) when it cannot or it lists no scene. Each entry that
  // is not a path to a readable scene file is logged and counted in faults.
  static bool LoadBuildSettings(int* faults = nullptr);
  static int SceneCountInBuild();
  static std::string ScenePathByBuildIndex(int index);
  static int BuildIndexByName(const std::string& name);

  // Both loads happen in the scene-activation step at the end of the frame.
  static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);
  // Loads now, outside the frame loop (start-up, tests). Returns the scene or null.
  static Scene* LoadSceneNow(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);

  static Scene* GetActiveScene();
  static void SetActiveScene(Scene* scene);
  static int SceneCount();
  static Scene* GetSceneAt(int index);
  static Scene* GetSceneByBuildIndex(int buildIndex);
  // The scene of objects that survive scene loads.
  static Scene* PersistentScene();

  static inline Event<Scene*, LoadSceneMode> OnSceneLoaded;
  static inline Event<Scene*> OnSceneUnloaded;

  // Frame-loop step: activates the loads that are due.
  static void ProcessPending();
  static void Reset();
};
