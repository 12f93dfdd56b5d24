#pragma once
// The bomb of the bomb mode: it hangs on its holder and counts down in whole seconds, then
// goes off through an area explosion centred on the holder's body.
#include <optional>

#include "engine/design/MnCoroutine.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Label.h"

class VkMultiExplosion;
class VkPlayer;

class VkBombMulti : public Component {
 public:
  Ref<WorldLabel> _counterLabel;
  Ref<AudioSource> _countdownSfx;
  Ref<AudioSource> _explosionSfx;
  Ref<ParticleSystem> _explosionVfx;
  Vec3 _offset{};  // of the explosion effect from the blast centre
  Ref<SpriteRenderer> _bombRenderer;
  bool _glueToBody = true;  // else it hangs at the holder's feet and its label can be hidden

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("CounterLabel", &VkBombMulti::_counterLabel);
    f.Field("CountdownSfx", &VkBombMulti::_countdownSfx);
    f.Field("ExplosionSfx", &VkBombMulti::_explosionSfx);
    f.Field("ExplosionVfx", &VkBombMulti::_explosionVfx);
    f.Field("Offset", &VkBombMulti::_offset);
    f.Field("BombRenderer", &VkBombMulti::_bombRenderer);
    f.Field("GlueToBody", &VkBombMulti::_glueToBody);
  }

  // Raised when the bomb goes off, before its blast reaches anyone.
  Event<> OnExplode;

  VkPlayer* Player() const { return _player.Get(); }
  int Counter() const { return _counter; }
  bool IsPaused() const { return _isPaused; }
  bool IsCounting() const { return _countdown && _countdown->IsRunning(); }
  VkMultiExplosion* Explosion() const { return _explosion.Get(); }

  // The routines run on pCaller, so they outlive the bomb's own object switching off.
  void Init(Component* pCaller, VkMultiExplosion* pExplosion);
  // Activates the bomb with the whole seconds of pDuration.
  void SetDuration(float pDuration, bool pReset);
  void StartBomb();
  void StopBomb();
  void Pause() { _isPaused = true; }
  void Resume() { _isPaused = false; }
  void Glue(VkPlayer* pPlayer);
  // Only for a bomb at the holder's feet.
  void ShowCounter(bool pShow);
  void Explode();

 private:
  Routine CountdownAsync();
  Routine UpdateScaleAsync();
  void ShowValue();
  void PlayTick();

  std::optional<MorvinEngine::Design::MnCoroutine> _countdown;
  std::optional<MorvinEngine::Design::MnCoroutine> _labelRoutine;
  bool _isPaused = false;
  Ref<VkPlayer> _player;
  float _timeCounter = 0;
  int _counter = 0;
  Ref<GameObject> _countdownParent;
  Ref<VkMultiExplosion> _explosion;
  Ref<GameObject> _explosionParent;
};
