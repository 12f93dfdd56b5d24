#pragma once
#include <array>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "GameObject.h"
#include "Math.h"
#include "Object.h"

using Json = nlohmann::json;

// Where a content value came from, for error reports, and how references are resolved.
struct LoadContext {
  std::string file;
  std::string objectPath;
  std::string component;
  std::string field;
  int errors = 0;
  // Finds an object of the file being loaded by its path ("Root/Child", "" for a template's root).
  std::function<GameObject*(const std::string&)> findObject;
  std::vector<std::function<void()>> deferred;  // references resolved once every object exists

  void Error(const std::string& message);
  std::string Where() const;
};

// Maps each object of a copied hierarchy to its copy.
struct CloneContext {
  std::unordered_map<const Object*, Object*> map;
  template <typename T> T* Map(T* p) const {
    if (!p) return nullptr;
    const Object* key = dynamic_cast<const Object*>(p);
    auto it = map.find(key);
    return it == map.end() ? p : dynamic_cast<T*>(it->second);
  }
};

struct FieldInfo {
  std::string name;
  std::function<void(void*, const Json&, LoadContext&)> read;
  std::function<void(const void*, void*, CloneContext&)> copy;
};

// Optional names of an enumeration's values for content ("Off", "On"); ints are always accepted.
template <typename E> struct EnumNames { static constexpr bool defined = false; };
#define VK_ENUM_NAMES(E, ...)                                                   \
  template <> struct EnumNames<E> {                                             \
    static constexpr bool defined = true;                                       \
    static std::span<const std::pair<const char*, E>> List() {                 \
      static const std::pair<const char*, E> list[] = {__VA_ARGS__};            \
      return list;                                                              \
    }                                                                           \
  };

class Template;

// How one type of designer value is read from content and copied.
template <typename T, typename = void> struct FieldCodec;

// Collects the designer fields of an owner type (a component, a data asset or a plain record).
template <typename Owner>
class FieldList {
 public:
  template <typename C, typename M>
  FieldList& Field(const char* name, M C::*member) {
    static_assert(std::is_base_of_v<C, Owner> || std::is_same_v<C, Owner>);
    FieldInfo f;
    f.name = name;
    f.read = [member](void* o, const Json& j, LoadContext& ctx) {
      FieldCodec<M>::Read(static_cast<C&>(*static_cast<Owner*>(o)).*member, j, ctx);
    };
    f.copy = [member](const void* s, void* d, CloneContext& ctx) {
      auto& dst = static_cast<C&>(*static_cast<Owner*>(d)).*member;
      dst = static_cast<const C&>(*static_cast<const Owner*>(s)).*member;
      FieldCodec<M>::Remap(dst, ctx);
    };
    for (auto& existing : _fields)
      if (existing.name == f.name) { existing = std::move(f); return *this; }
    _fields.push_back(std::move(f));
    return *this;
  }
  std::vector<FieldInfo>& Fields() { return _fields; }

 private:
  std::vector<FieldInfo> _fields;
};

template <typename T> concept HasDescribe = requires(FieldList<T>& f) { T::Describe(f); };

template <typename R>
const std::vector<FieldInfo>& FieldsOf() {
  static const std::vector<FieldInfo> fields = [] {
    FieldList<R> list;
    if constexpr (HasDescribe<R>) R::Describe(list);
    return std::move(list.Fields());
  }();
  return fields;
}

// Reads the members of a JSON object into an owner through its field list.
void ReadFields(void* owner, const std::vector<FieldInfo>& fields, const Json& j, LoadContext& ctx,
                std::span<const char* const> skip = {});

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_same_v<T, bool>>> {
  static void Read(T& v, const Json& j, LoadContext& ctx) {
    if (j.is_boolean()) v = j.get<bool>();
    else if (j.is_number_integer()) v = j.get<int>() != 0;
    else ctx.Error("expected a bool");
  }
  static void Remap(T&, CloneContext&) {}
};
template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static void Read(T& v, const Json& j, LoadContext& ctx) {
    if (!j.is_number()) { ctx.Error("expected a number"); return; }
    if constexpr (std::is_integral_v<T>) {
      if (!j.is_number_integer()) { ctx.Error("expected an integer"); return; }
    }
    v = j.get<T>();
  }
  static void Remap(T&, CloneContext&) {}
};
template <>
struct FieldCodec<std::string> {
  static void Read(std::string& v, const Json& j, LoadContext& ctx) {
    if (j.is_string()) v = j.get<std::string>();
    else if (j.is_null()) v.clear();
    else ctx.Error("expected a text");
  }
  static void Remap(std::string&, CloneContext&) {}
};
template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static void Read(T& v, const Json& j, LoadContext& ctx) {
    if (j.is_number_integer()) { v = static_cast<T>(j.get<int>()); return; }
    if constexpr (EnumNames<T>::defined) {
      if (j.is_string()) {
        auto s = j.get<std::string>();
        for (auto& [n, e] : EnumNames<T>::List())
          if (s == n) { v = e; return; }
        ctx.Error("unknown value \"" + s + "\"");
        return;
      }
    }
    ctx.Error("expected an enumeration value");
  }
  static void Remap(T&, CloneContext&) {}
};

bool ReadFloats(const Json& j, float* out, int min, int max, LoadContext& ctx);

template <> struct FieldCodec<Vec2> {
  static void Read(Vec2& v, const Json& j, LoadContext& ctx) { float f[2] = {v.x, v.y}; if (ReadFloats(j, f, 2, 2, ctx)) v = {f[0], f[1]}; }
  static void Remap(Vec2&, CloneContext&) {}
};
template <> struct FieldCodec<Vec3> {
  static void Read(Vec3& v, const Json& j, LoadContext& ctx) { float f[3] = {v.x, v.y, v.z}; if (ReadFloats(j, f, 2, 3, ctx)) v = {f[0], f[1], f[2]}; }
  static void Remap(Vec3&, CloneContext&) {}
};
template <> struct FieldCodec<Rect> {
  static void Read(Rect& v, const Json& j, LoadContext& ctx) { float f[4]; if (ReadFloats(j, f, 4, 4, ctx)) v = {f[0], f[1], f[2], f[3]}; }
  static void Remap(Rect&, CloneContext&) {}
};
// Colours: [r, g, b(, a)] in 0..1, or "#rrggbb(aa)".
template <> struct FieldCodec<Color> {
  static void Read(Color& v, const Json& j, LoadContext& ctx);
  static void Remap(Color&, CloneContext&) {}
};

template <typename U>
struct FieldCodec<std::vector<U>> {
  static void Read(std::vector<U>& v, const Json& j, LoadContext& ctx) {
    if (!j.is_array()) { ctx.Error("expected a list"); return; }
    v.clear();
    v.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) FieldCodec<U>::Read(v[i], j[i], ctx);
  }
  static void Remap(std::vector<U>& v, CloneContext& ctx) { for (auto& e : v) FieldCodec<U>::Remap(e, ctx); }
};
template <typename U, size_t N>
struct FieldCodec<std::array<U, N>> {
  static void Read(std::array<U, N>& v, const Json& j, LoadContext& ctx) {
    if (!j.is_array()) { ctx.Error("expected a list"); return; }
    if (j.size() > N) ctx.Error("more than " + std::to_string(N) + " entries; the rest is ignored");
    for (size_t i = 0; i < j.size() && i < N; ++i) FieldCodec<U>::Read(v[i], j[i], ctx);
  }
  static void Remap(std::array<U, N>& v, CloneContext& ctx) { for (auto& e : v) FieldCodec<U>::Remap(e, ctx); }
};

// Plain records with their own field list.
template <typename R>
struct FieldCodec<R, std::enable_if_t<std::is_class_v<R> && HasDescribe<R> && !std::is_base_of_v<Object, R>>> {
  static void Read(R& v, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) { ctx.Error("expected an object"); return; }
    ReadFields(&v, FieldsOf<R>(), j, ctx);
  }
  static void Remap(R& v, CloneContext& ctx) {
    R copy = v;  // records are values; only their references move
    for (auto& f : FieldsOf<R>()) f.copy(&copy, &v, ctx);
  }
};

void LogContentError(const std::string& where, const std::string& msg);

// References to scene objects or components: "Path/To/Object", "Path#Type", or {"template": "path"}.
GameObject* ResolveObjectRef(const Json& j, LoadContext& ctx, std::string* componentType, bool* ok);
Component* FindComponentByType(GameObject* g, const std::string& typeName);

template <typename U>
struct FieldCodec<Ref<U>> {
  static void Read(Ref<U>& v, const Json& j, LoadContext& ctx) {
    v.Reset();
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return;
    LoadContext* c = &ctx;
    std::string where = ctx.Where();
    Ref<U>* slot = &v;
    Json copy = j;
    ctx.deferred.push_back([slot, copy, c, where] {
      std::string type;
      bool ok = true;
      GameObject* g = ResolveObjectRef(copy, *c, &type, &ok);
      if (!ok) return;
      U* target = nullptr;
      if (g) {
        if constexpr (std::is_same_v<U, GameObject>) target = g;
        else if (!type.empty()) target = dynamic_cast<U*>(FindComponentByType(g, type));
        else target = g->GetComponent<U>();
      }
      if (!target) {
        c->errors++;
        LogContentError(where, "reference " + copy.dump() + " does not name an object of the right type");
        return;
      }
      *slot = Ref<U>(target);
    });
  }
  static void Remap(Ref<U>& v, CloneContext& ctx) { if (U* p = v.Get()) v = Ref<U>(ctx.Map(p)); }
};

// Assets by content path, shared: templates, data assets, sprites, sounds.
template <typename U> std::shared_ptr<U> LoadAssetForField(const std::string& path, LoadContext& ctx);

template <typename U>
struct FieldCodec<std::shared_ptr<U>> {
  static void Read(std::shared_ptr<U>& v, const Json& j, LoadContext& ctx) {
    v.reset();
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return;
    if (!j.is_string()) { ctx.Error("expected an asset path"); return; }
    v = LoadAssetForField<U>(j.get<std::string>(), ctx);
  }
  static void Remap(std::shared_ptr<U>&, CloneContext&) {}
};

// The registry of component and asset types by name.
struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  bool isComponent = false;
  unsigned callbacks = 0;
  std::function<std::unique_ptr<Object>()> create;
  void* (*ownerOf)(Object*) = nullptr;
  const std::vector<FieldInfo>& (*fields)() = nullptr;
  const FieldInfo* FindField(const std::string& n) const;
};

class TypeRegistry {
 public:
  static void Register(TypeInfo info);
  static const TypeInfo* Find(const std::string& name);
  static const TypeInfo* Find(std::type_index type);
  static const TypeInfo* Of(const Object& o) { return Find(typeid(o)); }
  static std::vector<const TypeInfo*> All();
};

template <typename T>
struct TypeRegistrar {
  explicit TypeRegistrar(const char* name) {
    TypeInfo info;
    info.name = name;
    info.type = typeid(T);
    info.isComponent = std::is_base_of_v<Component, T>;
    if constexpr (std::is_base_of_v<Component, T>) info.callbacks = Component::CallbacksOf<T>();
    if constexpr (!std::is_abstract_v<T>) info.create = [] { return std::unique_ptr<Object>(new T()); };
    info.ownerOf = [](Object* o) -> void* { return static_cast<T*>(o); };
    info.fields = &FieldsOf<T>;
    TypeRegistry::Register(std::move(info));
  }
};

#define VK_CONCAT_INNER(a, b) a##b
#define VK_CONCAT(a, b) VK_CONCAT_INNER(a, b)
// Registers a component or data-asset type under its C++ name (or a given one).
#define VK_REGISTER_TYPE(T) static ::TypeRegistrar<T> VK_CONCAT(vk_type_registrar_, __COUNTER__)(#T)
#define VK_REGISTER_TYPE_AS(T, NAME) static ::TypeRegistrar<T> VK_CONCAT(vk_type_registrar_, __COUNTER__)(NAME)
