/*
 * Turns first-finger input into one selected state shared by the row and its arrows. Entering the
 * row and clicking an arrow both end in Select, which sets the animator bool and raises OnSelect
 * even when the row is already selected, so listeners must accept repeats. Leaving the row keeps
 * it selected until Unselect is called.
 */
#include "game/menus/widgets/VkArrowNavigableButton.h"

#include "game/core/audio/VkMusicManager.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace {
// Whether the click being handled comes from the first finger, or from code (no finger lifted).
bool ByFirstFinger() {
  // Finger 0 lifting in the same frame as finger 1 gives true; finger 1 lifting while finger 0
  // still holds gives false.
  bool other = false;
  for (const Touch& t : Input::Touches()) {
    if (t.Phase != TouchPhase::Ended) continue;
    if (t.FingerId == 0) return true;
    other = true;
  }
  return !other;
}
}  // namespace

void VkArrowNavigableButton::Awake() {
  if (!_animator) _animator = Ref<Animator>(GetComponent<Animator>());
  _isAnimated = static_cast<bool>(_animator);
}

void VkArrowNavigableButton::Refresh(const std::string& pText) {
  if (Label* l = _valueLabel.Get()) l->SetText(pText);
}

void VkArrowNavigableButton::Subscribe(std::function<void()> pPrevious, std::function<void()> pNext) {
  // A click by another finger is ignored whole: it neither selects the row nor runs the handler.
  auto add = [this](Button* pArrow, std::function<void()> pHandler) {
    if (!pArrow) return;
    pArrow->OnClick.Add(this, [this, handler = std::move(pHandler)] {
      if (!ByFirstFinger()) return;
      SoundStep();
      if (handler) handler();
    });
  };
  add(_leftArrow.Get(), std::move(pPrevious));
  add(_rightArrow.Get(), std::move(pNext));
}

void VkArrowNavigableButton::OnPointerEnter(PointerEventData& e) {
  if (e.PointerId == 0) Select(!_isSelected);
}

void VkArrowNavigableButton::Select(bool pPlaySound) {
  // The frame is stored on selection and not on replays: for a row selected at frame 100, a click
  // at 105 is silent and one at 108 sounds. The start value INT_MIN lets the first sound through.
  if (pPlaySound && Time::FrameCount() - _selectedFrame >= SOUND_FRAMES)
    if (VkMusicManager* m = VkMusicManager::Instance()) m->PlayUIChooseButton();
  if (!_isSelected) _selectedFrame = Time::FrameCount();
  _isSelected = true;
  if (_isAnimated)
    if (Animator* a = _animator.Get()) a->SetBool(BOOL_IS_SLECTED, true);
  OnSelect(this);
}

void VkArrowNavigableButton::Unselect() {
  if (_isAnimated)
    if (Animator* a = _animator.Get()) a->SetBool(BOOL_IS_SLECTED, false);
  _isSelected = false;
  OnUnselect(this);
}

void VkArrowNavigableButton::Press() {
  if (VkMusicManager* m = VkMusicManager::Instance()) m->PlayUIButton();
  OnClick();
}

void VkArrowNavigableButton::Disable() { GetGameObject()->SetActive(false); }

VK_REGISTER_TYPE(VkArrowNavigableButton);
