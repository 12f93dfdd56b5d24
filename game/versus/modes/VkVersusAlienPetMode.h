#pragma once
// One fighter at a time holds an alien pet on a leash in place of its gun; the others take the
// leash by hitting the holder with harmless steal guns. The alien wakes, grows and explodes on
// the first other fighter it touches, or bursts by itself; then a new holder is drawn.
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "engine/design/MnCoroutine.h"
#include "game/versus/modes/VkAlienPet.h"
#include "game/versus/modes/VkVersusPassMode.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Resources.h"

class VkColoredVfx;

class VkVersusAlienPetMode : public VkVersusPassMode {
 public:
  static constexpr int TEAM_ALIEN = 0;
  static constexpr int TEAM_NO_ALIEN = 1;

  Ref<VkAlienPet> _alien;
  float _targetDelay = 1.5f;
  Ref<GameObject> _startPosition;
  float _rocketShotDelay = 1;
  std::shared_ptr<Template> _leashPrefab;
  std::shared_ptr<Template> _invertedLeashPrefab;      // with ShootBehind On
  std::vector<std::shared_ptr<Sprite>> _leashSprites;  // by colour index
  std::vector<Color> _leashMaterials;                  // the line's colour, by colour index
  Ref<AudioSource> _attackSfx;
  Ref<AudioSource> _popSfx;
  std::shared_ptr<Template> _explodeVfxPrefab;

  template <typename F> static void Describe(F& f) {
    VkVersusPassMode::Describe(f);
    f.Required("Alien", &VkVersusAlienPetMode::_alien);
    f.Field("TargetDelay", &VkVersusAlienPetMode::_targetDelay, {0, 60});
    f.Field("StartPosition", &VkVersusAlienPetMode::_startPosition);
    f.Field("RocketShotDelay", &VkVersusAlienPetMode::_rocketShotDelay, {0, 60});
    f.Required("LeashPrefab", &VkVersusAlienPetMode::_leashPrefab);
    f.Field("InvertedLeashPrefab", &VkVersusAlienPetMode::_invertedLeashPrefab);
    f.Field("LeashSprites", &VkVersusAlienPetMode::_leashSprites);
    f.Field("LeashMaterials", &VkVersusAlienPetMode::_leashMaterials);
    f.Field("AttackSfx", &VkVersusAlienPetMode::_attackSfx);
    f.Field("PopSfx", &VkVersusAlienPetMode::_popSfx);
    f.Field("ExplodeVfxPrefab", &VkVersusAlienPetMode::_explodeVfxPrefab);
  }

  void PreInit() override;
  // The frame's, then a leash in every fighter's hand.
  void PostInit() override;
  void StartLevel(std::vector<VkBot*>& pBots) override;
  // A human winner from whom the leash was never taken.
  void SetWinner(int pPlayerIndex, int pHeartsLost) override;

  // A hit on the holder takes the leash.
  void OnPlayerTouched(VkCharacter* pAssailant, VkCharacter* pVictim) override;
  void OnPlayerBeTouched(VkPlayer* pPlayer, int pDamages, int pDirection, E_DeathType pDeathType) override;
  void PassTarget(VkPlayer* pPlayer, bool pReset);

  VkAlienPet* Alien() const { return _alien.Get(); }
  VkAlienLeash* Leash(int pSlot) const {
    return pSlot >= 0 && pSlot < NB_SLOTS ? _leashs[static_cast<size_t>(pSlot)].Get() : nullptr;
  }
  int PreviousTarget() const { return _previousCarrier; }
  bool CanPassTarget() const { return _canPass; }
  int AlienLost(int pSlot) const { return pSlot >= 0 && pSlot < NB_SLOTS ? _alienLost[static_cast<size_t>(pSlot)] : 0; }

 protected:
  E_GunType PassGun() const override { return E_GunType::Steal; }
  int RunnerTeam() const override { return TEAM_NO_ALIEN; }
  bool CarrierShown() const override { return true; }
  void StartCarrier(VkPlayer& pHolder) override;
  void StartBot(VkBot& pBot, bool pHolder) override;

 private:
  void PlayEffects(bool pTouchedByPlayer);
  // The alien is gone: its holder lets go and a new one comes after a pause.
  void OnExplode();
  Routine ShootAsync();
  Routine PassTargetAsync();
  void MakeHolderBot(VkBot* pBot);
  void MakeChaserBot(VkBot* pBot, bool pResetBrain);
  // The holders' objective on the current alien, made again only when the alien changes.
  VkBot::ObjectivePtr MeleeObjective();
  GameObject* LeashPoint(int pSlot) const;

  std::array<Ref<VkAlienLeash>, NB_SLOTS> _leashs;
  std::array<int, NB_SLOTS> _alienLost{};
  Ref<VkColoredVfx> _explodeVfx;
  MorvinEngine::Design::MnCoroutine _shootRoutine{this};
  VkBot::ObjectivePtr _meleeObjective;
  const VkAlienPet* _meleeAlien = nullptr;
};
