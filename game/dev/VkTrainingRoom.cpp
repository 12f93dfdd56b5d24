/*
 * Puts the first fighter under a tutorial input authority as soon as it exists, then mirrors the
 * authority's current lesson on the blackboard every frame. LateUpdate drives both, and a null
 * _authority means the installation is still to be done.
 */
#include "game/dev/VkTrainingRoom.h"

#include "engine/ui/MnLocalization.h"
#include "game/characters/VkJumpController.h"
#include "game/characters/VkPlayer.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/utils/VkFormat.h"
#include "game/tutorials/VkTutorialLessons.h"
#include "platform/core/Reflect.h"

// Returning early leaves _authority null, so LateUpdate tries again next frame until the fighter
// is there.
void VkTrainingRoom::Install() {
  VkPlayer* player = VkGameManager::Instance()->Players()[0].Get();
  if (!player) return;
  _authority = std::make_unique<VkTutorialInputAuthority>();
  _authority->SetPlayer(player);
  _authority->SetJumpController(player->GetComponent<VkJumpController>());
  _authority->UnlockAll();
  // The input manager gets a raw pointer while this component keeps ownership, so the authority
  // must not be replaced or freed while the player still uses it.
  player->PlayerInputManager()->SetInputAuthority(_authority.get());
}

void VkTrainingRoom::LateUpdate() {
  if (!_authority) Install();
  Label* board = _blackBoard.Get();
  auto* lesson = _authority ? dynamic_cast<VkTutorialLessonBase*>(_authority->CurrentLesson()) : nullptr;
  // With no lesson under way the board keeps its last text.
  if (!board || !lesson) return;
  auto* loc = MorvinEngine::UI::MnLocalization::Instance();
  // With 3 goals left, a second line is formatted from _goalsLeftKey with 3. At 0 or below, that
  // line is the _doneKey text.
  std::string text = loc->Translate(lesson->BlackBoardMessage());
  // Free movement counts nothing.
  if (!dynamic_cast<VkFreeMovementLesson*>(lesson))
    text += "\n" + (lesson->GoalLeft() > 0 ? VkFormat::Format(loc->Translate(_goalsLeftKey), lesson->GoalLeft())
                                           : loc->Translate(_doneKey));
  // The text is rebuilt each frame, but the label is touched only when it has changed.
  if (board->Text != text) board->SetText(text);
}

VK_REGISTER_TYPE(VkTrainingRoom);
