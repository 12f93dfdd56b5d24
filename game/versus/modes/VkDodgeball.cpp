/*
 * Moves balls in physics steps and runs the two cannons in one endless coroutine. PlaceAtEnds has
 * to come before CycleAsync, because it sets _positionsCount, the highest usable height index, and
 * the cycle ends at once while that is 0. Each round stores a move's start and targets in _move,
 * blends between them, sweeps the warning lines, then takes two balls from the pool and has the
 * cannons launch them. A ball switches itself off at its first victim, at the far wall or outside
 * the arena.
 */
#include "game/versus/modes/VkDodgeball.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/bots/VkBot.h"
#include "game/characters/VkPlayer.h"
#include "game/core/audio/VkSfxPlayers.h"
#include "game/core/fx/VkFxManager.h"
#include "game/core/fx/VkPooledFx.h"
#include "game/core/settings/VkSettings.h"
#include "game/core/utils/VkMath.h"
#include "game/versus/modes/VkHazardHits.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics2D.h"

namespace {
// Past the walls for sure: a ball that missed them is gone all the same.
constexpr float kOutOfArena = 8;

void PlayImpact(Vec3 pAt, Color pColor) {
  if (VkFxManager* fx = VkFxManager::Instance())
    if (VkPooledFx* impact = VkFxManager::Spawn(fx->RangeImpactFxs, pAt)) {
      impact->ApplyColor(pColor);
      impact->Play();
    }
}
}  // namespace

void VkDodgeball::Shoot(Vec3 pPosition, int pDirection, int pVerticalDirection) {
  GetTransform().SetPosition(pPosition);
  _direction = pDirection;
  _verticalDirection = pVerticalDirection;
  _isActive = true;
  // Cleared after the ball is placed, or a reused ball would draw a streak from where it last was.
  if (TrailRenderer* trail = _trailRenderer.Get()) trail->Clear();
  // The spin is opposite in sign to the flight: at a rotating speed of 360, a ball going right (1)
  // gets -360 and one going left gets 360.
  if (VkRotatingObject* spinner = _rotatingObject.Get())
    spinner->Speed = _rotatingSpeed * static_cast<float>(-pDirection);
}

void VkDodgeball::Deactivate() {
  _isActive = false;
  GetGameObject()->SetActive(false);
}

void VkDodgeball::FixedUpdate() {
  // The direction is 0 until the first Shoot, so a ball not yet fired stays put.
  if (_direction == 0) return;
  // Straight across: the vertical direction only tells the bots.
  GetTransform().Translate(Vec3(Time::FixedDeltaTime() * static_cast<float>(_direction) * _speed, 0, 0));
  if (_isActive && std::fabs(GetTransform().Position().x) > kOutOfArena) Deactivate();
}

void VkDodgeball::OnTriggerEnter2D(Collider2D* pCollider) {
  // One player at most: contacts of the same step after the first find it spent.
  if (!_isActive) return;
  VkPlayer* player = VkHazardVictim(pCollider);
  // A contact that yields no victim leaves the ball active and flying.
  if (!player) return;
  if (!_isCoop) {
    // Still blinking from a ball: it explodes without hurting.
    bool blinkingFromBall = player->DeathType() == E_DeathType::Dodgeball && !player->CanBeTouched();
    if (!blinkingFromBall) {
      OnShootPlayer.Invoke(player);
      VkHurtThroughInvincibility(player, E_DeathType::Dodgeball);
      PlayImpact(player->GetTransform().Position(), _attackColor);
    }
  } else {
    // Asked before Touch, which may change the answer. Touch itself is called either way, so only
    // the impact effect depends on this test.
    if (player->CanBeTouched()) PlayImpact(player->GetTransform().Position(), _attackColor);
    player->Touch(nullptr, 1, false, E_DeathType::Dodgeball, std::string());
  }
  // Played for any victim, even one still blinking that took no hurt.
  if (VkPooledFx* blast = VkFxManager::Spawn(_explosionPool, GetTransform().Position())) blast->Play();
  Deactivate();
}

void VkDodgeball::OnTriggerExit2D(Collider2D* pCollider) {
  VkSettings* settings = VkSettings::Instance();
  if (!_isActive || !pCollider || !settings ||
      !LayerMask::Contains(settings->WallLayerMask, pCollider->GetGameObject()->layer))
    return;
  // Only the far wall: the ball leaves its own side's wall as it is fired.
  float x = pCollider->GetTransform().Position().x;
  // The wall's side is compared with the flight: a ball going right (1) ignores a wall at x = -5,
  // whose sign is -1, and ends on leaving one at x = 5.
  if ((x > 0 ? 1 : -1) == _direction) Deactivate();
}

// Tests three circles, at the centre and _offset to either side, so the ball counts as wider than
// it is high: with radius and offset both 0.4 it reaches 0.8 sideways but 0.4 up and down.
bool VkDodgeball::Intersects(const VkBot& pBot) const {
  Vec2 p = Position();
  Vec2 bot = pBot.PlayerPosition().XY();
  for (Vec2 c : {p, p + Vec2(_offset, 0), p - Vec2(_offset, 0)})
    if (VkMath::CircleIntersects(bot, c, VkBot::PLAYER_RADIUS, _radius)) return true;
  return false;
}

void VkDodgeballCannon::Shoot(VkDodgeball* pDodgeball, int pVerticalDirection) {
  if (!pDodgeball) return;
  GameObject* muzzle = _shootTransform.Get();
  pDodgeball->Shoot(muzzle ? muzzle->GetTransform().Position() : GetTransform().Position(), _direction,
                    pVerticalDirection);
  if (AudioSource* sfx = _sfx.Get()) {
    sfx->SetPitch(VkRandomPitch::Draw());
    sfx->Play();
  }
  if (ParticleSystem* vfx = _vfx.Get()) vfx->Play();
}

// ---------------------------------------------------------------- the pair of cannons

int VkDodgeballCannons::VerticalDirection(int pHeightIndex, int pPositionsCount) {
  // pPositionsCount is the highest index, not the number of heights. With three heights it is 2,
  // and indices 0, 1, 2 give d = -2, 0, 2. Doubling the index avoids a fractional middle: with two
  // heights, d is -1 or 1 and neither counts as the middle.
  int d = 2 * pHeightIndex - pPositionsCount;
  return d > 0 ? 1 : d < 0 ? -1 : 0;
}

void VkDodgeballCannons::PlaceCannon(VkDodgeballCannon* pCannon, float pY) {
  if (!pCannon) return;
  Transform& t = pCannon->GetTransform();
  Vec3 p = t.LocalPosition();
  t.SetLocalPosition(Vec3(p.x, pY, p.z));
}

void VkDodgeballCannons::SetLegs(const std::vector<Ref<SpriteRenderer>>& pLegs, float pHeight) {
  // Stilts hang from the cannon: their height is their scale.
  for (int i = 0; i < LEGS_COUNT && i < static_cast<int>(pLegs.size()); ++i)
    if (SpriteRenderer* leg = pLegs[static_cast<size_t>(i)].Get()) {
      Transform& t = leg->GetTransform();
      t.SetLocalScale(Vec2(t.LocalScale().x, pHeight));
    }
}

void VkDodgeballCannons::PlayAll(const std::vector<Ref<AudioSource>>& pSources) {
  for (const Ref<AudioSource>& s : pSources)
    if (AudioSource* source = s.Get()) {
      source->SetPitch(VkRandomPitch::Draw());
      source->Play();
    }
}

LineRenderer* VkDodgeballCannons::Line(size_t pIndex) const {
  return pIndex < _alterRenders.size() ? _alterRenders[pIndex].Get() : nullptr;
}

void VkDodgeballCannons::PlaceAtEnds() {
  // The shorter list decides, so an index up to this value fits both: 3 heights with 2 stilt
  // heights give 1. The cast comes before the subtraction, so that an empty list gives -1, raised
  // to 0, and not a huge unsigned number.
  _positionsCount = std::max(static_cast<int>(std::min(_yPositions.size(), _legsHeights.size())) - 1, 0);
  if (_yPositions.empty() || _legsHeights.empty()) return;
  PlaceCannon(_leftCannon.Get(), _yPositions[0]);
  PlaceCannon(_rightCannon.Get(), _yPositions[static_cast<size_t>(_positionsCount)]);
  SetLegs(_leftLegs, _legsHeights[0]);
  SetLegs(_rightLegs, _legsHeights[static_cast<size_t>(_positionsCount)]);
}

// Needs both height lists filled, since even index 0 is read from them; CycleAsync makes sure by
// leaving when there are fewer than two heights.
void VkDodgeballCannons::BeginMove(int pIndex) {
  const int n = _positionsCount;
  const auto c = static_cast<size_t>(std::clamp(pIndex, 0, n));
  // The mirrored index: with n = 2, c = 0 sends the right cannon to 2, and c = 1 sends both to the
  // middle.
  const auto m = static_cast<size_t>(n) - c;
  VkDodgeballCannon* left = _leftCannon.Get();
  VkDodgeballCannon* right = _rightCannon.Get();
  // The first stilt stands for its side, because SetLegs gives both the same height.
  SpriteRenderer* leftLeg = _leftLegs.empty() ? nullptr : _leftLegs[0].Get();
  SpriteRenderer* rightLeg = _rightLegs.empty() ? nullptr : _rightLegs[0].Get();
  _move.leftTo = _yPositions[c];
  _move.rightTo = _yPositions[m];
  _move.leftLegsTo = _legsHeights[c];
  _move.rightLegsTo = _legsHeights[m];
  // Read from where the cannon stands, so a move begun after an interrupted one starts without a
  // jump.
  _move.leftFrom = left ? left->GetTransform().LocalPosition().y : _move.leftTo;
  _move.rightFrom = right ? right->GetTransform().LocalPosition().y : _move.rightTo;
  _move.leftLegsFrom = leftLeg ? leftLeg->GetTransform().LocalScale().y : _move.leftLegsTo;
  _move.rightLegsFrom = rightLeg ? rightLeg->GetTransform().LocalScale().y : _move.rightLegsTo;
  PlayAll(_moveSfxs);
}

void VkDodgeballCannons::ApplyMove(float pFraction) {
  // The target comes first because the fraction counts down: from 0.5 to 2, a fraction of 0.75
  // gives 0.875.
  PlaceCannon(_leftCannon.Get(), Mathf::Lerp(_move.leftTo, _move.leftFrom, pFraction));
  PlaceCannon(_rightCannon.Get(), Mathf::Lerp(_move.rightTo, _move.rightFrom, pFraction));
  SetLegs(_leftLegs, Mathf::Lerp(_move.leftLegsTo, _move.leftLegsFrom, pFraction));
  SetLegs(_rightLegs, Mathf::Lerp(_move.rightLegsTo, _move.rightLegsFrom, pFraction));
}

void VkDodgeballCannons::EndMove() {
  ApplyMove(0);
  PlayAll(_stopSfxs);
}

// A cycle stopped during its warning leaves the lines on until this is called.
void VkDodgeballCannons::HideWarnings() {
  for (const Ref<LineRenderer>& l : _alterRenders)
    if (LineRenderer* line = l.Get()) line->SetEnabled(false);
}

void VkDodgeballCannons::Fire(VkDodgeballCannon* pCannon, int pVerticalDirection) {
  MorvinEngine::Design::MnPool* pool = _dodgeballPool.Get();
  VkDodgeball* ball = pool ? pool->Spawn<VkDodgeball>() : nullptr;
  if (!ball || !pCannon) return;
  ball->SetExplosionPool(_explosionFxPool);
  // The hook runs before the cannon's Shoot, so an override sees the ball without its new position
  // and direction.
  OnBallFired(ball);
  pCannon->Shoot(ball, pVerticalDirection);
}

// Once under way it has no end of its own; whoever runs it has to stop it.
Routine VkDodgeballCannons::CycleAsync(float pMoveDuration) {
  const int n = _positionsCount;
  if (n < 1) co_return;
  for (;;) {
    // Held for the whole round, so the balls' vertical directions match the heights the cannons
    // moved to.
    const int c = _currentPosition;
    BeginMove(c);
    for (float t = pMoveDuration; t > 0; t -= static_cast<float>(Time::DeltaTime())) {
      ApplyMove(t / pMoveDuration);
      co_await NextFrame();
    }
    EndMove();
    co_await WaitForSeconds(_delay);

    // The warning: a line sweeps across from each cannon.
    PlayAll(_alterSfxs);
    LineRenderer* lineL = Line(0);
    LineRenderer* lineR = Line(1);
    float yL = lineL ? lineL->GetTransform().Position().y : 0;
    float yR = lineR ? lineR->GetTransform().Position().y : 0;
    for (LineRenderer* line : {lineL, lineR})
      if (line) {
        line->SetPositionCount(2);
        line->SetEnabled(true);
      }
    if (lineL) lineL->SetPosition(0, Vec3(-_lineBorder, yL, 0));
    if (lineR) lineR->SetPosition(0, Vec3(_lineBorder, yR, 0));
    for (float t = _delay; t > 0; t -= static_cast<float>(Time::DeltaTime())) {
      // The moving end crosses from the line's own side to the other: with a border of 5 and a
      // delay of 0.5, t = 0.5 gives -5, t = 0.25 gives 0, and the right line mirrors it.
      float b = Mathf::Lerp(_lineBorder, -_lineBorder, t / _delay);
      // Looked up again after each wait, since the line may be gone by then.
      if ((lineL = Line(0))) lineL->SetPosition(1, Vec3(b, yL, 0));
      if ((lineR = Line(1))) lineR->SetPosition(1, Vec3(-b, yR, 0));
      co_await NextFrame();
    }
    if ((lineL = Line(0))) lineL->SetPosition(1, Vec3(_lineBorder, yL, 0));
    if ((lineR = Line(1))) lineR->SetPosition(1, Vec3(-_lineBorder, yR, 0));
    co_await WaitForSeconds(_delay);

    // One ball from each side, at mirrored heights.
    HideWarnings();
    Fire(_leftCannon.Get(), VerticalDirection(c, n));
    Fire(_rightCannon.Get(), VerticalDirection(n - c, n));
    co_await WaitForSeconds(_delay);

    // Next heights, back and forth without repeating the ends.
    int next = c + _sign;
    // With n = 2, starting at 1 and going up, the rounds use 1, 2, 1, 0, 1, 2. With n = 1 they
    // alternate between 0 and 1.
    if (next > n) {
      next = n - 1;
      _sign = -1;
    } else if (next < 0) {
      next = 1;
      _sign = 1;
    }
    _currentPosition = std::clamp(next, 0, n);
  }
}

VK_REGISTER_TYPE(VkDodgeball);
VK_REGISTER_TYPE(VkDodgeballCannon);
