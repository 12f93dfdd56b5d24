#pragma once
// The bomb of the bomb level mode, glued to the first player. Its countdown pauses while it
// sticks to him; a hit that hurts him knocks it off, and while it lies loose it counts down whole
// seconds, ticking, pulsing, with an arrow over it. A touch glues it back. At zero it raises its
// explode callback. It sits on a child of the bomb's root, which carries the body that is glued
// and thrown.
#include <optional>

#include "engine/animation/MnPulseUI.h"
#include "engine/design/MnCoroutine.h"
#include "game/core/settings/VkEnums.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Label.h"

class VkPlayer;

class VkBomb : public Component {
 public:
  Ref<AudioSource> Countdown;  // the tick
  Ref<AudioSource> ExplosionSfx;
  Ref<ParticleSystem> ExplosionFx;
  float DelayToAcquireBomb = 0.5f;  // loose time before the bomb can be picked up again
  Ref<WorldLabel> CounterLabel;
  Ref<MorvinEngine::UI::MnPulseUI> PulseUI;
  Ref<Animator> ArrowAnimator;  // its object is the pick-up arrow

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Countdown", &VkBomb::Countdown);
    f.Field("ExplosionSfx", &VkBomb::ExplosionSfx);
    f.Field("ExplosionFx", &VkBomb::ExplosionFx);
    f.Field("DelayToAcquireBomb", &VkBomb::DelayToAcquireBomb, {0, 10});
    f.Field("CounterLabel", &VkBomb::CounterLabel);
    f.Field("PulseUI", &VkBomb::PulseUI);
    f.Field("ArrowAnimator", &VkBomb::ArrowAnimator);
  }

  // At zero.
  Event<> OnBombExplode;

  bool IsGlue() const { return _isGlue; }
  bool IsDiffused() const { return _isDiffused; }
  float TimeLeft() const { return _timeLeft; }
  int Counter() const { return _counter; }
  GameObject* Root() const { return _parent.Get(); }
  bool IsGlueBlocked() const { return _glueBlock.IsRunning(); }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void OnTriggerEnter2D(Collider2D* pCollider) override { CheckGlue(pCollider); }
  void OnTriggerStay2D(Collider2D* pCollider) override { CheckGlue(pCollider); }

  // Glued to the first player, pDuration whole seconds of loose time to go.
  void StartBomb(float pDuration);
  void Glue();
  // The first player's hits: one that hurts throws the bomb off, behind him.
  void UnGlue(VkPlayer* pPlayer, int pDamages, int pDirection, E_DeathType pDeathType);
  void CheckGlue(Collider2D* pCollider);
  // Frozen for good.
  void StopBomb();
  void DecrementCounter();

 private:
  Routine GlueBlockAsync();
  void ShowArrow(bool pShow);
  void Pulse(bool pPlay);

  bool _isGlue = false;
  float _timeLeft = 0;
  float _timeCounter = 0;
  int _counter = 0;
  Ref<GameObject> _parent;
  Ref<Rigidbody2D> _parentRigidBody2D;
  Ref<Collider2D> _collider2D;
  float _timeToAcquireBomb = 0;
  MorvinEngine::Design::MnCoroutine _glueBlock{this};
  bool _isDiffused = false;
  Ref<VkPlayer> _player;  // whose hits it listens to
};
