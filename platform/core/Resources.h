#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

struct stat;

#include "GameObject.h"
#include "Reflect.h"

// An object template: a dormant hierarchy that Instantiate copies. Nothing runs on it.
// A world reset destroys the hierarchy; a template still held then has no root.
class Template {
 public:
  explicit Template(GameObject* root, std::string path) : _root(root), _path(std::move(path)) {}
  ~Template();
  GameObject* Root() const { return _root.Get(); }
  const std::string& Path() const { return _path; }
  template <typename T> T* GetComponent() const { return Root() ? Root()->GetComponent<T>() : nullptr; }

 private:
  Ref<GameObject> _root;
  std::string _path;
};

// Base of designer data assets loaded from JSON ({"type": "Name", fields...}).
class DataAsset : public Object {
 public:
  template <typename F> static void Describe(F&) {}
  const std::string& AssetPath() const { return _assetPath; }
  // Called once its fields are read, before OnLoaded: reports what is wrong with the asset as a
  // whole (a list that must not be empty, values that must agree) as content faults.
  virtual void CheckContent(LoadContext&) {}
  // Called once its fields are read.
  virtual void OnLoaded() {}

 private:
  friend class Resources;
  std::string _assetPath;
};

class Resources {
 public:
  static void SetContentRoot(const std::filesystem::path& root);
  static const std::filesystem::path& ContentRoot();
  // The file of a content path, or none (logged) when the path leaves the content root; opExists, when
  // given, tells whether the file is there.
  static std::optional<std::filesystem::path> Resolve(const std::string& path, bool* opExists = nullptr);
  static bool ReadText(const std::string& path, std::string& out);
  // Opens a file to read, with its status: -1 when it cannot be opened, is not a regular file (a pipe
  // would block) or holds more than pMaxBytes.
  static int OpenRegular(const std::filesystem::path& file, uintmax_t pMaxBytes, struct stat& opStat);
  // A whole file at once, into pOut; false when it cannot be read or holds more than pMaxBytes.
  static bool ReadFile(const std::filesystem::path& file, size_t pMaxBytes, std::string& pOut);
  static bool ReadFile(const std::filesystem::path& file, size_t pMaxBytes, std::vector<uint8_t>& pOut);
  // Parses a JSON file of the content; errors are logged with the file.
  static bool ReadJson(const std::string& path, Json& out);
  // The same, shared: a file whose text has not changed since it was last parsed is not parsed again.
  static std::shared_ptr<const Json> ReadJsonShared(const std::string& path);

  template <typename T> static std::shared_ptr<T> Load(const std::string& path) {
    return std::static_pointer_cast<T>(LoadAny(typeid(T), path, nullptr));
  }
  // The asset when it is loaded already, else null (nothing is read).
  template <typename T> static std::shared_ptr<T> Loaded(const std::string& path) {
    return std::static_pointer_cast<T>(LoadedAny(typeid(T), path));
  }
  // Data assets by the registered type named in the file; also checked against T.
  template <typename T> static std::shared_ptr<T> LoadData(const std::string& path, LoadContext* ctx = nullptr);

  using Loader = std::function<std::shared_ptr<void>(const std::string& path, const std::filesystem::path& file)>;
  template <typename T>
  static void RegisterLoader(std::function<std::shared_ptr<T>(const std::string&, const std::filesystem::path&)> f) {
    RegisterLoaderAny(typeid(T), [f](const std::string& p, const std::filesystem::path& file) {
      return std::shared_ptr<void>(f(p, file));
    });
  }
  // Drops the cached assets nothing else holds, but for the last few asked for (kept for the next loads).
  static void UnloadUnusedAssets();
  static void Clear();
  static size_t CachedCount();

  static std::shared_ptr<void> LoadedAny(std::type_index type, const std::string& path);
  static std::shared_ptr<void> LoadAny(std::type_index type, const std::string& path, LoadContext* ctx);
  static void RegisterLoaderAny(std::type_index type, Loader loader);
  static std::shared_ptr<DataAsset> LoadDataAsset(const std::string& path, LoadContext* ctx);
};

template <typename T> std::shared_ptr<T> Resources::LoadData(const std::string& path, LoadContext* ctx) {
  auto a = LoadDataAsset(path, ctx);
  auto t = std::dynamic_pointer_cast<T>(a);
  if (a && !t) {
    if (ctx) ctx->Error("asset " + path + " is not of the expected type");
    else LogContentError(path, "asset is not of the expected type");
  }
  return t;
}

template <typename U> std::shared_ptr<U> LoadAssetForField(const std::string& path, LoadContext& ctx) {
  std::shared_ptr<U> r;
  if constexpr (std::is_base_of_v<DataAsset, U>) r = Resources::LoadData<U>(path, &ctx);
  else r = std::static_pointer_cast<U>(Resources::LoadAny(typeid(U), path, &ctx));
  if (!r) ctx.Error("missing asset \"" + path + "\"");
  return r;
}

// Copies an object with its children and components; references inside point into the copy.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr, bool worldPositionStays = false);
GameObject* Instantiate(const Template& tmpl, Transform* parent = nullptr);
GameObject* Instantiate(const Template& tmpl, Vec3 position, Transform* parent = nullptr);
template <typename T> T* Instantiate(const T* component, Transform* parent = nullptr) {
  if (!component) return nullptr;
  GameObject* copy = Instantiate(component->GetGameObject(), parent, false);
  return copy ? copy->template GetComponent<T>() : nullptr;
}

// Builds objects from the content's JSON description into a scene (or the template store).
namespace Content {
// Makes the objects of a JSON list as roots of a scene; lifecycle runs once all exist.
bool BuildScene(Scene* scene, const Json& objects, LoadContext& ctx);
// Reads a single object description into a dormant hierarchy.
GameObject* BuildDormant(const Json& object, LoadContext& ctx);
// Checks every scene, template and asset under the content root; returns the number of faults.
int CheckAll();
// Checks one JSON file of the content root (a path relative to it); returns its faults.
int CheckFile(const std::string& rel);
}  // namespace Content
