#pragma once
// One fighter holds a bomb that counts down and passes it on by hitting someone with its
// harmless gun; everyone is invincible but to the blast. After each blast a new holder is
// drawn and the next bomb is shorter.
#include <optional>
#include <vector>

#include "engine/design/MnCoroutine.h"
#include "game/versus/modes/VkBombMulti.h"
#include "game/versus/modes/VkMultiExplosion.h"
#include "game/versus/modes/VkVersusPassMode.h"
#include "platform/core/Resources.h"

class VkVersusBombMode : public VkVersusPassMode {
 public:
  static constexpr int TEAM_NO_BOMB = 0;

  std::shared_ptr<Template> _bombPrefab;
  std::shared_ptr<Template> _invisibleBombPrefab;
  std::shared_ptr<Template> _explosionPrefab;  // with the death type Bomb
  float _bombTimer = 10;
  float _bombDelay = 1.5f;
  int _decrementValue = 3;
  float _minBombTimer = 4;

  template <typename F> static void Describe(F& f) {
    VkVersusPassMode::Describe(f);
    f.Required("BombPrefab", &VkVersusBombMode::_bombPrefab);
    f.Required("InvisibleBombPrefab", &VkVersusBombMode::_invisibleBombPrefab);
    f.Required("ExplosionPrefab", &VkVersusBombMode::_explosionPrefab);
    f.Field("BombTimer", &VkVersusBombMode::_bombTimer, {0.1, 600});
    f.Field("BombDelay", &VkVersusBombMode::_bombDelay, {0, 60});
    f.Field("DecrementValue", &VkVersusBombMode::_decrementValue, {0, 600});
    f.Field("MinBombTimer", &VkVersusBombMode::_minBombTimer, {0.1, 600});
  }

  void PreInit() override;

  // The holder's harmless hit on another fighter passes the bomb.
  void OnPlayerTouched(VkCharacter* pAssailant, VkCharacter* pVictim) override;
  void OnPlayerBeTouched(VkPlayer* pPlayer, int pDamages, int pDirection, E_DeathType pDeathType) override;
  void PassBomb(VkPlayer* pPlayer, bool pResetTimer);

  VkBombMulti* Bomb() const { return _bomb.Get(); }
  int PreviousHolder() const { return _previousCarrier; }
  bool CanPassBomb() const { return _canPass; }

 protected:
  E_GunType PassGun() const override { return E_GunType::Give; }
  int RunnerTeam() const override { return TEAM_NO_BOMB; }
  bool CarrierShown() const override { return false; }
  void StartCarrier(VkPlayer& pHolder) override;
  void StartBot(VkBot& pBot, bool pHolder) override;

 private:
  // The blast: the next bomb is shorter and comes after a pause, whether the blast reached its
  // holder or not.
  void OnBombExploded();
  Routine PassBombAsync();
  Routine ActivateBombAsync(Ref<VkPlayer> pPlayer);
  // A fresh bomb for a holder drawn among the others; false when one fighter or none is left.
  bool DrawHolder();
  void MakeHolder(VkPlayer* pPlayer);
  void MakeRunner(VkPlayer* pPlayer);

  Ref<VkBombMulti> _bomb;
  MorvinEngine::Design::MnCoroutine _activateRoutine{this};
};
