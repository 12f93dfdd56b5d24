#pragma once
// A part of a fighter drawn in its player's colour once a versus round knows it, so that four
// fighters, whatever their costumes, are told apart: the halo around the body, and the marker
// over a person's own fighter. Hidden until then (a story level never shows them). A halo can
// shine white for a moment when its fighter is hit.
#include <string>
#include <vector>

#include "game/core/settings/VkEnums.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"

class SpriteRenderer;
class VkPlayer;

class VkPlayerColourMark : public Component {
 public:
  bool _humansOnly = false;  // the marker of a person's fighter: bots show none
  float _alpha = 1;
  float _hitFlashDuration = 0;  // seconds it shines white when its fighter is hit; 0: never

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("HumansOnly", &VkPlayerColourMark::_humansOnly);
    f.Field("Alpha", &VkPlayerColourMark::_alpha, ValueRange{0, 1});
    f.Field("HitFlashDuration", &VkPlayerColourMark::_hitFlashDuration, ValueRange{0, 1});
  }

  // Tints the sprites of its object and children in the colour and writes pTag into its world
  // labels; shows the object, or hides it for a bot's fighter when it is a person's mark.
  void Apply(Color pColour, bool pIsHuman, const std::string& pTag);
  bool IsFlashing() const { return _flashLeft > 0; }

  void Start() override;
  void Update() override;

 private:
  void HandleTouched(VkPlayer* pPlayer, int pDamages, int pDirection, E_DeathType pDeathType);
  void Tint(Color pColour);

  Color _colour{1, 1, 1, 0};
  float _flashLeft = 0;
  std::vector<SpriteRenderer*> _sprites;  // Tint's list, kept for its room: a flash allocates nothing
};
