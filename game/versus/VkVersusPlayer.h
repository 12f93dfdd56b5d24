#pragma once
// A fighter's versus handle: what its gun does and looks like, which physics layers the fighter
// and its bullets sit on, and whether the fighter is seen.
#include <memory>
#include <optional>
#include <vector>

#include "engine/design/MnCoroutine.h"
#include "game/versus/VkMultiplayerGun.h"
#include "platform/render/SpriteRenderer.h"

class VkCostumeData;
class VkCustomizedCharacter;
class VkManualShooterController;
class VkPlayer;
class VkPlayerAmunitionsUI;
class VkPooledFx;

class VkVersusPlayer {
 public:
  VkVersusPlayer() = default;
  VkVersusPlayer(const VkVersusPlayer&) = delete;
  VkVersusPlayer& operator=(const VkVersusPlayer&) = delete;
  ~VkVersusPlayer();

  // Binds the fighter, adds pSpriteToAdd over its body, arms its gun (one bullet, or its final
  // rank with the Handicap option), binds the readout and disables the gun until Go. None, with
  // an error logged, when the fighter's gun controller does not hold a versus gun.
  VkManualShooterController* Init(Component* pCaller, VkPlayer* pPlayer, VkPooledFx* pOverrideImpactVfx,
                                  std::shared_ptr<::Sprite> pSpriteToAdd, VkPlayerAmunitionsUI* pPlayerAmunitionsUI,
                                  std::shared_ptr<::Sprite> pBulletSpriteOverride);

  void ActivateGun(bool pActivate);
  void UseHarmlessBullets(bool pHarmless);
  void SetGunType(E_GunType pType);
  void TagAsPlayer();
  void TagAsEnemy();
  void TagGunToKillPlayers();
  void TagGunToKillEnemies();
  void TagToKillPlayers();
  void TagToKillEnemies();
  // A change of visibility plays a poof; any call cancels a pending ShowFor hide.
  void Show(bool pShow);
  // Shown now, hidden after pDuration seconds of game time.
  void ShowFor(float pDuration);
  void DeactivateBullets(Component* pLogic);
  void ApplySkin(const std::shared_ptr<VkCostumeData>& pCostume);

  VkPlayer* Player() const { return _player.Get(); }
  VkMultiplayerGun* Gun() const { return _gun.Get(); }
  VkCustomizedCharacter* CustomizedCharacter() const { return _customizedCharacter.Get(); }
  bool IsShown() const { return _isShown; }

 private:
  // Show without touching the pending hide.
  void Apply(bool pShow);
  Routine HideAfterAsync(float pDuration);

  Ref<VkPlayer> _player;
  Ref<VkMultiplayerGun> _gun;
  std::vector<Ref<SpriteRenderer>> _spriteRenders;
  Ref<VkCustomizedCharacter> _customizedCharacter;
  std::optional<MorvinEngine::Design::MnCoroutine> _showCoroutine;
  bool _isShown = true;
  bool _useSpringLegs = false;
};
