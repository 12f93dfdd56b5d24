#pragma once
// Content wiring of a button or a toggle: a click calls a method by name on a target object.
#include <functional>
#include <string>

#include "platform/core/Methods.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"

class ClickCall : public Component {
 public:
  Ref<GameObject> Target;  // the object whose components receive the call (this one when none)
  std::string Method;
  int IntArg = 0;
  float FloatArg = 0;
  std::string StringArg;
  Ref<GameObject> ObjectArg;  // for methods that take an object

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Target", &ClickCall::Target);
    f.Field("Method", &ClickCall::Method);
    f.Field("IntArg", &ClickCall::IntArg);
    f.Field("FloatArg", &ClickCall::FloatArg);
    f.Field("StringArg", &ClickCall::StringArg);
    f.Field("ObjectArg", &ClickCall::ObjectArg);
  }

  void Start() override;
  void Call();

  // Methods that take an object, callable from content.
  template <typename C> static void RegisterObjectMethod(const char* name, void (C::*m)(GameObject*)) {
    AddObjectMethod(name, [m](Component* c, GameObject* arg) {
      if (auto* t = dynamic_cast<C*>(c)) {
        (t->*m)(arg);
        return true;
      }
      return false;
    });
  }

 private:
  static void AddObjectMethod(const char* name, std::function<bool(Component*, GameObject*)> f);
  bool _logged = false;
};
