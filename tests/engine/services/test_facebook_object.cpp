/*
 * Checks how MnFacebookObjectBase reads its id and title from parsed JSON, and what objects hold
 * before any load. Post supplies Serialize so that the base can be created and its Deserialize
 * run.
 */
#include <gtest/gtest.h>

#include "engine/services/MnFacebookObjectBase.h"

using namespace MorvinEngine::Services;

namespace {
struct Post : MnFacebookObjectBase {
  std::string Serialize() override { return "{ \"og:title\":\"" + Title() + "\" }"; }
};
}  // namespace

TEST(MnFacebookObjectBaseTest, DeserializeTakesTitleAndIdAsText) {
  struct Case {
    const char* json;
    const char* id;
    const char* title;
  } cases[] = {
      {R"({"id": "42a", "title": "Vesky"})", "42a", "Vesky"},
      {R"({"id": 1234567890123, "title": true})", "1234567890123", "True"},  // numbers in decimal
      {R"({"title": "Only the title"})", "old id", "Only the title"},
      {R"({"other": 1})", "old id", "old title"},  // neither key: unchanged
      {R"([1, 2])", "old id", "old title"},
  };
  for (auto& c : cases) {
    Post p;
    // Old values are loaded first, so a field that the case leaves alone can be told from one that
    // was emptied.
    ASSERT_TRUE(p.Deserialize(MnSocialData::parse(R"({"id": "old id", "title": "old title"})")));
    // The result is true even for an array or an object with neither key, so it does not show that
    // anything was read.
    EXPECT_TRUE(p.Deserialize(MnSocialData::parse(c.json))) << c.json;
    EXPECT_EQ(p.Id(), c.id) << c.json;
    EXPECT_EQ(p.Title(), c.title) << c.json;
  }
  Post empty;
  EXPECT_EQ(empty.Id(), "");
  EXPECT_EQ(empty.Serialize(), "{ \"og:title\":\"\" }");
  MnFacebookProfile profile;
  EXPECT_EQ(profile.FirstName(), "");
  EXPECT_EQ(profile.Picture(), nullptr);
}
