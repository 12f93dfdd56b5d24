/*
 * Checks the records that describe how a member is shown and edited in an inspector, and the table
 * that links them to a type and a member name. Some tests build a record and read it straight
 * back, looking at conversions, defaults and setters. The large one runs a list of cases through
 * one loop: a case carries a record and a check, the loop attaches the record, fetches it through
 * the table and hands it to the check as a base reference. The table is reached through static
 * calls and outlives a test, so the tests that attach records clear their type at the end.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/inspector/MnAttributes.h"
#include "platform/core/Reflect.h"
#include "platform/core/Resources.h"

using namespace MorvinEngine;
using namespace MorvinEngine::GenericInspector;

namespace {
// Two unrelated types, registered so that a name can be resolved to a type. Having two lets a test
// tell a type that was kept from one that was looked up by name.
struct TypeProbeAsset : DataAsset {};
struct OtherProbeAsset : DataAsset {};
VK_REGISTER_TYPE(TypeProbeAsset);
VK_REGISTER_TYPE(OtherProbeAsset);
}  // namespace

TEST(Attributes, AssetPathRootJoinsWorkingDirectoryAssetsAndRoot) {
  // The root is given relative to the Assets folder. With a working directory of /game, this one
  // becomes /game/Assets/Resources/Costumes. No filter is passed, so the extension list stays
  // empty.
  MnAssetPathAttribute a(IO::MnPath::Combine("Resources", "Costumes"), IO::E_PathType::Resource, true);
  EXPECT_EQ(a.Root(), IO::MnPath::Combine(IO::MnDirectory::GetCurrentDirectory(), "Assets", "Resources", "Costumes"));
  EXPECT_TRUE(a.Extensions().empty());
  EXPECT_EQ(a.PathType(), IO::E_PathType::Resource);
  EXPECT_TRUE(a.IsRecursive());
  MnAssetPathAttribute b("", IO::E_PathType::File, false, IO::E_FilterType::Include, {".png", ".svg"});
  // An empty root adds nothing after Assets, not even a trailing separator, as the comparison is
  // an exact string match.
  EXPECT_EQ(b.Root(), IO::MnPath::Combine(IO::MnDirectory::GetCurrentDirectory(), "Assets"));
  EXPECT_EQ(b.Extensions(), (std::vector<std::string>{".png", ".svg"}));
}

TEST(Attributes, ColoursAreStoredOnAZeroToOneScale) {
  // Without arguments the colour is opaque white, so drawing with it as a tint changes nothing.
  EXPECT_EQ(MnGUIColorAttribute().Color(), Color(1, 1, 1, 1));
  // Arguments run from 0 to 255 and are divided by 255: 255 becomes 1, and an alpha of 128 becomes
  // about 0.502.
  Color c = MnGUIColorAttribute(255, 0, 0, 128).Color();
  EXPECT_FLOAT_EQ(c.r, 1);
  EXPECT_FLOAT_EQ(c.g, 0);
  EXPECT_FLOAT_EQ(c.a, 128.0f / 255);
  MnSeparatorLineAttribute plain;
  // A separator without arguments still reports white as its line colour, so HasSetColor is what
  // tells a chosen colour from the default one.
  EXPECT_FALSE(plain.HasSetColor());
  EXPECT_EQ(plain.LineColor(), Color(1, 1, 1, 1));
  // Black is all zeros but was passed explicitly. It must count as set, so the flag cannot be
  // worked out from the colour's value.
  EXPECT_TRUE(MnSeparatorLineAttribute(0.0f, 0.0f, 0.0f).HasSetColor());
}

TEST(Attributes, TypeReferenceKeepsItsCachedTypeAndResolvesNames) {
  // Built from a type, so the name set next must not replace it: Type still returns TypeProbeAsset
  // although the name says OtherProbeAsset.
  MnType t{std::type_index(typeid(TypeProbeAsset))};
  t.SetTypeName("OtherProbeAsset");
  // Type returns a pointer, null when nothing matches. ASSERT ends the test here, before the next
  // line would dereference null.
  ASSERT_NE(t.Type(), nullptr);
  EXPECT_EQ(*t.Type(), std::type_index(typeid(TypeProbeAsset)));
  // With no type given at construction, the name is looked up, which works because OtherProbeAsset
  // is registered above.
  MnType byName;
  byName.SetTypeName("OtherProbeAsset");
  ASSERT_NE(byName.Type(), nullptr);
  EXPECT_EQ(*byName.Type(), std::type_index(typeid(OtherProbeAsset)));
  MnType unknown;
  // An unregistered name gives null rather than an exception, and so does a reference with neither
  // type nor name.
  unknown.SetTypeName("Nothing");
  EXPECT_EQ(unknown.Type(), nullptr);
  EXPECT_EQ(MnType().Type(), nullptr);
}

TEST(Attributes, RecordsAttachToMembers) {
  MnAttributeTable::Attach(typeid(TypeProbeAsset), "Path",
                           std::make_shared<MnAssetPathAttribute>("Costumes", IO::E_PathType::Resource, false));
  // Find picks by record type as well as by member. The same member asked for a MnRangeAttribute
  // gives an empty result, because only an asset path record was attached to it.
  auto a = MnAttributeTable::Find<MnAssetPathAttribute>(typeid(TypeProbeAsset), "Path");
  ASSERT_TRUE(a);
  EXPECT_FALSE(a->IsRecursive());
  EXPECT_FALSE(MnAttributeTable::Find<MnRangeAttribute>(typeid(TypeProbeAsset), "Path"));
  // Takes the record out again, so that a later test that uses TypeProbeAsset as its key starts
  // with no records.
  MnAttributeTable::Clear(typeid(TypeProbeAsset));
}

namespace {

// One record, attached to a member of its own name, and what it must read back.
struct RecordCase {
  const char* member;
  std::shared_ptr<MnAttribute> record;
  // Takes the base class, so that cases for different record types fit in one array; Case wraps
  // the typed check to match.
  std::function<void(const MnAttribute&)> check;
};

// Builds a case from a check written for the concrete record type. Callers name A explicitly,
// which lets a generic lambda convert to the std::function parameter; its auto& is then a const
// A&, so a check can call const accessors only.
template <typename A>
RecordCase Case(const char* member, std::shared_ptr<A> record, std::function<void(const A&)> check) {
  return {member, record, [check](const MnAttribute& r) {
            // A dynamic_cast gives null for a record of another type, which the ASSERT reports. It
            // returns from this lambda only, so the typed check never sees a null reference and
            // the loop over the cases goes on.
            auto* a = dynamic_cast<const A*>(&r);
            ASSERT_NE(a, nullptr);
            check(*a);
          }};
}
template <typename A> RecordCase Marker(const char* member) {
  // A marker carries no values, so the check is empty. What is still tested is that the table
  // returns one record, the same one, and that it has type A.
  return Case<A>(member, std::make_shared<A>(), [](const A&) {});
}

// Reduces the popup contents to their texts, in the same order, so that they can be compared with
// a plain list of strings.
std::vector<std::string> Texts(const std::vector<Extensions::GUIContent>& list) {
  std::vector<std::string> texts;
  for (auto& c : list) texts.push_back(c.text);
  return texts;
}

using Strings = std::vector<std::string>;
using Params = std::vector<std::any>;
constexpr auto All = E_EditorStateCondition::All;

}  // namespace

TEST(Attributes, EveryRecordStoresItsArgumentsAndAttachesToAMember) {
  // Member names have to differ from case to case, because the loop expects one record per member.
  // That is why a record type with several cases uses names such as Help and PlainHelp.
  const RecordCase cases[] = {
      Case<MnBeginFoldoutAttribute>("Foldout", std::make_shared<MnBeginFoldoutAttribute>("Moves"),
                                    [](auto& a) { EXPECT_EQ(a.Name(), "Moves"); }),
      Marker<MnEndFoldoutAttribute>("EndFoldout"),
      Marker<MnBeginHorizontalAttribute>("Horizontal"),
      Marker<MnEndHorizontalAttribute>("EndHorizontal"),
      Case<MnBeginShowConditionAttribute>(
          "Condition", std::make_shared<MnBeginShowConditionAttribute>(E_EditorStateCondition::Editing),
          [](auto& a) { EXPECT_EQ(a.ShowCondition(), E_EditorStateCondition::Editing); }),
      Marker<MnEndShowConditionAttribute>("EndCondition"),
      Case<MnBeginTabGroupAttribute>("Tabs", std::make_shared<MnBeginTabGroupAttribute>(7, Strings{"Look", "Guns"}),
                                     [](auto& a) {
                                       // The group takes its id first and then its tabs; the order
                                       // of the tabs counts, since the lists are compared element
                                       // by element.
                                       EXPECT_EQ(a.Id(), 7);
                                       EXPECT_EQ(a.Tabs(), (Strings{"Look", "Guns"}));
                                     }),
      Marker<MnEndTabGroupAttribute>("EndTabs"),
      Case<MnTabAttribute>("Tab", std::make_shared<MnTabAttribute>("Guns"),
                           [](auto& a) { EXPECT_EQ(a.Tab(), "Guns"); }),
      Case<MnHeaderAttribute>("Header", std::make_shared<MnHeaderAttribute>("Jump"),
                              [](auto& a) { EXPECT_EQ(a.Header(), "Jump"); }),
      Case<MnSpaceAttribute>("Space", std::make_shared<MnSpaceAttribute>(), [](auto& a) { EXPECT_EQ(a.Height(), 12); }),
      Case<MnIndentAttribute>("Indent", std::make_shared<MnIndentAttribute>(),
                              [](auto& a) { EXPECT_EQ(a.Amount(), 1); }),
      Case<MnSeparatorLineAttribute>("Line",
                                     std::make_shared<MnSeparatorLineAttribute>(0.0f, 51.0f, 255.0f, 255.0f, 4, 5, 2),
                                     [](auto& a) {
                                       // The first four arguments are the colour, followed by top
                                       // margin, bottom margin and thickness. The margins differ,
                                       // 4 and 5, so a swap of the two would show.
                                       EXPECT_TRUE(a.HasSetColor());
                                       // 51 / 255 is 0.2 and 255 / 255 is 1, so the stored colour
                                       // is (0, 0.2, 1, 1).
                                       EXPECT_EQ(a.LineColor(), Color(0, 0.2f, 1, 1));
                                       EXPECT_EQ(a.TopMargin(), 4);
                                       EXPECT_EQ(a.BottomMargin(), 5);
                                       EXPECT_EQ(a.Thickness(), 2);
                                     }),
      Case<MnHelpBoxAttribute>("Help", std::make_shared<MnHelpBoxAttribute>("Careful", E_MessageType::Warning, 2),
                               [](auto& a) {
                                 EXPECT_EQ(a.Message(), "Careful");
                                 EXPECT_EQ(a.MessageType(), E_MessageType::Warning);
                                 EXPECT_EQ(a.Order(), 2);
                               }),
      Case<MnHelpBoxAttribute>("PlainHelp", std::make_shared<MnHelpBoxAttribute>("Note"),
                               [](auto& a) {
                                 // With only a message given, the box has no message type and
                                 // order 0.
                                 EXPECT_EQ(a.MessageType(), E_MessageType::None);
                                 EXPECT_EQ(a.Order(), 0);
                               }),
      Case<MnTooltipAttribute>("Tooltip", std::make_shared<MnTooltipAttribute>("Seconds"),
                               [](auto& a) { EXPECT_EQ(a.Tooltip(), "Seconds"); }),
      Case<MnButtonAlignmentAttribute>("Alignment", std::make_shared<MnButtonAlignmentAttribute>(),
                                       [](auto& a) { EXPECT_EQ(a.Alignment(), E_ButtonAlignment::Boxed); }),
      Case<MnInspectorAttribute>("Inspector", std::make_shared<MnInspectorAttribute>(),
                                 [](auto& a) {
                                   // Built without arguments, so these are the defaults: fields
                                   // are exposed and properties are not, and the foldout and the
                                   // script line are shown. A changed default would alter what an
                                   // inspector shows wherever the record is used without
                                   // arguments.
                                   EXPECT_TRUE(a.ExposeFields());
                                   EXPECT_FALSE(a.ExposeProperties());
                                   EXPECT_TRUE(a.ShowFoldout());
                                   EXPECT_EQ(a.TitleDisplay(), E_TitleDisplay::None);
                                   EXPECT_EQ(a.DefaultDisplayType(), EditorUtils::E_DisplayType::Normal);
                                   EXPECT_TRUE(a.ShowScript());
                                 }),
      Case<MnDisplayAttribute>("Display", std::make_shared<MnDisplayAttribute>(EditorUtils::E_DisplayType::Fitted),
                               [](auto& a) { EXPECT_EQ(a.DisplayType(), EditorUtils::E_DisplayType::Fitted); }),
      Case<MnPropertyAttribute>("Property", std::make_shared<MnPropertyAttribute>(),
                                [](auto& a) { EXPECT_FALSE(a.Name().has_value()); }),
      Case<MnMinMaxSliderAttribute>("Slider", std::make_shared<MnMinMaxSliderAttribute>(-1.0f, 4.0f),
                                    [](auto& a) {
                                      // Two arguments set the limits alone; showing the minimum
                                      // and maximum has to be asked for.
                                      EXPECT_EQ(a.MinLimit(), -1);
                                      EXPECT_EQ(a.MaxLimit(), 4);
                                      EXPECT_FALSE(a.ShowMinMax());
                                    }),
      Case<MnTextAreaAttribute>("Area", std::make_shared<MnTextAreaAttribute>(),
                                [](auto& a) { EXPECT_EQ(a.MaxLines(), 3); }),
      Case<MnColorUsageAttribute>("Usage", std::make_shared<MnColorUsageAttribute>(true, false),
                                  [](auto& a) {
                                    // The two flags are eyedropper, then alpha. HDR is off by
                                    // default, and the four limits then stay at 0, checked here
                                    // through their sum.
                                    EXPECT_TRUE(a.ShowEyedropper());
                                    EXPECT_FALSE(a.ShowAlpha());
                                    EXPECT_FALSE(a.Hdr());
                                    EXPECT_EQ(a.MinBrightness() + a.MaxBrightness() + a.MinExposureValue() +
                                                  a.MaxExposureValue(),
                                              0);
                                  }),
      Case<MnColorUsageAttribute>("Hdr",
                                  std::make_shared<MnColorUsageAttribute>(false, true, true, 0.1f, 2.0f, -1.0f, 3.0f),
                                  [](auto& a) {
                                    // The third flag turns HDR on, and the numbers after it fill
                                    // brightness minimum and maximum, then exposure minimum and
                                    // maximum. All four differ, so a limit stored in the wrong
                                    // place fails.
                                    EXPECT_FALSE(a.ShowEyedropper());
                                    EXPECT_TRUE(a.ShowAlpha());
                                    EXPECT_TRUE(a.Hdr());
                                    EXPECT_FLOAT_EQ(a.MinBrightness(), 0.1f);
                                    EXPECT_EQ(a.MaxBrightness(), 2);
                                    EXPECT_EQ(a.MinExposureValue(), -1);
                                    EXPECT_EQ(a.MaxExposureValue(), 3);
                                  }),
      Case<MnCurveAttribute>("Curve", std::make_shared<MnCurveAttribute>(255.0f, 0.0f, 0.0f),
                             [](auto& a) {
                               // Three colour arguments leave alpha at 1. Without a range the
                               // curve gets the unit rectangle, from 0 to 1 on both axes.
                               EXPECT_EQ(a.Color(), Color(1, 0, 0, 1));
                               EXPECT_EQ(a.Ranges(), (Rect{0, 0, 1, 1}));
                             }),
      Case<MnReorderableListAttribute>("List", std::make_shared<MnReorderableListAttribute>(false),
                                       [](auto& a) {
                                         // The single argument turns dragging off; the add and
                                         // remove buttons keep their default and stay shown.
                                         EXPECT_FALSE(a.Draggable());
                                         EXPECT_TRUE(a.DisplayAddButton());
                                         EXPECT_TRUE(a.DisplayRemoveButton());
                                       }),
      Case<MnFixedLengthArray>("Fixed", std::make_shared<MnFixedLengthArray>(4),
                               [](auto& a) { EXPECT_EQ(a.Length(), 4); }),
      Case<MnNamedArray>("Named", std::make_shared<MnNamedArray>(Strings{"Red", "Blue"}),
                         [](auto& a) {
                           EXPECT_EQ(a.Names(), (Strings{"Red", "Blue"}));
                         }),
      Case<MnItemLabelAttribute>("Item", std::make_shared<MnItemLabelAttribute>("Slot"),
                                 [](auto& a) { EXPECT_EQ(a.Label(), "Slot"); }),
      Case<MnMaskFieldAttribute>("Mask", std::make_shared<MnMaskFieldAttribute>(Strings{"A", "B"}),
                                 [](auto& a) {
                                   EXPECT_EQ(a.DisplayedOptions(), (Strings{"A", "B"}));
                                 }),
      Case<MnToggleGroupAttribute>("Toggles", std::make_shared<MnToggleGroupAttribute>(Strings{"On"}),
                                   [](auto& a) { EXPECT_EQ(a.ToggleGroup(), (Strings{"On"})); }),
      Case<MnPopupAttribute>("Popup", std::make_shared<MnPopupAttribute>(Strings{"Easy", "Hard"}),
                             [](auto& a) {
                               EXPECT_EQ(Texts(a.DisplayedOptions()), (Strings{"Easy", "Hard"}));
                             }),
      Case<MnIntPopupAttribute>("IntPopup",
                                std::make_shared<MnIntPopupAttribute>(Params{std::string("One"), 1, 2.5, 2, "Three"}),
                                [](auto& a) {
                                  // The parameters are read in pairs of label and value: ("One",
                                  // 1), then (2.5, 2). A label that is not a string becomes an
                                  // empty text and keeps its place, so texts and options stay the
                                  // same length. The last "Three" has no value after it and is
                                  // dropped.
                                  EXPECT_EQ(Texts(a.DisplayedOptions()), (Strings{"One", ""}));
                                  EXPECT_EQ(a.Options(), (std::vector<int>{1, 2}));
                                }),
      Case<MnEnumCollectionAttribute>("Enums", std::make_shared<MnEnumCollectionAttribute>(typeid(E_MessageType)),
                                      [](auto& a) { EXPECT_EQ(a.EnumType(), std::type_index(typeid(E_MessageType))); }),
      Marker<MnLabelAttribute>("Label"),
      Marker<MnSelectableLabelAttribute>("Selectable"),
      Marker<MnMultilineAttribute>("Multiline"),
      Marker<MnPasswordFieldAttribute>("Password"),
      Marker<MnToggleLeftAttribute>("ToggleLeft"),
      Marker<MnEnumMaskAttribute>("EnumMask"),
      Marker<MnLayerAttribute>("Layer"),
      Marker<MnSceneAttribute>("Scene"),
      Marker<MnSortingLayerAttribute>("SortingLayer"),
      Marker<MnTagFieldAttribute>("Tag"),
      Case<MnObjectFieldAttribute>("Object", std::make_shared<MnObjectFieldAttribute>(typeid(TypeProbeAsset)),
                                   [](auto& a) {
                                     // Only the type is passed: scene objects are allowed by
                                     // default, while editing the object in place is not.
                                     EXPECT_EQ(a.ObjectType(), std::type_index(typeid(TypeProbeAsset)));
                                     EXPECT_TRUE(a.AllowSceneObjects());
                                     EXPECT_FALSE(a.IsEditable());
                                   }),
      Case<MnTypeAttribute>("Type", std::make_shared<MnTypeAttribute>(typeid(DataAsset)),
                            [](auto& a) { EXPECT_EQ(a.ParentType(), std::type_index(typeid(DataAsset))); }),
      Case<MnMethodNameAttribute>("MethodName", std::make_shared<MnMethodNameAttribute>(typeid(DataAsset), true),
                                  [](auto& a) {
                                    EXPECT_EQ(a.TargetType(), std::type_index(typeid(DataAsset)));
                                    EXPECT_TRUE(a.GetInheritedMethods());
                                  }),
      Case<MnShaderPropertyNameAttribute>("Shader", std::make_shared<MnShaderPropertyNameAttribute>("Sprite"),
                                          [](auto& a) { EXPECT_EQ(a.ShaderName(), "Sprite"); }),
      Case<MnAnimatorParameterAttribute>("Parameter", std::make_shared<MnAnimatorParameterAttribute>("Body/Animator"),
                                         [](auto& a) { EXPECT_EQ(a.AnimatorPath(), "Body/Animator"); }),
      Case<MnAnimatorStateAttribute>("State", std::make_shared<MnAnimatorStateAttribute>("Body"),
                                     [](auto& a) { EXPECT_EQ(a.AnimatorPath(), "Body"); }),
      Case<MnPreviewAttribute>("Preview", std::make_shared<MnPreviewAttribute>("Look", "VkLook"),
                               [](auto& a) {
                                 // Title and class are given, and the two function names are
                                 // optional: left out, they hold no value at all, which differs
                                 // from an empty name.
                                 EXPECT_EQ(a.Title(), "Look");
                                 EXPECT_EQ(a.Class(), "VkLook");
                                 EXPECT_FALSE(a.DrawPreviewFunction().has_value());
                                 EXPECT_FALSE(a.OnPreviewSettingsFunction().has_value());
                               }),
      // The code module: by name, the game's when left out, or the editor's or game's by a flag.
      Case<MnMethodAttribute>("Method", std::make_shared<MnMethodAttribute>("VkPlayer", "Jump", Params{3}),
                              [](auto& a) {
                                // Only class, function and parameters are passed, so the checks
                                // below on condition, order and multiple targets read defaults.
                                EXPECT_EQ(a.Class(), "VkPlayer");
                                EXPECT_EQ(a.Function(), "Jump");
                                EXPECT_EQ(a.Assembly(), MnInvokeMethodBaseAttribute::ASSEMBLY_GAME);
                                EXPECT_EQ(a.CallCondition(), All);
                                EXPECT_EQ(a.Order(), 0);
                                EXPECT_FALSE(a.AllowMultipleTargets());
                                // ASSERT rather than EXPECT, since the next line indexes the list
                                // and must not run on an empty one.
                                ASSERT_EQ(a.Parameters().size(), 1u);
                                // any_cast needs the exact stored type: the literal 3 was stored
                                // as an int, and asking for a long would throw.
                                EXPECT_EQ(std::any_cast<int>(a.Parameters()[0]), 3);
                              }),
      Case<MnMethodAttribute>(
          "NamedModule",
          std::make_shared<MnMethodAttribute>("C", "F", Params{}, "tools", E_EditorStateCondition::Playing, 2, true),
          [](auto& a) {
            // A module passed by name is kept as it is. The values after it are the call
            // condition, the order and the flag for multiple targets, each chosen to differ from
            // its default.
            EXPECT_EQ(a.Assembly(), "tools");
            EXPECT_EQ(a.CallCondition(), E_EditorStateCondition::Playing);
            EXPECT_EQ(a.Order(), 2);
            EXPECT_TRUE(a.AllowMultipleTargets());
          }),
      Case<MnAdvancedPopupAttribute>(
          "Advanced", std::make_shared<MnAdvancedPopupAttribute>("C", "F", true),
          [](auto& a) { EXPECT_EQ(a.Assembly(), MnInvokeMethodBaseAttribute::ASSEMBLY_EDITOR); }),
      Case<MnAdvancedPopupAttribute>(
          "GameAdvanced", std::make_shared<MnAdvancedPopupAttribute>("C", "F"),
          [](auto& a) { EXPECT_EQ(a.Assembly(), MnInvokeMethodBaseAttribute::ASSEMBLY_GAME); }),
      Case<MnButtonAttribute>(
          "Button",
          std::make_shared<MnButtonAttribute>("Go", "Starts", "Icons/go.png", "C", "F", false, All, 1, false, Params{}),
          [](auto& a) {
            // The longest form takes text, tooltip and icon before class and function. The false
            // after them selects the game's module, then come condition, order 1 and the flag for
            // multiple targets.
            EXPECT_EQ(a.Text(), "Go");
            EXPECT_EQ(a.Tooltip(), "Starts");
            // Icon paths are given relative to Assets and stored with that folder in front.
            EXPECT_EQ(a.TexturePath(), "Assets/Icons/go.png");
            EXPECT_EQ(a.Order(), 1);
          }),
      Case<MnButtonAttribute>("TextButton", std::make_shared<MnButtonAttribute>("Go", "Starts", "C", "F"),
                              [](auto& a) {
                                // Four strings select the form with text and tooltip, so the last
                                // two are class and function and no texture is set.
                                EXPECT_EQ(a.Class(), "C");
                                EXPECT_EQ(a.Function(), "F");
                                EXPECT_FALSE(a.TexturePath().has_value());
                              }),
      Case<MnButtonAttribute>("IconButton", std::make_shared<MnButtonAttribute>("go.png", "C", "F", Params{}, true),
                              [](auto& a) {
                                // Three strings followed by parameters select the icon form: the
                                // first string is a path, not a text, and the closing true selects
                                // the editor's module. With an empty path, as in the case after
                                // this one, the texture is left unset instead of becoming a bare
                                // "Assets/".
                                EXPECT_EQ(a.TexturePath(), "Assets/go.png");
                                EXPECT_FALSE(a.Text().has_value());
                                EXPECT_EQ(a.Assembly(), MnInvokeMethodBaseAttribute::ASSEMBLY_EDITOR);
                              }),
      Case<MnButtonAttribute>("NoIconButton", std::make_shared<MnButtonAttribute>("", "C", "F", Params{}),
                              [](auto& a) { EXPECT_FALSE(a.TexturePath().has_value()); }),
      Case<MnContextMenuItemAttribute>("Menu", std::make_shared<MnContextMenuItemAttribute>("Reset", "C", "F"),
                                       [](auto& a) {
                                         EXPECT_EQ(a.Text(), "Reset");
                                         // No target was given, so the stored std::any is empty.
                                         EXPECT_FALSE(a.Target().has_value());
                                       }),
      Case<MnMouseEventAttribute>(
          "Mouse",
          std::make_shared<MnMouseEventAttribute>("C", "F", false, All, 0, false, E_EventType::ScrollWheel,
                                                  E_MouseButton::Right, false, Params{}),
          [](auto& a) {
            // Event type and button are read back as the numbers behind the enum values:
            // ScrollWheel is 6 and Right is 1.
            EXPECT_EQ(a.Type(), 6);
            EXPECT_EQ(a.Button(), 1);
            // Modifiers are turned off by the last flag, yet a value is still stored, Alt. Code
            // that reads Modifiers therefore has to look at UseModifiers first, or it would demand
            // Alt for an event that needs no key.
            EXPECT_FALSE(a.UseModifiers());
            EXPECT_EQ(a.Modifiers(), E_EventModifiers::Alt);
          }),
      Case<MnMouseEventAttribute>("ModifiedMouse",
                                  std::make_shared<MnMouseEventAttribute>(
                                      "C", "F", E_MouseButton::None,
                                      E_EventModifiers::Shift | E_EventModifiers::Command, E_EventType::MouseDrag),
                                  [](auto& a) {
                                    EXPECT_EQ(a.Type(), 3);
                                    // None is -1 rather than 0, which keeps it apart from the
                                    // numbers of real buttons.
                                    EXPECT_EQ(a.Button(), -1);
                                    // This form has no flag for modifiers; passing them is what
                                    // turns their use on.
                                    EXPECT_TRUE(a.UseModifiers());
                                    // Shift and Command are separate bits joined with |, and
                                    // together they make 9. The cast is needed to compare the enum
                                    // with a number.
                                    EXPECT_EQ(static_cast<int>(a.Modifiers()), 9);
                                  }),
  };
  // A type local to this test, so its table entries cannot mix with those of another test and the
  // counts below hold.
  struct RecordHost : DataAsset {};
  for (const auto& c : cases) {
    // Adds the member's name to a failure message; without it, a failure in the loop would not say
    // which case it belongs to.
    SCOPED_TRACE(c.member);
    MnAttributeTable::Attach(typeid(RecordHost), c.member, c.record);
    auto found = MnAttributeTable::Get(typeid(RecordHost), c.member);
    // One record means that attaching to one member leaves the others alone. ASSERT stops the test
    // before found[0] is read from an empty list.
    ASSERT_EQ(found.size(), 1u);
    // Compares pointers, so the table has to return the attached record itself and not an equal
    // copy.
    EXPECT_EQ(found[0], c.record);
    c.check(*found[0]);
  }
  MnAttributeTable::Clear(typeid(RecordHost));
  // Foldout was the first member attached; its list is empty now, so Clear reaches beyond the last
  // member used.
  EXPECT_TRUE(MnAttributeTable::Get(typeid(RecordHost), "Foldout").empty());
}

TEST(Attributes, ReadWriteAccessorsKeepWhatIsSet) {
  MnContextMenuItemAttribute item("Reset", "C", "F");
  item.SetText("Clear");
  // The string is built explicitly because any_cast asks for std::string below; a bare literal
  // held in a std::any would be a const char* and make the cast throw.
  item.SetTarget(std::string("Player"));
  EXPECT_EQ(item.Text(), "Clear");
  EXPECT_EQ(std::any_cast<std::string>(item.Target()), "Player");
  MnMethodAttribute method("C", "F");
  // This constructor form leaves the flag at its default, so the setter is the way to turn it on
  // afterwards.
  method.SetAllowMultipleTargets(true);
  EXPECT_TRUE(method.AllowMultipleTargets());
}
