/*
 * Filters a fighter's input during the tutorial and tells the current lesson which move was made.
 * Up, Left, Right, Down and Shoot each check their permission and the state of the fighter, send
 * the move to the input manager, then call Tell. Tell passes it to Report, which picks the
 * lesson's handler. A refused input returns early, so neither the controllers nor the lesson learn
 * of it.
 */
#include "game/tutorials/VkTutorialInputAuthority.h"

#include "game/characters/VkCharacter.h"
#include "game/characters/VkJumpController.h"
#include "game/characters/VkPlayer.h"

void VkITutorialLesson::Report(VkTutorialMove pMove, VkTutorialInputAuthority* pAuthority) {
  switch (pMove) {
    case VkTutorialMove::ChangeDirection: ChangeDirection(pAuthority); break;
    case VkTutorialMove::HorizontalDash: HorizontalDash(pAuthority); break;
    case VkTutorialMove::Jump: Jump(pAuthority); break;
    case VkTutorialMove::DoubleJump: DoubleJump(pAuthority); break;
    case VkTutorialMove::VerticalDash: VerticalDash(pAuthority); break;
    case VkTutorialMove::Shoot: Shoot(pAuthority); break;
  }
}

void VkTutorialInputAuthority::Unlock(VkTutorialMove pMove) {
  switch (pMove) {
    case VkTutorialMove::ChangeDirection: _canGoLeftRight = true; break;
    case VkTutorialMove::HorizontalDash: _canHDash = true; break;
    case VkTutorialMove::Jump: _canJump = true; break;
    case VkTutorialMove::DoubleJump: _canDoubleJump = true; break;
    case VkTutorialMove::VerticalDash: _canVDash = true; break;
    case VkTutorialMove::Shoot: _canShoot = true; break;
  }
}

void VkTutorialInputAuthority::UnlockAll() {
  _canGoLeftRight = _canHDash = _canJump = _canDoubleJump = _canVDash = _canShoot = true;
}

void VkTutorialInputAuthority::SetJumpController(VkJumpController* pController) {
  _jumpController = Ref<VkJumpController>(pController);
}

VkPlayerInputManager* VkTutorialInputAuthority::PlayerInputManager() const {
  VkPlayer* player = _player.Get();
  return player ? player->PlayerInputManager() : nullptr;
}

void VkTutorialInputAuthority::SetPlayer(VkPlayer* pPlayer) { _player = Ref<VkPlayer>(pPlayer); }

// Called last by each input method: a lesson's handler may begin another lesson and so replace the
// current one, and nothing here uses the old one afterwards. With no lesson the move still goes
// through.
void VkTutorialInputAuthority::Tell(VkTutorialMove pMove) {
  if (VkITutorialLesson* lesson = CurrentLesson()) lesson->Report(pMove, this);
}

void VkTutorialInputAuthority::Up() {
  VkJumpController* jump = JumpController();
  VkPlayerInputManager* input = PlayerInputManager();
  // _canJump gates both jumps, so unlocking the double jump alone lets neither through.
  if (!_canJump || !jump || !input || !jump->CanJump()) return;
  // Classified before the jump changes the count.
  bool second = jump->JumpCount() > 0;
  // With a jump count of 0 the tap is a Jump; with 1 it is a DoubleJump and is swallowed until
  // that is unlocked.
  if (second && !_canDoubleJump) return;
  input->Up(true);
  Tell(second ? VkTutorialMove::DoubleJump : VkTutorialMove::Jump);
}

void VkTutorialInputAuthority::Left() { Side(-1); }
void VkTutorialInputAuthority::Right() { Side(1); }

void VkTutorialInputAuthority::Side(int pSide) {
  VkJumpController* jump = JumpController();
  VkPlayerInputManager* input = PlayerInputManager();
  // _canGoLeftRight gates dashes as well, so a dash needs both permissions.
  if (!_canGoLeftRight || !jump || !input) return;
  VkCharacter* character = jump->Character();
  // Before the level start gives a facing (0), any side is a change of direction.
  bool dash = character && character->Direction() == pSide;
  // Facing 1, a tap right is a dash and stops here while dashes are locked, but a tap left is a
  // change of direction and passes. The facing was read before the move is sent, since the move
  // may alter it.
  if (dash && !_canHDash) return;
  if (pSide < 0) input->Left(true);
  else input->Right(true);
  Tell(dash ? VkTutorialMove::HorizontalDash : VkTutorialMove::ChangeDirection);
}

void VkTutorialInputAuthority::Down() {
  VkJumpController* jump = JumpController();
  VkPlayerInputManager* input = PlayerInputManager();
  // A dive counts only during a jump; at other times the tap is swallowed and the lesson hears
  // nothing.
  if (!_canVDash || !jump || !input || !jump->IsJumping()) return;
  input->Down(true);
  Tell(VkTutorialMove::VerticalDash);
}

void VkTutorialInputAuthority::Shoot() {
  VkPlayerInputManager* input = PlayerInputManager();
  if (!_canShoot || !input) return;
  input->Shoot(true);
  Tell(VkTutorialMove::Shoot);
}
