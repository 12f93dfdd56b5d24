#pragma once
// The guided first game: one fighter alone in the tutorial arena, armed as in a versus match but
// with harmless bullets, learns the moves lesson by lesson and last picks a bullet up again. At
// the end the custom match is set to the mode to play next and the tutorial is marked done.
#include "engine/design/MnPool.h"
#include "game/characters/look/VkPlayerAmunitionsUI.h"
#include "game/characters/look/VkPlayerHealth.h"
#include "game/menus/screens/VkIntroScreen.h"
#include "game/tutorials/VkTutorialLogicBase.h"
#include "game/versus/VkMultiplayerData.h"
#include "platform/ui/Widgets.h"

class VkMultiplayerTutorialLogic : public VkTutorialLogicBase {
 public:
  Ref<MorvinEngine::Design::MnPool> _overrideImpactVfxPool;
  Ref<VkPlayerHealth> _playerUI;
  Ref<VkPlayerAmunitionsUI> _playerBulletUI;
  Ref<VkMultiTutorialPlayerSign> _sign;
  VkMultiplayerDataPtr _nextGameMode;
  Ref<VkMultiIntroScreen> _introScreen;

  template <typename F> static void Describe(F& f) {
    VkTutorialLogicBase::Describe(f);
    f.Field("OverrideImpactVfxPool", &VkMultiplayerTutorialLogic::_overrideImpactVfxPool);
    f.Field("PlayerUI", &VkMultiplayerTutorialLogic::_playerUI);
    f.Field("PlayerBulletUI", &VkMultiplayerTutorialLogic::_playerBulletUI);
    f.Required("Sign", &VkMultiplayerTutorialLogic::_sign);
    f.Required("NextGameMode", &VkMultiplayerTutorialLogic::_nextGameMode);
    f.Field("IntroScreen", &VkMultiplayerTutorialLogic::_introScreen);
  }

  // The round started in the match with the tutorial's options, then the shared set-up.
  void Awake() override;
  // A first-time player can neither pause nor quit.
  void Init(VkEntryPoint* pEntryPoint) override;
  void StartLevel() override;

  // The final task: a bullet got back, or a shot that leaves one.
  void HandlePlayerBulletsChanged(VkManualShooterController* pShooter, int pCount);

 protected:
  void OnGo() override;
  void ResetSigns() override;
  void HandlePlayerDoGoal() override;
  void PrepareOutro() override;

 private:
  void InitGameMode();
  void InitPlayer(VkPlayer* pPlayer);
  void EndLevel();
};

// A button that starts the game manager's level on its click and goes.
class VkTutorialStarter : public Component {
 public:
  void Start() override;
  void StartLevel();
};
