#pragma once
// The jetpack fighter's jumps: the first is an ordinary jump, every further request in the air
// is a burst of the jetpack, without limit.
#include <optional>
#include <vector>

#include "engine/design/MnCoroutine.h"
#include "game/characters/VkMoveController.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Event.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

class VkJetpackController : public VkMoveController {
 public:
  Ref<AudioSource> JumpSfx;
  Ref<ParticleSystem> JetpackVfx;  // none: no engine effects and no colouring
  Ref<AudioSource> JetpackSfx;
  float EngineFxsDelay = 0;  // real seconds the engine effects last after a burst
  Ref<ParticleSystem> BurstVfx;
  Ref<AudioSource> BurstSfx;
  std::vector<Ref<ParticleSystem>> ColoredVfxs;
  Ref<SpriteRenderer> JetpackRenderer;
  Ref<::Animator> Animator;
  Event<> OnJump;

  template <typename F> static void Describe(F& f) {
    VkMoveController::Describe(f);
    f.Field("JumpSfx", &VkJetpackController::JumpSfx);
    f.Field("JetpackVfx", &VkJetpackController::JetpackVfx);
    f.Field("JetpackSfx", &VkJetpackController::JetpackSfx);
    f.Field("EngineFxsDelay", &VkJetpackController::EngineFxsDelay, {0, 60});
    f.Field("BurstVfx", &VkJetpackController::BurstVfx);
    f.Field("BurstSfx", &VkJetpackController::BurstSfx);
    f.Field("ColoredVfxs", &VkJetpackController::ColoredVfxs);
    f.Field("JetpackRenderer", &VkJetpackController::JetpackRenderer);
    f.Field("Animator", &VkJetpackController::Animator);
  }

  int JumpCount() const { return _jumpCount; }
  bool IsJumping() const;
  float JetpackForce() const { return _jetpackForce; }
  bool IsEngineRunning() const;

  void Awake() override;
  void Init(VkCharacter* pCharacter) override;
  void Revive() override;
  void DoJump() override;
  bool TouchGround() override;
  void ResetJump() override;

  void OnTriggerEnter2D(Collider2D* pOther) override;
  void OnTriggerExit2D(Collider2D* pOther) override;

 private:
  void StartEngine();
  void StopEngine();
  Routine EngineAsync();

  int _jumpCount = 0;
  float _jetpackForce = 0;
  MorvinEngine::Design::MnCoroutine _engineRoutine{this};
};
