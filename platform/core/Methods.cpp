/*
 * Keeps one table from method names to registered entries and calls them on components.
 * Registration copies the bytes of a member pointer into an entry. A call takes the first entry
 * under the name whose match accepts the component and hands those bytes to its invoke function,
 * which casts them back to the exact pointer type.
 */
#include "platform/core/Methods.h"

#include <cstddef>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

namespace {
struct Entry {
  MethodSignature signature;
  bool (*match)(Component*);
  alignas(std::max_align_t) unsigned char method[16];
  MethodInvoker invoke;
};
// A function-local static, because registrars are static objects in other source files and may run
// before this file's own statics exist.
std::map<std::string, std::vector<Entry>, std::less<>>& Table() {
  static std::map<std::string, std::vector<Entry>, std::less<>> table;
  return table;
}
const Entry* FindFor(Component* c, std::string_view name) {
  auto& t = Table();
  auto it = t.find(name);
  if (it == t.end()) return nullptr;
  // Registration order decides when a base and a derived type share a name: the earlier entry
  // wins.
  for (auto& e : it->second)
    if (e.match(c)) return &e;
  return nullptr;
}
}  // namespace

void Methods::AddEntry(const char* pName, MethodSignature pSignature, Matcher pMatch, const void* pMethod, size_t pSize,
                       MethodInvoker pInvoke) {
  Entry e{pSignature, pMatch, {}, pInvoke};
  std::memcpy(e.method, pMethod, pSize <= sizeof(e.method) ? pSize : sizeof(e.method));
  Table()[pName].push_back(e);
}

bool Methods::Exists(std::string_view pName) { return Table().find(pName) != Table().end(); }

bool Methods::Invoke(Component* pTarget, std::string_view pName, const MethodArg& pArg) {
  if (!pTarget) return false;
  const Entry* e = FindFor(pTarget, pName);
  if (!e) return false;
  e->invoke(pTarget, e->method, pArg);
  return true;
}

int Methods::Send(GameObject* pObject, std::string_view pName, const MethodArg& pArg) {
  if (!pObject) return 0;
  auto& t = Table();
  auto it = t.find(pName);
  if (it == t.end()) return 0;
  int called = 0;
  // By index: a method may add components to the object.
  auto& comps = pObject->Components();
  for (size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    if (c->IsDestroying()) continue;
    for (auto& e : it->second)
      if (e.match(c)) {
        e.invoke(c, e.method, pArg);
        ++called;
        // One call per component, even if several entries match.
        break;
      }
  }
  return called;
}
