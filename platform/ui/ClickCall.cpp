/*
 * Wires a button's click, or a toggle being switched on, to a method looked up by name on the
 * target's components. Start subscribes and Call dispatches, through the object-argument registry
 * when ObjectArg is set and through Methods::Send otherwise.
 */
#include "platform/ui/ClickCall.h"

#include <map>

#include "platform/core/Log.h"
#include "platform/ui/Widgets.h"

namespace {
// Built on first use, so registrations made during static initialisation find it ready. Several
// component types may share one name.
std::multimap<std::string, std::function<bool(Component*, GameObject*)>>& ObjectMethods() {
  static std::multimap<std::string, std::function<bool(Component*, GameObject*)>> m;
  return m;
}
}  // namespace

void ClickCall::AddObjectMethod(const char* name, std::function<bool(Component*, GameObject*)> f) {
  ObjectMethods().emplace(name, std::move(f));
}

void ClickCall::Start() {
  if (auto* b = GetComponent<Button>()) b->OnClick.Add(this, [this] { Call(); });
  else if (auto* t = GetComponent<Toggle>())
    t->OnValueChanged.Add(this, [this](bool on) {
      if (on) Call();
    });
}

void ClickCall::Call() {
  GameObject* target = Target ? Target.Get() : GetGameObject();
  if (!target || Method.empty()) return;
  int called = 0;
  if (ObjectArg) {
    auto range = ObjectMethods().equal_range(Method);
    // A registered function returns false for a component of another type, so only real matches
    // are counted.
    for (auto& c : target->Components())
      for (auto it = range.first; it != range.second; ++it) called += it->second(c.get(), ObjectArg.Get()) ? 1 : 0;
  } else {
    MethodArg arg;
    arg.intValue = IntArg;
    arg.floatValue = FloatArg;
    arg.stringValue = StringArg;
    called = Methods::Send(target, Method, arg);
  }
  if (!called && !_logged) {
    _logged = true;
    Log::Error("Click call: no component of " + target->Path() + " has a method " + Method);
  }
}

VK_REGISTER_TYPE(ClickCall);
