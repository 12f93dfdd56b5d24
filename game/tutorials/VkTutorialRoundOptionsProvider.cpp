/*
 * Copies the match's game mode into the round options and switches the modifiers, the ghost and
 * the handicap off.
 */
#include "game/tutorials/VkTutorialRoundOptionsProvider.h"

#include "game/versus/VkModifiers.h"
#include "game/versus/VkMultiHelper.h"

void VkTutorialRoundOptionsProvider::SetOptions() {
  VkMultiPlayerOptions& round = VkMultiHelper::RoundOptions();
  round.GameMode = VkMultiHelper::MatchSettings().GameMode;
  VkModifierFactory::SetAllOff();
  round.Ghost = E_Option::Off;
  round.Handicap = E_Option::Off;
}
