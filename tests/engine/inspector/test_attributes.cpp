#include <gtest/gtest.h>

#include "engine/inspector/MnAttributes.h"
#include "platform/core/Reflect.h"
#include "platform/core/Resources.h"

using namespace MorvinEngine;
using namespace MorvinEngine::GenericInspector;

namespace {
struct TypeProbeAsset : DataAsset {};
struct OtherProbeAsset : DataAsset {};
VK_REGISTER_TYPE(TypeProbeAsset);
VK_REGISTER_TYPE(OtherProbeAsset);
}  // namespace

TEST(Attributes, AssetPathRootJoinsWorkingDirectoryAssetsAndRoot) {
  MnAssetPathAttribute a(IO::MnPath::Combine("Resources", "Costumes"), IO::E_PathType::Resource, true);
  EXPECT_EQ(a.Root(), IO::MnPath::Combine(IO::MnDirectory::GetCurrentDirectory(), "Assets", "Resources", "Costumes"));
  EXPECT_TRUE(a.Extensions().empty());
  EXPECT_EQ(a.PathType(), IO::E_PathType::Resource);
  EXPECT_TRUE(a.IsRecursive());
  MnAssetPathAttribute b("", IO::E_PathType::File, false, IO::E_FilterType::Include, {".png", ".svg"});
  EXPECT_EQ(b.Root(), IO::MnPath::Combine(IO::MnDirectory::GetCurrentDirectory(), "Assets"));
  EXPECT_EQ(b.Extensions(), (std::vector<std::string>{".png", ".svg"}));
}

TEST(Attributes, ColoursAreStoredOnAZeroToOneScale) {
  EXPECT_EQ(MnGUIColorAttribute().Color(), Color(1, 1, 1, 1));
  Color c = MnGUIColorAttribute(255, 0, 0, 128).Color();
  EXPECT_FLOAT_EQ(c.r, 1);
  EXPECT_FLOAT_EQ(c.g, 0);
  EXPECT_FLOAT_EQ(c.a, 128.0f / 255);
  MnSeparatorLineAttribute plain;
  EXPECT_FALSE(plain.HasSetColor());
  EXPECT_EQ(plain.LineColor(), Color(1, 1, 1, 1));
  EXPECT_TRUE(MnSeparatorLineAttribute(0.0f, 0.0f, 0.0f).HasSetColor());
}

TEST(Attributes, TypeReferenceKeepsItsCachedTypeAndResolvesNames) {
  MnType t{std::type_index(typeid(TypeProbeAsset))};
  t.SetTypeName("OtherProbeAsset");
  ASSERT_NE(t.Type(), nullptr);
  EXPECT_EQ(*t.Type(), std::type_index(typeid(TypeProbeAsset)));
  MnType byName;
  byName.SetTypeName("OtherProbeAsset");
  ASSERT_NE(byName.Type(), nullptr);
  EXPECT_EQ(*byName.Type(), std::type_index(typeid(OtherProbeAsset)));
  MnType unknown;
  unknown.SetTypeName("Nothing");
  EXPECT_EQ(unknown.Type(), nullptr);
  EXPECT_EQ(MnType().Type(), nullptr);
}

TEST(Attributes, RecordsAttachToMembers) {
  MnAttributeTable::Attach(typeid(TypeProbeAsset), "Path",
                           std::make_shared<MnAssetPathAttribute>("Costumes", IO::E_PathType::Resource, false));
  auto a = MnAttributeTable::Find<MnAssetPathAttribute>(typeid(TypeProbeAsset), "Path");
  ASSERT_TRUE(a);
  EXPECT_FALSE(a->IsRecursive());
  EXPECT_FALSE(MnAttributeTable::Find<MnRangeAttribute>(typeid(TypeProbeAsset), "Path"));
}
