/*
 * Counts a bomb down in whole seconds on a label and blows it up at the fighter it is glued to.
 * Init must come first, as it creates the runners that StartBomb and Glue need. SetDuration then
 * loads the counter and StartBomb launches the countdown, which ends in Explode. A second routine,
 * started by Glue, keeps the label upright while the bomb has a fighter.
 */
#include "game/versus/modes/VkBombMulti.h"

#include <cmath>
#include <string>

#include "game/characters/VkPlayer.h"
#include "game/characters/look/VkCustomizedCharacter.h"
#include "game/versus/modes/VkMultiExplosion.h"
#include "platform/core/Time.h"

void VkBombMulti::Init(Component* pCaller, VkMultiExplosion* pExplosion) {
  _explosion = Ref<VkMultiExplosion>(pExplosion);
  _countdown.emplace(pCaller);
  _labelRoutine.emplace(pCaller);
  if (AudioSource* tick = _countdownSfx.Get()) {
    Transform* parent = tick->GetTransform().Parent();
    // Taken before the sound is detached, because PlayTick moves the sound back to this place for
    // each tick.
    _countdownParent = Ref<GameObject>(parent ? parent->GetGameObject() : GetGameObject());
    // Left behind at the root, so they play on where the bomb was.
    tick->GetGameObject()->SetParent(nullptr, true);
  }
  if (ParticleSystem* vfx = _explosionVfx.Get()) vfx->GetGameObject()->SetParent(nullptr, true);
}

void VkBombMulti::ShowValue() {
  if (WorldLabel* label = _counterLabel.Get()) label->SetText(std::to_string(_counter));
}

void VkBombMulti::PlayTick() {
  AudioSource* tick = _countdownSfx.Get();
  if (!tick) return;
  if (GameObject* parent = _countdownParent.Get()) tick->GetTransform().SetPosition(parent->GetTransform().Position());
  tick->Play();
}

void VkBombMulti::SetDuration(float pDuration, bool) {
  GetGameObject()->SetActive(true);
  // The fraction is dropped: 3.9 counts from 3.
  _counter = static_cast<int>(pDuration);
  _timeCounter = 0;
  ShowValue();
}

void VkBombMulti::StartBomb() {
  _isPaused = false;
  PlayTick();
  if (_countdown) _countdown->Start(CountdownAsync());
}

void VkBombMulti::StopBomb() {
  if (_countdown) _countdown->Stop();
  if (_labelRoutine) _labelRoutine->Stop();
}

void VkBombMulti::Glue(VkPlayer* pPlayer) {
  if (!pPlayer) return;
  GameObject* anchor = _glueToBody ? pPlayer->Body.Get() : pPlayer->GroundTransform.Get();
  if (!anchor) anchor = pPlayer->GetGameObject();
  GetGameObject()->SetParent(anchor, false);
  // The blast is centred on the body even when the bomb itself sits at the feet.
  _explosionParent = pPlayer->Body.Get() ? pPlayer->Body : Ref<GameObject>(pPlayer->GetGameObject());
  Transform& t = GetTransform();
  t.SetLocalPosition(Vec3(0, 0, 0));
  Vec2 scale = t.LocalScale();
  t.SetLocalScale(Vec2(std::abs(scale.x), scale.y));
  _player = Ref<VkPlayer>(pPlayer);
  if (SpriteRenderer* bomb = _bombRenderer.Get())
    if (auto* look = pPlayer->GetComponent<VkCustomizedCharacter>()) bomb->SetSortingOrder(look->SortingOrder() - 10);
  if (_labelRoutine) _labelRoutine->Start(UpdateScaleAsync());
}

void VkBombMulti::ShowCounter(bool pShow) {
  if (_glueToBody) return;
  if (WorldLabel* label = _counterLabel.Get()) label->SetEnabled(pShow);
}

void VkBombMulti::Explode() {
  GameObject* centre = _explosionParent.Get();
  Vec3 at = centre ? centre->GetTransform().Position() : GetTransform().Position();
  if (VkMultiExplosion* explosion = _explosion.Get()) {
    explosion->GetGameObject()->SetActive(true);
    explosion->Explode(at);
  }
  if (ParticleSystem* vfx = _explosionVfx.Get()) {
    vfx->GetTransform().SetPosition(at + _offset);
    vfx->Play();
  }
  if (AudioSource* sfx = _explosionSfx.Get()) sfx->Play();
  // Deactivated before the event, so a listener can call SetDuration to bring the bomb back
  // without it being switched off again.
  GetGameObject()->SetActive(false);
  OnExplode.Invoke();
}

Routine VkBombMulti::CountdownAsync() {
  while (true) {
    // Checked a frame after the counter reaches 0, so that 0 is shown and ticked first. A count of
    // 3 ticks at 0, 1, 2 and 3 seconds, then explodes.
    if (_counter <= 0) {
      ShowValue();
      Explode();
      co_return;
    }
    if (!_isPaused) {
      _timeCounter += Time::DeltaTime();
      if (_timeCounter >= 1) {
        // The remainder is carried over: 1.02 leaves 0.02, so late frames do not add up to a
        // longer countdown.
        _timeCounter -= 1;
        --_counter;
        ShowValue();
        PlayTick();
      }
    }
    co_await NextFrame();
  }
}

Routine VkBombMulti::UpdateScaleAsync() {
  while (_player.Get()) {
    if (WorldLabel* label = _counterLabel.Get()) {
      Transform& t = label->GetTransform();
      Vec2 scale = t.LocalScale();
      // When the fighter's mirroring makes the bomb's world scale negative, a label under it gets
      // a negative x scale too; the two cancel out and the digits stay readable.
      float sign = GetTransform().LossyScale().x < 0 ? -1.0f : 1.0f;
      t.SetLocalScale(Vec2(std::abs(scale.x) * sign, scale.y));
    }
    co_await NextFrame();
  }
}

VK_REGISTER_TYPE(VkBombMulti);
