#pragma once
#include <array>
#include <concepts>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json_fwd.hpp>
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
  // The value as JSON text, for the types that can be written; empty otherwise.
  std::function<std::string(const void*)> write;
  bool isEnum = false;
  bool required = false;  // a component's content must set it
};

// The valid values of a number or enumeration field, bounds included.
struct ValueRange {
  double min, max;
};
void ReportOutOfRange(double value, ValueRange range, LoadContext& ctx);

std::string WriteNumber(double v);
std::string WriteText(const std::string& s);
std::string WriteList(const std::vector<std::string>& items);

// Optional names of an enumeration's values for content ("Off", "On"); with names, an integer
// in content must be one of the named values.
template <typename E> struct EnumNames { static constexpr bool defined = false; };
#define VK_ENUM_NAMES(E, ...)                                        \
  template <> struct EnumNames<E> {                                  \
    static constexpr bool defined = true;                            \
    static std::span<const std::pair<const char*, E>> List() {       \
      static const std::pair<const char*, E> list[] = {__VA_ARGS__}; \
      return list;                                                   \
    }                                                                \
  };

class Template;

// How one type of designer value is read from content and copied.
template <typename T, typename = void> struct FieldCodec;
template <typename T>
concept Writable = requires(const T& v) {
  { FieldCodec<T>::Write(v) } -> std::same_as<std::string>;
};

// Collects the designer fields of an owner type (a component, a data asset or a plain record).
template <typename Owner> class FieldList {
 public:
  template <typename C, typename M> FieldList& Field(const char* name, M C::*member) {
    return Add<C, M>(name, member, [member](void* o, const Json& j, LoadContext& ctx) {
      FieldCodec<M>::Read(static_cast<C&>(*static_cast<Owner*>(o)).*member, j, ctx);
    });
  }
  // A list of numbers each of which must lie in the range; one outside is reported and clamped.
  template <typename C, typename E>
  FieldList& Field(const char* name, std::vector<E> C::*member, ValueRange range) requires std::is_arithmetic_v<E> {
    return Add<C, std::vector<E>>(name, member, [member, range](void* o, const Json& j, LoadContext& ctx) {
      std::vector<E>& dst = static_cast<C&>(*static_cast<Owner*>(o)).*member;
      FieldCodec<std::vector<E>>::Read(dst, j, ctx);
      for (E& v : dst) {
        auto x = static_cast<double>(v);
        if (x >= range.min && x <= range.max) continue;
        ReportOutOfRange(x, range, ctx);
        v = static_cast<E>(x < range.min ? range.min : range.max);
      }
    });
  }
  // A number or enumeration field whose content value must lie in the range.
  template <typename C, typename M> FieldList& Field(const char* name, M C::*member, ValueRange range) {
    static_assert(std::is_arithmetic_v<M> || std::is_enum_v<M>);
    return Add<C, M>(name, member, [member, range](void* o, const Json& j, LoadContext& ctx) {
      M& dst = static_cast<C&>(*static_cast<Owner*>(o)).*member;
      M v = dst;
      int before = ctx.errors;
      FieldCodec<M>::Read(v, j, ctx);
      if (ctx.errors != before) return;
      auto x = static_cast<double>(v);
      if (x < range.min || x > range.max) ReportOutOfRange(x, range, ctx);
      else dst = v;
    });
  }
  // A field whose content value is checked once read; the check reports its own faults (a
  // localization key with no text, say) to the context.
  template <typename C, typename M, typename Check>
  requires std::is_invocable_v<Check, const M&, LoadContext&> FieldList& Field(const char* name, M C::*member,
                                                                               Check check) {
    return Add<C, M>(name, member, [member, check](void* o, const Json& j, LoadContext& ctx) {
      M& dst = static_cast<C&>(*static_cast<Owner*>(o)).*member;
      int before = ctx.errors;
      FieldCodec<M>::Read(dst, j, ctx);
      if (ctx.errors == before) check(dst, ctx);
    });
  }
  // A field that a component's content must set: left out, null or "", it is a content fault.
  template <typename C, typename M> FieldList& Required(const char* name, M C::*member) {
    Field(name, member);
    for (auto& f : _fields)
      if (f.name == name) f.required = true;
    return *this;
  }
  std::vector<FieldInfo>& Fields() { return _fields; }

 private:
  template <typename C, typename M, typename R> FieldList& Add(const char* name, M C::*member, R read) {
    static_assert(std::is_base_of_v<C, Owner> || std::is_same_v<C, Owner>);
    FieldInfo f;
    f.name = name;
    f.read = std::move(read);
    f.isEnum = std::is_enum_v<M>;
    if constexpr (Writable<M>)
      f.write = [member](const void* o) {
        return FieldCodec<M>::Write(static_cast<const C&>(*static_cast<const Owner*>(o)).*member);
      };
    f.copy = [member](const void* s, void* d, CloneContext& ctx) {
      auto& dst = static_cast<C&>(*static_cast<Owner*>(d)).*member;
      dst = static_cast<const C&>(*static_cast<const Owner*>(s)).*member;
      FieldCodec<M>::Remap(dst, ctx);
    };
    for (auto& existing : _fields)
      if (existing.name == f.name) {
        existing = std::move(f);
        return *this;
      }
    _fields.push_back(std::move(f));
    return *this;
  }

  std::vector<FieldInfo> _fields;
};

template <typename T>
concept HasDescribe = requires(FieldList<T>& f) {
  T::Describe(f);
};

template <typename R> const std::vector<FieldInfo>& FieldsOf() {
  static const std::vector<FieldInfo> fields = [] {
    FieldList<R> list;
    if constexpr (HasDescribe<R>) R::Describe(list);
    return std::move(list.Fields());
  }();
  return fields;
}

// The writable fields of an owner as a JSON object's text.
std::string WriteFields(const void* owner, const std::vector<FieldInfo>& fields);

// Reads the members of a JSON object into an owner through its field list.
void ReadFields(void* owner, const std::vector<FieldInfo>& fields, const Json& j, LoadContext& ctx,
                std::span<const char* const> skip = {});

// Reading content values without the JSON library's full definition: these see inside a value.
bool JsonIsNull(const Json& j);
bool JsonIsObject(const Json& j);
bool JsonString(const Json& j, std::string& out);  // false when not a text
bool JsonInteger(const Json& j, long long& out);   // false when not an integer
// The entries of a list, or false (reported) when it is not one.
bool JsonList(const Json& j, size_t& size, LoadContext& ctx);
const Json& JsonAt(const Json& j, size_t index);
std::string JsonDump(const Json& j);
// A reference or asset left unset: null or "".
bool JsonUnset(const Json& j);

void ReadBool(bool& v, const Json& j, LoadContext& ctx);
bool ReadInteger(long long& v, long long min, long long max, const Json& j, LoadContext& ctx);
bool ReadReal(double& v, const Json& j, LoadContext& ctx);
void ReadString(std::string& v, const Json& j, LoadContext& ctx);
// An asset path: false for none (null or "") and for a fault, reported as "expected <what>".
bool ReadAssetPath(std::string& path, const Json& j, LoadContext& ctx, const char* what);

template <> struct FieldCodec<bool> {
  static void Read(bool& v, const Json& j, LoadContext& ctx) { ReadBool(v, j, ctx); }
  static std::string Write(bool v) { return v ? "true" : "false"; }
  static void Remap(bool&, CloneContext&) {}
};
template <typename T> struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static void Read(T& v, const Json& j, LoadContext& ctx) {
    if constexpr (std::is_integral_v<T>) {
      long long x;
      constexpr auto lo = static_cast<long long>(std::numeric_limits<T>::min());
      constexpr auto hi =
          std::numeric_limits<T>::max() > static_cast<unsigned long long>(std::numeric_limits<long long>::max())
              ? std::numeric_limits<long long>::max()
              : static_cast<long long>(std::numeric_limits<T>::max());
      if (ReadInteger(x, lo, hi, j, ctx)) v = static_cast<T>(x);
    } else {
      double x;
      if (ReadReal(x, j, ctx)) v = static_cast<T>(x);
    }
  }
  static std::string Write(T v) {
    if constexpr (std::is_integral_v<T>) return std::to_string(v);
    else return WriteNumber(static_cast<double>(v));
  }
  static void Remap(T&, CloneContext&) {}
};
template <> struct FieldCodec<std::string> {
  static void Read(std::string& v, const Json& j, LoadContext& ctx) { ReadString(v, j, ctx); }
  static std::string Write(const std::string& v) { return WriteText(v); }
  static void Remap(std::string&, CloneContext&) {}
};
template <typename T> struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static void Read(T& v, const Json& j, LoadContext& ctx) {
    long long i;
    if (JsonInteger(j, i)) {
      // An integer must be one of the named values, where the enumeration names them.
      if constexpr (EnumNames<T>::defined) {
        for (auto& [n, e] : EnumNames<T>::List())
          if (static_cast<long long>(e) == i) {
            v = e;
            return;
          }
        ctx.Error(std::to_string(i) + " is not a value of the enumeration");
      } else {
        v = static_cast<T>(i);
      }
      return;
    }
    if constexpr (EnumNames<T>::defined) {
      std::string s;
      if (JsonString(j, s)) {
        for (auto& [n, e] : EnumNames<T>::List())
          if (s == n) {
            v = e;
            return;
          }
        ctx.Error("unknown value \"" + s + "\"");
        return;
      }
    }
    ctx.Error("expected an enumeration value");
  }
  // By name where it has one.
  static std::string Write(T v) {
    if constexpr (EnumNames<T>::defined)
      for (auto& [n, e] : EnumNames<T>::List())
        if (e == v) return WriteText(n);
    return std::to_string(static_cast<long long>(v));
  }
  static void Remap(T&, CloneContext&) {}
};

bool ReadFloats(const Json& j, float* out, int min, int max, LoadContext& ctx);

template <> struct FieldCodec<Vec2> {
  static void Read(Vec2& v, const Json& j, LoadContext& ctx) {
    float f[2] = {v.x, v.y};
    if (ReadFloats(j, f, 2, 2, ctx)) v = {f[0], f[1]};
  }
  static std::string Write(Vec2 v) { return WriteList({WriteNumber(v.x), WriteNumber(v.y)}); }
  static void Remap(Vec2&, CloneContext&) {}
};
template <> struct FieldCodec<Vec3> {
  static void Read(Vec3& v, const Json& j, LoadContext& ctx) {
    float f[3] = {v.x, v.y, v.z};
    if (ReadFloats(j, f, 2, 3, ctx)) v = {f[0], f[1], f[2]};
  }
  static std::string Write(Vec3 v) { return WriteList({WriteNumber(v.x), WriteNumber(v.y), WriteNumber(v.z)}); }
  static void Remap(Vec3&, CloneContext&) {}
};
template <> struct FieldCodec<Rect> {
  static void Read(Rect& v, const Json& j, LoadContext& ctx) {
    float f[4];
    if (ReadFloats(j, f, 4, 4, ctx)) v = {f[0], f[1], f[2], f[3]};
  }
  static std::string Write(Rect v) {
    return WriteList({WriteNumber(v.x), WriteNumber(v.y), WriteNumber(v.width), WriteNumber(v.height)});
  }
  static void Remap(Rect&, CloneContext&) {}
};
// Colours: [r, g, b(, a)] in 0..1, or "#rrggbb(aa)".
template <> struct FieldCodec<Color> {
  static void Read(Color& v, const Json& j, LoadContext& ctx);
  static std::string Write(Color v) {
    return WriteList({WriteNumber(v.r), WriteNumber(v.g), WriteNumber(v.b), WriteNumber(v.a)});
  }
  static void Remap(Color&, CloneContext&) {}
};

template <typename U> struct FieldCodec<std::vector<U>> {
  static void Read(std::vector<U>& v, const Json& j, LoadContext& ctx) {
    size_t n;
    if (!JsonList(j, n, ctx)) return;
    v.clear();
    v.resize(n);
    for (size_t i = 0; i < n; ++i) FieldCodec<U>::Read(v[i], JsonAt(j, i), ctx);
  }
  static std::string Write(const std::vector<U>& v) requires Writable<U> {
    std::vector<std::string> items;
    for (auto& e : v) items.push_back(FieldCodec<U>::Write(e));
    return WriteList(items);
  }
  static void Remap(std::vector<U>& v, CloneContext& ctx) {
    for (auto& e : v) FieldCodec<U>::Remap(e, ctx);
  }
};
template <typename U, size_t N> struct FieldCodec<std::array<U, N>> {
  static void Read(std::array<U, N>& v, const Json& j, LoadContext& ctx) {
    size_t n;
    if (!JsonList(j, n, ctx)) return;
    if (n > N) ctx.Error("more than " + std::to_string(N) + " entries; the rest is ignored");
    for (size_t i = 0; i < n && i < N; ++i) FieldCodec<U>::Read(v[i], JsonAt(j, i), ctx);
  }
  static std::string Write(const std::array<U, N>& v) requires Writable<U> {
    std::vector<std::string> items;
    for (auto& e : v) items.push_back(FieldCodec<U>::Write(e));
    return WriteList(items);
  }
  static void Remap(std::array<U, N>& v, CloneContext& ctx) {
    for (auto& e : v) FieldCodec<U>::Remap(e, ctx);
  }
};

// Plain records with their own field list.
template <typename R>
struct FieldCodec<R, std::enable_if_t<std::is_class_v<R> && HasDescribe<R> && !std::is_base_of_v<Object, R>>> {
  static void Read(R& v, const Json& j, LoadContext& ctx) {
    if (!JsonIsObject(j)) {
      ctx.Error("expected an object");
      return;
    }
    ReadFields(&v, FieldsOf<R>(), j, ctx);
  }
  static std::string Write(const R& v) { return WriteFields(&v, FieldsOf<R>()); }
  static void Remap(R& v, CloneContext& ctx) {
    R copy = v;  // records are values; only their references move
    for (auto& f : FieldsOf<R>()) f.copy(&copy, &v, ctx);
  }
};

// A piece of content kept as it stands and read later (a custom clip's fields); shared when copied.
class RawJson {
 public:
  const Json& Get() const;  // null when unset
  void Set(const Json& j);

 private:
  std::shared_ptr<const Json> _value;
};
template <> struct FieldCodec<RawJson> {
  static void Read(RawJson& v, const Json& j, LoadContext&) { v.Set(j); }
  static void Remap(RawJson&, CloneContext&) {}
};

void LogContentError(const std::string& where, const std::string& msg);

// References to scene objects or components: "Path/To/Object", "Path#Type", or {"template": "path"}.
GameObject* ResolveObjectRef(const Json& j, LoadContext& ctx, std::string* componentType, bool* ok);
Component* FindComponentByType(GameObject* g, const std::string& typeName);
// Resolves a reference once every object exists; assign takes the object and the component type
// named (or "") and returns false when it holds nothing of the right type, which is reported.
void DeferObjectRef(const Json& j, LoadContext& ctx, std::function<bool(GameObject*, const std::string&)> assign);

template <typename U> struct FieldCodec<Ref<U>> {
  static void Read(Ref<U>& v, const Json& j, LoadContext& ctx) {
    v.Reset();
    Ref<U>* slot = &v;
    DeferObjectRef(j, ctx, [slot](GameObject* g, const std::string& type) {
      U* target = nullptr;
      if (g) {
        if constexpr (std::is_same_v<U, GameObject>) target = g;
        else if (!type.empty()) target = dynamic_cast<U*>(FindComponentByType(g, type));
        else target = g->GetComponent<U>();
      }
      if (!target) return false;
      *slot = Ref<U>(target);
      return true;
    });
  }
  static void Remap(Ref<U>& v, CloneContext& ctx) {
    if (U* p = v.Get()) v = Ref<U>(ctx.Map(p));
  }
  // Only none can be written: a reference's path depends on where it is read.
  static std::string Write(const Ref<U>& v) { return v.Get() ? std::string() : "null"; }
};

// Assets by content path, shared: templates, data assets, sprites, sounds.
template <typename U> std::shared_ptr<U> LoadAssetForField(const std::string& path, LoadContext& ctx);

template <typename U> struct FieldCodec<std::shared_ptr<U>> {
  static void Read(std::shared_ptr<U>& v, const Json& j, LoadContext& ctx) {
    v.reset();
    std::string path;
    if (ReadAssetPath(path, j, ctx, "an asset path")) v = LoadAssetForField<U>(path, ctx);
  }
  static std::string Write(const std::shared_ptr<U>& v) { return v ? std::string() : "null"; }
  static void Remap(std::shared_ptr<U>&, CloneContext&) {}
};

// The registry of component and asset types by name.
struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  bool isComponent = false;
  bool isAbstract = false;  // a base named in references ("Path#Collider2D"), never made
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

template <typename T> struct TypeRegistrar {
  explicit TypeRegistrar(const char* name) {
    TypeInfo info;
    info.name = name;
    info.type = typeid(T);
    info.isComponent = std::is_base_of_v<Component, T>;
    if constexpr (std::is_base_of_v<Component, T>) info.callbacks = Component::CallbacksOf<T>();
    info.isAbstract = std::is_abstract_v<T>;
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
