/*
 * Plays an explosion as a coroutine spread over frames. Sound, particles and colliders start
 * together, the sprite is scaled through the first duration and stays black through the second,
 * then the object is switched off. OnBlastFrame lets a derived class act after each wait.
 */
#include "game/characters/weapons/VkBlastBullet.h"

#include "game/core/audio/VkSfxPlayers.h"
#include "platform/core/Time.h"

void VkBlastBullet::SetBlastColliders(bool pOn) {
  if (Collider2D* c = _explosionCollider.Get()) c->SetEnabled(pOn);
  if (Collider2D* c = _playerExplosionCollider.Get()) c->SetEnabled(pOn);
}

Routine VkBlastBullet::Blast(float pFirstScale) {
  if (SpriteRenderer* blast = _explosionSprite.Get()) {
    blast->SetColor(Color::White());
    blast->GetTransform().SetLocalScale({pFirstScale, pFirstScale});
  }
  if (AudioSource* sfx = _sfx.Get()) {
    // Plays on after the blast is gone.
    if (sfx->GetGameObject() != GetGameObject()) sfx->GetGameObject()->SetParent(nullptr, true);
    sfx->GetTransform().SetPosition(GetTransform().Position());
    sfx->SetPitch(VkRandomPitch::Draw());
    sfx->Play();
  }
  if (ParticleSystem* fx = _fx.Get()) fx->Play();
  SetBlastColliders(true);
  for (float t = _explosionDuration; t > 0; t -= Time::DeltaTime()) {
    // The ratio falls from 1 to 0: with _startRange 1, _range 5 and half the time left, the scale
    // is 3. A duration of 0 skips the loop, so nothing is divided by zero.
    float scale = _range + (_startRange - _range) * (t / _explosionDuration);
    if (SpriteRenderer* blast = _explosionSprite.Get()) blast->GetTransform().SetLocalScale({scale, scale});
    co_await NextFrame();
    OnBlastFrame();
  }
  if (SpriteRenderer* blast = _explosionSprite.Get()) blast->SetColor(Color::Black());
  for (float t = _explosionStayDuration; t > 0; t -= Time::DeltaTime()) {
    co_await NextFrame();
    OnBlastFrame();
  }
  GetGameObject()->SetActive(false);
}
