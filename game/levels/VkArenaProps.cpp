/*
 * Moves, animates and sounds the arena's scenery. Props derived from VkAnimatedProp wait for
 * StartLevel, which fires the animator trigger and then starts an endless movement routine; the
 * translating and up-down props run by themselves from Start or Update. The incubator, speedwalk
 * and star pieces act only when their methods are called. The endless routines must wait a frame
 * on every path, or they would hang the game.
 */
#include "game/levels/VkArenaProps.h"

#include <algorithm>
#include <cmath>

#include "game/core/audio/VkSfxPlayers.h"
#include "platform/core/Methods.h"
#include "platform/core/Time.h"

void VkAnimatedProp::Start() {
  _animator = GetComponent<::Animator>();
  if (_playOnStart) StartLevel();
}

void VkAnimatedProp::StartLevel() {
  // StartLevel may be called before Start has fetched the animator, so it is looked up here too.
  if (!_animator) _animator = GetComponent<::Animator>();
  if (::Animator* animator = _animator.Get()) animator->SetTrigger("OnStart");
}

// ---------------------------------------------------------------- rotating prop

void VkRotatingProp::StartLevel() {
  VkAnimatedProp::StartLevel();
  StartRoutine(SwingAsync());
}

// Each leg runs from the present angle to the goal, then the goal changes sign. With Angle 30,
// StartDirection 1 and Speed 60, a prop at 0 takes half a second to reach 30, then one second for
// each 60-degree swing.
Routine VkRotatingProp::SwingAsync() {
  float goal = Angle * static_cast<float>(StartDirection);
  while (true) {
    float from = GetTransform().Rotation();
    // Brings the angle into the range above -180 up to 180, so that it compares with a signed
    // goal: 350 becomes -10, and a goal of 30 is then 40 degrees away rather than 320.
    from = std::fmod(from, 360.0f);
    if (from <= -180) from += 360;
    if (from > 180) from -= 360;
    float total = Speed > 0 ? std::fabs(goal - from) / Speed : 0;
    // The division by total is reached only when total is above zero. A Speed of zero skips the
    // loop and jumps straight to the goal.
    for (float t = total; t > 0; t -= Time::DeltaTime()) {
      GetTransform().SetRotation(from + (goal - from) * (1 - t / total));
      co_await NextFrame();
    }
    // The last frame rarely lands exactly on the goal, so it is set outright and errors do not
    // build up.
    GetTransform().SetRotation(goal);
    // A swing of no length still waits a frame: the routine never spins in place.
    if (total <= 0) co_await NextFrame();
    goal = -goal;
  }
}

// ---------------------------------------------------------------- moving prop

void VkMovingProp::StartLevel() {
  VkAnimatedProp::StartLevel();
  // Taken when the level starts: this is the place the prop returns to at each loop.
  _originalPosition = GetTransform().LocalPosition();
  StartRoutine(WalkAsync());
}

// Sets only the direction, from the sign of the horizontal scale, so a mirrored prop walks the
// other way. The routine begun by StartLevel does the moving.
void VkMovingProp::Walk() { _direction = GetTransform().LocalScale().x < 0 ? -1 : 1; }

Routine VkMovingProp::WalkAsync() {
  while (true) {
    if (_direction != 0) {
      float step = Speed * Time::DeltaTime() * static_cast<float>(_direction);
      // The distance walked, whichever way: a prop facing left loops too.
      _distance += std::fabs(step);
      // The step that would pass the limit is not taken: the prop goes back to its origin and the
      // count restarts at zero.
      if (_distance > DistanceBeforeLoop) {
        GetTransform().SetLocalPosition(_originalPosition);
        _distance = 0;
      } else {
        GetTransform().Translate(Vec3(GetTransform().Right() * step, 0));
      }
    }
    co_await NextFrame();
  }
}

// ---------------------------------------------------------------- incubator

const int VkIncubator::IDLE = ::Animator::StringToHash("IDLE");
const int VkIncubator::WALK = ::Animator::StringToHash("WALK");

// The animator is enabled before the trigger is set, so the character also responds if its
// animator was switched off.
void VkIncubator::PlayCharacterAnimation() {
  if (::Animator* a = _character.Get()) {
    a->SetEnabled(true);
    a->SetTrigger(WALK);
  }
}

void VkIncubator::PlayCharacterIdle() {
  if (::Animator* a = _character.Get()) {
    a->SetEnabled(true);
    a->SetTrigger(IDLE);
  }
}

void VkIncubator::StartCables() {
  for (auto& cable : _cables)
    if (auto* c = cable.Get()) c->Play();
}

void VkIncubator::StopCables() {
  for (auto& cable : _cables)
    if (auto* c = cable.Get()) c->Stop();
}

void VkIncubator::Charge() { _chargeRoutine.Start(ChargeAsync()); }

// An index outside the list, or an empty entry, is ignored.
void VkIncubator::PlayBubbles(int pIndex) {
  if (pIndex >= 0 && pIndex < static_cast<int>(_bubbles.size()))
    if (VkBubble* bubble = _bubbles[static_cast<size_t>(pIndex)].Get()) bubble->Play();
}

// Raises the charge sound's pitch evenly from _pitchMin to _pitchMax while the engine sound plays;
// at half the duration it is midway between the two. The sources are fetched again after each wait
// in case they have gone.
Routine VkIncubator::ChargeAsync() {
  if (AudioSource* charge = _chargeSfx.Get()) {
    charge->SetPitch(_pitchMin);
    charge->Play();
  }
  if (AudioSource* engine = _engineSfx.Get()) engine->Play();
  // A duration of zero or less skips the loop, and with it the division.
  for (float t = 0; t < _chargeDuration; t += Time::DeltaTime()) {
    if (AudioSource* charge = _chargeSfx.Get())
      charge->SetPitch(_pitchMin + (_pitchMax - _pitchMin) * (t / _chargeDuration));
    co_await NextFrame();
  }
  // The loop ends just short of the top pitch, so it is set exactly and held for one frame before
  // both sounds stop.
  if (AudioSource* charge = _chargeSfx.Get()) charge->SetPitch(_pitchMax);
  co_await NextFrame();
  if (AudioSource* charge = _chargeSfx.Get()) charge->Stop();
  if (AudioSource* engine = _engineSfx.Get()) engine->Stop();
}

void VkBubble::Awake() {
  _particles = GetComponent<ParticleSystem>();
  _sfx = GetComponent<AudioSource>();
}

void VkBubble::Play() {
  if (ParticleSystem* p = _particles.Get()) p->Play();
  if (AudioSource* s = _sfx.Get()) {
    // A new pitch for each play keeps repeated bubbles from sounding identical.
    s->SetPitch(VkRandomPitch::Draw());
    s->Play();
  }
}

// ---------------------------------------------------------------- self-running props

void VkTanslatingProp::Start() {
  _position = GetTransform().Position();
  StartRoutine(ScrollAsync());
}

// Writes the whole stored position, so the y and z saved in Start override any other movement of
// the prop.
void VkTanslatingProp::SetX(float pX) {
  _position.x = pX;
  GetTransform().SetPosition(_position);
}

Routine VkTanslatingProp::ScrollAsync() {
  // The time left is the share of the span still ahead. From 0 to 100 in 8 seconds, a prop at 25
  // has 6 seconds left, and the loop's first step gives 25 again. The clamp makes a prop standing
  // before _from start at _from, and one beyond _to go straight to _to.
  float span = _to - _from;
  // The first leg runs on from where the prop stands, at the speed of the full legs.
  float t = span != 0 ? _duration * std::clamp((_to - _position.x) / span, 0.0f, 1.0f) : 0;
  while (true) {
    for (; t > 0; t -= Time::DeltaTime()) {
      SetX(_from + span * (1 - t / _duration));
      co_await NextFrame();
    }
    SetX(_to);
    // Later legs take the full duration and begin again at _from. Without a positive duration the
    // inner loop never waits, so the frame is waited below.
    t = _duration;
    if (_duration <= 0) co_await NextFrame();
  }
}

void VkUpDownProp::Update() {
  GameObject* g = _transform.Get();
  if (!g) return;
  Transform* t = &g->GetTransform();
  // The cycle restarts once the time has passed the duration, so the curve needs equal ends for a
  // smooth loop.
  if (_time > _duration) _time = 0;
  float k = _duration > 0 ? std::clamp(_time / _duration, 0.0f, 1.0f) : 0;
  float curve = _animationCurve.Evaluate(k);
  Vec3 p = t->LocalPosition();
  // Only the local y changes. The curve's value is not clamped, so a curve that goes above 1 or
  // below 0 carries the prop past _yMax or _yMin.
  p.y = _yMin + (_yMax - _yMin) * curve;
  t->SetLocalPosition(p);
  _time += Time::DeltaTime();
}

void VkSpeedwalk::PlaySpeedwalk() {
  if (AudioSource* s = _speedWalkSfx.Get()) s->Play();
}
void VkSpeedwalk::StopSpeedwalk() {
  if (AudioSource* s = _speedWalkSfx.Get()) s->Stop();
}
// Each arm has its own source, picked by index; an index out of range does nothing.
void VkSpeedwalk::PlayArm(int pIndex) {
  if (pIndex >= 0 && pIndex < static_cast<int>(_armSfxs.size()))
    if (AudioSource* s = _armSfxs[static_cast<size_t>(pIndex)].Get()) s->Play();
}
void VkSpeedwalk::StopArm(int pIndex) {
  if (pIndex >= 0 && pIndex < static_cast<int>(_armSfxs.size()))
    if (AudioSource* s = _armSfxs[static_cast<size_t>(pIndex)].Get()) s->Stop();
}

// The image, sound and scale animation are independent, so a star lacking one of them still shows
// the others.
void VkStarDisplay::Show() {
  if (Image* image = _starImage.Get()) image->Sprite = _fullStarSprite;
  if (AudioSource* sfx = _starSfx.Get()) {
    sfx->SetPitch(VkRandomPitch::Draw());
    sfx->Play();
  }
  if (auto* scale = _animatedScale.Get()) scale->Animate();
}

VK_REGISTER_TYPE(VkAnimatedProp);
VK_REGISTER_TYPE(VkRotatingProp);
VK_REGISTER_TYPE(VkMovingProp);
VK_REGISTER_TYPE(VkIncubator);
VK_REGISTER_TYPE(VkBubble);
VK_REGISTER_TYPE(VkTanslatingProp);
VK_REGISTER_TYPE(VkUpDownProp);
VK_REGISTER_TYPE(VkSpeedwalk);
VK_REGISTER_TYPE(VkStarDisplay);
VK_REGISTER_METHOD(VkMovingProp, Walk);
VK_REGISTER_METHOD(VkMovingProp, Stop);
VK_REGISTER_METHOD(VkIncubator, PlayCharacterAnimation);
VK_REGISTER_METHOD(VkIncubator, PlayCharacterIdle);
VK_REGISTER_METHOD(VkIncubator, StartCables);
VK_REGISTER_METHOD(VkIncubator, StopCables);
VK_REGISTER_METHOD(VkIncubator, Charge);
VK_REGISTER_METHOD(VkIncubator, PlayBubbles);
VK_REGISTER_METHOD(VkSpeedwalk, PlaySpeedwalk);
VK_REGISTER_METHOD(VkSpeedwalk, StopSpeedwalk);
VK_REGISTER_METHOD(VkSpeedwalk, PlayArm);
VK_REGISTER_METHOD(VkSpeedwalk, StopArm);
