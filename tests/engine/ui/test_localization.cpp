/*
 * Checks key lookup, language switching, the choice of language by system index or code, and the
 * shipped English and French tables. The first tests use small languages made in code and go
 * through the shared localization instance; the later ones load the real content or parse a broken
 * dictionary. Log captures tell a missing key, a refused language and damaged data apart by level
 * and count.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>

#include "Harness.h"
#include "LanguageFixture.h"
#include "engine/MnLocalizationData.h"
#include "engine/ui/MnLocalization.h"
#include "platform/device/Device.h"

using namespace MorvinEngine;
using namespace MorvinEngine::UI;

namespace {
using vktest::Lang;

// The instance is shared by the whole process, so it is reset on both sides of a test; a language
// left loaded would change the results of the next one.
struct LocalizationTest : ::testing::Test {
  Harness h;
  MnLocalization& loc = *MnLocalization::Instance();
  LocalizationTest() { loc.Reset(); }
  ~LocalizationTest() override { loc.Reset(); }
};
}  // namespace

TEST_F(LocalizationTest, TranslatesAndFallsBackToTheKeyLoggingEachMissingKeyOnce) {
  LogCapture log;
  EXPECT_EQ(loc.Translate("HELLO"), "HELLO");  // no language yet
  loc.LoadLanguage(Lang("English", {{"HELLO", "Hello"}, {"BYE", "Bye"}}));
  EXPECT_EQ(loc.Translate("HELLO"), "Hello");
  EXPECT_EQ(loc.Translate("hello"), "hello");  // keys are exact
  EXPECT_EQ(loc.Translate("MISSING"), "MISSING");
  EXPECT_EQ(loc.Translate("MISSING"), "MISSING");
  EXPECT_EQ(loc.Translate(""), "");
  int missing = 0;
  // Counts the messages that quote the key. Two lookups must give one message, and the fallback is
  // not logged as an error.
  for (auto& m : log.messages) missing += m.text.find("\"MISSING\"") != std::string::npos;
  EXPECT_EQ(missing, 1);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(LocalizationTest, LoadingTheCurrentLanguageRaisesNothing) {
  auto en = Lang("English", {{"K", "en"}});
  auto fr = Lang("Français", {{"K", "fr"}});
  int raised = 0;
  std::string seen;
  loc.OnLanguageChanged.Add([&] {
    ++raised;
    // Translating inside the handler shows that the new language is already in place when the
    // event is raised.
    seen = loc.Translate("K");
  });

  loc.LoadLanguage(en);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(seen, "en");  // raised after the change
  loc.LoadLanguage(en);
  EXPECT_EQ(raised, 1);
  loc.LoadLanguage(fr);
  EXPECT_EQ(raised, 2);
  EXPECT_EQ(seen, "fr");

  LogCapture log;
  loc.LoadLanguage(nullptr);  // refused: the current language stays
  EXPECT_EQ(raised, 2);
  EXPECT_EQ(loc.CurrentLang(), fr);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST(LocalizationData, LanguageForSystemLanguageAndIndexOf) {
  auto en = Lang("English", {}), fr = Lang("Français", {}), de = Lang("Deutsch", {});
  MnLocalizationData data;
  data.SetDefaultLanguage(en);
  data.MutableAllLangs() = {en, fr};
  data.MutableDefaultLangs() = {nullptr, fr, nullptr};
  struct Case {
    int index;
    std::shared_ptr<MnLanguageData> expected;
  };
  // Slot 1 holds French. Slots 0 and 2 are null, 3 and 42 lie past the end and -1 before the
  // start, so these five fall back to the default language.
  for (const Case& c : {Case{1, fr}, Case{0, en}, Case{2, en}, Case{3, en}, Case{42, en}, Case{-1, en}})
    EXPECT_EQ(data.GetLanguage(c.index), c.expected) << c.index;
  EXPECT_EQ(data.IndexOf(fr), 1);
  // An unknown or null language gives 0, which is also the index of the first language, so the
  // result alone does not prove that a language is listed.
  EXPECT_EQ(data.IndexOf(de), 0);
  EXPECT_EQ(data.IndexOf(nullptr), 0);
}

TEST(LocalizationContent, ShipsEnglishAndFrenchWithTheSameKeys) {
  Harness h;
  LogCapture log;
  auto data = Resources::LoadData<MnLocalizationData>("localization/localization.json");
  ASSERT_TRUE(data);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  ASSERT_EQ(data->AllLangs().size(), 2u);
  auto en = data->GetLanguage(10), fr = data->GetLanguage(14);
  ASSERT_TRUE(en && fr);
  EXPECT_EQ(en->LanguageName(), "English");
  EXPECT_EQ(fr->LanguageName(), "Français");
  EXPECT_EQ(data->DefaultLanguage(), en);
  // Index 15 has no language of its own and gets the default, as do the codes "de" and "zz" below.
  EXPECT_EQ(data->GetLanguage(15), en);
  EXPECT_EQ(data->IndexOf(fr), 1);
  for (auto [code, expected] : {std::pair{"fr", fr}, std::pair{"en", en}, std::pair{"de", en}, std::pair{"zz", en}}) {
    Device::SetSystemLanguageCode(code);
    EXPECT_EQ(data->SystemDefaultLanguage(), expected) << code;
  }
  Device::SetSystemLanguageCode("");

  // Keys() must return a reference here, because begin and end from two separate copies would not
  // form one range. A set drops duplicates, so comparing its size with the list's reveals a
  // repeated key.
  std::set<std::string> enKeys(en->Dictionary().Keys().begin(), en->Dictionary().Keys().end());
  std::set<std::string> frKeys(fr->Dictionary().Keys().begin(), fr->Dictionary().Keys().end());
  EXPECT_EQ(enKeys, frKeys);
  EXPECT_EQ(enKeys.size(), en->Dictionary().Keys().size());  // no key twice
  EXPECT_EQ(en->Dictionary().Keys().size(), en->Dictionary().Values().size());
  EXPECT_EQ(fr->Dictionary().Keys().size(), fr->Dictionary().Values().size());
}

TEST(LocalizationContent, UnequalDictionaryListsAreReported) {
  Harness h;
  LogCapture log;
  LoadContext ctx;
  MnLanguageData lang;
  // Two keys with one value: B has nothing to pair with, so it stays out of the dictionary, and
  // the mismatch is logged as a single error.
  FieldCodec<MnStringDictionary>::Read(lang.Dictionary(), Json::parse(R"({"Keys": ["A", "B"], "Values": ["a"]})"), ctx);
  lang.OnLoaded();
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_FALSE(lang.Dictionary().ContainsKey("B"));
}
