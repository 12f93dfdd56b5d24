#pragma once
// The gold screen: adds a round's or a level's gold to the purse and counts it up in steps, fills a
// bar towards the chest price, offers the chest once the purse reaches it, offers a rewarded video
// for bonus gold, and continues to whatever its caller names. Also the small purse labels.
#include <functional>
#include <memory>
#include <optional>

#include "engine/design/MnCoroutine.h"
#include "engine/ui/MnAnimatedTexts.h"
#include "game/core/labels/VkInputLocalizedString.h"
#include "game/menus/widgets/VkNavigableButton.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"
#include "platform/ui/Widgets.h"

class VkGameSave;

// A gold amount: the number, a blank and the gold icon.
class VkGoldValueLabel : public Component {
 public:
  static constexpr const char* GOLD_SPRITE = "{0} <sprite=\"gold icon\" index=0>";

  Ref<Label> _label;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Label", &VkGoldValueLabel::_label);
  }

  static std::string Text(int pValue);
  void SetValue(int pValue);
};

// Shows the purse, again each time it changes.
class VkGoldReadout : public Component {
 public:
  Ref<VkGoldValueLabel> _goldLabel;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("GoldLabel", &VkGoldReadout::_goldLabel);
  }

  void UpdateGoldValue();
  void Start() override;
  void OnDestroy() override;

 private:
  Ref<VkGameSave> _save;
};

class VkGoldScreen : public Component {
 public:
  static constexpr const char* CHEST_PROGRESSION_TEXT = " {0:00}/{1}";

  Ref<GraphicRaycaster> _graphicRaycaster;
  Ref<Button> _tapButton;
  Ref<VkNavigableButton> _openChestButton;
  Ref<VkNavigableButton> _watchAdButton;
  Ref<VkNavigableButton> _continueButton;
  Ref<VkValueLocalizedInt> _goldWonLabel;
  Ref<MorvinEngine::UI::MnScaledAnimatedTextMesh> _currentGoldLabel;
  Ref<Image> _chestProgression;
  Ref<Label> _chestProgressionLabel;
  std::shared_ptr<Template> _chestScreenPrefab;
  float _displayDelay = 0.5f;  // real seconds
  int _maxSteps = 10;
  float _stepDuration = 0.1f;  // real seconds
  // Real seconds a rewarded video may take to report; then it counts as failed.
  float _rewardTimeout = 60;
  Ref<AudioSource> _barSfx;
  Ref<AudioSource> _chestSfx;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("GraphicRaycaster", &VkGoldScreen::_graphicRaycaster);
    f.Field("TapButton", &VkGoldScreen::_tapButton);
    f.Field("OpenChestButton", &VkGoldScreen::_openChestButton);
    f.Field("WatchAdButton", &VkGoldScreen::_watchAdButton);
    f.Field("ContinueButton", &VkGoldScreen::_continueButton);
    f.Field("GoldWonLabel", &VkGoldScreen::_goldWonLabel);
    f.Field("CurrentGoldLabel", &VkGoldScreen::_currentGoldLabel);
    f.Field("ChestProgression", &VkGoldScreen::_chestProgression);
    f.Field("ChestProgressionLabel", &VkGoldScreen::_chestProgressionLabel);
    f.Field("ChestScreenPrefab", &VkGoldScreen::_chestScreenPrefab);
    f.Field("DisplayDelay", &VkGoldScreen::_displayDelay, {0, 60});
    f.Field("MaxSteps", &VkGoldScreen::_maxSteps, {1, 1000});
    f.Field("StepDuration", &VkGoldScreen::_stepDuration, {0, 60});
    f.Field("RewardTimeout", &VkGoldScreen::_rewardTimeout, {0, 3600});
    f.Field("BarSfx", &VkGoldScreen::_barSfx);
    f.Field("ChestSfx", &VkGoldScreen::_chestSfx);
  }

  // A gold screen made from pTemplate in the canvas pOwner is drawn in, so that the screens of that
  // canvas which sort over it (the outro menus) show over it when it continues; null when the
  // template holds none.
  static VkGoldScreen* Create(const std::shared_ptr<Template>& pTemplate, const Component& pOwner);
  // Adds pGoldToAdd to the purse at once and counts it up; pContinueCallback runs on continue.
  void Show(std::function<void()> pContinueCallback, int pGoldToAdd);
  void Skip();
  void OpenChest();
  void WatchAd();
  // Runs the continue callback; the screen stays until what comes next covers it.
  void Continue();
  void GetBackFromChest();
  void HandleRewardGranted(bool pSuccess, int pAmount);

  bool IsCounting() const { return _displayCoroutine.IsRunning(); }
  bool IsChestAvailable() const { return _isChestAvailable; }
  bool HasWatchedAd() const { return _hasWatchedAd; }
  bool IsWaitingForReward() const { return _isWaitingForReward; }
  GameObject* ChestScreen() const { return _chestGO.Get(); }

  void Awake() override;
  void OnDestroy() override;

 private:
  void BeginDisplay(int pGoldToAdd);
  Routine DisplayAsync(int pGoldToAdd);
  void EndDisplay(bool pAnimate);
  void UpdateState(bool pAnimate);
  void UpdateTotalGold(int pValue, bool pAnimate);
  void UpdateBar(double pGold);
  void UpdateBarLabel(int pGold);
  void CheckChest(int pGold);
  void StopWaitingForReward();
  Routine RewardTimeoutAsync();
  void SetHitTesting(bool pValue);
  static int ChestCost();

  bool _awoken = false;
  MorvinEngine::Design::MnCoroutine _displayCoroutine{this};
  MorvinEngine::Design::MnCoroutine _rewardTimeoutCoroutine{this};
  std::function<void()> _continueCallback;
  Ref<GameObject> _chestGO;
  int _previousTotalGold = 0;
  bool _isChestAvailable = false;
  bool _hasWatchedAd = false;
  bool _isWaitingForReward = false;
  bool _hasContinued = false;
};
