#pragma once
// The panel that pops up over a character selection to choose the bots of a versus match:
// how many and how hard (custom match, clashdome), or only how hard (cups fill every seat).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/design/MnCoroutine.h"
#include "game/menus/widgets/VkArrowNavigableButton.h"
#include "game/menus/widgets/VkNavigableButton.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Canvas.h"

class VkCharacterSelectionPanelBase;

class VkBotPanelBase : public Component {
 public:
  static inline const int TRIGGER_SHOW = Animator::StringToHash("Show");

  Ref<Animator> _panelAnimator;
  Ref<AudioSource> _panelAppearSfx;
  Ref<VkArrowNavigableButton> _botsDifficultyButton;
  Ref<VkNavigableButton> _continueButton;
  Ref<VkNavigableButton> _backButton;
  std::vector<std::string> _botsDifficultyKeys;  // by E_BotsDifficulty
  float _focusDelay = 0.5f;                      // real seconds before the panel takes input
  Ref<GraphicRaycaster> _graphicRaycaster;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("PanelAnimator", &VkBotPanelBase::_panelAnimator);
    f.Field("PanelAppearSfx", &VkBotPanelBase::_panelAppearSfx);
    f.Field("BotsDifficultyButton", &VkBotPanelBase::_botsDifficultyButton);
    f.Field("ContinueButton", &VkBotPanelBase::_continueButton);
    f.Field("BackButton", &VkBotPanelBase::_backButton);
    f.Field("BotsDifficultyKeys", &VkBotPanelBase::_botsDifficultyKeys);
    f.Field("FocusDelay", &VkBotPanelBase::_focusDelay, {0, 60});
    f.Field("GraphicRaycaster", &VkBotPanelBase::_graphicRaycaster);
  }

  bool Shown() const { return _shown; }

  // Pops up over the panel that opened it; validating runs pLaunchLevelAction.
  void ShowPanel(VkCharacterSelectionPanelBase* pPreviousPanel, std::function<void()> pLaunchLevelAction,
                 int pNbPlayers);
  void NextBotsDifficulty();
  void PreviousBotsDifficulty();
  // Dresses the bot seats and launches.
  void HandleValidate();
  void HandleGoingBack() { Hide(); }
  // Closes a frame later and hands input back to the panel below.
  void Hide();

  void Start() override;

 protected:
  virtual void WireRows() {}
  // Takes its bounds from the number of human players.
  virtual void SetPlayers(int pNbPlayers) = 0;
  virtual void ShowValues() { ShowDifficulty(); }
  // Just before the bot seats are dressed.
  virtual void BeforeValidate() {}
  void ShowDifficulty();
  void SetInput(bool pValue);

 private:
  MorvinEngine::Design::MnCoroutine& FocusCoroutine();
  Routine FocusAsync();
  Routine HideAsync();

  Ref<VkCharacterSelectionPanelBase> _previousPanel;
  bool _shown = false;
  std::function<void()> _launchLevelAction;
  int _nbPlayers = 1;
  MorvinEngine::Design::MnCoroutine _focusCoroutine{this};
};

// The number of bots (at least one with a single human, at most the free seats) and their difficulty.
class VkBotPanel : public VkBotPanelBase {
 public:
  Ref<VkArrowNavigableButton> _botsCountButton;

  template <typename F> static void Describe(F& f) {
    VkBotPanelBase::Describe(f);
    f.Field("BotsCountButton", &VkBotPanel::_botsCountButton);
  }

  int MinBots() const { return _minBots; }
  int MaxBots() const { return _maxBots; }
  void NextBotsCount();
  void PreviousBotsCount();

 protected:
  void WireRows() override;
  void SetPlayers(int pNbPlayers) override;
  void ShowValues() override;

 private:
  void ShowCount();
  int _minBots = 0;
  int _maxBots = 3;
};

// Only the difficulty: every free seat takes a bot.
class VkSimpleBotPanel : public VkBotPanelBase {
 public:
  template <typename F> static void Describe(F& f) { VkBotPanelBase::Describe(f); }

  int NbBots() const { return _nbBots; }

 protected:
  void SetPlayers(int pNbPlayers) override { _nbBots = 4 - pNbPlayers; }
  void BeforeValidate() override;

 private:
  int _nbBots = 3;
};
