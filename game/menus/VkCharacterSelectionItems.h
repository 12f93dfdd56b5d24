#pragma once
// The pieces of a character selection: a costume of the grid, a colour button and the booth
// that shows the chosen fighter.
#include <memory>

#include "game/core/items/VkCostumeData.h"
#include "game/core/items/VkSkinData.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

// One costume of the grid; the last item of a grid is the random pick.
class VkCharacterItem : public Component, public IPointerEnterHandler, public IPointerExitHandler {
 public:
  Event<VkCharacterItem*> OnSelect;
  Ref<Image> _icon;
  int CharacterIndex = 0;
  int CostumeIndex = 0;
  int ItemIndex = 0;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Icon", &VkCharacterItem::_icon);
  }

  RectTransform* Rect() const { return _rect.Get(); }
  bool IsSelected() const { return _isSelected; }
  // The costume it shows.
  const std::shared_ptr<VkCostumeData>& Costume() const { return _costume; }

  virtual void Init(std::shared_ptr<VkCostumeData> pCostume, int pCharacterIndex, int pCostumeIndex, int pItemIndex);
  // The same costume in another colour's skins; none when that asset has no such entry.
  std::shared_ptr<VkCostumeData> GetCostumeDataFromSkinData(const VkSkinData* pSkinData) const;

  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData&) override {}
  void Select(bool pPlaySound);
  void Unselect() { _isSelected = false; }

 private:
  Ref<RectTransform> _rect;
  std::shared_ptr<VkCostumeData> _costume;
  bool _isSelected = false;
};

// An item whose second picture repeats the icon's tint.
class VkCharacterItemWithSubIcon : public VkCharacterItem {
 public:
  Ref<Image> _subIcon;

  template <typename F> static void Describe(F& f) {
    VkCharacterItem::Describe(f);
    f.Field("SubIcon", &VkCharacterItemWithSubIcon::_subIcon);
  }

  void Init(std::shared_ptr<VkCostumeData> pCostume, int pCharacterIndex, int pCostumeIndex, int pItemIndex) override;
};

class VkColorButton : public Component, public IPointerEnterHandler, public IPointerExitHandler {
 public:
  Event<VkColorButton*> OnSelect;
  int _colorIndex = 0;
  Ref<Image> _background;
  Ref<Graphic> _cursor;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("ColorIndex", &VkColorButton::_colorIndex, {0, 3});
    f.Field("Background", &VkColorButton::_background);
    f.Field("Cursor", &VkColorButton::_cursor);
  }

  int ColorIndex() const { return _colorIndex; }
  bool IsSelected() const { return _isSelected; }

  // Takes the player colour of its index.
  void Init();
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData&) override {}
  void Select(bool pPlaySound);
  void Unselect();

 private:
  bool _isSelected = false;
};

// The booth: a door that opens on the chosen costume in the chosen colour.
class VkPlayerSelectionUI : public Component {
 public:
  static inline const int TRIGGER_OPEN_DOOR = Animator::StringToHash("OPEN");
  static inline const int TRIGGER_CLOSE_DOOR = Animator::StringToHash("CLOSE");
  static inline const int TRIGGER_READY = Animator::StringToHash("Ready");
  static inline const int TRIGGER_IDLE = Animator::StringToHash("Idle");

  Ref<Image> _background;
  Ref<Image> _costume;
  Ref<Image> _leftHand;
  Ref<Image> _rightHand;
  Ref<Image> _leftLeg;
  Ref<Image> _rightLeg;
  Ref<Image> _angelWing;
  Ref<Animator> _costumeAnimator;
  Ref<Animator> _doorAnimator;
  Ref<AudioSource> _doorOpenSfx;
  Ref<AudioSource> _doorCloseSfx;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Background", &VkPlayerSelectionUI::_background);
    f.Field("Costume", &VkPlayerSelectionUI::_costume);
    f.Field("LeftHand", &VkPlayerSelectionUI::_leftHand);
    f.Field("RightHand", &VkPlayerSelectionUI::_rightHand);
    f.Field("LeftLeg", &VkPlayerSelectionUI::_leftLeg);
    f.Field("RightLeg", &VkPlayerSelectionUI::_rightLeg);
    f.Field("AngelWing", &VkPlayerSelectionUI::_angelWing);
    f.Field("CostumeAnimator", &VkPlayerSelectionUI::_costumeAnimator);
    f.Field("DoorAnimator", &VkPlayerSelectionUI::_doorAnimator);
    f.Field("DoorOpenSfx", &VkPlayerSelectionUI::_doorOpenSfx);
    f.Field("DoorCloseSfx", &VkPlayerSelectionUI::_doorCloseSfx);
  }

  void SetBackgroundColor(Color pColor);
  void ShowCharacterPanel();
  // Dresses the booth in the item's costume from these skins; whether there was one to show.
  bool UpdateCostumeInfo(const VkCharacterItem* pItem, const VkSkinData* pSkinData);
  void Play();
  void Selecting();
  void OnClose();

  // The costume shown, none before the first.
  const std::shared_ptr<VkCostumeData>& ShownCostume() const { return _shown; }

  // The door sounds leave the booth so that they play on while the panel is switched off.
  void Awake() override;

 private:
  void PlayCostume(int pTrigger);
  std::shared_ptr<VkCostumeData> _shown;
};
