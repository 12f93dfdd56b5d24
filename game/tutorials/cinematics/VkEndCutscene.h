#pragma once
// The end of the story: its timeline plays, the screen dims, the credits travel up the canvas,
// then the story achievement, the watched flag and the way back to the menu. Only a player who
// has watched it once can skip it, with two taps.
#include <string>

#include "engine/audio/MnFadedSound.h"
#include "engine/design/MnCoroutine.h"
#include "engine/ui/MnLocalization.h"
#include "game/tutorials/cinematics/VkCinematicDirector.h"
#include "platform/timeline/Timeline.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

class VkEndCutscene : public Component {
 public:
  Ref<TimelinePlayer> _director;
  std::string _credits;  // localization key of the credits text
  Ref<Label> _creditsLabel;
  float _creditSpeed = 60;  // canvas units per real second
  Ref<RectTransform> _canvasTransform;
  float _timeBeforeCredits = 10;
  float _fadeDuration = 2;
  Ref<CanvasGroup> _dimScreen;
  Ref<Label> _skipLabel;
  float _showSkipDuration = 2;
  Ref<MorvinEngine::Audio::MnFadedSound> _backgroundMusic;
  Ref<GraphicRaycaster> _graphicRaycaster;
  Ref<Button> _skipButton;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Required("Director", &VkEndCutscene::_director);
    f.Field("Credits", &VkEndCutscene::_credits, &MorvinEngine::UI::MnLocalization::CheckKey);
    f.Required("CreditsLabel", &VkEndCutscene::_creditsLabel);
    f.Field("CreditSpeed", &VkEndCutscene::_creditSpeed, {1, 10000});
    f.Required("CanvasTransform", &VkEndCutscene::_canvasTransform);
    f.Field("TimeBeforeCredits", &VkEndCutscene::_timeBeforeCredits, {0, 3600});
    f.Field("FadeDuration", &VkEndCutscene::_fadeDuration, {0, 60});
    f.Field("DimScreen", &VkEndCutscene::_dimScreen);
    f.Field("SkipLabel", &VkEndCutscene::_skipLabel);
    f.Field("ShowSkipDuration", &VkEndCutscene::_showSkipDuration, {0, 60});
    f.Field("BackgroundMusic", &VkEndCutscene::_backgroundMusic);
    f.Field("GraphicRaycaster", &VkEndCutscene::_graphicRaycaster);
    f.Field("SkipButton", &VkEndCutscene::_skipButton);
  }

  void Skip();
  void End();

  bool HasEnded() const { return !_canEnd; }
  bool IsSkipHintShowing() const { return _hint.IsShowing(); }
  // How far the credits travel: the canvas's height and the label's.
  float CreditsHeight() const;

  void Awake() override;
  void Start() override;

 private:
  Routine DisplayAsync();
  void PlaceCredits(float pY);
  Ref<RectTransform> _textTransform;
  MorvinEngine::Design::MnCoroutine _display{this};
  VkSkipHint _hint{this};
  bool _canEnd = true;
};
