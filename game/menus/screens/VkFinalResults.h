#pragma once
// The final results of a decided versus match: one card per player with its rank (a crown for the
// winner, the medal in a cup), its statistics one column after another and its awards one by one.
// Continue grants the first win, settles the cup medal, saves, then the gold screen and the outro
// menu follow.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/design/MnCoroutine.h"
#include "game/core/labels/VkInputLocalizedString.h"
#include "game/core/settings/VkEnums.h"
#include "game/menus/widgets/VkNavigableButton.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

class VkCupScreen;
class VkGoldScreen;
class VkMultiOutroMenu;

// One player's card.
class VkMultiPlayerResultUI : public Component {
 public:
  // The stages of the staged display, in order.
  enum class Stat { Points, Victories, HeartsLost, Shots, Accuracy };

  Ref<RectTransform> _playerTransformParent;
  Ref<Label> _rankLabel;
  Ref<VkValueLocalizedString> _pointsLabel;
  Ref<VkValueLocalizedString> _victoryLabel;
  Ref<VkValueLocalizedString> _heartsLostLabel;
  Ref<VkValueLocalizedString> _shotsLabel;
  Ref<VkValueLocalizedString> _accuracyLabel;
  Ref<Image> _crownImage;
  std::vector<Ref<Label>> _awardsUI;
  Ref<Image> _backgroundImage;
  Ref<Image> _borderImage;
  Ref<Image> _rankBgImage;
  std::vector<Ref<RectTransform>> _uiToOffset;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("PlayerTransformParent", &VkMultiPlayerResultUI::_playerTransformParent);
    f.Field("RankLabel", &VkMultiPlayerResultUI::_rankLabel);
    f.Field("PointsLabel", &VkMultiPlayerResultUI::_pointsLabel);
    f.Field("VictoryLabel", &VkMultiPlayerResultUI::_victoryLabel);
    f.Field("HeartsLostLabel", &VkMultiPlayerResultUI::_heartsLostLabel);
    f.Field("ShotsLabel", &VkMultiPlayerResultUI::_shotsLabel);
    f.Field("AccuracyLabel", &VkMultiPlayerResultUI::_accuracyLabel);
    f.Field("CrownImage", &VkMultiPlayerResultUI::_crownImage);
    f.Field("AwardsUI", &VkMultiPlayerResultUI::_awardsUI);
    f.Field("BackgroundImage", &VkMultiPlayerResultUI::_backgroundImage);
    f.Field("BorderImage", &VkMultiPlayerResultUI::_borderImage);
    f.Field("RankBgImage", &VkMultiPlayerResultUI::_rankBgImage);
    f.Field("UiToOffset", &VkMultiPlayerResultUI::_uiToOffset);
  }

  VkValueLocalizedString* PointsLabel() const { return _pointsLabel.Get(); }
  VkValueLocalizedString* VictoryLabel() const { return _victoryLabel.Get(); }
  VkValueLocalizedString* HeartsLostLabel() const { return _heartsLostLabel.Get(); }
  VkValueLocalizedString* ShotsLabel() const { return _shotsLabel.Get(); }
  VkValueLocalizedString* AccuracyLabel() const { return _accuracyLabel.Get(); }
  VkValueLocalizedString* StatLabel(Stat pStat) const;

  // Fills the card for a slot; returns the number of awards kept.
  int Show(int pPlayer, const std::string& pRankKey, const std::string& pAwardKey, RectTransform* pPlayerSkinTransform,
           bool pShowPoints, const std::vector<std::shared_ptr<::Sprite>>& pMedalSprites, Vec2 pLocalPositionOffset);
  void ShowStat(Stat pStat);
  void ShowNextAward(int pAwardIndex, const std::string& pAwardKey);
  void ShowAll(const std::string& pAwardKey);

  const std::vector<E_AwardType>& AllAwards() const { return _allAwards; }
  int AwardsCount() const { return static_cast<int>(_allAwards.size()); }
  int PlayerIndex() const { return _playerIndex; }

  // The awards a card shows: premium ones first, then others drawn at random, pCap at most.
  static std::vector<E_AwardType> PickAwards(const std::vector<E_AwardType>& pPremium,
                                             const std::vector<E_AwardType>& pOthers, int pCap);

 private:
  void SetAward(int pIndex, const std::string& pAwardKey);
  std::vector<E_AwardType> _allAwards;
  int _playerIndex = 0;
  bool _pointsShown = false;
};

class VkMultiResultPanel : public Component {
 public:
  std::vector<Ref<VkMultiPlayerResultUI>> _results;  // by slot
  std::string _resultKey;
  std::string _awardKey;
  float _preDelay = 0.5f;
  float _statDuration = 0.4f;
  float _awardDuration = 0.4f;
  Ref<AudioSource> _statSfx;
  std::shared_ptr<Template> _goldScreenPrefab;
  std::shared_ptr<Template> _medalScreenPrefab;
  Ref<VkMultiOutroMenu> _outroMenu;
  std::vector<std::shared_ptr<::Sprite>> _medalSprites;  // by E_Medal
  Vec2 _medalOffset{0, 0};
  Ref<GraphicRaycaster> _graphicRaycaster;
  Ref<VkNavigableButton> _continueButton;
  Ref<Button> _skipButton;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Results", &VkMultiResultPanel::_results);
    f.Field("ResultKey", &VkMultiResultPanel::_resultKey);
    f.Field("AwardKey", &VkMultiResultPanel::_awardKey);
    f.Field("PreDelay", &VkMultiResultPanel::_preDelay, {0, 60});
    f.Field("StatDuration", &VkMultiResultPanel::_statDuration, {0, 60});
    f.Field("AwardDuration", &VkMultiResultPanel::_awardDuration, {0, 60});
    f.Field("StatSfx", &VkMultiResultPanel::_statSfx);
    f.Field("GoldScreenPrefab", &VkMultiResultPanel::_goldScreenPrefab);
    f.Field("MedalScreenPrefab", &VkMultiResultPanel::_medalScreenPrefab);
    f.Field("OutroMenu", &VkMultiResultPanel::_outroMenu);
    f.Field("MedalSprites", &VkMultiResultPanel::_medalSprites);
    f.Field("MedalOffset", &VkMultiResultPanel::_medalOffset);
    f.Field("GraphicRaycaster", &VkMultiResultPanel::_graphicRaycaster);
    f.Field("ContinueButton", &VkMultiResultPanel::_continueButton);
    f.Field("SkipButton", &VkMultiResultPanel::_skipButton);
  }

  void Show(const std::vector<Ref<RectTransform>>& pPlayerSkinTransforms, int pGoldToAdd);
  // A gold screen from the template, shown with the callback and the gold; null without one.
  VkGoldScreen* ShowGoldScreen(std::function<void()> pContinueCallback, int pGoldToAdd);
  void Skip();
  void Continue();

  std::vector<VkMultiPlayerResultUI*> ActiveResults() const;
  int AwardCountMax() const { return _awardCountMax; }
  bool IsDisplaying() const { return _displayCoroutine.IsRunning(); }
  VkGoldScreen* GoldScreen() const { return _goldScreen.Get(); }
  VkCupScreen* MedalScreen() const { return _medalScreen.Get(); }

  void Awake() override;

 private:
  Routine DisplayScoreAsync(bool pShowPoints);
  void ShowStage(VkMultiPlayerResultUI::Stat pStat);
  void GiveFirstWin();
  // Raises the cup's medals; true when a better medal opens the medal screen.
  bool SettleCupMedal();
  void ShowMedalPanel(E_Medal pMedal);
  void EndMatch();
  void ShowOutroPanel();
  void SetHitTesting(bool pValue);
  MorvinEngine::Design::MnCoroutine _displayCoroutine{this};
  std::vector<Ref<VkMultiPlayerResultUI>> _activeResults;
  int _awardCountMax = 0;
  int _goldToAdd = 0;
  Ref<VkGoldScreen> _goldScreen;
  Ref<VkCupScreen> _medalScreen;
};
