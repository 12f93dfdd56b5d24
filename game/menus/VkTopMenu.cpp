/*
 * Shows and hides the shared bar through its canvas alone, so the component and its subscriptions
 * stay in place while it is hidden. Start ties two buttons to their services and hides the bar
 * when the loading screen raises its vote event. The back button gets no handler here; panels add
 * and remove their own.
 */
#include "game/menus/VkTopMenu.h"

#include "game/core/flow/VkLoadingScreenManager.h"
#include "game/core/services/VkServiceManager.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

void VkTopMenu::Show() {
  if (Canvas* c = _canvas.Get()) c->SetEnabled(true);
}

void VkTopMenu::Hide() {
  if (Canvas* c = _canvas.Get()) c->SetEnabled(false);
}

void VkTopMenu::SetInteractable(bool pValue) {
  // A button that is not set is skipped, so the others still change.
  for (auto* b : {&_backButton, &_leaderboardButton, &_achivementButton})
    if (VkNavigableButton* button = b->Get()) button->SetInteractable(pValue);
}

void VkTopMenu::ShowLeaderboards() {
  if (VkILeaderboard* l = VkServiceManager::Instance()->Leaderboard()) l->Show();
  else Log::Warning("Top bar: no leaderboard service to show");
}

void VkTopMenu::ShowAchievements() {
  if (VkIAchievements* a = VkServiceManager::Instance()->Achievements()) a->Show();
  else Log::Warning("Top bar: no achievements service to show");
}

void VkTopMenu::Start() {
  if (VkLoadingScreenManager* l = VkLoadingScreenManager::Instance())
    l->OnVotePrefabInstantiated.Add(this, &VkTopMenu::Hide);
  if (VkNavigableButton* b = _leaderboardButton.Get()) b->OnClick.Add(this, &VkTopMenu::ShowLeaderboards);
  if (VkNavigableButton* b = _achivementButton.Get()) b->OnClick.Add(this, &VkTopMenu::ShowAchievements);
}

void VkTopMenu::OnDestroy() {
  // The event belongs to another object, so the bar takes its handler off before it goes.
  if (VkLoadingScreenManager* l = VkLoadingScreenManager::Instance())
    l->OnVotePrefabInstantiated.Remove(this, &VkTopMenu::Hide);
}

VK_REGISTER_TYPE(VkTopMenu);
