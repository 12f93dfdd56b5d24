// The version the executable prints is the one the title screen shows: the newest release entry.
#include <gtest/gtest.h>

#include "Harness.h"
#include "game/core/whatsnew/VkGameVersion.h"

TEST(Version, TheProgramAndTheTitleShowTheNewestRelease) {
  Harness h;
  Resources::SetContentRoot(VK_CONTENT_DIR);
  auto versions = Resources::Load<VkGameVersionData>("data/game_versions.json");
  ASSERT_NE(versions, nullptr);
  EXPECT_EQ(versions->NewestVersion(), VK_VERSION);
}
