/*
 * Slides the eye's lids and times the laser ray in coroutines that advance once a frame.
 * OpenEyeAsync and CloseEyeAsync only choose the ends, the sound and the tint for MoveLids; Move
 * runs the result on the eye's own coroutine, which StopMoving halts. The laser takes its target
 * from Init before Shoot starts the ray.
 */
#include "game/versus/modes/VkDivineEye.h"

#include "game/characters/VkPlayer.h"
#include "game/core/audio/VkSfxPlayers.h"
#include "platform/core/Time.h"

namespace {
void PlayAtRandomPitch(AudioSource* pSfx) {
  if (!pSfx) return;
  pSfx->SetPitch(VkRandomPitch::Draw());
  pSfx->Play();
}
}  // namespace

void VkDivineEye::SetColor(Color pColor) {
  for (auto& sprite : _sprites)
    if (SpriteRenderer* s = sprite.Get()) s->SetColor(pColor);
}

void VkDivineEye::Init() {
  SetColor(_closedColor);
  PlaceLids(_closedY);
}

float VkDivineEye::LidY() const {
  GameObject* top = _topEye.Get();
  return top ? top->GetTransform().LocalPosition().y : 0;
}

void VkDivineEye::PlaceLids(float pY) {
  GameObject* top = _topEye.Get();
  if (!top) return;
  Vec3 p = top->GetTransform().LocalPosition();
  top->GetTransform().SetLocalPosition(Vec3(p.x, pY, p.z));
  // The lower lid borrows x and z from the upper one, so without an upper lid neither moves.
  if (GameObject* bottom = _bottomEye.Get()) bottom->GetTransform().SetLocalPosition(Vec3(p.x, -pY, p.z));
}

void VkDivineEye::Move(Routine pMove) { _move.Start(std::move(pMove)); }

void VkDivineEye::StopMoving() { _move.Stop(); }

Routine VkDivineEye::OpenEyeAsync() { return MoveLids(_openSfx.Get(), _closedY, _openedY, _openedColor); }
Routine VkDivineEye::CloseEyeAsync() { return MoveLids(_closeSfx.Get(), _openedY, _closedY, _closedColor); }

Routine VkDivineEye::MoveLids(AudioSource* pSfx, float pFromY, float pToY, Color pEndColor) {
  PlayAtRandomPitch(pSfx);
  for (float t = _openCloseDuration; t > 0; t -= Time::DeltaTime()) {
    // The fraction falls from 1 to 0: opening from 0 to 0.5 in 0.5 s, t = 0.25 puts the lids at
    // 0.25. A zero duration skips the loop and so the division.
    PlaceLids(pToY + (pFromY - pToY) * (t / _openCloseDuration));
    co_await NextFrame();
  }
  // The loop ends without drawing t = 0, so the exact end is set here. A move stopped earlier
  // keeps its old tint.
  PlaceLids(pToY);
  SetColor(pEndColor);
}

void VkDivineEyeLaser::Init(VkPlayer* pPlayer) { _target = Ref<VkPlayer>(pPlayer); }

void VkDivineEyeLaser::Shoot() {
  PlayAtRandomPitch(_sfx.Get());
  _rayCoroutine.Start(ShootAsync());
}

Routine VkDivineEyeLaser::ShootAsync() {
  LineRenderer* line = _lineRenderer.Get();
  if (!line) co_return;
  line->SetEnabled(true);
  line->Width = _rayWidth;
  for (float t = _stayDuration;;) {
    // Placed before the time test, so even a zero stay aims the ray once; while it shrinks, its
    // end stays at the last place.
    if (VkPlayer* target = _target.Get()) line->SetPosition(1, target->GetTransform().Position());
    if (t <= 0) break;
    t -= Time::DeltaTime();
    co_await NextFrame();
  }
  for (float t = _shrinkDuration; t > 0; t -= Time::DeltaTime()) {
    line->Width = _rayWidth * (t / _shrinkDuration);
    co_await NextFrame();
  }
  line->Width = 0;
  line->SetEnabled(false);
}

VK_REGISTER_TYPE(VkDivineEye);
VK_REGISTER_TYPE(VkDivineEyeLaser);
