#pragma once
// The fighter of one player slot, played by a person or a bot: blinking immunity after a hit,
// invincibility, freezing, heart gifts and linked players that share damage.
#include <string>
#include <vector>

#include "game/characters/VkCharacter.h"
#include "game/characters/VkPlayerInputManager.h"

class VkAlertFeedback;
class VkManualShooterController;

class VkPlayer : public VkCharacter {
  // What bots and contacts read every frame comes first, next to the character's own.
  int _playerIndex = 0;
  bool _isInvincible = false;
  bool _isGhost = false;

 public:
  bool IsJetpack = false;
  bool IsBot = false;
  bool IsInvisible = false;
  int Team = 0;

  // (player, damages, direction opposite to its facing, death type)
  Event<VkPlayer*, int, int, E_DeathType> OnBeTouched;
  Event<VkPlayer*, E_DeathType, const std::string&> OnDie;
  Event<VkPlayer*> OnHeartReceived;

  Ref<GameObject> Body;             // switched on and off to blink
  Ref<GameObject> GroundTransform;  // the feet
  Ref<VkAlertFeedback> AlertFeedback;

  template <typename F> static void Describe(F& f) {
    VkCharacter::Describe(f);
    f.Field("Body", &VkPlayer::Body);
    f.Field("GroundTransform", &VkPlayer::GroundTransform);
    f.Field("IsJetpack", &VkPlayer::IsJetpack);
  }

  VkPlayer() = default;

  int PlayerIndex() const { return _playerIndex; }
  void SetPlayerIndex(int pIndex) { _playerIndex = pIndex; }
  bool IsGhost() const { return _isGhost; }
  void SetIsGhost(bool pValue) { _isGhost = pValue; }
  bool IsInvincible() const { return _isInvincible; }
  void SetIsInvincible(bool pValue) { _isInvincible = pValue; }
  bool ShowIfNoDamage() const { return _showHearts; }
  void SetShowIfNoDamage(bool pValue) { _showHearts = pValue; }
  VkPlayerInputManager* PlayerInputManager() { return &_playerInputManager; }
  const VkPlayerInputManager* PlayerInputManager() const { return &_playerInputManager; }

  VkPlayer* AsPlayer() override { return this; }
  // The first manual shooter under this player, inactive ones included; kept while it stays under it.
  VkManualShooterController* ShooterInChildren();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  using VkCharacter::Touch;
  // An invincible player takes every hit with 0 damages.
  void Touch(VkCharacter* pAssailant, int pDamages, bool pForce, E_DeathType pDeathType,
             const std::string& pData) override;
  void Touch(VkCharacter* pAssailant, int pDamages, E_DeathType pDeathType, const std::string& pData) override;
  void Die(VkCharacter* pAssailant, E_DeathType pDeathType, const std::string& pData) override;
  void Revive() override;

  // Stores the slot and builds its costume and weapon; the weapon's colour becomes AttackColor.
  void ApplySkin(int pIndex, bool pUseSpringLegs, bool pIsInverted);
  // Faces pDirection and initialises the controllers of its own object, in component order.
  void StartLevel(int pDirection);
  // The hit reaction: camera shake (not for linked damage), OnBeTouched, a new blinking phase.
  void TouchPlayer(int pDamages, E_DeathType pDeathType, const std::string& pData);
  void Freeze(bool pFromGun, VkPlayer* pAssailant);
  void UnFreeze();
  void LinkPlayer(VkPlayer* pOther);
  void HandleLinkPlayerTouched(VkPlayer* pPlayer, int pDamages, int pDirection, E_DeathType pDeathType);
  void PlayAlertFeedback();
  // One more life, refused at 3 lives or when dead.
  bool GiveOneHeart();

 private:
  void Blink();

  float _touchedTime = 0;
  float _blinkedTime = 0;
  bool _showHearts = true;
  VkPlayerInputManager _playerInputManager;
  std::vector<Ref<VkPlayer>> _linkedPlayers;
  Ref<VkManualShooterController> _shooterInChildren;
};
