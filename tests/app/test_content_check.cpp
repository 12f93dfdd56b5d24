#include "Harness.h"
#include "platform/core/Resources.h"

// Every scene, template and data asset of the shipped content loads and resolves its references.
TEST(ShippedContent, LoadsWithoutFaults) {
  Harness h;
  Resources::SetContentRoot(VK_CONTENT_DIR);
  EXPECT_EQ(Content::CheckAll(), 0);
}
