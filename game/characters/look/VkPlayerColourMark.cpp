/*
 * Tints a fighter's mark and flashes it white on a damaging hit. Apply stores the colour and ends
 * a running flash; a hit starts the countdown in _flashLeft, and Update runs it down and puts the
 * stored colour back. Until Apply has shown the mark, the stored alpha is 0 and hits are ignored,
 * as there is no colour to return to.
 */
#include "game/characters/look/VkPlayerColourMark.h"

#include <vector>

#include "game/characters/VkPlayer.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Label.h"

void VkPlayerColourMark::Start() {
  if (_hitFlashDuration <= 0) return;
  if (VkPlayer* player = GetComponentInParent<VkPlayer>())
    player->OnBeTouched.Add(this, &VkPlayerColourMark::HandleTouched);
}

void VkPlayerColourMark::HandleTouched(VkPlayer*, int pDamages, int, E_DeathType) {
  if (pDamages <= 0 || _colour.a <= 0) return;
  _flashLeft = _hitFlashDuration;
  Tint(Color::White());
}

void VkPlayerColourMark::Update() {
  if (_flashLeft <= 0) return;
  _flashLeft -= Time::DeltaTime();
  if (_flashLeft <= 0) Tint(_colour);
}

void VkPlayerColourMark::Tint(Color pColour) {
  _sprites.clear();
  GetGameObject()->GetComponentsInChildren<SpriteRenderer>(_sprites, true);
  // The given alpha only decides between hidden and _alpha, so the white flash is as opaque as the
  // normal tint.
  for (SpriteRenderer* s : _sprites) s->SetColor(Color(pColour.r, pColour.g, pColour.b, pColour.a > 0 ? _alpha : 0));
}

void VkPlayerColourMark::Apply(Color pColour, bool pIsHuman, const std::string& pTag) {
  bool shown = pIsHuman || !_humansOnly;
  GetGameObject()->SetActive(shown);
  if (!shown) return;
  _colour = Color(pColour.r, pColour.g, pColour.b, 1);
  _flashLeft = 0;
  Tint(_colour);
  std::vector<WorldLabel*> labels;
  GetGameObject()->GetComponentsInChildren<WorldLabel>(labels, true);
  for (WorldLabel* l : labels) l->Text = pTag;
}

VK_REGISTER_TYPE(VkPlayerColourMark);
