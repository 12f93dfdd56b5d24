#include <set>

#include <nlohmann/json.hpp>

#include "Harness.h"
#include "platform/core/Reflect.h"
#include "platform/core/Resources.h"

// Every scene, template and data asset of the shipped content loads and resolves its references.
TEST(ShippedContent, LoadsWithoutFaults) {
  Harness h;
  Resources::SetContentRoot(VK_CONTENT_DIR);
  EXPECT_EQ(Content::CheckAll(), 0);
}

// Every registered type but the abstract bases can be made, names its fields once, reads its own defaults back
// unchanged and gives each enumeration field a named value.
TEST(TypeRegistryWalk, EveryTypeIsMadeAndItsDefaultsReadBack) {
  Harness h;
  auto types = TypeRegistry::All();
  ASSERT_FALSE(types.empty());
  for (const TypeInfo* t : types) {
    SCOPED_TRACE(t->name);
    if (t->isAbstract) continue;
    ASSERT_TRUE(t->create);
    std::unique_ptr<Object> a = t->create(), b = t->create();
    ASSERT_TRUE(a && b);
    std::set<std::string> names;
    for (auto& f : t->fields()) {
      EXPECT_TRUE(names.insert(f.name).second) << "field named twice: " << f.name;
      if (f.isEnum) {
        EXPECT_EQ(f.write(t->ownerOf(a.get())).front(), '"') << "enumeration value without a name: " << f.name;
      }
    }
    std::string defaults = WriteFields(t->ownerOf(a.get()), t->fields());
    LoadContext ctx;
    ctx.file = t->name;
    ReadFields(t->ownerOf(b.get()), t->fields(), Json::parse(defaults), ctx);
    for (auto& d : ctx.deferred) d();
    EXPECT_EQ(ctx.errors, 0) << defaults;
    EXPECT_EQ(WriteFields(t->ownerOf(b.get()), t->fields()), defaults);
  }
}
