#pragma once
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/core/GameObject.h"

// Component methods callable by name, for animation events, timeline signals and buttons.
// A method is registered once per type, next to VK_REGISTER_TYPE:
//
//   VK_REGISTER_METHOD(VkFTUECinematic, PlayMusic);         // void PlayMusic()
//   VK_REGISTER_METHOD_AS(VkGuru, Shout, "ShoutLoud");      // under another name
//
// Methods of a base type are found on derived types too.

enum class MethodSignature { Void, Int, Float, String };

// The argument of a call; the method's signature picks the member it reads.
struct MethodArg {
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

using MethodInvoker = void (*)(Component* pTarget, const void* pMethod, const MethodArg& pArg);

class Methods {
 public:
  template <typename C> static void Register(const char* pName, void (C::*pMethod)()) {
    Add<C>(pName, MethodSignature::Void, pMethod, [](Component* c, const void* m, const MethodArg&) {
      (static_cast<C*>(c)->*(*static_cast<void (C::*const*)()>(m)))();
    });
  }
  template <typename C> static void Register(const char* pName, void (C::*pMethod)(int)) {
    Add<C>(pName, MethodSignature::Int, pMethod, [](Component* c, const void* m, const MethodArg& a) {
      (static_cast<C*>(c)->*(*static_cast<void (C::*const*)(int)>(m)))(a.intValue);
    });
  }
  template <typename C> static void Register(const char* pName, void (C::*pMethod)(float)) {
    Add<C>(pName, MethodSignature::Float, pMethod, [](Component* c, const void* m, const MethodArg& a) {
      (static_cast<C*>(c)->*(*static_cast<void (C::*const*)(float)>(m)))(a.floatValue);
    });
  }
  template <typename C> static void Register(const char* pName, void (C::*pMethod)(std::string)) {
    Add<C>(pName, MethodSignature::String, pMethod, [](Component* c, const void* m, const MethodArg& a) {
      (static_cast<C*>(c)->*(*static_cast<void (C::*const*)(std::string)>(m)))(a.stringValue);
    });
  }
  template <typename C> static void Register(const char* pName, void (C::*pMethod)(const std::string&)) {
    Add<C>(pName, MethodSignature::String, pMethod, [](Component* c, const void* m, const MethodArg& a) {
      (static_cast<C*>(c)->*(*static_cast<void (C::*const*)(const std::string&)>(m)))(a.stringValue);
    });
  }

  // Whether some registered type has a method of this name.
  static bool Exists(std::string_view pName);
  // Calls the method on one component; false when its type has no such method.
  static bool Invoke(Component* pTarget, std::string_view pName, const MethodArg& pArg = {});
  // Calls the method on every component of the object that has it, enabled or not
  // (as animation events do); returns how many were called.
  static int Send(GameObject* pObject, std::string_view pName, const MethodArg& pArg = {});

 private:
  using Matcher = bool (*)(Component*);
  static void AddEntry(const char* pName, MethodSignature pSignature, Matcher pMatch, const void* pMethod, size_t pSize,
                       MethodInvoker pInvoke);
  template <typename C, typename M>
  static void Add(const char* pName, MethodSignature pSig, M pMethod, MethodInvoker pInvoke) {
    static_assert(std::is_base_of_v<Component, C>, "methods are registered on component types");
    AddEntry(
        pName, pSig, [](Component* c) { return dynamic_cast<C*>(c) != nullptr; }, &pMethod, sizeof(M), pInvoke);
  }
};

template <typename C, typename M> struct MethodRegistrar {
  MethodRegistrar(const char* pName, M pMethod) { Methods::Register<C>(pName, pMethod); }
};

#define VK_REGISTER_METHOD_AS(T, METHOD, NAME) \
  static ::MethodRegistrar<T, decltype(&T::METHOD)> VK_CONCAT(vk_method_registrar_, __COUNTER__)(NAME, &T::METHOD)
#define VK_REGISTER_METHOD(T, METHOD) VK_REGISTER_METHOD_AS(T, METHOD, #METHOD)
#ifndef VK_CONCAT
#define VK_CONCAT_INNER(a, b) a##b
#define VK_CONCAT(a, b) VK_CONCAT_INNER(a, b)
#endif
