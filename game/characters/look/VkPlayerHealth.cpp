/*
 * Shows a fighter's lives as a row of hearts. Init reads the starting life, activates that many
 * slots and subscribes to hits and received hearts; both events end in RefreshHeath, which
 * compares each heart with the current life. The starting life stays in _healthCount as the upper
 * limit of what is refreshed.
 */
#include "game/characters/look/VkPlayerHealth.h"

#include "game/characters/VkPlayer.h"
#include "game/core/flow/VkGameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/ui/HorizontalLayoutGroup.h"

using MorvinEngine::UI::MnScaledAnimatedText;

void VkPlayerHealth::Init(VkPlayer* pPlayer, int pIndex) {
  if (!pPlayer) return;
  int life = pPlayer->Life;
  // The factor applies to the spacing already there: 3 lives keep it, 2 double it, 1 triples it
  // and 4 bring it to 0.
  if (auto* layout = GetComponent<HorizontalLayoutGroup>()) layout->Spacing *= static_cast<float>(4 - life);
  GetGameObject()->SetActive(true);
  _index = pIndex;
  pPlayer->OnBeTouched.Add(this, &VkPlayerHealth::UpdateHealth);
  pPlayer->OnHeartReceived.Add(this, &VkPlayerHealth::RefreshHeath);
  ApplyColor(VkGameManager::Instance()->GetPlayerColor(pIndex));
  _healthCount = life;
  if (life > static_cast<int>(_healths.size()))
    Log::Warning("VkPlayerHealth: " + GetGameObject()->name + " shows " + std::to_string(_healths.size()) + " of " +
                 std::to_string(life) + " hearts");
  for (size_t i = 0; i < _healths.size(); ++i)
    if (Image* heart = _healths[i].Get())
      if (Transform* parent = heart->GetTransform().Parent())
        parent->GetGameObject()->SetActive(static_cast<int>(i) < life);
  if (auto* layout = GetComponent<HorizontalLayoutGroup>()) layout->Layout();
}

void VkPlayerHealth::Disable() {
  for (auto& s : _scaledHearts)
    if (MnScaledAnimatedText* heart = s.Get())
      if (Image* image = heart->GetComponent<Image>()) image->SetEnabled(false);
}

void VkPlayerHealth::ApplyColor(Color pColor) {
  for (auto& h : _healths)
    if (Image* heart = h.Get()) heart->Color = pColor;
}

void VkPlayerHealth::UpdateHealth(VkPlayer* pPlayer, int pDamages, int, E_DeathType) {
  // A touch without damage leaves the hearts as they are.
  if (pDamages > 0) RefreshHeath(pPlayer);
}

void VkPlayerHealth::RefreshHeath(VkPlayer* pPlayer) {
  if (!pPlayer) return;
  int life = pPlayer->CurrentLife();
  // Slots past the starting life are not visited, so a life above it lights no extra heart.
  for (int i = 0; i < _healthCount && i < static_cast<int>(_healths.size()); ++i) {
    Image* heart = _healths[static_cast<size_t>(i)].Get();
    if (!heart) continue;
    bool shown = i < life;
    // The test works both ways: falling from 3 to 2 switches heart 2 off, regaining it switches it
    // on, and both play the animation.
    if (heart->Enabled() == shown) continue;
    heart->SetEnabled(shown);
    if (i < static_cast<int>(_scaledHearts.size()))
      if (MnScaledAnimatedText* scaled = _scaledHearts[static_cast<size_t>(i)].Get()) scaled->Animate();
  }
}

VK_REGISTER_TYPE(VkPlayerHealth);
