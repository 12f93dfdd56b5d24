/*
 * Translates nine keys with the localization instance, which must exist by then, and hands the
 * results to ServiceScreen in one call. The words follow the language at that moment, so a later
 * change needs another call.
 */
#include "game/services/VkServiceScreenTexts.h"

#include "engine/ui/MnLocalization.h"
#include "platform/services/ServiceScreen.h"

void VkServiceScreenTexts::Apply() {
  auto* loc = MorvinEngine::UI::MnLocalization::Instance();
  auto tr = [loc](const char* pKey) { return loc->Translate(pKey); };
  ServiceTexts t;
  t.Achievements = tr("SERVICE_ACHIEVEMENTS");
  t.Leaderboards = tr("SERVICE_LEADERBOARDS");
  t.Unlocked = tr("SERVICE_UNLOCKED");
  t.NoAchievement = tr("SERVICE_NO_ACHIEVEMENT");
  t.NoScore = tr("SERVICE_NO_SCORE");
  t.Advertisement = tr("SERVICE_AD_TITLE");
  t.AdPlaying = tr("SERVICE_AD_PLAYING");
  t.Reward = tr("SERVICE_AD_REWARD");
  t.Close = tr("SERVICE_CLOSE");
  ServiceScreen::SetTexts(std::move(t));
}
