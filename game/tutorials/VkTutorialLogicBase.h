#pragma once
// What the versus and co-op tutorials share: the pause panel, the two-faced instruction screen
// that slides each new instruction in, the lessons taught one after the other, the input
// authorities of the fighters and the end screen.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/design/MnCoroutine.h"
#include "game/core/flow/VkIGameLogic.h"
#include "game/tutorials/VkMultiTutorialLessons.h"
#include "game/tutorials/VkTutorialInputAuthority.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Label.h"

class VkDynamicCamera;
class VkEntryPoint;
class VkIntroScreenBase;
class VkManualShooterController;
class VkPauseMenuPanel;
class VkPlayer;

class VkTutorialLogicBase : public Component, public VkIGameLogic {
 public:
  static inline const int BOOL_IS_MOVING = Animator::StringToHash("isMoving");

  float _delayAfterEnd = 1;
  std::shared_ptr<Template> _pauseMenuPrefab;
  std::shared_ptr<::Sprite> _playerOutlineSprite;
  std::shared_ptr<::Sprite> _catAngelWingsSprite;
  std::vector<Ref<VkMultiTutorialLessonBase>> _tutorials;  // in teaching order
  Ref<Label> _topScreenText;
  Ref<Label> _bottomScreenText;
  Ref<AudioSource> _doGoalSfx;
  Ref<AudioSource> _lessonSucceedSfx;
  Ref<AudioSource> _tutoResetSfx;
  Ref<AudioSource> _screenMoveSfx;
  std::string _startKey;
  std::string _lastTutorialKey;
  Ref<Animator> _screenAnimator;
  float _animationDuration = 0.5f;
  Ref<VkMultiTutorialOutroScreen> _outroScreen;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("DelayAfterEnd", &VkTutorialLogicBase::_delayAfterEnd, {0, 10});
    f.Field("PauseMenuPrefab", &VkTutorialLogicBase::_pauseMenuPrefab);
    f.Field("PlayerOutlineSprite", &VkTutorialLogicBase::_playerOutlineSprite);
    f.Field("CatAngelWingsSprite", &VkTutorialLogicBase::_catAngelWingsSprite);
    f.Required("Tutorials", &VkTutorialLogicBase::_tutorials);
    f.Field("TopScreenText", &VkTutorialLogicBase::_topScreenText);
    f.Field("BottomScreenText", &VkTutorialLogicBase::_bottomScreenText);
    f.Field("DoGoalSfx", &VkTutorialLogicBase::_doGoalSfx);
    f.Field("LessonSucceedSfx", &VkTutorialLogicBase::_lessonSucceedSfx);
    f.Field("TutoResetSfx", &VkTutorialLogicBase::_tutoResetSfx);
    f.Field("ScreenMoveSfx", &VkTutorialLogicBase::_screenMoveSfx);
    f.Field("StartKey", &VkTutorialLogicBase::_startKey);
    f.Field("LastTutorialKey", &VkTutorialLogicBase::_lastTutorialKey);
    f.Field("ScreenAnimator", &VkTutorialLogicBase::_screenAnimator);
    f.Field("AnimationDuration", &VkTutorialLogicBase::_animationDuration, {0, 5});
    f.Required("OutroScreen", &VkTutorialLogicBase::_outroScreen);
  }

  VkTutorialLogicBase();
  ~VkTutorialLogicBase() override;

  // The match camera, the pause panel with its quit to the menu, the first instruction.
  void Awake() override;
  // Bullets' deactivation cleared, props off, the level's song, then StartLevel.
  void Init(VkEntryPoint* pEntryPoint) override;

  // The intro has hidden: fighters free, hearts shown, then Ready/Go.
  void Launch();

  int TutorialIndex() const { return _tutorialIndex; }
  bool IsLastTutorial() const { return _isLastTutorial; }
  const std::vector<std::unique_ptr<VkTutorialInputAuthority>>& TutorialInputs() const { return _tutorialInputs; }
  VkPauseMenuPanel* PauseMenu() const { return _pauseMenu.Get(); }
  VkEntryPoint* EntryPoint() const { return _entryPoint.Get(); }
  // The lesson being taught; none before the first and during the final tasks.
  VkMultiTutorialLessonBase* CurrentTutorial() const;

 protected:
  // At Go.
  virtual void OnGo() { StartLesson(); }
  virtual void ResetSigns() = 0;
  virtual void HandlePlayerDoGoal();

  // The lesson at _tutorialIndex; after the last, the pick-up task.
  void StartLesson();
  Routine LaunchTutorialAsync();
  void NextTutorial();
  Routine LaunchLastTutorialAsync();
  // The instruction of pKey onto the bottom face and the screen slid up over the slide's time.
  // The caller then puts the text on the top face.
  Routine SlideInAsync(std::string pText);
  // The text on the top face, the new-instruction sound, every sign back to its cross.
  void ShowInstruction(const std::string& pText);

  // The intro, whose hiding launches the countdown; the countdown at once without one.
  void ShowIntro(VkIntroScreenBase* pIntro);
  // The ring under the fighter, in its colour.
  void AddOutline(VkPlayer* pPlayer, Color pColor);
  // The fighter's input authority, as fresh tutorial fighters have it: turning only.
  VkTutorialInputAuthority* InstallAuthority(VkPlayer* pPlayer);
  // Authorities as the lessons take them.
  std::vector<VkTutorialInputAuthority*> Authorities() const;
  VkDynamicCamera* DynamicCamera();
  // The game manager's fighters not yet destroyed, by slot.
  static std::vector<VkPlayer*> Fighters();
  static void Play(const Ref<AudioSource>& pSfx);
  static void SetText(const Ref<Label>& pLabel, const std::string& pText);
  static std::string Translate(const std::string& pKey);

  // Ends play: the pause panel down and the fighters' input off.
  void StopPlay();
  // The end: time back to normal, the real-time delay, the end-of-round music, the arena opened,
  // the progress saved with the tutorial done, its achievement and the outro screen.
  Routine FinishLevel();
  // Before the progress is saved: which walls stop holding the fighters, and what else the end
  // writes into the progress.
  virtual void PrepareOutro() = 0;

  Ref<VkPauseMenuPanel> _pauseMenu;
  Ref<VkDynamicCamera> _dynamicCamera;
  Ref<VkEntryPoint> _entryPoint;
  std::vector<std::unique_ptr<VkTutorialInputAuthority>> _tutorialInputs;
  std::vector<std::unique_ptr<VkMultiDummyLesson>> _dummyLessons;
  int _tutorialIndex = 0;
  bool _isLastTutorial = false;
  std::optional<MorvinEngine::Design::MnCoroutine> _lessonCoroutine;
};
