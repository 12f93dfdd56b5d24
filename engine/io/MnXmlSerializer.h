/*
 * Turns a record into an XML tree with pugixml and back. WriteValue and ReadValue pick a branch by
 * the value's type at compile time and call themselves for items and nested fields. The stream
 * overloads convert and throw on failure, while the path overloads wrap them, pass the text
 * through memory and turn exceptions into log entries. Both directions must agree on the element
 * names, which come from RootName, the field names and Item. The class holds no data, so calls
 * share no state through it.
 */
#pragma once
// A record to and from XML: one element per designer field (its Describe list), lists as <Item>
// elements, nested records as nested elements, under a root element named after the type.
#include <cctype>
#include <exception>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include <pugixml.hpp>

#include "engine/design/MnTypeName.h"
#include "engine/io/MnFile.h"
#include "engine/io/MnRecordFields.h"
#include "platform/core/Log.h"
#include "platform/device/AtomicFile.h"

namespace MorvinEngine::IO {

class MnXmlSerializer {
 public:
  MnXmlSerializer() = default;

  // The records have no polymorphic members, so the extra types are accepted and not needed.
  using Types = std::vector<std::type_index>;

  template <typename T>
  static void Serialize(std::ostream& pStream, const T& pObject, const Types& pIncludeTypes = {}) {
    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    auto root = doc.append_child(RootName<T>().c_str());
    WriteRecord(root, pObject);
    doc.save(pStream, "  ");
    // pugixml's save returns nothing, so the stream's own state is the sign that a write failed.
    if (!pStream) throw std::runtime_error("cannot write the XML text");
  }

  // Writes the file; errors are logged.
  template <typename T>
  static void Serialize(const std::string& pPath, const T& pObject, const Types& pIncludeTypes = {}) {
    try {
      // The text is finished in memory first, so an error while converting is thrown before the
      // file is touched.
      std::ostringstream text;
      Serialize(text, pObject, pIncludeTypes);
      std::string error;
      if (!AtomicFile::Write(pPath, text.str(), &error)) throw std::runtime_error(error);
    } catch (const std::exception& e) {
      Log::Error(std::string("XML serialization of ") + pPath + " failed: " + e.what());
    }
  }

  // Throws when the text is not XML, its root is not a T, or a value does not fit its field.
  template <typename T> static T Deserialize(std::istream& pStream, const Types& pIncludeTypes = {}) {
    pugi::xml_document doc;
    auto parsed = doc.load(pStream);
    if (!parsed) throw std::runtime_error(std::string("not an XML document: ") + parsed.description());
    auto root = doc.document_element();
    if (RootName<T>() != root.name())
      throw std::runtime_error("the document holds a " + std::string(root.name()) + ", not a " + RootName<T>());
    // Value-initialized, so a field whose element is absent from the document keeps the default
    // its type gives it.
    T object{};
    ReadValue(object, root, RootName<T>());
    return object;
  }

  // Reads the file (a missing one is left behind empty, as its opening creates it); errors are
  // logged and give none.
  template <typename T> static std::optional<T> Deserialize(const std::string& pPath, const Types& pIncludeTypes = {}) {
    try {
      MnFileStream file = MnFile::OpenRead(pPath);
      std::istringstream text(file.ReadAllText());
      file.Close();
      return Deserialize<T>(text, pIncludeTypes);
    } catch (const std::exception& e) {
      Log::Error(std::string("XML deserialization of ") + pPath + " failed: " + e.what());
      return std::nullopt;
    }
  }

 private:
  // Reading compares against this name, so renaming T or moving it to another namespace makes
  // older documents unreadable. Characters outside the allowed set become underscores one by one:
  // Game::Save gives Game__Save.
  template <typename T> static std::string RootName() {
    std::string n = FullTypeName<T>();
    for (char& c : n)
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-')) c = '_';
    return n;
  }

  template <typename V> static void WriteRecord(pugi::xml_node pNode, const V& pValue) {
    // The const_cast lets one field visitor serve both directions; the callback takes each field
    // as const, so nothing is changed here.
    MnVisitFields(const_cast<V&>(pValue),
                  [&](const char* name, const auto& m) { WriteValue(pNode.append_child(name), m); });
  }

  template <typename V> static void WriteValue(pugi::xml_node pNode, const V& pValue) {
    // bool must be tested before the integral branch, since it is an integral type too and would
    // be written as a number, which ReadValue refuses for a bool.
    if constexpr (std::is_same_v<V, bool>) {
      pNode.text().set(pValue ? "true" : "false");
    } else if constexpr (std::is_same_v<V, std::string>) {
      pNode.text().set(pValue.c_str());
    } else if constexpr (std::is_enum_v<V>) {
      // Enums are stored by number, not by name, so renumbering the enumerators changes what
      // existing documents mean.
      pNode.text().set(static_cast<long long>(pValue));
    } else if constexpr (std::is_integral_v<V>) {
      if constexpr (std::is_signed_v<V>) pNode.text().set(static_cast<long long>(pValue));
      else pNode.text().set(static_cast<unsigned long long>(pValue));
    } else if constexpr (std::is_floating_point_v<V>) {
      pNode.text().set(pValue);
    } else if constexpr (MnIsVector<V>::value || MnIsArray<V>::value) {
      for (const auto& e : pValue) WriteValue(pNode.append_child("Item"), e);
    } else {
      static_assert(MnDescribed<V>, "a record needs a Describe list of its fields");
      WriteRecord(pNode, pValue);
    }
  }

  // pWhere is the path to the value and grows with each level, such as Game__Save.Slots[2].Name,
  // so that an error names the exact element.
  template <typename V> static void ReadValue(V& rValue, pugi::xml_node pNode, const std::string& pWhere) {
    auto fail = [&](const char* expected) { throw MnFieldError(pWhere + ": expected " + expected); };
    const char* text = pNode.text().get();
    if constexpr (std::is_same_v<V, bool>) {
      std::string t = text;
      if (t != "true" && t != "false") fail("true or false");
      rValue = t == "true";
    } else if constexpr (std::is_same_v<V, std::string>) {
      rValue = text;
    } else if constexpr (std::is_arithmetic_v<V> || std::is_enum_v<V>) {
      // JSON's number grammar is strict and range-checked; reuse it.
      nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
      // Text that does not parse, an empty element included, is handed on as a null value instead
      // of the library's discarded marker.
      MnFromJson(rValue, j.is_discarded() ? nlohmann::json() : j, pWhere);
    } else if constexpr (MnIsVector<V>::value) {
      // Filled apart and moved in at the end, so an item that throws leaves the old list as it
      // was.
      V out;
      size_t i = 0;
      for (auto item : pNode.children("Item")) {
        out.emplace_back();
        ReadValue(out.back(), item, pWhere + "[" + std::to_string(i++) + "]");
      }
      rValue = std::move(out);
    } else if constexpr (MnIsArray<V>::value) {
      size_t i = 0;
      for (auto item : pNode.children("Item")) {
        // With room for three items, a fourth throws, while a document with two leaves the third
        // element at its earlier value.
        if (i >= rValue.size()) fail("a list of at most its size");
        ReadValue(rValue[i], item, pWhere + "[" + std::to_string(i) + "]");
        ++i;
      }
    } else {
      static_assert(MnDescribed<V>, "a record needs a Describe list of its fields");
      MnVisitFields(rValue, [&](const char* name, auto& m) {
        // Looked up by name, so element order does not matter, unknown elements are ignored, and
        // of two children with the same name the first counts.
        if (auto child = pNode.child(name)) ReadValue(m, child, pWhere + "." + name);
      });
    }
  }
};

}  // namespace MorvinEngine::IO
