/*
 * Keeps a fighter's hearts in step with its life and shows their row for a limited time. Start
 * subscribes to the player's hit event and fixes the number of hearts, UpdateHealth reacts to
 * hits, and ShowRoutine does the timed showing for both it and ShowAsync.
 */
#include "game/characters/look/VkHudHealth.h"

#include "game/characters/VkPlayer.h"
#include "game/core/settings/VkSettings.h"
#include "platform/core/Reflect.h"
#include "platform/ui/HorizontalLayoutGroup.h"

void VkHudHealth::Start() {
  VkPlayer* player = Player.Get();
  if (!player) return;
  player->OnBeTouched.Add(this, &VkHudHealth::UpdateHealth);
  _healthCount = player->Life;
  GameObject* row = Parent.Get();
  if (row && _healthCount == 2)
    if (auto* layout = row->GetComponent<HorizontalLayoutGroup>()) layout->Spacing = SpecialSpacingValue;
  for (size_t i = 0; i < Healths.size(); ++i)
    if (SpriteRenderer* heart = Healths[i].Get()) heart->GetGameObject()->SetActive(static_cast<int>(i) < _healthCount);
  if (row) {
    // Runs once the surplus hearts are off and the spacing is set, so the layout works from the
    // row's final state before it is hidden.
    if (auto* layout = row->GetComponent<HorizontalLayoutGroup>()) layout->Layout();
    row->SetActive(false);
  }
}

void VkHudHealth::ShowAsync() {
  if (!_enabled) {
    // Disable only lowers the flag; unsubscribing waits for this call, and until then hits still
    // update the hearts.
    if (VkPlayer* player = Player.Get()) player->OnBeTouched.Remove(this, &VkHudHealth::UpdateHealth);
    return;
  }
  _hasShown = true;
  _showCoroutine.Start(ShowRoutine(), true);
}

Routine VkHudHealth::ShowRoutine() {
  GameObject* row = Parent.Get();
  if (row) row->SetActive(true);
  VkSettings* settings = VkSettings::Instance();
  co_await WaitForSeconds(settings ? settings->BlinkDuration : 0.75f);
  // Looked up again because the row may have been destroyed during the wait.
  if (GameObject* r = Parent.Get()) r->SetActive(false);
}

void VkHudHealth::ApplyColor(Color pColor) {
  for (auto& h : Healths)
    if (SpriteRenderer* heart = h.Get()) heart->SetColor(pColor);
}

void VkHudHealth::UpdateHealth(VkPlayer* pPlayer, int pDamages, int, E_DeathType) {
  if (!pPlayer) return;
  if (pDamages <= 0 && !pPlayer->ShowIfNoDamage()) return;
  int life = pPlayer->CurrentLife();
  for (int i = 0; i < _healthCount && i < static_cast<int>(Healths.size()); ++i)
    if (SpriteRenderer* heart = Healths[static_cast<size_t>(i)].Get()) {
      ::Color c = heart->Color();
      // With 1 life left of 3, heart 0 stays opaque and hearts 1 and 2 turn transparent. They
      // remain active objects.
      c.a = i < life ? 1.0f : 0.0f;
      heart->SetColor(c);
    }
  // Before the first ShowAsync only the hearts change.
  if (_hasShown) _showCoroutine.Start(ShowRoutine(), true);
}

VK_REGISTER_TYPE(VkHudHealth);
