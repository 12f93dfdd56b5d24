#pragma once
// Walks a record's designer fields (its Describe list) to write them out and read them back,
// for the XML serializer and the JSON save.
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace MorvinEngine::IO {

template <typename Owner, typename Fn> class MnFieldVisitor {
 public:
  MnFieldVisitor(Owner& owner, Fn& fn) : _owner(owner), _fn(fn) {}
  template <typename C, typename M> MnFieldVisitor& Field(const char* pName, M C::*pMember) {
    _fn(pName, static_cast<C&>(_owner).*pMember);
    return *this;
  }

 private:
  Owner& _owner;
  Fn& _fn;
};

template <typename T>
concept MnDescribed = requires(MnFieldVisitor<T, void (*)(const char*, int&)>& v) {
  T::Describe(v);
};

// Calls pFn(name, member&) for each designer field of the record, in declared order.
template <typename T, typename Fn> void MnVisitFields(T& pRecord, Fn&& pFn) {
  MnFieldVisitor<T, std::remove_reference_t<Fn>> v(pRecord, pFn);
  T::Describe(v);
}

template <typename T> struct MnIsVector : std::false_type {};
template <typename U> struct MnIsVector<std::vector<U>> : std::true_type {};
template <typename T> struct MnIsArray : std::false_type {};
template <typename U, size_t N> struct MnIsArray<std::array<U, N>> : std::true_type {};

// A value that does not fit the field it is read into.
class MnFieldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// JSON members by field name. Only the kinds of value a save holds: bools, numbers, texts,
// enumerations, lists and nested records.
template <typename V> nlohmann::json MnToJson(const V& pValue) {
  if constexpr (std::is_same_v<V, bool> || std::is_same_v<V, std::string>) {
    return pValue;
  } else if constexpr (std::is_enum_v<V>) {
    return static_cast<std::underlying_type_t<V>>(pValue);
  } else if constexpr (std::is_arithmetic_v<V>) {
    return pValue;
  } else if constexpr (MnIsVector<V>::value || MnIsArray<V>::value) {
    auto a = nlohmann::json::array();
    for (const auto& e : pValue) a.push_back(MnToJson(e));
    return a;
  } else {
    static_assert(MnDescribed<V>, "a record needs a Describe list of its fields");
    auto o = nlohmann::json::object();
    MnVisitFields(const_cast<V&>(pValue), [&o](const char* name, const auto& m) { o[name] = MnToJson(m); });
    return o;
  }
}

// Reads a JSON value into a field; members missing from an object keep their value, unknown ones
// are ignored, and a value of the wrong kind is an error naming the field.
template <typename V> void MnFromJson(V& rValue, const nlohmann::json& pJson, const std::string& pWhere = "") {
  auto fail = [&](const char* expected) { throw MnFieldError(pWhere + ": expected " + expected); };
  if constexpr (std::is_same_v<V, bool>) {
    if (!pJson.is_boolean()) fail("a bool");
    rValue = pJson.get<bool>();
  } else if constexpr (std::is_same_v<V, std::string>) {
    if (!pJson.is_string()) fail("a text");
    rValue = pJson.get<std::string>();
  } else if constexpr (std::is_enum_v<V>) {
    if (!pJson.is_number_integer()) fail("an enumeration value");
    rValue = static_cast<V>(pJson.get<std::underlying_type_t<V>>());
  } else if constexpr (std::is_integral_v<V>) {
    if (!pJson.is_number_integer()) fail("an integer");
    bool inRange = pJson.is_number_unsigned()
                       ? pJson.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<V>::max())
                       : pJson.get<int64_t>() >= static_cast<int64_t>(std::numeric_limits<V>::min()) &&
                             (pJson.get<int64_t>() < 0 || static_cast<uint64_t>(pJson.get<int64_t>()) <=
                                                              static_cast<uint64_t>(std::numeric_limits<V>::max()));
    if (!inRange) fail("an integer in range");
    rValue = pJson.get<V>();
  } else if constexpr (std::is_floating_point_v<V>) {
    if (!pJson.is_number()) fail("a number");
    rValue = pJson.get<V>();
  } else if constexpr (MnIsVector<V>::value) {
    if (!pJson.is_array()) fail("a list");
    V out(pJson.size());
    for (size_t i = 0; i < pJson.size(); ++i) MnFromJson(out[i], pJson[i], pWhere + "[" + std::to_string(i) + "]");
    rValue = std::move(out);
  } else if constexpr (MnIsArray<V>::value) {
    if (!pJson.is_array() || pJson.size() > rValue.size()) fail("a list of at most its size");
    for (size_t i = 0; i < pJson.size(); ++i) MnFromJson(rValue[i], pJson[i], pWhere + "[" + std::to_string(i) + "]");
  } else {
    static_assert(MnDescribed<V>, "a record needs a Describe list of its fields");
    if (!pJson.is_object()) fail("an object");
    MnVisitFields(rValue, [&](const char* name, auto& m) {
      auto it = pJson.find(name);
      if (it != pJson.end()) MnFromJson(m, *it, pWhere.empty() ? std::string(name) : pWhere + "." + name);
    });
  }
}

}  // namespace MorvinEngine::IO
