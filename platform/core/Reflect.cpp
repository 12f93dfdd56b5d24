#include "Reflect.h"

#include <map>

#include "Log.h"
#include "Resources.h"

std::string LoadContext::Where() const {
  std::string w = file.empty() ? std::string("(content)") : file;
  if (!objectPath.empty()) w += ": " + objectPath;
  if (!component.empty()) w += " [" + component + (field.empty() ? "" : "." + field) + "]";
  else if (!field.empty()) w += " [" + field + "]";
  return w;
}

void LoadContext::Error(const std::string& message) {
  ++errors;
  LogContentError(Where(), message);
}

void LogContentError(const std::string& where, const std::string& msg) { Log::Error("Content: " + where + ": " + msg); }

void ReadFields(void* owner, const std::vector<FieldInfo>& fields, const Json& j, LoadContext& ctx,
                std::span<const char* const> skip) {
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
      if (x.name == key) { f = &x; break; }
    if (!f) {
      ctx.Error("unknown field");
      continue;
    }
    try {
      f->read(owner, it.value(), ctx);
    } catch (const std::exception& e) {
      ctx.Error(e.what());
    }
  }
  ctx.field = saved;
}

bool ReadFloats(const Json& j, float* out, int min, int max, LoadContext& ctx) {
  if (j.is_object()) {
    static const char* names[] = {"x", "y", "z", "w"};
    for (int i = 0; i < max; ++i)
      if (j.contains(names[i])) {
        if (!j[names[i]].is_number()) { ctx.Error("expected numbers"); return false; }
        out[i] = j[names[i]].get<float>();
      }
    return true;
  }
  if (!j.is_array() || static_cast<int>(j.size()) < min || static_cast<int>(j.size()) > max) {
    ctx.Error("expected a list of " + std::to_string(min) + (min == max ? "" : " to " + std::to_string(max)) + " numbers");
    return false;
  }
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) { ctx.Error("expected numbers"); return false; }
    out[i] = j[i].get<float>();
  }
  return true;
}

void FieldCodec<Color>::Read(Color& v, const Json& j, LoadContext& ctx) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if (!s.empty() && s[0] == '#') s = s.substr(1);
    if (s.size() != 6 && s.size() != 8) { ctx.Error("expected a colour #rrggbb or #rrggbbaa"); return; }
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
  float f[4] = {v.r, v.g, v.b, 1.0f};
  if (j.is_array() && j.size() == 3) f[3] = 1.0f;
  if (!ReadFloats(j, f, 3, 4, ctx)) return;
  v = {f[0], f[1], f[2], f[3]};
}

GameObject* ResolveObjectRef(const Json& j, LoadContext& ctx, std::string* componentType, bool* ok) {
  *ok = true;
  if (j.is_object() && j.contains("template")) {
    if (!j["template"].is_string()) { ctx.Error("expected a template path"); *ok = false; return nullptr; }
    auto t = Resources::Load<Template>(j["template"].get<std::string>());
    if (!t) { ctx.Error("missing template " + j["template"].dump()); *ok = false; return nullptr; }
    if (j.contains("component") && j["component"].is_string()) *componentType = j["component"].get<std::string>();
    return t->Root();
  }
  if (!j.is_string()) { ctx.Error("expected an object path"); *ok = false; return nullptr; }
  std::string path = j.get<std::string>();
  size_t hash = path.find('#');
  if (hash != std::string::npos) {
    *componentType = path.substr(hash + 1);
    path = path.substr(0, hash);
  }
  return ctx.findObject ? ctx.findObject(path) : nullptr;
}

Component* FindComponentByType(GameObject* g, const std::string& typeName) {
  for (auto& c : g->Components())
    if (c->TypeName() == typeName) return c.get();
  return nullptr;
}

// ---------------------------------------------------------------- registry

namespace {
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
  if (r.byName.count(info.name)) {
    Log::Error("Type registered twice: " + info.name);
    return;
  }
  auto type = info.type;
  auto name = info.name;
  auto [it, ok] = r.byName.emplace(name, std::move(info));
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

std::vector<const TypeInfo*> TypeRegistry::All() {
  std::vector<const TypeInfo*> out;
  for (auto& [n, t] : Reg().byName) out.push_back(&t);
  return out;
}
