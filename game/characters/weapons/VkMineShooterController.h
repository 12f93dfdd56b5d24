#pragma once
// Holds a fixed number of mines, drops them through its gun's pool and counts them back when
// they return to the pool.
#include <vector>

#include "game/characters/VkCharacterController.h"
#include "game/characters/weapons/VkIShooterController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Event.h"
#include "platform/render/ParticleSystem.h"

class VkGun;
class VkMine;

class VkMineShooterController : public VkCharacterController, public VkIShooterController {
 public:
  static inline Event<> OnDropMine;

  Ref<VkGun> Gun;          // its pool holds the mines
  Ref<GameObject> MineGO;  // the mine in hand; its position is the drop point
  Ref<GameObject> EmptyHandGO;
  int MineCount = 0;
  Ref<ParticleSystem> RecoverFx;  // carries the recover sound
  Ref<AudioSource> ShotFx;
  Ref<AudioSource> EmptySfx;

  template <typename F> static void Describe(F& f) {
    VkCharacterController::Describe(f);
    f.Field("Gun", &VkMineShooterController::Gun);
    f.Field("MineGO", &VkMineShooterController::MineGO);
    f.Field("EmptyHandGO", &VkMineShooterController::EmptyHandGO);
    f.Field("MineCount", &VkMineShooterController::MineCount, {0, 50});
    f.Field("RecoverFx", &VkMineShooterController::RecoverFx);
    f.Field("ShotFx", &VkMineShooterController::ShotFx);
    f.Field("EmptySfx", &VkMineShooterController::EmptySfx);
  }

  void Awake() override;
  void OnDestroy() override;
  void Init(VkCharacter* pCharacter) override;
  // The fighter's shoot input drops a mine.
  void Assign(VkPlayer* pPlayer) override;
  void Shoot() override;
  void RecoverMine();

  int CurrentMineCount() const { return _currentMineCount; }

 private:
  void Unsubscribe();

  int _currentMineCount = 0;
  std::vector<Ref<VkMine>> _mines;
  Ref<AudioSource> _recoverSfx;
};
