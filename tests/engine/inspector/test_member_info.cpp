/*
 * Checks member descriptions that read and write an object's fields, properties and methods
 * through std::any. The first test compares the declared fields of a type with the fields its
 * registration lists for loading content. The others find or build a description, then pass it
 * with an object to GetValue and SetValue, which answer a mismatch with an empty value or false
 * and leave the object as it was.
 */
#include <gtest/gtest.h>

#include "Harness.h"
#include "engine/extensions/MnMemberInfoExtension.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Reflect.h"
#include "platform/ui/RectTransform.h"

using namespace MorvinEngine::Extensions;

namespace {

template <typename T> std::vector<std::string> DeclaredNames() {
  std::vector<std::string> names;
  for (const auto& m : DeclaredFields<T>()) names.push_back(m.Name());
  return names;
}

// The same list taken from the other side, through the type registry, with names in the order in
// which they are described.
template <typename T> std::vector<std::string> ContentNames() {
  std::vector<std::string> names;
  const TypeInfo* info = TypeRegistry::Find(std::type_index(typeid(T)));
  // A type without registration or fields gives an empty list. Two empty lists would compare
  // equal, hence the separate check that AudioSource has fields.
  if (info && info->fields)
    for (const auto& f : info->fields()) names.push_back(f.name);
  return names;
}

struct RangedDial : Component {
  int Notch = 1;
  // The extra range must not keep the field out of either list.
  template <typename F> static void Describe(F& f) { f.Field("Notch", &RangedDial::Notch, ValueRange{0, 9}); }
};
VK_REGISTER_TYPE(RangedDial);

}  // namespace

TEST(MemberInfo, DeclaredFieldsAreTheFieldsContentFills) {
  EXPECT_EQ(DeclaredNames<RangedDial>(), ContentNames<RangedDial>());
  EXPECT_EQ(DeclaredNames<AudioSource>(), ContentNames<AudioSource>());
  EXPECT_EQ(DeclaredNames<RectTransform>(), ContentNames<RectTransform>());
  EXPECT_FALSE(DeclaredNames<AudioSource>().empty());
  // An unknown name gives null, so callers test the pointer before use.
  EXPECT_EQ(FindDeclaredField<AudioSource>("Nothing"), nullptr);
}

TEST(MemberInfo, FieldsReadAndWriteOnlyWithTheirOwnTypeOfValueAndObject) {
  Harness h;
  auto* g = GameObject::Create("Speaker");
  auto* source = g->AddComponent<AudioSource>();
  auto* rect = g->AddComponent<RectTransform>();
  const MnMemberInfo* volume = FindDeclaredField<AudioSource>("Volume");
  const MnMemberInfo* pivot = FindDeclaredField<RectTransform>("Pivot");
  ASSERT_TRUE(volume && pivot);
  EXPECT_EQ(volume->Kind(), MnMemberInfo::E_Kind::Field);
  EXPECT_EQ(volume->ValueType(), std::type_index(typeid(float)));

  // any_cast throws unless the value is held as exactly a float.
  EXPECT_EQ(std::any_cast<float>(MnMemberInfoExtension::GetValue(*volume, *source)), 1.0f);
  EXPECT_TRUE(MnMemberInfoExtension::SetValue(*volume, *source, 0.25f));
  EXPECT_EQ(source->Volume(), 0.25f);
  // Through the object's base type too.
  const Component& asComponent = *source;
  EXPECT_EQ(std::any_cast<float>(MnMemberInfoExtension::GetValue(*volume, asComponent)), 0.25f);

  EXPECT_TRUE(MnMemberInfoExtension::SetValue(*pivot, *rect, Vec2(0, 1)));
  EXPECT_EQ(rect->Pivot, Vec2(0, 1));

  // A value of another type, or an object that does not declare the member: nothing happens.
  EXPECT_FALSE(MnMemberInfoExtension::SetValue(*volume, *source, 0.5));
  // Here the value has the right type, but a RectTransform does not declare Volume.
  EXPECT_FALSE(MnMemberInfoExtension::SetValue(*volume, *rect, 0.5f));
  EXPECT_FALSE(MnMemberInfoExtension::GetValue(*volume, *rect).has_value());
  EXPECT_EQ(source->Volume(), 0.25f);
}

TEST(MemberInfo, PropertiesGoThroughTheirAccessorsAndMethodsHoldNoValue) {
  Harness h;
  auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
  auto pitch = MnMemberInfo::Property("Pitch", &AudioSource::Pitch, &AudioSource::SetPitch);
  // Without a setter the property is read-only, so SetValue returns false further down.
  auto playing = MnMemberInfo::Property("IsPlaying", &AudioSource::IsPlaying);
  auto play = MnMemberInfo::Method<AudioSource>("Play");

  EXPECT_TRUE(MnMemberInfoExtension::SetValue(pitch, *source, 1.5f));
  EXPECT_EQ(source->Pitch(), 1.5f);
  EXPECT_EQ(std::any_cast<float>(MnMemberInfoExtension::GetValue(pitch, *source)), 1.5f);
  EXPECT_FALSE(std::any_cast<bool>(MnMemberInfoExtension::GetValue(playing, *source)));
  EXPECT_FALSE(MnMemberInfoExtension::SetValue(playing, *source, true));
  EXPECT_EQ(play.Kind(), MnMemberInfo::E_Kind::Method);
  // A method has no value to read: the result is an empty std::any, and play is not called for it.
  EXPECT_FALSE(MnMemberInfoExtension::GetValue(play, *source).has_value());
  EXPECT_FALSE(MnMemberInfoExtension::SetValue(play, *source, 1.0f));
}
