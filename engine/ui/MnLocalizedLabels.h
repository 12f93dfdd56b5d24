#pragma once
// Labels that show the translation of a designer key and render again when the language changes.
//
//   MnLocalizedString<>        plain canvas label        translation of Key
//   MnLocalizedMeshString<>    rich-text canvas label    translation of Key
//   MnLocalized3DMeshString<>  rich-text world label     translation of Key
//   ...<T>                     as their base             translation used as a format for "{0}"
//   ...WithSeparator<T>        as their base             translation, separator, value
// MnLocalizedString<T> is the separator form of the plain label.
#include <charconv>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/ui/MnLocalization.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Label.h"

namespace MorvinEngine::UI {

// "{0}" takes the value, "{{" and "}}" stand for single braces; anything else stays as written.
std::string MnFormatValue(std::string_view pFormat, std::string_view pValue);

// The ordinary text form of a value: integers in decimal, strings unchanged.
template <typename T> std::string MnValueText(const T& pValue) {
  if constexpr (std::is_same_v<T, bool>) {
    return pValue ? "True" : "False";
  } else if constexpr (std::is_arithmetic_v<T>) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, pValue);
    return std::string(buf, r.ptr);
  } else if constexpr (std::is_enum_v<T>) {
    return std::to_string(static_cast<long long>(pValue));
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    return std::string(std::string_view(pValue));
  } else {
    return pValue.ToString();
  }
}

// What the family shares: the renderer it drives, the key and the lifecycle.
template <typename TLabel> class MnLocalizedLabelBase : public Component {
 public:
  std::string Key;  // the localization key

  // Renders the text now.
  virtual void UpdateText() { SetRenderedText(MnLocalization::Instance()->Translate(Key)); }

  void Awake() override { FindLabel(); }
  void Start() override {
    UpdateText();
    MnLocalization::Instance()->OnLanguageChanged.Add(static_cast<MnLocalizedLabelBase*>(this),
                                                      &MnLocalizedLabelBase::UpdateText);
  }
  void OnDestroy() override {
    MnLocalization::Instance()->OnLanguageChanged.Remove(static_cast<MnLocalizedLabelBase*>(this),
                                                         &MnLocalizedLabelBase::UpdateText);
  }

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Key", &MnLocalizedLabelBase::Key);
  }

 protected:
  TLabel* FindLabel() {
    if (!_label) _label = Ref<TLabel>(GetComponent<TLabel>());
    return _label.Get();
  }
  void SetRenderedText(const std::string& pText) {
    if (TLabel* l = FindLabel()) l->Text = pText;
  }
  // Whether the renderer draws; the object stays active.
  bool LabelShown() const { return _label && _label->Enabled(); }
  void ShowLabel(bool pValue) {
    if (TLabel* l = FindLabel()) l->SetEnabled(pValue);
  }
  std::string LabelText() const { return _label ? _label->Text : std::string(); }

  Ref<TLabel> _label;
};

// The base labels, and the generic forms with a value (T = void is the base).
template <typename T = void> class MnLocalizedString;
template <typename T = void> class MnLocalizedMeshString;
template <typename T = void> class MnLocalized3DMeshString;

template <> class MnLocalizedString<void> : public MnLocalizedLabelBase<Label> {};

template <> class MnLocalizedMeshString<void> : public MnLocalizedLabelBase<Label> {
 public:
  bool Show() const { return LabelShown(); }
  void SetShow(bool pValue) { ShowLabel(pValue); }
  std::string DisplayedText() const { return LabelText(); }
};

template <> class MnLocalized3DMeshString<void> : public MnLocalizedLabelBase<WorldLabel> {
 public:
  bool Show() const { return LabelShown(); }
  void SetShow(bool pValue) { ShowLabel(pValue); }
  std::string DisplayedText() const { return LabelText(); }
};

// The value part of the generic forms.
template <typename Base, typename T> class MnLocalizedValue : public Base {
 public:
  const T& Value() const { return _value; }
  // Stores the value and renders at once.
  void SetValue(const T& pValue) {
    _value = pValue;
    this->UpdateText();
  }

 protected:
  T _value{};
};

template <typename Base, typename T> class MnLocalizedFormatValue : public MnLocalizedValue<Base, T> {
 public:
  void UpdateText() override {
    this->SetRenderedText(MnFormatValue(MnLocalization::Instance()->Translate(this->Key), MnValueText(this->_value)));
  }
};

template <typename Base, typename T> class MnLocalizedSeparatorValue : public MnLocalizedValue<Base, T> {
 public:
  std::string _separator;  // designer: between the translation and the value

  void UpdateText() override {
    this->SetRenderedText(MnLocalization::Instance()->Translate(this->Key) + _separator + MnValueText(this->_value));
  }
  template <typename F> static void Describe(F& f) {
    Base::Describe(f);
    f.Field("Separator", &MnLocalizedSeparatorValue::_separator);
  }
};

template <typename T> class MnLocalizedMeshString : public MnLocalizedFormatValue<MnLocalizedMeshString<>, T> {};
template <typename T> class MnLocalized3DMeshString : public MnLocalizedFormatValue<MnLocalized3DMeshString<>, T> {};
template <typename T> class MnLocalizedMeshStringWithSeparator
    : public MnLocalizedSeparatorValue<MnLocalizedMeshString<>, T> {};
template <typename T> class MnLocalized3DMeshStringWithSeparator
    : public MnLocalizedSeparatorValue<MnLocalized3DMeshString<>, T> {};
template <typename T> class MnLocalizedString : public MnLocalizedSeparatorValue<MnLocalizedString<>, T> {};

// Gives a rich-text label (canvas or world) the current language's font of a kind.
class MnLocalizedFont : public Component {
 public:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  // Applies the current language's font now; an equal font is not assigned again.
  virtual void UpdateFont();

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("FontAsset", &MnLocalizedFont::_fontAsset);
  }

 private:
  E_Font _fontAsset = E_Font::Normal;
  Ref<Label> _localizedLabel;
  Ref<WorldLabel> _localizedWorldLabel;
  bool _reportedMissing = false;
};

}  // namespace MorvinEngine::UI
