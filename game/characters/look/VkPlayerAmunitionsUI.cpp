/*
 * Shows a shooter's bullets as a row of images. Init settles the row's size, spacing and colour,
 * subscribes to the shooter's bullet changes, then runs the update once by hand; after that the
 * event drives it. Two switches work side by side: the parent object's active state says whether a
 * slot lies within the maximum, and the image's enabled state whether that bullet is left.
 */
#include "game/characters/look/VkPlayerAmunitionsUI.h"

#include <algorithm>

#include "game/core/flow/VkGameManager.h"
#include "game/characters/weapons/VkManualShooterController.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/ui/HorizontalLayoutGroup.h"

using MorvinEngine::UI::MnScaledAnimatedText;

// With 3 spacings, a maximum of 2 gives entry 1, a maximum of 5 is held at entry 2 and a maximum
// of 0 at entry 0. The -1 for an empty list makes Init keep the layout's own spacing.
int VkPlayerAmunitionsUI::SpacingIndex(int pBulletsMax, int pSpacingCount) {
  if (pSpacingCount <= 0) return -1;
  return std::clamp(pBulletsMax - 1, 0, pSpacingCount - 1);
}

void VkPlayerAmunitionsUI::Init(VkManualShooterController* pShooter, int pIndex) {
  Init(pShooter, pIndex, pShooter ? pShooter->BulletsInHand() : 0);
}

void VkPlayerAmunitionsUI::Init(VkManualShooterController* pShooter, int pIndex, int pBulletsMax) {
  _bulletsMax = std::max(0, pBulletsMax);
  int entry = SpacingIndex(_bulletsMax, static_cast<int>(_spacings.size()));
  if (auto* layout = GetComponent<HorizontalLayoutGroup>(); layout && entry >= 0)
    layout->Spacing = _spacings[static_cast<size_t>(entry)];
  if (_bulletsMax > static_cast<int>(_bulletImages.size()))
    Log::Warning("VkPlayerAmunitionsUI: " + GetGameObject()->name + " shows " + std::to_string(_bulletImages.size()) +
                 " of " + std::to_string(_bulletsMax) + " bullets");
  GetGameObject()->SetActive(true);
  _index = pIndex;
  if (pShooter) pShooter->OnNumberOfBulletsChanged.Add(this, &VkPlayerAmunitionsUI::UpdateAmunitions);
  ApplyColor(VkGameManager::Instance()->GetPlayerColor(pIndex));
  for (size_t i = 0; i < _bulletImages.size(); ++i)
    if (Image* bullet = _bulletImages[i].Get())
      if (Transform* parent = bullet->GetTransform().Parent())
        parent->GetGameObject()->SetActive(static_cast<int>(i) < _bulletsMax);
  // Laid out only now, once the spacing and the set of active slots are settled.
  if (auto* layout = GetComponent<HorizontalLayoutGroup>()) layout->Layout();
  // Subscribing draws nothing by itself, so the current count is applied here.
  if (pShooter) UpdateAmunitions(pShooter, pShooter->BulletsInHand());
}

void VkPlayerAmunitionsUI::Disable() {
  for (auto& s : _scaledBullets)
    if (MnScaledAnimatedText* bullet = s.Get())
      if (Image* image = bullet->GetComponent<Image>()) image->SetEnabled(false);
}

void VkPlayerAmunitionsUI::ApplyColor(Color pColor) {
  for (auto& b : _bulletImages)
    if (Image* bullet = b.Get()) bullet->Color = pColor;
}

void VkPlayerAmunitionsUI::UpdateAmunitions(VkManualShooterController*, int pBulletsCount) {
  for (int i = 0; i < _bulletsMax && i < static_cast<int>(_bulletImages.size()); ++i) {
    Image* bullet = _bulletImages[static_cast<size_t>(i)].Get();
    if (!bullet) continue;
    bool shown = i < pBulletsCount;
    // Only a bullet whose state flips is animated: going from 5 to 3 plays images 3 and 4 and
    // leaves the others still.
    if (bullet->Enabled() == shown) continue;
    bullet->SetEnabled(shown);
    if (i < static_cast<int>(_scaledBullets.size()))
      if (MnScaledAnimatedText* scaled = _scaledBullets[static_cast<size_t>(i)].Get()) scaled->Animate();
  }
}

VK_REGISTER_TYPE(VkPlayerAmunitionsUI);
