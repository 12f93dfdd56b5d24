#pragma once
// The lessons of the versus and co-op tutorials: each unlocks one move on every tutorial fighter
// and completes the first time any of them makes it. With them, the tick or cross sign of a
// player and the end screen with its continue button.
#include <string>
#include <vector>

#include "engine/ui/MnAnimatedTexts.h"
#include "game/menus/widgets/VkNavigableButton.h"
#include "game/tutorials/VkTutorialInputAuthority.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

class VkMultiTutorialLessonBase : public Component, public VkEmptyTutorialLesson {
 public:
  std::string _screenMessage;  // the instruction's localization key
  // Raised once, when the lesson's move is made; cleared then.
  Event<> OnPlayerDoGoal;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Required("ScreenMessage", &VkMultiTutorialLessonBase::_screenMessage);
  }

  const std::string& ScreenMessage() const { return _screenMessage; }

  // Current on every authority, each with its move unlocked; earlier unlocks stay.
  virtual void BeginLesson(const std::vector<VkTutorialInputAuthority*>& pTutorialInputAuthorities);
  virtual void EnableInput(VkTutorialInputAuthority* pTutorialInputAuthority) = 0;

  // Raises and clears the event; nothing when nobody listens.
  void OnDoGoal();
};

// Unlocks its move and completes on it.
class VkMultiMoveLesson : public VkOneMoveLesson<VkMultiTutorialLessonBase> {
 public:
  using VkOneMoveLesson::VkOneMoveLesson;
  void EnableInput(VkTutorialInputAuthority* pTutorialInputAuthority) override;

 protected:
  void Heard(VkTutorialInputAuthority*) override { OnDoGoal(); }
};

using VkMultiJumpLesson = VkMoveLesson<VkMultiMoveLesson, VkTutorialMove::Jump>;
using VkMultiDoubleJumpLesson = VkMoveLesson<VkMultiMoveLesson, VkTutorialMove::DoubleJump>;
using VkMultiDashLesson = VkMoveLesson<VkMultiMoveLesson, VkTutorialMove::HorizontalDash>;
using VkMultiDiveLesson = VkMoveLesson<VkMultiMoveLesson, VkTutorialMove::VerticalDash>;
using VkMultiChangeDirectionLesson = VkMoveLesson<VkMultiMoveLesson, VkTutorialMove::ChangeDirection>;
using VkMultiShootLesson = VkMoveLesson<VkMultiMoveLesson, VkTutorialMove::Shoot>;

// Each authority's lesson until the first real one begins: moves pass and nobody hears of them.
class VkMultiDummyLesson final : public Object, public VkEmptyTutorialLesson {};

// A player's tick (move done) or cross (move awaited), shown once the sign has its colour. It
// floats above the fighter it is given.
class VkMultiTutorialPlayerSign : public Component {
 public:
  static constexpr const char* YES = "V";
  static constexpr const char* NO = "X";

  Ref<MorvinEngine::UI::MnScaledAnimatedTextMesh> _text;
  Ref<Image> _background;
  Vec2 _offset{0, 1.6f};  // above the followed fighter's position, world units

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Required("Text", &VkMultiTutorialPlayerSign::_text);
    f.Field("Background", &VkMultiTutorialPlayerSign::_background);
    f.Field("Offset", &VkMultiTutorialPlayerSign::_offset);
  }

  void SetColor(Color pColor);
  void Succeed() { UpdateText(YES); }
  void Reset() { UpdateText(NO); }
  void UpdateText(const std::string& pText);
  bool CanUpdateText() const { return _canUpdateText; }
  // Anchors the sign at the fighter's place on screen each frame; none stops following.
  void Follow(GameObject* pTarget);

  void LateUpdate() override;

 private:
  void Place();

  bool _canUpdateText = false;
  Ref<GameObject> _target;
};

// The end screen: its continue button takes the player back to the menu, once.
class VkMultiTutorialOutroScreen : public Component {
 public:
  Ref<GraphicRaycaster> _graphicRaycaster;
  Ref<VkNavigableButton> _continueButton;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("GraphicRaycaster", &VkMultiTutorialOutroScreen::_graphicRaycaster);
    f.Required("ContinueButton", &VkMultiTutorialOutroScreen::_continueButton);
  }

  void Show();
  void Continue();
  bool TakesInput() const { return _takeInput; }

  void Awake() override;
  void OnDestroy() override;

 private:
  void SetHitTesting(bool pValue);
  bool _takeInput = false;
};
