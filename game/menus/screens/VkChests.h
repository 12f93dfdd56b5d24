#pragma once
// Chests: a chest opened by holding a finger on it (the opening runs only while the finger stays
// and falls back when it leaves), the screen that hosts it, and the reward screen that flashes and
// shows gold or a newly unlocked costume.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/core/labels/VkInputLocalizedString.h"
#include "game/menus/widgets/VkNavigableButton.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"

class VkCostumeData;
class VkCustomizedCharacter;
class VkFlash;
class VkSkinData;
class VkSkinUnlocker;
class VkWeaponData;

// The screen that hosts a chest.
class VkIChestScreen {
 public:
  virtual ~VkIChestScreen() = default;
  // The chest's appear animation has ended.
  virtual void HandleChestShown() = 0;
  // The chest's opening animation has ended.
  virtual void HandleChestOpened() = 0;
};

// Held from the moment the first finger reaches it until it leaves or lifts.
class VkChest;

class VkChestHoldButton : public Component, public IPointerEnterHandler, public IPointerExitHandler {
 public:
  std::function<void()> OnDown;
  std::function<void()> OnUp;

  template <typename F> static void Describe(F& f) { Component::Describe(f); }

  bool IsHeld() const { return _isHeld; }
  // Holding the button charges the chest; letting go releases it.
  void Opens(Ref<VkChest> pChest);
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;

 protected:
  virtual void Select();
  virtual void Unselect();

 private:
  bool _isHeld = false;
};

class VkChest : public Component {
 public:
  static inline const int STATE_OPEN = Animator::StringToHash("Chest Open");
  static inline const int TRIGGER_SHOW = Animator::StringToHash("Show");

  Ref<GameObject> _chestScreen;  // carries the hosting VkIChestScreen; unset: the nearest one above
  float _openSpeed = 1;          // normalised opening time gained per second held
  Ref<AudioSource> _chestOpeningSfx;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("ChestScreen", &VkChest::_chestScreen);
    f.Field("OpenSpeed", &VkChest::_openSpeed, {0, 100});
    f.Field("ChestOpeningSfx", &VkChest::_chestOpeningSfx);
  }

  void BeginShow();
  void EndShow();
  void BeginOpen();
  void EndOpen();
  void Down();
  void Up();
  void Stop();
  void Clear() { Stop(); }
  void Release() { _isDown = false; }

  float OpeningTime() const { return _time; }
  bool IsDown() const { return _isDown; }
  bool IsOpened() const { return _isOpened; }

  void Awake() override;
  void Update() override;

 private:
  Ref<Animator> _animator;
  Ref<Component> _screenAnchor;
  VkIChestScreen* _screen = nullptr;
  float _time = 0;
  bool _isDown = false;
  bool _isShown = false;
  bool _isOpened = false;
};

class VkChestScreen;

class VkChestRewardScreen : public Component {
 public:
  Ref<VkCustomizedCharacter> _character;
  Ref<Label> _characterUnlockLabel;
  Ref<VkFlash> _flash;
  Ref<VkChestScreen> _chestScreen;
  std::vector<Ref<AudioSource>> _openChestSfxs;
  std::shared_ptr<VkWeaponData> _defaultWeaponData;
  std::string _sortingLayer;
  int _hudLayer = 0;
  Ref<SpriteRenderer> _catWingsRenderer;
  Ref<GraphicRaycaster> _graphicRaycaster;
  Ref<VkNavigableButton> _continueButton;
  Ref<Image> _goldImage;
  Ref<Label> _goldWonLabel;
  Ref<VkValueLocalizedInt> _goldWonLabelLoc;
  // The costume's picture on the screen's canvas, and the unlock text.
  Ref<Image> _costumeImage;
  std::string _unlockKey;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Character", &VkChestRewardScreen::_character);
    f.Field("CharacterUnlockLabel", &VkChestRewardScreen::_characterUnlockLabel);
    f.Field("Flash", &VkChestRewardScreen::_flash);
    f.Field("ChestScreen", &VkChestRewardScreen::_chestScreen);
    f.Field("OpenChestSfxs", &VkChestRewardScreen::_openChestSfxs);
    f.Field("DefaultWeaponData", &VkChestRewardScreen::_defaultWeaponData);
    f.Field("SortingLayer", &VkChestRewardScreen::_sortingLayer);
    f.Field("HudLayer", &VkChestRewardScreen::_hudLayer, {0, 31});
    f.Field("CatWingsRenderer", &VkChestRewardScreen::_catWingsRenderer);
    f.Field("GraphicRaycaster", &VkChestRewardScreen::_graphicRaycaster);
    f.Field("ContinueButton", &VkChestRewardScreen::_continueButton);
    f.Field("GoldImage", &VkChestRewardScreen::_goldImage);
    f.Field("GoldWonLabel", &VkChestRewardScreen::_goldWonLabel);
    f.Field("GoldWonLabelLoc", &VkChestRewardScreen::_goldWonLabelLoc);
    f.Field("CostumeImage", &VkChestRewardScreen::_costumeImage);
    f.Field("UnlockKey", &VkChestRewardScreen::_unlockKey);
  }

  // Flashes, plays the opening sounds and gives the reward: gold, or a costume of the unlocker.
  void Show(VkSkinUnlocker* pUnlocker);
  void ShowGoldReward();
  void Show(const std::shared_ptr<VkCostumeData>& pCostumeData);
  void Continue();

  // The costume the chest gave, or none for gold.
  const std::shared_ptr<VkCostumeData>& Reward() const { return _reward; }

  void Awake() override;

 private:
  void HandleFlashEnded();
  void SetHitTesting(bool pValue);
  std::shared_ptr<VkCostumeData> _reward;
};

class VkChestScreen : public Component, public VkIChestScreen {
 public:
  Ref<GameObject> _panel;
  Ref<VkChestRewardScreen> _rewardScreen;
  Ref<VkChest> _chest;
  Ref<AudioSource> _chestShowSfx;
  std::shared_ptr<VkSkinData> _allSkins;
  Ref<GraphicRaycaster> _graphicRaycaster;
  Ref<VkChestHoldButton> _holdButton;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Panel", &VkChestScreen::_panel);
    f.Field("RewardScreen", &VkChestScreen::_rewardScreen);
    f.Field("Chest", &VkChestScreen::_chest);
    f.Field("ChestShowSfx", &VkChestScreen::_chestShowSfx);
    f.Field("AllSkins", &VkChestScreen::_allSkins);
    f.Field("GraphicRaycaster", &VkChestScreen::_graphicRaycaster);
    f.Field("HoldButton", &VkChestScreen::_holdButton);
  }

  VkChestScreen();
  ~VkChestScreen() override;

  // pOnExit runs when the player leaves the reward.
  void Show(std::function<void()> pOnExit);
  void HandleChestShown() override;
  void HandleChestOpened() override;
  void Close();

  void Awake() override;

 private:
  void SetHitTesting(bool pValue);
  std::unique_ptr<VkSkinUnlocker> _skinUnlocker;
  std::function<void()> _onExit;
  bool _isClosed = false;
};
