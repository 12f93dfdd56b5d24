#pragma once
// The round results after each versus replay: a crown bar per player in a match by victories (the
// round winner's bar grows by a crown), or a points bar per player in a championship (every bar
// moves to its new rank while the totals count up). Continue leads to the final results when the
// match is decided, else to the gold screen and the next round.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/design/MnCoroutine.h"
#include "engine/ui/MnAnimatedTexts.h"
#include "game/core/flow/VkIDeactivable.h"
#include "game/core/labels/VkInputLocalizedString.h"
#include "game/menus/widgets/VkNavigableButton.h"
#include "game/versus/VkMultiPlayerStats.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

class VkMultiPlayerLogic;
class VkMultiResultPanel;

// What a finished round leaves for its scoring: the winner (-1 for a draw), the ranking from the
// last one standing back to the first one out, and the number of fighters.
struct VkRoundOutcome {
  int Winner = -1;
  std::vector<VkMultiRanking> Ranking;
  int NbPlayers = 0;

  static VkRoundOutcome Of(const VkMultiPlayerLogic* pLogic);
};

// What both bars share: the player's colours and little fighter, and a coloured bar whose height
// is an offset from the full height H of the background (0 full, -H empty).
class VkScoreBarBase : public Component {
 public:
  static inline const int BOOL_JUMP = Animator::StringToHash("isJumping");

  Ref<RectTransform> _scoreTransform;
  Ref<RectTransform> _backgroundTransform;
  Ref<Image> _background;
  Ref<Image> _otherBackground;
  Ref<Image> _borders;
  Ref<Image> _otherBorders;
  float _alpha = 0.5f;
  Ref<Animator> _characterAnimator;
  Ref<Image> _body;
  Ref<Image> _leftLeg;
  Ref<Image> _rightLeg;
  Ref<Image> _rightHand;
  Ref<Image> _leftHand;
  Ref<Image> _angelWing;
  Ref<Image> _wonRoundImage;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("ScoreTransform", &VkScoreBarBase::_scoreTransform);
    f.Field("BackgroundTransform", &VkScoreBarBase::_backgroundTransform);
    f.Field("Background", &VkScoreBarBase::_background);
    f.Field("OtherBackground", &VkScoreBarBase::_otherBackground);
    f.Field("Borders", &VkScoreBarBase::_borders);
    f.Field("OtherBorders", &VkScoreBarBase::_otherBorders);
    f.Field("Alpha", &VkScoreBarBase::_alpha, {0, 1});
    f.Field("CharacterAnimator", &VkScoreBarBase::_characterAnimator);
    f.Field("Body", &VkScoreBarBase::_body);
    f.Field("LeftLeg", &VkScoreBarBase::_leftLeg);
    f.Field("RightLeg", &VkScoreBarBase::_rightLeg);
    f.Field("RightHand", &VkScoreBarBase::_rightHand);
    f.Field("LeftHand", &VkScoreBarBase::_leftHand);
    f.Field("AngelWing", &VkScoreBarBase::_angelWing);
    f.Field("WonRoundImage", &VkScoreBarBase::_wonRoundImage);
  }

  float FullHeight() const;
  float Offset() const;
  void SetOffset(float pOffset);
  int PlayerIndex() const { return _playerIndex; }
  bool WonRound() const;

 protected:
  // Colours and the slot's costume on the little fighter; the won-round image off.
  void ShowCharacter(int pPlayerIndex);
  void SetJumping(bool pValue);
  void SetWonRound(bool pValue);
  int _playerIndex = 0;
};

// The crown bar of a match by victories.
class VkMultiPlayerScoreUI : public VkScoreBarBase {
 public:
  std::vector<Ref<MorvinEngine::UI::MnScaledAnimatedText>> _crowns;  // one per victory needed
  Ref<Image> _mask;
  std::vector<Ref<Image>> _otherCrowns;

  template <typename F> static void Describe(F& f) {
    VkScoreBarBase::Describe(f);
    f.Field("Crowns", &VkMultiPlayerScoreUI::_crowns);
    f.Field("Mask", &VkMultiPlayerScoreUI::_mask);
    f.Field("OtherCrowns", &VkMultiPlayerScoreUI::_otherCrowns);
  }

  void Show(int pPlayerIndex);
  void SetHeight(int pScore);
  void BeginWinCrown(int pScore);
  void PreUpdateCrown();
  void UpdateWinCrown(float pPercentage);
  void EndWinCrown();

  float MaskFill() const;
  int CrownIndex() const { return _crownIndex; }

 private:
  // The victories needed, at least 1.
  static int NbVictories();
  float _from = 0, _to = 0, _fromMask = 0, _toMask = 0;
  int _crownIndex = 0;
};

// The points bar of a championship.
class VkMultiPlayerPointsScoreUI : public VkScoreBarBase {
 public:
  Ref<MorvinEngine::UI::MnScaledAnimatedTextMesh> _totalPointsLabel;
  Ref<Label> _pointsToAddLabel;

  template <typename F> static void Describe(F& f) {
    VkScoreBarBase::Describe(f);
    f.Field("TotalPointsLabel", &VkMultiPlayerPointsScoreUI::_totalPointsLabel);
    f.Field("PointsToAddLabel", &VkMultiPlayerPointsScoreUI::_pointsToAddLabel);
  }

  void Show(int pPlayerIndex, int pNbPlayers, int pCurrentPoints, int pPointsToAdd, bool pIsWinner);
  void UpdateRank();
  float GetHeight(int pRank) const;
  void PreUpdatePoints();
  // True when the shown total changed.
  bool UpdatePoints(float pPercentage);
  void EndUpdatePoints();

  bool IsInit() const { return _isInit; }
  int ShownPoints() const { return _previousScore; }
  const std::string& TotalText() const;
  // Forgets the previous round's showing.
  void ResetShow() { _isInit = false; }

 private:
  void SetTotal(int pValue, bool pAnimate);
  bool _isInit = false;
  float _from = 0, _to = 0, _step = 0;
  int _fromScore = 0, _toScore = 0, _pointsToAdd = 0, _nbPlayers = 1, _previousScore = 0;
};

// What both round-result panels share: the staged display with its skip, and continue.
class VkRoundResultPanel : public Component, public VkIDeactivable {
 public:
  Ref<VkMultiResultPanel> _resultPanel;
  float _preDelay = 0.5f;
  float _duration = 1;
  Ref<AudioSource> _scoreSfx;
  float _pitchMax = 0.5f;
  Ref<AudioSource> _crownSfx;
  std::vector<Ref<RectTransform>> _playerSkinTransforms;  // by slot, for the final results
  std::shared_ptr<Template> _votePrefab;
  Ref<VkNavigableButton> _continueButton;
  Ref<GraphicRaycaster> _graphicRaycaster;
  Ref<Button> _skipButton;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("ResultPanel", &VkRoundResultPanel::_resultPanel);
    f.Field("PreDelay", &VkRoundResultPanel::_preDelay, {0, 60});
    f.Field("Duration", &VkRoundResultPanel::_duration, {0, 60});
    f.Field("ScoreSfx", &VkRoundResultPanel::_scoreSfx);
    f.Field("PitchMax", &VkRoundResultPanel::_pitchMax, {0, 4});
    f.Field("CrownSfx", &VkRoundResultPanel::_crownSfx);
    f.Field("PlayerSkinTransforms", &VkRoundResultPanel::_playerSkinTransforms);
    f.Field("VotePrefab", &VkRoundResultPanel::_votePrefab);
    f.Field("ContinueButton", &VkRoundResultPanel::_continueButton);
    f.Field("GraphicRaycaster", &VkRoundResultPanel::_graphicRaycaster);
    f.Field("SkipButton", &VkRoundResultPanel::_skipButton);
  }

  // Scores the controller's round into the match and animates the bars.
  void Show(VkMultiPlayerLogic* pMultiplayerLogic, int pGoldToAdd);
  void Show(const VkRoundOutcome& pRound, int pGoldToAdd);
  void Skip();
  void Continue();
  void NextRound();
  // The match is decided: in a championship once every round is played, else once a player has
  // the victories needed.
  static bool CheckIfWinner();
  void Deactivate() override;

  bool IsDisplaying() const { return _displayCoroutine.IsRunning(); }
  int GoldToAdd() const { return _goldToAdd; }

  void Awake() override;

 protected:
  // A slot plays this match.
  static bool SlotPlays(int pSlot);
  // Scores the round and fills the bars; false when nothing moves (a draw).
  virtual bool ShowBars(const VkRoundOutcome& pRound) = 0;
  virtual void PreUpdateBars() = 0;
  virtual void UpdateBars(float pProgress) = 0;
  virtual void EndBars() = 0;
  void PlayCrown();

 private:
  Routine DisplayScoreAsync();
  void EndDisplay();
  void SetHitTesting(bool pValue);
  MorvinEngine::Design::MnCoroutine _displayCoroutine{this};
  int _goldToAdd = 0;
};

class VkIntermediateResultPanel : public VkRoundResultPanel {
 public:
  std::vector<Ref<VkMultiPlayerScoreUI>> _scoreUIs;  // by slot

  template <typename F> static void Describe(F& f) {
    VkRoundResultPanel::Describe(f);
    f.Field("ScoreUIs", &VkIntermediateResultPanel::_scoreUIs);
  }

  int Winner() const { return _winner; }

 protected:
  bool ShowBars(const VkRoundOutcome& pRound) override;
  void PreUpdateBars() override;
  void UpdateBars(float pProgress) override;
  void EndBars() override;

 private:
  VkMultiPlayerScoreUI* Bar(int pSlot) const;
  int _winner = -1;
};

class VkPointsResultPanel : public VkRoundResultPanel {
 public:
  std::vector<Ref<VkMultiPlayerPointsScoreUI>> _scoreUIs;  // by slot
  Ref<VkValueLocalizedInt> _roundsLeftLabel;
  std::vector<Ref<Canvas>> _topCanvas;
  int _topCanvasSortOrder = 0;

  template <typename F> static void Describe(F& f) {
    VkRoundResultPanel::Describe(f);
    f.Field("ScoreUIs", &VkPointsResultPanel::_scoreUIs);
    f.Field("RoundsLeftLabel", &VkPointsResultPanel::_roundsLeftLabel);
    f.Field("TopCanvas", &VkPointsResultPanel::_topCanvas);
    f.Field("TopCanvasSortOrder", &VkPointsResultPanel::_topCanvasSortOrder, {-32768, 32767});
  }

 protected:
  bool ShowBars(const VkRoundOutcome& pRound) override;
  void PreUpdateBars() override;
  void UpdateBars(float pProgress) override;
  void EndBars() override;

 private:
  VkMultiPlayerPointsScoreUI* Bar(int pSlot) const;
};
