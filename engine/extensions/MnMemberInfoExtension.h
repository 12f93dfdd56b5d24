#pragma once
// Members of a type as tooling sees them (the declared fields, properties and methods), and
// reading or writing a member's value on an object.
#include <any>
#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Reflect.h"

namespace MorvinEngine::Extensions {

class MnMemberInfo {
 public:
  enum class E_Kind { Field, Property, Method };

  const std::string& Name() const { return _name; }
  E_Kind Kind() const { return _kind; }
  // The type whose description lists the member.
  std::type_index DeclaringType() const { return _owner; }
  // The value's type; void for a method.
  std::type_index ValueType() const { return _valueType; }

  // A field, reached through a member of Owner or of one of its bases.
  template <typename Owner, typename C, typename V> static MnMemberInfo Field(std::string pName, V C::*pMember) {
    static_assert(std::is_base_of_v<C, Owner>);
    MnMemberInfo m = Make<Owner, V>(std::move(pName), E_Kind::Field);
    if constexpr (std::is_copy_constructible_v<V>)
      m._get = [pMember](const void* o) -> std::any {
        return static_cast<const C&>(*static_cast<const Owner*>(o)).*pMember;
      };
    if constexpr (std::is_copy_assignable_v<V>)
      m._set = [pMember](void* o, const std::any& v) {
        const V* value = std::any_cast<V>(&v);
        if (value) static_cast<C&>(*static_cast<Owner*>(o)).*pMember = *value;
        return value != nullptr;
      };
    return m;
  }

  // A property: a getter, and a setter when it is writable.
  template <typename Owner, typename V, typename S = V>
  static MnMemberInfo Property(std::string pName, V (Owner::*pGet)() const, void (Owner::*pSet)(S) = nullptr) {
    using Value = std::decay_t<V>;
    MnMemberInfo m = Make<Owner, Value>(std::move(pName), E_Kind::Property);
    m._get = [pGet](const void* o) -> std::any { return Value((static_cast<const Owner*>(o)->*pGet)()); };
    if (pSet)
      m._set = [pSet](void* o, const std::any& v) {
        const Value* value = std::any_cast<Value>(&v);
        if (value) (static_cast<Owner*>(o)->*pSet)(*value);
        return value != nullptr;
      };
    return m;
  }

  template <typename Owner> static MnMemberInfo Method(std::string pName) {
    return Make<Owner, void>(std::move(pName), E_Kind::Method);
  }

 private:
  friend class MnMemberInfoExtension;

  template <typename Owner, typename V> static MnMemberInfo Make(std::string pName, E_Kind pKind) {
    MnMemberInfo m(std::move(pName), pKind, typeid(Owner), typeid(V));
    if constexpr (std::is_base_of_v<Object, Owner>)
      m._fromObject = [](const Object* o) -> const void* { return dynamic_cast<const Owner*>(o); };
    return m;
  }
  MnMemberInfo(std::string pName, E_Kind pKind, std::type_index pOwner, std::type_index pValueType)
      : _name(std::move(pName)), _kind(pKind), _owner(pOwner), _valueType(pValueType) {}

  // The object as the declaring type, or null when it is not one.
  template <typename T> const void* OwnerOf(const T& pObject) const {
    if constexpr (std::is_base_of_v<Object, T>) return _fromObject ? _fromObject(&pObject) : nullptr;
    else return std::type_index(typeid(T)) == _owner ? &pObject : nullptr;
  }

  std::string _name;
  E_Kind _kind;
  std::type_index _owner;
  std::type_index _valueType;
  std::function<const void*(const Object*)> _fromObject;
  std::function<std::any(const void*)> _get;
  std::function<bool(void*, const std::any&)> _set;
};

// Collects the fields a type declares for content, in its own order; a name declared again (by a
// derived type) replaces the base's entry, as the content reader does.
template <typename Owner> class MnMemberCollector {
 public:
  // What else a declaration gives (a valid range) is the content reader's business.
  template <typename C, typename M, typename... Extra>
  MnMemberCollector& Field(const char* pName, M C::*pMember, const Extra&...) {
    MnMemberInfo m = MnMemberInfo::Field<Owner>(pName, pMember);
    for (auto& existing : _members)
      if (existing.Name() == m.Name()) {
        existing = std::move(m);
        return *this;
      }
    _members.push_back(std::move(m));
    return *this;
  }
  template <typename C, typename M> MnMemberCollector& Field(const char* pName, M C::*pMember, ValueRange) {
    return Field(pName, pMember);
  }
  std::vector<MnMemberInfo>& Members() { return _members; }

 private:
  std::vector<MnMemberInfo> _members;
};

// The declared fields of a type with a field description.
template <typename T> const std::vector<MnMemberInfo>& DeclaredFields() {
  static const std::vector<MnMemberInfo> fields = [] {
    MnMemberCollector<T> collector;
    T::Describe(collector);
    return std::move(collector.Members());
  }();
  return fields;
}

// The declared field of that name, or null.
template <typename T> const MnMemberInfo* FindDeclaredField(const std::string& pName) {
  for (const auto& m : DeclaredFields<T>())
    if (m.Name() == pName) return &m;
  return nullptr;
}

class MnMemberInfoExtension {
 public:
  // The field's or the property's value; none for a method, a write-only member or an object
  // that is not of the declaring type.
  template <typename T> static std::any GetValue(const MnMemberInfo& tpMember, const T& pObject) {
    const void* owner = tpMember.OwnerOf(pObject);
    if (!owner || !tpMember._get) return {};
    return tpMember._get(owner);
  }
  // Sets the field or the property when the value is of the member's type; anything else does
  // nothing. Returns whether the value was set.
  template <typename T> static bool SetValue(const MnMemberInfo& tpMember, T& pObject, const std::any& pValue) {
    void* owner = const_cast<void*>(tpMember.OwnerOf(pObject));
    if (!owner || !tpMember._set) return false;
    return tpMember._set(owner, pValue);
  }
};

}  // namespace MorvinEngine::Extensions
