#pragma once
// Metadata records that describe members to editor tooling. In the game they are pure data.
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/io/MnDirectory.h"
#include "engine/io/MnPath.h"
#include "platform/core/Math.h"

namespace MorvinEngine::GenericInspector {

enum class E_ButtonAlignment { Boxed = 0, Horizontal = 1, Vertical = 2 };
enum class E_MessageType { None = 0, Info = 1, Warning = 2, Error = 3 };
enum class E_TitleDisplay { None = 0, Members = 1, Name = 2, FullName = 3 };
enum class E_EditorStateCondition { Playing = 0, Editing = 1, All = 2 };
enum class E_EventType { MouseDown = 0, MouseUp = 1, MouseMove = 2, MouseDrag = 3, ScrollWheel = 6 };
enum class E_MouseButton { None = -1, Left = 0, Right = 1, Middle = 2 };

// Base of every record, so that a member can carry several of them.
class MnAttribute {
 public:
  virtual ~MnAttribute() = default;
};

class MnAssetPathAttribute : public MnAttribute {
 public:
  MnAssetPathAttribute(const std::string& pRoot, IO::E_PathType pPathType, bool pIsRecursive,
                       IO::E_FilterType pFilterType = IO::E_FilterType::None, std::vector<std::string> pExtensions = {});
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
  std::vector<std::string> _extensions;
};

class MnGUIColorAttribute : public MnAttribute {
 public:
  explicit MnGUIColorAttribute(float pRed = 255, float pGreen = 255, float pBlue = 255, float pAlpha = 255)
      : _color(pRed / 255, pGreen / 255, pBlue / 255, pAlpha / 255) {}
  ::Color Color() const { return _color; }

 private:
  ::Color _color;
};

class MnSeparatorLineAttribute : public MnAttribute {
 public:
  explicit MnSeparatorLineAttribute(int pTopMargin = 3, int pBottomMargin = 3, float pThickness = 1)
      : _topMargin(pTopMargin), _bottomMargin(pBottomMargin), _thickness(pThickness) {}
  MnSeparatorLineAttribute(float pRed, float pGreen, float pBlue, float pAlpha = 255, int pTopMargin = 3,
                           int pBottomMargin = 3, float pThickness = 1)
      : _topMargin(pTopMargin), _bottomMargin(pBottomMargin), _thickness(pThickness),
        _lineColor(pRed / 255, pGreen / 255, pBlue / 255, pAlpha / 255), _hasSetColor(true) {}
  int TopMargin() const { return _topMargin; }
  int BottomMargin() const { return _bottomMargin; }
  float Thickness() const { return _thickness; }
  ::Color LineColor() const { return _lineColor; }
  bool HasSetColor() const { return _hasSetColor; }

 private:
  int _topMargin, _bottomMargin;
  float _thickness;
  ::Color _lineColor{1, 1, 1, 1};
  bool _hasSetColor = false;
};

class MnHeaderAttribute : public MnAttribute {
 public:
  explicit MnHeaderAttribute(std::string pHeader) : _header(std::move(pHeader)) {}
  const std::string& Header() const { return _header; }

 private:
  std::string _header;
};

class MnTooltipAttribute : public MnAttribute {
 public:
  explicit MnTooltipAttribute(std::string pToolTip) : _tooltip(std::move(pToolTip)) {}
  const std::string& Tooltip() const { return _tooltip; }

 private:
  std::string _tooltip;
};

class MnRangeAttribute : public MnAttribute {
 public:
  MnRangeAttribute(float pMin, float pMax, bool pShowMinMax = false) : _min(pMin), _max(pMax), _showMinMax(pShowMinMax) {}
  float Min() const { return _min; }
  float Max() const { return _max; }
  bool ShowMinMax() const { return _showMinMax; }

 private:
  float _min, _max;
  bool _showMinMax;
};

// The records attached to the members of a type, for tooling to read.
class MnAttributeTable {
 public:
  static void Attach(std::type_index type, const std::string& member, std::shared_ptr<MnAttribute> record);
  static std::vector<std::shared_ptr<MnAttribute>> Get(std::type_index type, const std::string& member);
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
  MnType() = default;
  explicit MnType(std::type_index pType);
  const std::string& TypeName() const { return _typeName; }
  void SetTypeName(std::string name) { _typeName = std::move(name); }
  // The cached type, else the registered type of that name; none when unknown.
  const std::type_index* Type();

 private:
  std::string _typeName;
  std::unique_ptr<std::type_index> _type;
};

}  // namespace MorvinEngine
