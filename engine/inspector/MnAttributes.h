/*
 * Defines a small class for each kind of hint, all under one polymorphic base, and a table that
 * files them by type and member name. A record is built with its arguments, attached as a shared
 * pointer, and read back in the member's list or by kind through a dynamic cast. Some constructors
 * convert their input, such as colours from 0 to 255 down to 0 to 1. Records that name a method
 * share a base with the class, function, module, call condition and order. Apart from these,
 * MnType holds a type by name and finds it in the registry on demand.
 */
#pragma once
// Metadata records that describe members to editor tooling. In the game they are pure data.
#include <any>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/extensions/MnExtensions.h"
#include "engine/io/MnDirectory.h"
#include "engine/io/MnPath.h"
#include "platform/core/Math.h"

namespace MorvinEngine::EditorUtils {
// Used in two places below: as the default that MnInspectorAttribute holds and as the value of
// MnDisplayAttribute.
enum class E_DisplayType { Normal = 0, Fitted = 1 };
}  // namespace MorvinEngine::EditorUtils

namespace MorvinEngine::GenericInspector {

enum class E_ButtonAlignment { Boxed = 0, Horizontal = 1, Vertical = 2 };
enum class E_MessageType { None = 0, Info = 1, Warning = 2, Error = 3 };
enum class E_TitleDisplay { None = 0, Members = 1, Name = 2, FullName = 3 };
// These are not bit flags: All is a third value, not Playing and Editing combined, so a reader
// compares with All as well as with the state it is in.
enum class E_EditorStateCondition { Playing = 0, Editing = 1, All = 2 };
// MnMouseEventAttribute casts these to int and returns them from Type(), so the numbers matter,
// including the step from 3 to 6.
enum class E_EventType { MouseDown = 0, MouseUp = 1, MouseMove = 2, MouseDrag = 3, ScrollWheel = 6 };
// None is -1 since 0 is taken by the left button; Button() then returns -1.
enum class E_MouseButton { None = -1, Left = 0, Right = 1, Middle = 2 };

// Base of every record, so that a member can carry several of them.
class MnAttribute {
 public:
  // The virtual destructor makes the hierarchy polymorphic, which the dynamic_pointer_cast in
  // MnAttributeTable::Find needs to compile.
  virtual ~MnAttribute() = default;
};

// The root is worked out once, in the constructor, and stored as a finished path, so a later
// change of the working directory does not move it. The other settings are kept as given.
class MnAssetPathAttribute : public MnAttribute {
 public:
  // Root: the working directory, "Assets", then pRoot unless it is empty.
  MnAssetPathAttribute(const std::string& pRoot, IO::E_PathType pPathType, bool pIsRecursive,
                       IO::E_FilterType pFilterType = IO::E_FilterType::None,
                       std::vector<std::string> pExtensions = {});
  const std::string& Root() const { return _root; }
  IO::E_PathType PathType() const { return _pathType; }
  bool IsRecursive() const { return _isRecursive; }
  IO::E_FilterType FilterType() const { return _filterType; }
  const std::vector<std::string>& Extensions() const { return _extensions; }

 private:
  std::string _root;
  IO::E_PathType _pathType;
  bool _isRecursive;
  IO::E_FilterType _filterType;
  // Empty unless given, just as the filter type is None unless given.
  std::vector<std::string> _extensions;
};

// A colour given on a 0 to 255 scale, kept on 0 to 1.
inline ::Color ColorFrom255(float pRed, float pGreen, float pBlue, float pAlpha) {
  // Nothing is clamped: 255 gives 1, 51 gives 0.2 and 510 gives 2. Alpha is on the same scale, so
  // passing 1 for it means 1/255, nearly clear, and not opaque.
  return ::Color(pRed / 255, pGreen / 255, pBlue / 255, pAlpha / 255);
}

// Records that carry nothing but their kind.
#define MN_MARKER_ATTRIBUTE(NAME) \
  class NAME : public MnAttribute {}

// ---------------------------------------------------------------- layout and grouping

class MnBeginFoldoutAttribute : public MnAttribute {
 public:
  // The text is taken by value and moved into the field, so a temporary is not copied again; the
  // other text records do the same.
  explicit MnBeginFoldoutAttribute(std::string pName) : _name(std::move(pName)) {}
  const std::string& Name() const { return _name; }

 private:
  std::string _name;
};
// An end marker holds no name or id, so it cannot tell which foldout it closes; pairing it with
// its begin record is up to the reader.
MN_MARKER_ATTRIBUTE(MnEndFoldoutAttribute);
// The macro leaves off the final semicolon, so each use supplies it. It is undefined again after
// the last record, so a new marker has to be declared before that point.
MN_MARKER_ATTRIBUTE(MnBeginHorizontalAttribute);
MN_MARKER_ATTRIBUTE(MnEndHorizontalAttribute);

class MnBeginShowConditionAttribute : public MnAttribute {
 public:
  // The condition is only stored here, not evaluated; comparing it with the current state is up to
  // the reader.
  explicit MnBeginShowConditionAttribute(E_EditorStateCondition pShowCondition) : _showCondition(pShowCondition) {}
  E_EditorStateCondition ShowCondition() const { return _showCondition; }

 private:
  E_EditorStateCondition _showCondition;
};
MN_MARKER_ATTRIBUTE(MnEndShowConditionAttribute);

class MnBeginTabGroupAttribute : public MnAttribute {
 public:
  // Both values are stored unchecked: an empty tab list is accepted, and keeping ids distinct is
  // the caller's part.
  MnBeginTabGroupAttribute(int pId, std::vector<std::string> pTabs) : _id(pId), _tabs(std::move(pTabs)) {}
  int Id() const { return _id; }
  const std::vector<std::string>& Tabs() const { return _tabs; }

 private:
  int _id;
  std::vector<std::string> _tabs;
};
MN_MARKER_ATTRIBUTE(MnEndTabGroupAttribute);

// Holds the tab's text but no group id, so a reader can match it to the names in a
// MnBeginTabGroupAttribute only by spelling.
class MnTabAttribute : public MnAttribute {
 public:
  explicit MnTabAttribute(std::string pTab) : _tab(std::move(pTab)) {}
  const std::string& Tab() const { return _tab; }

 private:
  std::string _tab;
};

class MnHeaderAttribute : public MnAttribute {
 public:
  explicit MnHeaderAttribute(std::string pHeader) : _header(std::move(pHeader)) {}
  const std::string& Header() const { return _header; }

 private:
  std::string _header;
};

class MnSpaceAttribute : public MnAttribute {
 public:
  // Explicit, so a bare number does not silently turn into a record; with no argument the height
  // is 12.
  explicit MnSpaceAttribute(float pHeight = 12) : _height(pHeight) {}
  float Height() const { return _height; }

 private:
  float _height;
};

class MnIndentAttribute : public MnAttribute {
 public:
  // One step with no argument; zero and negative amounts are stored as given.
  explicit MnIndentAttribute(int pAmount = 1) : _amount(pAmount) {}
  int Amount() const { return _amount; }

 private:
  int _amount;
};

class MnSeparatorLineAttribute : public MnAttribute {
 public:
  // With three arguments the types choose the constructor: (3, 3, 1) fits these ints and sets the
  // margins, while (255.0f, 0.0f, 0.0f) picks the colour form below. Doubles, or an int mixed with
  // a float in the first two places, are ambiguous and do not compile.
  explicit MnSeparatorLineAttribute(int pTopMargin = 3, int pBottomMargin = 3, float pThickness = 1)
      : _topMargin(pTopMargin), _bottomMargin(pBottomMargin), _thickness(pThickness) {}
  // Four or more arguments can only mean this form. The margins and thickness come last, so
  // setting one of them means passing alpha too.
  MnSeparatorLineAttribute(float pRed, float pGreen, float pBlue, float pAlpha = 255, int pTopMargin = 3,
                           int pBottomMargin = 3, float pThickness = 1)
      : _topMargin(pTopMargin),
        _bottomMargin(pBottomMargin),
        _thickness(pThickness),
        _lineColor(ColorFrom255(pRed, pGreen, pBlue, pAlpha)),
        _hasSetColor(true) {}
  int TopMargin() const { return _topMargin; }
  int BottomMargin() const { return _bottomMargin; }
  float Thickness() const { return _thickness; }
  ::Color LineColor() const { return _lineColor; }
  bool HasSetColor() const { return _hasSetColor; }

 private:
  int _topMargin, _bottomMargin;
  float _thickness;
  ::Color _lineColor{1, 1, 1, 1};
  // Tells a chosen colour from the default: a line given as 255, 255, 255 also reads 1, 1, 1, 1,
  // just like one with no colour at all, and only this flag differs.
  bool _hasSetColor = false;
};

class MnHelpBoxAttribute : public MnAttribute {
 public:
  // The order is just a number for the reader: the table returns records in the order they were
  // attached and does not sort by it.
  explicit MnHelpBoxAttribute(std::string pMessage, E_MessageType pMessageType = E_MessageType::None, int pOrder = 0)
      : _message(std::move(pMessage)), _messageType(pMessageType), _order(pOrder) {}
  const std::string& Message() const { return _message; }
  E_MessageType MessageType() const { return _messageType; }
  int Order() const { return _order; }

 private:
  std::string _message;
  E_MessageType _messageType;
  int _order;
};

// Separate from the tooltip of a button, which MnButtonAttribute keeps in a field of its own.
class MnTooltipAttribute : public MnAttribute {
 public:
  explicit MnTooltipAttribute(std::string pToolTip) : _tooltip(std::move(pToolTip)) {}
  const std::string& Tooltip() const { return _tooltip; }

 private:
  std::string _tooltip;
};

class MnGUIColorAttribute : public MnAttribute {
 public:
  // With no arguments the result is opaque white. Channels left out stay at 255, so (255, 0) is
  // not red but magenta, since blue is still full. The type is written ::Color because the
  // accessor named Color hides it inside the class.
  explicit MnGUIColorAttribute(float pRed = 255, float pGreen = 255, float pBlue = 255, float pAlpha = 255)
      : _color(ColorFrom255(pRed, pGreen, pBlue, pAlpha)) {}
  ::Color Color() const { return _color; }

 private:
  ::Color _color;
};

class MnButtonAlignmentAttribute : public MnAttribute {
 public:
  // Boxed when nothing is given, which is also the zero value of the enum.
  explicit MnButtonAlignmentAttribute(E_ButtonAlignment pAlignment = E_ButtonAlignment::Boxed)
      : _alignment(pAlignment) {}
  E_ButtonAlignment Alignment() const { return _alignment; }

 private:
  E_ButtonAlignment _alignment;
};

// On a class: what its inspector shows.
class MnInspectorAttribute : public MnAttribute {
 public:
  // Arguments are positional, so changing a late one means spelling out all before it: hiding only
  // the script takes all six. By default fields are exposed and properties are not, and the
  // foldout and script are shown. The three leading bools can be swapped without the compiler
  // noticing.
  explicit MnInspectorAttribute(bool pExposeFields = true, bool pExposeProperties = false, bool pShowFoldout = true,
                                E_TitleDisplay ptitleDisplay = E_TitleDisplay::None,
                                EditorUtils::E_DisplayType pDefaultDisplayType = EditorUtils::E_DisplayType::Normal,
                                bool pShowScript = true)
      : _exposeFields(pExposeFields),
        _exposeProperties(pExposeProperties),
        _showFoldout(pShowFoldout),
        _titleDisplay(ptitleDisplay),
        _defaultDisplayType(pDefaultDisplayType),
        _showScript(pShowScript) {}
  bool ExposeFields() const { return _exposeFields; }
  bool ExposeProperties() const { return _exposeProperties; }
  bool ShowFoldout() const { return _showFoldout; }
  E_TitleDisplay TitleDisplay() const { return _titleDisplay; }
  EditorUtils::E_DisplayType DefaultDisplayType() const { return _defaultDisplayType; }
  bool ShowScript() const { return _showScript; }

 private:
  bool _exposeFields, _exposeProperties, _showFoldout;
  E_TitleDisplay _titleDisplay;
  EditorUtils::E_DisplayType _defaultDisplayType;
  bool _showScript;
};

class MnDisplayAttribute : public MnAttribute {
 public:
  // There is no default here: unlike in MnInspectorAttribute, the display type has to be named.
  explicit MnDisplayAttribute(EditorUtils::E_DisplayType pDisplayType) : _displayType(pDisplayType) {}
  EditorUtils::E_DisplayType DisplayType() const { return _displayType; }

 private:
  EditorUtils::E_DisplayType _displayType;
};

class MnPropertyAttribute : public MnAttribute {
 public:
  // An absent name is nullopt, which a reader can tell from a name that is given but empty.
  explicit MnPropertyAttribute(std::optional<std::string> pName = std::nullopt) : _name(std::move(pName)) {}
  const std::optional<std::string>& Name() const { return _name; }

 private:
  std::optional<std::string> _name;
};

// ---------------------------------------------------------------- value editing

class MnRangeAttribute : public MnAttribute {
 public:
  // The bounds are kept in the order given and nothing swaps them, so the caller passes the
  // smaller one first. They are floats, so whole numbers above 16777216 may be rounded.
  MnRangeAttribute(float pMin, float pMax, bool pShowMinMax = false)
      : _min(pMin), _max(pMax), _showMinMax(pShowMinMax) {}
  float Min() const { return _min; }
  float Max() const { return _max; }
  bool ShowMinMax() const { return _showMinMax; }

 private:
  float _min, _max;
  bool _showMinMax;
};

// Has the same shape as MnRangeAttribute but is not related to it, so asking the table for one
// kind never returns the other.
class MnMinMaxSliderAttribute : public MnAttribute {
 public:
  MnMinMaxSliderAttribute(float pMinLimit, float pMaxLimit, bool pShowMinMax = false)
      : _minLimit(pMinLimit), _maxLimit(pMaxLimit), _showMinMax(pShowMinMax) {}
  float MinLimit() const { return _minLimit; }
  float MaxLimit() const { return _maxLimit; }
  bool ShowMinMax() const { return _showMinMax; }

 private:
  float _minLimit, _maxLimit;
  bool _showMinMax;
};

class MnTextAreaAttribute : public MnAttribute {
 public:
  // The limit is only recorded here; applying it, and dealing with zero or less, is left to the
  // reader.
  explicit MnTextAreaAttribute(int pMaxLines = 3) : _maxLines(pMaxLines) {}
  int MaxLines() const { return _maxLines; }

 private:
  int _maxLines;
};

class MnColorUsageAttribute : public MnAttribute {
 public:
  // Leaves HDR off and the four limits at 0 through the member defaults, so a reader checks Hdr()
  // before it uses the limits.
  MnColorUsageAttribute(bool pShowEyedropper, bool pShowAlpha)
      : _showEyedropper(pShowEyedropper), _showAlpha(pShowAlpha) {}
  // Giving limits does not switch HDR on by itself: with pHdr false they are stored, but Hdr()
  // still returns false.
  MnColorUsageAttribute(bool pShowEyedropper, bool pShowAlpha, bool pHdr, float pMinBrightness, float pMaxBrightness,
                        float pMinExposureValue, float pMaxExposureValue)
      : _showEyedropper(pShowEyedropper),
        _showAlpha(pShowAlpha),
        _hdr(pHdr),
        _minBrightness(pMinBrightness),
        _maxBrightness(pMaxBrightness),
        _minExposureValue(pMinExposureValue),
        _maxExposureValue(pMaxExposureValue) {}
  bool ShowEyedropper() const { return _showEyedropper; }
  bool ShowAlpha() const { return _showAlpha; }
  bool Hdr() const { return _hdr; }
  float MinBrightness() const { return _minBrightness; }
  float MaxBrightness() const { return _maxBrightness; }
  float MinExposureValue() const { return _minExposureValue; }
  float MaxExposureValue() const { return _maxExposureValue; }

 private:
  bool _showEyedropper, _showAlpha;
  bool _hdr = false;
  float _minBrightness = 0, _maxBrightness = 0, _minExposureValue = 0, _maxExposureValue = 0;
};

class MnCurveAttribute : public MnAttribute {
 public:
  // The colour is on the 0 to 255 scale, but the area is kept unscaled, as left, top, width and
  // height. With only the three required channels, alpha becomes 1 and the area starts at 0, 0
  // with width and height 1. Alpha has to be passed before the area can be.
  MnCurveAttribute(float pRed, float pGreen, float pBlue, float pAlpha = 255, float pLeft = 0, float pTop = 0,
                   float pWidth = 1, float pHeight = 1)
      : _color(ColorFrom255(pRed, pGreen, pBlue, pAlpha)), _ranges{pLeft, pTop, pWidth, pHeight} {}
  ::Color Color() const { return _color; }
  ::Rect Ranges() const { return _ranges; }

 private:
  ::Color _color;
  ::Rect _ranges;
};

class MnReorderableListAttribute : public MnAttribute {
 public:
  // All three switches start on. They are bools in a row, so their order matters: (true, false)
  // keeps dragging and the remove button but drops the add button.
  explicit MnReorderableListAttribute(bool pDraggable = true, bool pDisplayAddButton = true,
                                      bool pDisplayRemoveButton = true)
      : _draggable(pDraggable), _displayAddButton(pDisplayAddButton), _displayRemoveButton(pDisplayRemoveButton) {}
  bool Draggable() const { return _draggable; }
  bool DisplayAddButton() const { return _displayAddButton; }
  bool DisplayRemoveButton() const { return _displayRemoveButton; }

 private:
  bool _draggable, _displayAddButton, _displayRemoveButton;
};

// A record like the others despite its shorter name. The length is not compared with any real
// array here.
class MnFixedLengthArray : public MnAttribute {
 public:
  explicit MnFixedLengthArray(int pLength) : _length(pLength) {}
  int Length() const { return _length; }

 private:
  int _length;
};

// The names keep their order, but their count is not tied to the array's length, so a reader that
// pairs them by index has to stay below Names().size().
class MnNamedArray : public MnAttribute {
 public:
  explicit MnNamedArray(std::vector<std::string> pNames) : _names(std::move(pNames)) {}
  const std::vector<std::string>& Names() const { return _names; }

 private:
  std::vector<std::string> _names;
};

class MnItemLabelAttribute : public MnAttribute {
 public:
  explicit MnItemLabelAttribute(std::string pLabel) : _label(std::move(pLabel)) {}
  const std::string& Label() const { return _label; }

 private:
  std::string _label;
};

// The options stay plain strings, unlike those of MnPopupAttribute, which are turned into
// GUIContent.
class MnMaskFieldAttribute : public MnAttribute {
 public:
  explicit MnMaskFieldAttribute(std::vector<std::string> pDisplayedOptions)
      : _displayedOptions(std::move(pDisplayedOptions)) {}
  const std::vector<std::string>& DisplayedOptions() const { return _displayedOptions; }

 private:
  std::vector<std::string> _displayedOptions;
};

class MnToggleGroupAttribute : public MnAttribute {
 public:
  // The list is kept as given, in its order, with duplicates or no entries at all accepted.
  explicit MnToggleGroupAttribute(std::vector<std::string> pToggleGroup) : _toggleGroup(std::move(pToggleGroup)) {}
  const std::vector<std::string>& ToggleGroup() const { return _toggleGroup; }

 private:
  std::vector<std::string> _toggleGroup;
};

class MnPopupAttribute : public MnAttribute {
 public:
  explicit MnPopupAttribute(const std::vector<std::string>& pDisplayedOptions) {
    // One Add call per option, in the order given, because the stored type is GUIContent and not
    // text. No options leave the list empty.
    for (const auto& option : pDisplayedOptions) Extensions::MnListGUIContentExtension::Add(_displayedOptions, option);
  }
  const std::vector<Extensions::GUIContent>& DisplayedOptions() const { return _displayedOptions; }

 private:
  std::vector<Extensions::GUIContent> _displayedOptions;
};

// Options given as label, value, label, value...; a label that is not a text shows empty, and a
// last label without its value is left out.
class MnIntPopupAttribute : public MnAttribute {
 public:
  // The boxed types matter: a label may be a std::string or a literal, and a value has to be
  // exactly an int. {"Low", 1, "High", 5} stores the values 1 and 5, while a value boxed as 5.0f
  // is stored as 0.
  explicit MnIntPopupAttribute(const std::vector<std::any>& pOptions);
  const std::vector<Extensions::GUIContent>& DisplayedOptions() const { return _displayedOptions; }
  const std::vector<int>& Options() const { return _options; }

 private:
  std::vector<Extensions::GUIContent> _displayedOptions;
  // The constructor pushes one value for each pair it reads, so index i here belongs to pair i.
  // Code that adds a pair has to feed both lists.
  std::vector<int> _options;
};

class MnEnumCollectionAttribute : public MnAttribute {
 public:
  // A std::type_index has no default constructor, so a type must be given; that it is an enum is
  // not checked.
  explicit MnEnumCollectionAttribute(std::type_index pEnumType) : _enumType(pEnumType) {}
  std::type_index EnumType() const { return _enumType; }

 private:
  std::type_index _enumType;
};

// The kinds from here to MnTagFieldAttribute carry no data. Their presence on a member is the
// whole message, so a reader only tests whether Find returns something.
MN_MARKER_ATTRIBUTE(MnLabelAttribute);
MN_MARKER_ATTRIBUTE(MnSelectableLabelAttribute);
MN_MARKER_ATTRIBUTE(MnMultilineAttribute);
MN_MARKER_ATTRIBUTE(MnPasswordFieldAttribute);
MN_MARKER_ATTRIBUTE(MnToggleLeftAttribute);
MN_MARKER_ATTRIBUTE(MnEnumMaskAttribute);
MN_MARKER_ATTRIBUTE(MnLayerAttribute);
MN_MARKER_ATTRIBUTE(MnSceneAttribute);
MN_MARKER_ATTRIBUTE(MnSortingLayerAttribute);
MN_MARKER_ATTRIBUTE(MnTagFieldAttribute);

// ---------------------------------------------------------------- pickers

class MnObjectFieldAttribute : public MnAttribute {
 public:
  // Scene objects are allowed and editing is off unless stated; to turn editing on,
  // pAllowSceneObjects has to be passed as well.
  explicit MnObjectFieldAttribute(std::type_index pObjectType, bool pAllowSceneObjects = true, bool pIsEditable = false)
      : _objectType(pObjectType), _allowSceneObjects(pAllowSceneObjects), _isEditable(pIsEditable) {}
  std::type_index ObjectType() const { return _objectType; }
  bool AllowSceneObjects() const { return _allowSceneObjects; }
  bool IsEditable() const { return _isEditable; }

 private:
  std::type_index _objectType;
  bool _allowSceneObjects, _isEditable;
};

// The stored index identifies the parent type but knows nothing of the types derived from it;
// listing those takes a registry or other outside knowledge.
class MnTypeAttribute : public MnAttribute {
 public:
  explicit MnTypeAttribute(std::type_index pParentType) : _parentType(pParentType) {}
  std::type_index ParentType() const { return _parentType; }

 private:
  std::type_index _parentType;
};

class MnMethodNameAttribute : public MnAttribute {
 public:
  // The target is a real type that the compiler checks, unlike in MnInvokeMethodBaseAttribute,
  // which names its class by text.
  explicit MnMethodNameAttribute(std::type_index pTargetType, bool pGetInheritedMethods = false)
      : _targetType(pTargetType), _getInheritedMethods(pGetInheritedMethods) {}
  std::type_index TargetType() const { return _targetType; }
  bool GetInheritedMethods() const { return _getInheritedMethods; }

 private:
  std::type_index _targetType;
  bool _getInheritedMethods;
};

// Refers to the shader by name alone, and whether such a shader exists is not checked here.
class MnShaderPropertyNameAttribute : public MnAttribute {
 public:
  explicit MnShaderPropertyNameAttribute(std::string pShaderName) : _shaderName(std::move(pShaderName)) {}
  const std::string& ShaderName() const { return _shaderName; }

 private:
  std::string _shaderName;
};

// A picker among the parameters or the states of the animator at a path.
class MnAnimatorPathAttribute : public MnAttribute {
 public:
  explicit MnAnimatorPathAttribute(std::string pAnimatorPath) : _animatorPath(std::move(pAnimatorPath)) {}
  const std::string& AnimatorPath() const { return _animatorPath; }

 private:
  std::string _animatorPath;
};
// Adds only a type of its own, so Find can tell parameters from states, while asking for
// MnAnimatorPathAttribute returns either. The using line stands in the private part, yet the
// constructor stays public, since inherited constructors keep the access they have in the base.
class MnAnimatorParameterAttribute : public MnAnimatorPathAttribute {
  using MnAnimatorPathAttribute::MnAnimatorPathAttribute;
};
class MnAnimatorStateAttribute : public MnAnimatorPathAttribute {
  using MnAnimatorPathAttribute::MnAnimatorPathAttribute;
};

class MnPreviewAttribute : public MnAttribute {
 public:
  // Only the title is required. A class or function left out reads as nullopt, so a reader tests
  // for a value first. To give a function without a class, pass std::nullopt in the place of the
  // class.
  explicit MnPreviewAttribute(std::string pTitle, std::optional<std::string> pClass = std::nullopt,
                              std::optional<std::string> pDrawPreviewFunction = std::nullopt,
                              std::optional<std::string> pOnPreviewSettingsFunction = std::nullopt)
      : _title(std::move(pTitle)),
        _class(std::move(pClass)),
        _drawPreviewFunction(std::move(pDrawPreviewFunction)),
        _onPreviewSettingsFunction(std::move(pOnPreviewSettingsFunction)) {}
  const std::string& Title() const { return _title; }
  const std::optional<std::string>& Class() const { return _class; }
  const std::optional<std::string>& DrawPreviewFunction() const { return _drawPreviewFunction; }
  const std::optional<std::string>& OnPreviewSettingsFunction() const { return _onPreviewSettingsFunction; }

 private:
  std::string _title;
  std::optional<std::string> _class, _drawPreviewFunction, _onPreviewSettingsFunction;
};

// ---------------------------------------------------------------- method invocation

// The code module of a named method: given by name, or as the editor's (true) or the game's (false).
class MnAssembly {
 public:
  static constexpr const char* ASSEMBLY_GAME = "vkarena";
  static constexpr const char* ASSEMBLY_EDITOR = "vkarena-editor";
  // Default arguments written as = {} below end up here, so a method without a stated module
  // belongs to the game's.
  MnAssembly() : _name(ASSEMBLY_GAME) {}
  // Not explicit, so a bare true or false can stand for a module, as in the default of
  // MnAdvancedPopupAttribute.
  MnAssembly(bool pIsEditor) : _name(pIsEditor ? ASSEMBLY_EDITOR : ASSEMBLY_GAME) {}
  // Needed beside the std::string form: without it a literal would go to the bool constructor, as
  // a pointer converts to bool by a built-in conversion, and every name would then select the
  // editor's module. The pointer must not be null.
  MnAssembly(const char* pAssembly) : _name(pAssembly) {}
  MnAssembly(std::string pAssembly) : _name(std::move(pAssembly)) {}
  const std::string& Name() const { return _name; }

 private:
  std::string _name;
};

// A method named by class, name and code module, with when it may be called and in which order.
class MnInvokeMethodBaseAttribute : public MnAttribute {
 public:
  // Aliases of the constants in MnAssembly, so the text itself is defined once.
  static constexpr const char* ASSEMBLY_GAME = MnAssembly::ASSEMBLY_GAME;
  static constexpr const char* ASSEMBLY_EDITOR = MnAssembly::ASSEMBLY_EDITOR;

  const std::string& Class() const { return _class; }
  const std::string& Function() const { return _function; }
  const std::string& Assembly() const { return _assembly; }
  E_EditorStateCondition CallCondition() const { return _callCondition; }
  int Order() const { return _order; }
  bool AllowMultipleTargets() const { return _allowMultipleTargets; }
  // The one setting of this base that can change after construction. Records are shared, so every
  // holder of the pointer sees the new value.
  void SetAllowMultipleTargets(bool pValue) { _allowMultipleTargets = pValue; }
  const std::vector<std::any>& Parameters() const { return _parameters; }

 protected:
  // Protected, so that only derived kinds can be created. The name is copied out of pAssembly,
  // which may be a temporary made from a default argument; a stored reference to it would dangle.
  MnInvokeMethodBaseAttribute(std::string pClass, std::string pFunction, const MnAssembly& pAssembly,
                              E_EditorStateCondition pCallCondition, int pOrder, bool pAllowMultipleTargets,
                              std::vector<std::any> pParameters)
      : _class(std::move(pClass)),
        _function(std::move(pFunction)),
        _assembly(pAssembly.Name()),
        _callCondition(pCallCondition),
        _order(pOrder),
        _allowMultipleTargets(pAllowMultipleTargets),
        _parameters(std::move(pParameters)) {}

 private:
  std::string _class;
  std::string _function;
  std::string _assembly;
  E_EditorStateCondition _callCondition = E_EditorStateCondition::All;
  int _order = 0;
  bool _allowMultipleTargets = false;
  // Boxed arguments keep the exact type they were given: 5 is held as int and a literal as const
  // char*, and std::any_cast has to ask for just that type.
  std::vector<std::any> _parameters;
};

class MnMethodAttribute : public MnInvokeMethodBaseAttribute {
 public:
  // The parameters come before the module here, while MnAdvancedPopupAttribute takes the module
  // first.
  MnMethodAttribute(std::string pClass, std::string pFunction, std::vector<std::any> pParameters = {},
                    const MnAssembly& pAssembly = {},
                    E_EditorStateCondition pCallCondition = E_EditorStateCondition::All, int pOrder = 0,
                    bool pAllowMultipleTargets = false)
      : MnInvokeMethodBaseAttribute(std::move(pClass), std::move(pFunction), pAssembly, pCallCondition, pOrder,
                                    pAllowMultipleTargets, std::move(pParameters)) {}
};

class MnAdvancedPopupAttribute : public MnInvokeMethodBaseAttribute {
 public:
  // The call condition is fixed to All, the order to 0, and multiple targets start off. The
  // default false goes through MnAssembly's bool constructor and means the game's module; it has
  // to be written out when parameters are given.
  MnAdvancedPopupAttribute(std::string pClass, std::string pFunction, const MnAssembly& pAssembly = false,
                           std::vector<std::any> pParameters = {})
      : MnInvokeMethodBaseAttribute(std::move(pClass), std::move(pFunction), pAssembly, E_EditorStateCondition::All, 0,
                                    false, std::move(pParameters)) {}
};

// One constructor takes everything, one omits the texture and one omits the text and tooltip. What
// a form omits stays nullopt, so a reader can tell a button without a text from one whose text is
// empty.
class MnButtonAttribute : public MnInvokeMethodBaseAttribute {
 public:
  // Nothing has a default here. The text and tooltip are set even when empty; only the texture can
  // end up absent, when its path is empty.
  MnButtonAttribute(std::string pText, std::string pTooltip, const std::string& pTexturePath, std::string pClass,
                    std::string pFunction, const MnAssembly& pAssembly, E_EditorStateCondition pCallCondition,
                    int pOrder, bool pAllowMultipleTargets, std::vector<std::any> pParameters)
      : MnInvokeMethodBaseAttribute(std::move(pClass), std::move(pFunction), pAssembly, pCallCondition, pOrder,
                                    pAllowMultipleTargets, std::move(pParameters)),
        _text(std::move(pText)),
        _tooltip(std::move(pTooltip)),
        _texturePath(TextureIn(pTexturePath)) {}
  MnButtonAttribute(std::string pText, std::string pTooltip, std::string pClass, std::string pFunction,
                    std::vector<std::any> pParameters = {}, const MnAssembly& pAssembly = {},
                    E_EditorStateCondition pCallCondition = E_EditorStateCondition::All, int pOrder = 0,
                    bool pAllowMultipleTargets = false)
      : MnInvokeMethodBaseAttribute(std::move(pClass), std::move(pFunction), pAssembly, pCallCondition, pOrder,
                                    pAllowMultipleTargets, std::move(pParameters)),
        _text(std::move(pText)),
        _tooltip(std::move(pTooltip)) {}
  // The parameters have no default, which keeps the forms apart: three texts and a list choose
  // this one, four texts the one above. A button with no parameters therefore still passes an
  // empty list.
  MnButtonAttribute(const std::string& pTexturePath, std::string pClass, std::string pFunction,
                    std::vector<std::any> pParameters, const MnAssembly& pAssembly = {},
                    E_EditorStateCondition pCallCondition = E_EditorStateCondition::All, int pOrder = 0,
                    bool pAllowMultipleTargets = false)
      : MnInvokeMethodBaseAttribute(std::move(pClass), std::move(pFunction), pAssembly, pCallCondition, pOrder,
                                    pAllowMultipleTargets, std::move(pParameters)),
        _texturePath(TextureIn(pTexturePath)) {}
  const std::optional<std::string>& Text() const { return _text; }
  const std::optional<std::string>& Tooltip() const { return _tooltip; }
  const std::optional<std::string>& TexturePath() const { return _texturePath; }

 private:
  // "Assets/" + the path; none for an empty path.
  static std::optional<std::string> TextureIn(const std::string& pTexturePath);
  std::optional<std::string> _text, _tooltip, _texturePath;
};

class MnContextMenuItemAttribute : public MnInvokeMethodBaseAttribute {
 public:
  MnContextMenuItemAttribute(std::string pText, std::string pClass, std::string pFunction,
                             std::vector<std::any> pParameters = {}, const MnAssembly& pAssembly = {},
                             E_EditorStateCondition pCallCondition = E_EditorStateCondition::All, int pOrder = 0,
                             bool pAllowMultipleTargets = false)
      : MnInvokeMethodBaseAttribute(std::move(pClass), std::move(pFunction), pAssembly, pCallCondition, pOrder,
                                    pAllowMultipleTargets, std::move(pParameters)),
        _text(std::move(pText)) {}
  const std::string& Text() const { return _text; }
  // Changes the shared record in place, so pointers handed out earlier by MnAttributeTable show
  // the new text too.
  void SetText(std::string pValue) { _text = std::move(pValue); }
  // The object the inspector shows the menu for.
  const std::any& Target() const { return _target; }
  // The target is empty until this is called, so a reader checks for a value before casting it to
  // the exact type that was stored.
  void SetTarget(std::any pValue) { _target = std::move(pValue); }

 private:
  std::string _text;
  std::any _target;
};

// Each modifier is one bit, so combinations do not overlap: Shift | Alt is 1 | 4 = 5. A new
// modifier takes the next free power of two, 128.
enum class E_EventModifiers {
  None = 0,
  Shift = 1,
  Control = 2,
  Alt = 4,
  Command = 8,
  Numeric = 16,
  CapsLock = 32,
  FunctionKey = 64
};
// A scoped enum has no | of its own, hence the casts. The result need not be a named value, but it
// is still a valid one because the underlying type is int.
constexpr E_EventModifiers operator|(E_EventModifiers a, E_EventModifiers b) {
  return static_cast<E_EventModifiers>(static_cast<int>(a) | static_cast<int>(b));
}

// The button and event type are taken as enums but kept and returned as ints, so Left reads 0 and
// ScrollWheel 6.
class MnMouseEventAttribute : public MnInvokeMethodBaseAttribute {
 public:
  // Modifiers stay at Alt; whether they count is pUseModifiers.
  MnMouseEventAttribute(std::string pClass, std::string pFunction, const MnAssembly& pAssembly,
                        E_EditorStateCondition pCallCondition, int pOrder, bool pAllowMultipleTargets,
                        E_EventType pType, E_MouseButton pButton, bool pUseModifiers, std::vector<std::any> pParameters)
      : MnInvokeMethodBaseAttribute(std::move(pClass), std::move(pFunction), pAssembly, pCallCondition, pOrder,
                                    pAllowMultipleTargets, std::move(pParameters)),
        _button(static_cast<int>(pButton)),
        _useModifiers(pUseModifiers),
        _type(static_cast<int>(pType)) {}
  // These modifiers, which count.
  MnMouseEventAttribute(std::string pClass, std::string pFunction, E_MouseButton pButton, E_EventModifiers pModifiers,
                        E_EventType pType, std::vector<std::any> pParameters = {}, const MnAssembly& pAssembly = {},
                        E_EditorStateCondition pCallCondition = E_EditorStateCondition::All, int pOrder = 0,
                        bool pAllowMultipleTargets = false)
      : MnInvokeMethodBaseAttribute(std::move(pClass), std::move(pFunction), pAssembly, pCallCondition, pOrder,
                                    pAllowMultipleTargets, std::move(pParameters)),
        _button(static_cast<int>(pButton)),
        _modifiers(pModifiers),
        _useModifiers(true),
        _type(static_cast<int>(pType)) {}
  int Button() const { return _button; }
  E_EventModifiers Modifiers() const { return _modifiers; }
  bool UseModifiers() const { return _useModifiers; }
  int Type() const { return _type; }

 private:
  int _button;
  // The first constructor leaves this default in place, so Modifiers() can return Alt while
  // UseModifiers() is false; a reader checks the flag first.
  E_EventModifiers _modifiers = E_EventModifiers::Alt;
  bool _useModifiers;
  int _type;
};

#undef MN_MARKER_ATTRIBUTE

// The records attached to the members of a type, for tooling to read.
class MnAttributeTable {
 public:
  // Records add up: attaching twice under one type and member keeps both, in that order. Starting
  // over takes Clear, which drops the records of the type's other members as well.
  static void Attach(std::type_index type, const std::string& member, std::shared_ptr<MnAttribute> record);
  // Returns a copy of the list that shares ownership of the records, so it stays usable after a
  // later Attach or Clear but does not follow them. An unknown member gives an empty list.
  static std::vector<std::shared_ptr<MnAttribute>> Get(std::type_index type, const std::string& member);
  // Drops every record of the type's members.
  static void Clear(std::type_index type);
  // Returns the first record, in order of attaching, that is an A or derives from it: with a
  // button attached before a context menu item, asking for MnInvokeMethodBaseAttribute gives the
  // button. Null when none fits. Only the exact type is searched, so records filed under a base
  // class are not found through a derived one.
  template <typename A> static std::shared_ptr<A> Find(std::type_index type, const std::string& member) {
    for (auto& r : Get(type, member))
      if (auto a = std::dynamic_pointer_cast<A>(r)) return a;
    return nullptr;
  }
};

}  // namespace MorvinEngine::GenericInspector

namespace MorvinEngine {

// A type reference kept by name; the resolved type is cached.
class MnType {
 public:
  // Has neither name nor type, so Type() returns null until a name is set.
  MnType() = default;
  // Fills both the name and the cache, so Type() answers at once, even for a type that is not
  // registered.
  explicit MnType(std::type_index pType);
  const std::string& TypeName() const { return _typeName; }
  void SetTypeName(std::string name) { _typeName = std::move(name); }
  // The cached type, else the registered type of that name; none when unknown.
  const std::type_index* Type();

 private:
  std::string _typeName;
  // std::type_index cannot be default constructed, so a null pointer stands for "not resolved
  // yet". The unique_ptr also makes MnType movable but not copyable. Type() returns a pointer to
  // the object owned here, so it must not outlive that owner.
  std::unique_ptr<std::type_index> _type;
};

}  // namespace MorvinEngine
