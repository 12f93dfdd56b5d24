#pragma once
// Every countdown puts a parasite on each living fighter; a harmless hit passes one from the
// shooter to the one hit. When the countdown ends everyone freezes and the parasites bite in
// waves: each one costs its carrier a heart, up to its life.
#include <array>
#include <memory>
#include <vector>

#include "engine/design/MnPool.h"
#include "game/versus/modes/VkParasites.h"
#include "game/versus/modes/VkVersusCountdownMode.h"
#include "platform/core/Resources.h"

class VkVersusParasitesMode : public VkVersusCountdownMode {
 public:
  std::shared_ptr<Template> _parasitePrefab;
  float _scaleMin = 0.4f;
  float _scaleMax = 1;
  float _parasitesExplosionDelay = 0.6f;  // before each wave of bites
  Ref<AudioSource> _eatSfx;
  float _pitchMin = 1;
  float _pitchMax = 2;
  Ref<MorvinEngine::Design::MnPool> _explosionPool;
  std::vector<Ref<AudioSource>> _attackSfxs;  // by slot

  template <typename F> static void Describe(F& f) {
    VkVersusCountdownMode::Describe(f);
    f.Required("ParasitePrefab", &VkVersusParasitesMode::_parasitePrefab);
    f.Field("ScaleMin", &VkVersusParasitesMode::_scaleMin, {0, 10});
    f.Field("ScaleMax", &VkVersusParasitesMode::_scaleMax, {0, 10});
    f.Field("ParasitesExplosionDelay", &VkVersusParasitesMode::_parasitesExplosionDelay, {0, 60});
    f.Field("EatSfx", &VkVersusParasitesMode::_eatSfx);
    f.Field("PitchMin", &VkVersusParasitesMode::_pitchMin, {0.1, 4});
    f.Field("PitchMax", &VkVersusParasitesMode::_pitchMax, {0.1, 4});
    f.Field("ExplosionPool", &VkVersusParasitesMode::_explosionPool);
    f.Field("AttackSfxs", &VkVersusParasitesMode::_attackSfxs);
  }

  void PreInit() override { HideLabel(); }
  void InitPlayer(VkPlayer* pPlayer) override;
  void PostInit() override;
  void StartLevel(std::vector<VkBot*>& pBots) override;
  void End() override {}
  void OnPlayerDied(VkPlayer* pPlayer) override;
  // A human winner who never lost a heart.
  void SetWinner(int pPlayerIndex, int pHeartsLost) override;

  void OnPlayerTouched(VkCharacter* pAssailant, VkCharacter* pVictim);
  void GiveParasites();
  void GiveTargetToBots();
  void SetScale(float pScale);
  void UnFreezeAll();

  // The set of a slot; none for an empty slot and once a dead fighter's resolve is over.
  VkParasites* Parasites(int pSlot) const {
    return pSlot >= 0 && pSlot < NB_SLOTS ? _parasites[static_cast<size_t>(pSlot)].Get() : nullptr;
  }
  int Carried(int pSlot) const {
    VkParasites* set = Parasites(pSlot);
    return set ? set->ParasitesCount() : 0;
  }
  bool OnlyBots() const { return _onlyBots; }
  int BotFreeIndex() const { return _botFreeIndex; }

 protected:
  void Deal() override {
    GiveParasites();
    GiveTargetToBots();
  }
  bool LostCountdown(int pSlot) const override { return Carried(pSlot) > 0; }
  void ClearHolder(int pSlot) override {
    if (VkParasites* set = Parasites(pSlot)) set->Clear();
  }
  void BeginCountdown() override;
  void CountdownProgress(float pT) override;
  void CountdownTick() override {}
  Routine CountdownOverAsync() override;
  Routine ResolveAsync() override;

 private:
  bool IsFreeBot(int pSlot) const { return _onlyBots && pSlot == _botFreeIndex; }

  std::array<Ref<VkParasites>, NB_SLOTS> _parasites;
  bool _onlyBots = false;
  int _botFreeIndex = -1;
  std::vector<int> _parasitesToRemove;
};
