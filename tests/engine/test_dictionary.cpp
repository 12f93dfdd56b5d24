/*
 * Exercises two dictionaries that keep their pairs in parallel Keys and Values lists. MnDictionary
 * looks keys up in the lists themselves, so duplicates can stay in them. MnDictionaryBase works on
 * a map beside the lists: Save writes the map to the lists and Load rebuilds it from them, so
 * changes made since the last Save are lost on Load.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Harness.h"
#include "engine/MnDictionary.h"
#include "platform/core/Reflect.h"

using namespace MorvinEngine;

TEST(Dictionary, FirstOccurrenceWinsAndKeysAreExact) {
  MnStringDictionary d;
  d.Add("a", "1");
  d.Add("a", "2");
  std::string v = "x";
  EXPECT_TRUE(d.TryGetValue("a", v));
  EXPECT_EQ(v, "1");
  EXPECT_FALSE(d.TryGetValue("b", v));
  // A failed lookup overwrites the output, so the "1" found before does not survive.
  EXPECT_EQ(v, "");
  EXPECT_FALSE(d.ContainsKey("A"));
  EXPECT_EQ(d.Keys().size(), 2u);

  d["a"] = "3";  // replaces the first occurrence only
  EXPECT_EQ(d.Values()[0], "3");
  EXPECT_EQ(d.Values()[1], "2");
  d["missing"] = "4";  // never adds
  EXPECT_EQ(d.Keys().size(), 2u);
  EXPECT_EQ(d["missing"], "");
}

TEST(Dictionary, CopyIsIndependent) {
  MnDictionary<int, int> a;
  a.Add(1, 10);
  MnDictionary<int, int> b(a);
  b[1] = 11;
  EXPECT_EQ(a[1], 10);
  EXPECT_EQ(b[1], 11);
}

TEST(Dictionary, ReadsFromContentAndIgnoresKeysWithoutValues) {
  LogCapture log;
  LoadContext ctx;
  ctx.file = "test";
  MnStringDictionary d;
  FieldCodec<MnStringDictionary>::Read(d, Json::parse(R"({"Keys": ["a", "b", "c"], "Values": ["A", "B"]})"), ctx);
  // Lists of unequal length are not counted as a load error.
  EXPECT_EQ(ctx.errors, 0);
  std::string v;
  EXPECT_TRUE(d.TryGetValue("b", v));
  EXPECT_EQ(v, "B");
  EXPECT_FALSE(d.ContainsKey("c"));  // no value stands behind it
  EXPECT_FALSE(d.TryGetValue("c", v));
}

TEST(DictionaryBase, ListsChangeOnlyOnSaveAndLoadRebuildsTheMap) {
  MnDictionaryBase<std::string, int> d;
  d.Add("a", 1);
  d.Add("b", 2);
  d.Remove("b");
  EXPECT_TRUE(d.Keys().empty());
  EXPECT_EQ(d.Count(), 1);
  d.Save();
  ASSERT_EQ(d.Keys().size(), 1u);
  EXPECT_EQ(d.Keys()[0], "a");
  EXPECT_EQ(d.Values()[0], 1);

  d["c"] = 3;  // set adds
  d.Clear();
  EXPECT_FALSE(d.ContainsKey("a"));
  // The lists still hold what Save wrote, just "a", so Load undoes Clear but does not bring back
  // the unsaved "c".
  d.Load();
  EXPECT_EQ(d.Count(), 1);
  EXPECT_TRUE(d.ContainsKey("a"));
  EXPECT_TRUE(d.ContainsValue(1));
  EXPECT_FALSE(d.ContainsKey("c"));
}

TEST(DictionaryBase, BadStoredListsAreLoggedNotFatal) {
  LogCapture log;
  LoadContext ctx;
  MnDictionaryBase<std::string, int> d;
  FieldCodec<MnDictionaryBase<std::string, int>>::Read(
      d, Json::parse(R"({"Keys": ["a", "a", "b", "c"], "Values": [1, 2, 3]})"), ctx);
  // Pairs go by index: a-1, a-2, b-3, and "c" has no value. The second "a" and the "c" log one
  // error each, which leaves a = 1 and b = 3.
  d.Load();
  EXPECT_EQ(d.Count(), 2);
  // as_const selects the const operator[], which cannot add a key.
  EXPECT_EQ(std::as_const(d)["a"], 1);
  EXPECT_EQ(std::as_const(d)["b"], 3);
  EXPECT_EQ(log.Count(LogLevel::Error), 2);

  d.Add("a", 9);  // present: refused
  EXPECT_EQ(std::as_const(d)["a"], 1);
  EXPECT_EQ(std::as_const(d)["zzz"], 0);
  EXPECT_FALSE(d.ContainsKey("zzz"));
}
