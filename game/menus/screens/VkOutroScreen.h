#pragma once
// The end of a round: keeps the replay, grants the gold, scores the round and moves the match
// on. A stand-in until the round results screens exist: it shows the round's result, the match
// standing and the gold, and continues after a short while or on a tap.
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/Widgets.h"

class VkMultiPlayerLogic;

class VkOutroScreenBase : public Component {
 public:
  Ref<Label> _resultLabel;
  Ref<Label> _standingLabel;
  Ref<Label> _goldLabel;
  Ref<Label> _continueLabel;
  Ref<Button> _continueButton;
  float _continueDelay = 2;  // real seconds before the screen moves on by itself
  std::string _goldKey;
  std::string _continueKey;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("ResultLabel", &VkOutroScreenBase::_resultLabel);
    f.Field("StandingLabel", &VkOutroScreenBase::_standingLabel);
    f.Field("GoldLabel", &VkOutroScreenBase::_goldLabel);
    f.Field("ContinueLabel", &VkOutroScreenBase::_continueLabel);
    f.Field("ContinueButton", &VkOutroScreenBase::_continueButton);
    f.Field("ContinueDelay", &VkOutroScreenBase::_continueDelay);
    f.Field("GoldKey", &VkOutroScreenBase::_goldKey);
    f.Field("ContinueKey", &VkOutroScreenBase::_continueKey);
  }

  // Saves the recorded frames as the replay GIF when the level camera records; else nothing.
  void SaveReplay();
  // Activates the screen with pGoldToAdd capped at the settings' MaxGoldToGive, and grants it.
  virtual void Show(int pGoldToAdd);
  // Leaves the screen; runs once.
  void Continue();

  int GoldToAdd() const { return _goldToAdd; }
  bool HasContinued() const { return _hasContinued; }

  void Awake() override;

 protected:
  virtual void DisplayResults() {}
  virtual void OnContinue() {}

 private:
  Routine ContinueAfterDelayAsync();

  int _goldToAdd = 0;
  bool _hasContinued = false;
};

class VkMultiOutroScreen : public VkOutroScreenBase {
 public:
  std::string _drawKey;
  std::string _winnerKey;
  std::string _victoriesKey;
  std::string _pointsKey;

  template <typename F> static void Describe(F& f) {
    VkOutroScreenBase::Describe(f);
    f.Field("DrawKey", &VkMultiOutroScreen::_drawKey);
    f.Field("WinnerKey", &VkMultiOutroScreen::_winnerKey);
    f.Field("VictoriesKey", &VkMultiOutroScreen::_victoriesKey);
    f.Field("PointsKey", &VkMultiOutroScreen::_pointsKey);
  }

  VkMultiPlayerLogic* MultiplayerLogic() const { return _multiplayerLogic.Get(); }
  void SetMultiplayerLogic(VkMultiPlayerLogic* pValue) { _multiplayerLogic = Ref<VkMultiPlayerLogic>(pValue); }

 protected:
  // Scores the round through the controller and shows the standing of the match.
  void DisplayResults() override;
  // The match over: awards and back to the menu; else the next round.
  void OnContinue() override;

 private:
  Ref<VkMultiPlayerLogic> _multiplayerLogic;
};
