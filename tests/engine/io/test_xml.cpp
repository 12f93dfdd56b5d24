/*
 * Round-trips small structs through MnXmlSerializer, first over string streams and then over file
 * paths. The serializer learns the fields from each struct's static Describe, which hands a name
 * and a member pointer to the visitor it is given. On bad input the stream form of Deserialize
 * throws, whereas the path form logs an Error and returns an empty optional.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Harness.h"
#include "engine/io/MnXmlSerializer.h"

using namespace MorvinEngine::IO;
namespace fs = std::filesystem;

namespace {
enum class E_Shape { Round = 0, Square = 1 };
struct Part {
  std::string Label = "none";
  template <typename F> static void Describe(F& f) { f.Field("Label", &Part::Label); }
};
struct Machine {
  int Id = 0;
  float Speed = 1.5f;
  bool On = false;
  E_Shape Shape = E_Shape::Round;
  std::vector<Part> Parts;
  std::array<int, 2> Pair{};
  template <typename F> static void Describe(F& f) {
    f.Field("Id", &Machine::Id);
    f.Field("Speed", &Machine::Speed);
    f.Field("On", &Machine::On);
    f.Field("Shape", &Machine::Shape);
    f.Field("Parts", &Machine::Parts);
    f.Field("Pair", &Machine::Pair);
  }
};
struct Other {
  int Id = 0;
  template <typename F> static void Describe(F& f) { f.Field("Id", &Other::Id); }
};
}  // namespace

TEST(Xml, RecordRoundTripsThroughItsFields) {
  Machine m;
  m.Id = -3;
  m.Speed = 0.1f;
  m.On = true;
  m.Shape = E_Shape::Square;
  // One label holds a character that XML must escape and the other a two-byte UTF-8 letter; both
  // have to come back byte for byte.
  m.Parts = {{"a<b"}, {"\xC3\xA9"}};
  m.Pair = {4, 5};
  std::stringstream xml;
  MnXmlSerializer::Serialize(xml, m);
  EXPECT_NE(xml.str().find("<Id>-3</Id>"), std::string::npos);
  Machine back = MnXmlSerializer::Deserialize<Machine>(xml);
  EXPECT_EQ(back.Id, -3);
  // Exact equality is meant: the written text must carry enough digits to restore the same float.
  EXPECT_EQ(back.Speed, 0.1f);
  EXPECT_TRUE(back.On);
  EXPECT_EQ(back.Shape, E_Shape::Square);
  ASSERT_EQ(back.Parts.size(), 2u);
  EXPECT_EQ(back.Parts[0].Label, "a<b");
  EXPECT_EQ(back.Parts[1].Label, "\xC3\xA9");
  EXPECT_EQ(back.Pair, (std::array<int, 2>{4, 5}));
}

TEST(Xml, WrongDocumentsAreErrors) {
  std::stringstream other;
  // Other also has an Id, so a matching field name must not be enough to load this document as a
  // Machine.
  MnXmlSerializer::Serialize(other, Other{});
  EXPECT_THROW(MnXmlSerializer::Deserialize<Machine>(other), std::exception);
  std::stringstream notXml("<Machine><Id>");
  EXPECT_THROW(MnXmlSerializer::Deserialize<Machine>(notXml), std::exception);
  std::stringstream badValue;
  MnXmlSerializer::Serialize(badValue, Machine{});
  std::string text = badValue.str();
  // The default Id of 0 puts this 10-character text in the document.
  text.replace(text.find("<Id>0</Id>"), 10, "<Id>x</Id>");
  std::stringstream bad(text);
  EXPECT_THROW(MnXmlSerializer::Deserialize<Machine>(bad), std::exception);
}

TEST(Xml, PathFormsLogErrorsAndGiveNone) {
  char tmpl[] = "/tmp/vk-xml-XXXXXX";
  // mkdtemp fills in the X's in place, so tmpl must be a writable array and is read only
  // afterwards.
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  fs::path dir = tmpl;
  LogCapture log;
  std::string missing = (dir / "missing.xml").string();
  EXPECT_FALSE(MnXmlSerializer::Deserialize<Machine>(missing).has_value());
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  // Reading a path that does not exist leaves an empty file behind.
  EXPECT_TRUE(fs::exists(missing));
  EXPECT_EQ(fs::file_size(missing), 0u);

  // The folder "no" does not exist, so the write fails and the running count goes from 1 to 2.
  MnXmlSerializer::Serialize((dir / "no" / "folder.xml").string(), Machine{});
  EXPECT_EQ(log.Count(LogLevel::Error), 2);

  std::string path = (dir / "m.xml").string();
  Machine m;
  m.Id = 9;
  MnXmlSerializer::Serialize(path, m);
  auto back = MnXmlSerializer::Deserialize<Machine>(path);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->Id, 9);
  fs::remove_all(dir);
}
