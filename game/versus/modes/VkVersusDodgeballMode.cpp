#include "game/versus/modes/VkVersusDodgeballMode.h"

#include <algorithm>

#include "game/bots/VkBotLoops.h"
#include "game/bots/VkBotObjectives.h"
#include "game/characters/VkPlayer.h"
#include "game/core/audio/VkSfxPlayers.h"
#include "game/versus/VkMultiHelper.h"
#include "game/versus/VkVersusPlayer.h"
#include "platform/core/Time.h"

int VkVersusDodgeballMode::VerticalDirection(int pHeightIndex, int pPositionsCount) {
  int d = 2 * pHeightIndex - pPositionsCount;
  return d > 0 ? 1 : d < 0 ? -1 : 0;
}

void VkVersusDodgeballMode::PlaceCannon(VkDodgeballCannon* pCannon, float pY) {
  if (!pCannon) return;
  Transform& t = pCannon->GetTransform();
  Vec3 p = t.LocalPosition();
  t.SetLocalPosition(Vec3(p.x, pY, p.z));
}

void VkVersusDodgeballMode::SetLegs(const std::vector<Ref<SpriteRenderer>>& pLegs, float pHeight) {
  // Stilts hang from the cannon: their height is their scale.
  for (int i = 0; i < LEGS_COUNT && i < static_cast<int>(pLegs.size()); ++i)
    if (SpriteRenderer* leg = pLegs[static_cast<size_t>(i)].Get()) {
      Transform& t = leg->GetTransform();
      t.SetLocalScale(Vec2(t.LocalScale().x, pHeight));
    }
}

void VkVersusDodgeballMode::PlayAll(const std::vector<Ref<AudioSource>>& pSources) {
  for (const Ref<AudioSource>& s : pSources)
    if (AudioSource* source = s.Get()) {
      source->SetPitch(VkRandomPitch::Draw());
      source->Play();
    }
}

void VkVersusDodgeballMode::PreInit() {
  _shotByBall.fill(false);
  _positionsCount = std::max(static_cast<int>(std::min(_yPositions.size(), _legsHeights.size())) - 1, 0);
  if (_yPositions.empty() || _legsHeights.empty()) return;
  PlaceCannon(_leftCannon.Get(), _yPositions[0]);
  PlaceCannon(_rightCannon.Get(), _yPositions[static_cast<size_t>(_positionsCount)]);
  SetLegs(_leftLegs, _legsHeights[0]);
  SetLegs(_rightLegs, _legsHeights[static_cast<size_t>(_positionsCount)]);
}

void VkVersusDodgeballMode::PostInit() {
  ArmStunGuns();
  _allObstacles.clear();
  if (MorvinEngine::Design::MnPool* pool = _dodgeballPool.Get())
    for (int i = 0; i < pool->StartCount; ++i)
      if (VkDodgeball* ball = pool->Get<VkDodgeball>(i)) _allObstacles.push_back(ball);
}

void VkVersusDodgeballMode::InitPlayer(VkPlayer* pPlayer) {
  if (pPlayer) InitStunnedPlayer(pPlayer);
}

void VkVersusDodgeballMode::StartLevel(std::vector<VkBot*>& pBots) {
  _isPlaying = true;
  StartBots<VkDodgeballLoop, VkSeekTargetObjective>(pBots);
  for (VkBot* bot : pBots)
    if (bot) bot->AllObstaclesToAvoid = &_allObstacles;
  _cycle.Start(ShootAsync(), true);
  StartInvisible();
}

void VkVersusDodgeballMode::End() {
  _cycle.Stop();
  _isPlaying = false;
}

void VkVersusDodgeballMode::SetWinner(int pPlayerIndex, int) {
  if (pPlayerIndex >= 0 && !ShotByBall(pPlayerIndex))
    SetWinnerAchievement(pPlayerIndex, E_Achievements::VersusFatalDodgeball);
}

void VkVersusDodgeballMode::OnPlayerTouchedByBall(VkPlayer* pPlayer) {
  int slot = pPlayer ? pPlayer->PlayerIndex() : -1;
  if (_isPlaying && slot >= 0 && slot < NB_SLOTS) _shotByBall[static_cast<size_t>(slot)] = true;
}

VkDodgeball* VkVersusDodgeballMode::Fire(VkDodgeballCannon* pCannon, int pVerticalDirection) {
  MorvinEngine::Design::MnPool* pool = _dodgeballPool.Get();
  VkDodgeball* ball = pool ? pool->Spawn<VkDodgeball>() : nullptr;
  if (!ball || !pCannon) return ball;
  ball->OnShootPlayer.Clear();
  ball->OnShootPlayer.Add(this, &VkVersusDodgeballMode::OnPlayerTouchedByBall);
  pCannon->Shoot(ball, pVerticalDirection);
  return ball;
}

Routine VkVersusDodgeballMode::ShootAsync() {
  const int n = _positionsCount;
  if (n < 1) co_return;
  for (;;) {
    const int c = _currentPosition;
    VkDodgeballCannon* left = _leftCannon.Get();
    VkDodgeballCannon* right = _rightCannon.Get();
    float leftTo = _yPositions[static_cast<size_t>(c)], rightTo = _yPositions[static_cast<size_t>(n - c)];
    float leftLegsTo = _legsHeights[static_cast<size_t>(c)], rightLegsTo = _legsHeights[static_cast<size_t>(n - c)];
    float leftFrom = left ? left->GetTransform().LocalPosition().y : leftTo;
    float rightFrom = right ? right->GetTransform().LocalPosition().y : rightTo;
    SpriteRenderer* leftLeg = _leftLegs.empty() ? nullptr : _leftLegs[0].Get();
    SpriteRenderer* rightLeg = _rightLegs.empty() ? nullptr : _rightLegs[0].Get();
    float leftLegsFrom = leftLeg ? leftLeg->GetTransform().LocalScale().y : leftLegsTo;
    float rightLegsFrom = rightLeg ? rightLeg->GetTransform().LocalScale().y : rightLegsTo;

    // 1. Move.
    PlayAll(_moveSfxs);
    for (float t = _shootFrequency; t > 0; t -= static_cast<float>(Time::DeltaTime())) {
      float f = _shootFrequency > 0 ? t / _shootFrequency : 0;
      PlaceCannon(_leftCannon.Get(), Mathf::Lerp(leftTo, leftFrom, f));
      PlaceCannon(_rightCannon.Get(), Mathf::Lerp(rightTo, rightFrom, f));
      SetLegs(_leftLegs, Mathf::Lerp(leftLegsTo, leftLegsFrom, f));
      SetLegs(_rightLegs, Mathf::Lerp(rightLegsTo, rightLegsFrom, f));
      co_await NextFrame();
    }
    PlaceCannon(_leftCannon.Get(), leftTo);
    PlaceCannon(_rightCannon.Get(), rightTo);
    SetLegs(_leftLegs, leftLegsTo);
    SetLegs(_rightLegs, rightLegsTo);
    PlayAll(_stopSfxs);
    co_await WaitForSeconds(_delay);

    // 3. Warning: a line sweeps across from each cannon.
    PlayAll(_alterSfxs);
    LineRenderer* lineL = _alterRenders.size() > 0 ? _alterRenders[0].Get() : nullptr;
    LineRenderer* lineR = _alterRenders.size() > 1 ? _alterRenders[1].Get() : nullptr;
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
      float b = Mathf::Lerp(_lineBorder, -_lineBorder, _delay > 0 ? t / _delay : 0);
      if ((lineL = _alterRenders.size() > 0 ? _alterRenders[0].Get() : nullptr)) lineL->SetPosition(1, Vec3(b, yL, 0));
      if ((lineR = _alterRenders.size() > 1 ? _alterRenders[1].Get() : nullptr)) lineR->SetPosition(1, Vec3(-b, yR, 0));
      co_await NextFrame();
    }
    if ((lineL = _alterRenders.size() > 0 ? _alterRenders[0].Get() : nullptr))
      lineL->SetPosition(1, Vec3(_lineBorder, yL, 0));
    if ((lineR = _alterRenders.size() > 1 ? _alterRenders[1].Get() : nullptr))
      lineR->SetPosition(1, Vec3(-_lineBorder, yR, 0));
    co_await WaitForSeconds(_delay);

    // 5. Fire, one ball from each side at mirrored heights.
    for (const Ref<LineRenderer>& l : _alterRenders)
      if (LineRenderer* line = l.Get()) line->SetEnabled(false);
    Fire(_leftCannon.Get(), VerticalDirection(c, n));
    Fire(_rightCannon.Get(), VerticalDirection(n - c, n));
    co_await WaitForSeconds(_delay);

    // 7. Next heights, back and forth without repeating the ends.
    int next = c + _sign;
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

VK_REGISTER_TYPE(VkVersusDodgeballMode);
