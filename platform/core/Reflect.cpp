/*
 * Turns JSON content into typed fields and back, and holds the registry of types. ReadFields
 * matches each key to a field and runs its reader, which ends in the small Read and Json helpers
 * here; faults are logged and counted in the LoadContext while loading goes on. References to
 * objects are queued in the context and must be run after every object exists. WriteFields goes
 * the other way and builds JSON text from the fields that can be written.
 */
#include "Reflect.h"

#include <climits>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "Log.h"
#include "Resources.h"

// Leaves out the parts that are not set: file "a.json", path "Root/Door", component "Lock" and
// field "speed" give "a.json: Root/Door [Lock.speed]".
std::string LoadContext::Where() const {
  std::string w = file.empty() ? std::string("(content)") : file;
  if (!objectPath.empty()) w += ": " + objectPath;
  if (!component.empty()) w += " [" + component + (field.empty() ? "" : "." + field) + "]";
  else if (!field.empty()) w += " [" + field + "]";
  return w;
}

void LoadContext::Error(const std::string& message) {
  // Ranged and checked fields compare this count before and after a read to learn whether it
  // failed, so a reader's fault must be counted.
  ++errors;
  LogContentError(Where(), message);
}

void LogContentError(const std::string& where, const std::string& msg) { Log::Error("Content: " + where + ": " + msg); }

// The owner must be of the type the field list was built for, since the readers cast the bare
// pointer back. Fields whose key is absent keep their value.
void ReadFields(void* owner, const std::vector<FieldInfo>& fields, const Json& j, LoadContext& ctx,
                std::span<const char* const> skip) {
  // Nested records call this again with the same context, so the outer name becomes a prefix:
  // "size" inside "door" is reported as "door.size". It is put back at the end for the caller's
  // next field.
  std::string saved = ctx.field;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    bool skipped = false;
    for (auto* s : skip)
      if (key == s) skipped = true;
    if (skipped || (!key.empty() && key[0] == '_')) continue;  // "_comment" and the like
    ctx.field = saved.empty() ? key : saved + "." + key;
    const FieldInfo* f = nullptr;
    for (auto& x : fields)
      if (x.name == key) {
        f = &x;
        break;
      }
    if (!f) {
      ctx.Error("unknown field");
      continue;
    }
    // An exception from one reader becomes an error on that field, and the remaining keys are
    // still read.
    try {
      f->read(owner, it.value(), ctx);
    } catch (const std::exception& e) { ctx.Error(e.what()); }
  }
  ctx.field = saved;
}

bool JsonIsNull(const Json& j) { return j.is_null(); }
bool JsonIsObject(const Json& j) { return j.is_object(); }
bool JsonString(const Json& j, std::string& out) {
  if (!j.is_string()) return false;
  out = j.get<std::string>();
  return true;
}
bool JsonInteger(const Json& j, long long& out) {
  if (!j.is_number_integer()) return false;
  // Converting a larger unsigned value would wrap to a negative one: 9223372036854775808 is
  // refused here.
  if (j.is_number_unsigned() && j.get<unsigned long long>() > static_cast<unsigned long long>(LLONG_MAX)) return false;
  out = j.get<long long>();
  return true;
}
bool JsonList(const Json& j, size_t& size, LoadContext& ctx) {
  if (!j.is_array()) {
    ctx.Error("expected a list");
    return false;
  }
  size = j.size();
  return true;
}
// The index must be below the size given by JsonList; the library does not check it on a const
// array.
const Json& JsonAt(const Json& j, size_t index) { return j[index]; }
std::string JsonDump(const Json& j) { return j.dump(); }

void ReadBool(bool& v, const Json& j, LoadContext& ctx) {
  if (j.is_boolean()) v = j.get<bool>();
  else if (j.is_number_integer()) v = j.get<long long>() != 0;
  else ctx.Error("expected a bool");
}

bool ReadInteger(long long& v, long long min, long long max, const Json& j, LoadContext& ctx) {
  if (!j.is_number()) {
    ctx.Error("expected a number");
    return false;
  }
  // A number written as 3.0 is a floating-point value to the library, so it is refused too.
  if (!j.is_number_integer()) {
    ctx.Error("expected an integer");
    return false;
  }
  long long x;
  // The type is already known to be an integer, so JsonInteger fails here just for one too large
  // for a long long.
  if (!JsonInteger(j, x) || x < min || x > max) {
    ctx.Error(j.dump() + " is out of range");
    return false;
  }
  v = x;
  return true;
}

bool ReadReal(double& v, const Json& j, LoadContext& ctx) {
  if (!j.is_number()) {
    ctx.Error("expected a number");
    return false;
  }
  v = j.get<double>();
  return true;
}

void ReadString(std::string& v, const Json& j, LoadContext& ctx) {
  if (j.is_string()) v = j.get<std::string>();
  else if (j.is_null()) v.clear();
  else ctx.Error("expected a text");
}

bool JsonUnset(const Json& j) { return j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty()); }

bool ReadAssetPath(std::string& path, const Json& j, LoadContext& ctx, const char* what) {
  if (JsonUnset(j)) return false;
  if (!j.is_string()) {
    ctx.Error(std::string("expected ") + what);
    return false;
  }
  path = j.get<std::string>();
  return true;
}

// An unset value yields a shared null, so the returned reference is valid either way.
const Json& RawJson::Get() const {
  static const Json none;
  return _value ? *_value : none;
}
// Makes a new value instead of changing the old one, which copies of this RawJson may still share.
void RawJson::Set(const Json& j) { _value = std::make_shared<const Json>(j); }

void ReportOutOfRange(double value, ValueRange range, LoadContext& ctx) {
  auto text = [](double v) {
    // Whole numbers print without a fraction, 5 and not 5.0. The 1e15 limit also keeps the cast
    // within a long long.
    return v == std::floor(v) && std::fabs(v) < 1e15 ? std::to_string(static_cast<long long>(v)) : WriteNumber(v);
  };
  ctx.Error(text(value) + " is outside " + text(range.min) + " to " + text(range.max));
}

std::string WriteNumber(double v) { return Json(v).dump(); }
std::string WriteText(const std::string& s) { return Json(s).dump(); }
std::string WriteList(const std::vector<std::string>& items) {
  std::string out = "[";
  for (size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + items[i];
  return out + "]";
}

std::string WriteFields(const void* owner, const std::vector<FieldInfo>& fields) {
  std::string out = "{";
  for (auto& f : fields) {
    std::string v = f.write ? f.write(owner) : std::string();
    // Empty text means the field has no writer or its value cannot be written, such as a set
    // reference; the key is then left out.
    if (v.empty()) continue;
    out += (out.size() > 1 ? ", " : "") + WriteText(f.name) + ": " + v;
  }
  return out + "}";
}

// Entries the content does not give keep what the caller put in out: {"y": 2} changes the second
// number alone, and min applies to lists only. A failure can leave out partly filled, so callers
// pass a local array and use it only on true.
bool ReadFloats(const Json& j, float* out, int min, int max, LoadContext& ctx) {
  if (j.is_object()) {
    static const char* names[] = {"x", "y", "z", "w"};
    for (int i = 0; i < max; ++i)
      if (j.contains(names[i])) {
        if (!j[names[i]].is_number()) {
          ctx.Error("expected numbers");
          return false;
        }
        out[i] = j[names[i]].get<float>();
      }
    return true;
  }
  if (!j.is_array() || static_cast<int>(j.size()) < min || static_cast<int>(j.size()) > max) {
    ctx.Error("expected a list of " + std::to_string(min) + (min == max ? "" : " to " + std::to_string(max)) +
              " numbers");
    return false;
  }
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) {
      ctx.Error("expected numbers");
      return false;
    }
    out[i] = j[i].get<float>();
  }
  return true;
}

void FieldCodec<Color>::Read(Color& v, const Json& j, LoadContext& ctx) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if (!s.empty() && s[0] == '#') s = s.substr(1);
    if (s.size() != 6 && s.size() != 8) {
      ctx.Error("expected a colour #rrggbb or #rrggbbaa");
      return;
    }
    // Alpha starts at 255, so "#ff8000" reads as 1, 0.502, 0 and an alpha of 1.
    unsigned vals[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < s.size() / 2; ++i) {
      try {
        vals[i] = static_cast<unsigned>(std::stoul(s.substr(i * 2, 2), nullptr, 16));
      } catch (...) {
        ctx.Error("expected a colour #rrggbb or #rrggbbaa");
        return;
      }
    }
    v = {vals[0] / 255.0f, vals[1] / 255.0f, vals[2] / 255.0f, vals[3] / 255.0f};
    return;
  }
  // Alpha starts at 1 and not at the old value, so a colour given without it becomes opaque.
  float f[4] = {v.r, v.g, v.b, 1.0f};
  if (j.is_array() && j.size() == 3) f[3] = 1.0f;
  if (!ReadFloats(j, f, 3, 4, ctx)) return;
  v = {f[0], f[1], f[2], f[3]};
}

// A null result with ok still true means that nothing was found and the caller has to report it;
// with ok false the fault is already reported.
GameObject* ResolveObjectRef(const Json& j, LoadContext& ctx, std::string* componentType, bool* ok) {
  *ok = true;
  if (j.is_object() && j.contains("template")) {
    if (!j["template"].is_string()) {
      ctx.Error("expected a template path");
      *ok = false;
      return nullptr;
    }
    auto t = Resources::Load<Template>(j["template"].get<std::string>());
    if (!t) {
      ctx.Error("missing template " + j["template"].dump());
      *ok = false;
      return nullptr;
    }
    if (j.contains("component") && j["component"].is_string()) *componentType = j["component"].get<std::string>();
    return t->Root();
  }
  if (!j.is_string()) {
    ctx.Error("expected an object path");
    *ok = false;
    return nullptr;
  }
  std::string path = j.get<std::string>();
  // "Root/Door#Lock" splits into the path "Root/Door" and the component type "Lock".
  size_t hash = path.find('#');
  if (hash != std::string::npos) {
    *componentType = path.substr(hash + 1);
    path = path.substr(0, hash);
  }
  return ctx.findObject ? ctx.findObject(path) : nullptr;
}

void DeferObjectRef(const Json& j, LoadContext& ctx, std::function<bool(GameObject*, const std::string&)> assign) {
  if (JsonUnset(j)) return;
  LoadContext* c = &ctx;
  // The JSON and the location text are copied because loading will have moved on when this runs.
  // The context is held by pointer, so it must outlive the queue, and whatever assign writes to
  // must not move before then.
  ctx.deferred.push_back([ref = std::make_shared<const Json>(j), c, where = ctx.Where(), assign = std::move(assign)] {
    std::string type;
    bool ok = true;
    GameObject* g = ResolveObjectRef(*ref, *c, &type, &ok);
    // A missing object also goes to assign, as null, and its false leads to the report below.
    if (!ok || assign(g, type)) return;
    // Counted by hand, since Error would log the context's present location instead of the saved
    // one.
    c->errors++;
    LogContentError(where, "reference " + ref->dump() + " does not name an object of the right type");
  });
}

Component* FindComponentByType(GameObject* g, const std::string& typeName) {
  for (auto& c : g->Components())
    if (c->TypeName() == typeName) return c.get();
  return nullptr;
}

// ---------------------------------------------------------------- registry

namespace {
// byType points into the nodes of byName, which a std::map keeps in place as more types are added.
struct Registry {
  std::map<std::string, TypeInfo> byName;
  std::unordered_map<std::type_index, const TypeInfo*> byType;
};
Registry& Reg() {
  static Registry r;
  return r;
}
}  // namespace

const FieldInfo* TypeInfo::FindField(const std::string& n) const {
  for (auto& f : fields())
    if (f.name == n) return &f;
  return nullptr;
}

void TypeRegistry::Register(TypeInfo info) {
  auto& r = Reg();
  // The first registration of a name stays, and the later one is dropped whole.
  if (r.byName.count(info.name)) {
    Log::Error("Type registered twice: " + info.name);
    return;
  }
  // Copied out first, because info is moved into the map before the type is needed again.
  auto type = info.type;
  auto name = info.name;
  auto [it, ok] = r.byName.emplace(name, std::move(info));
  // A type registered under two names is found by both, but a lookup by type gives the latest.
  r.byType[type] = &it->second;
}

const TypeInfo* TypeRegistry::Find(const std::string& name) {
  auto& r = Reg();
  auto it = r.byName.find(name);
  return it == r.byName.end() ? nullptr : &it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
  auto& r = Reg();
  auto it = r.byType.find(type);
  return it == r.byType.end() ? nullptr : it->second;
}

// The list comes in name order, whatever the order of registration.
std::vector<const TypeInfo*> TypeRegistry::All() {
  std::vector<const TypeInfo*> out;
  for (auto& [n, t] : Reg().byName) out.push_back(&t);
  return out;
}
