/*
 * Runs a repeating round: deal, count down while the cannons turn, freeze everyone, shoot the
 * losers, pause, and start again until at most one fighter is left. UpdateGameModeAsync drives the
 * countdown and ResolveAsync the shots, while the derived mode decides through Deal and
 * LostCountdown what is handed out and who lost. Resolving must finish before the next deal,
 * because it unfreezes the survivors and clears what they held. The ball and slot lists are
 * members reused from round to round.
 */
#include "game/versus/modes/VkVersusCountdownMode.h"

#include <algorithm>
#include <string>

#include "game/characters/VkPlayer.h"
#include "game/characters/weapons/VkPlayerBullet.h"
#include "platform/core/Time.h"

namespace {
float Lerp(float pA, float pB, float pT) {
  // Clamping keeps the cannons between their two angles even when a caller's ratio goes past 1 or
  // below 0.
  pT = std::clamp(pT, 0.0f, 1.0f);
  return pA + (pB - pA) * pT;
}

void PlayAtRandomPitch(AudioSource* pSource) {
  if (!pSource) return;
  // A slight change of pitch keeps a sound repeated at each tick from seeming mechanical.
  pSource->SetPitch(Random::Range(0.9f, 1.1f));
  pSource->Play();
}

AudioSource* MovingSfx(const Ref<VkMultiplayerCannon>& pCannon) {
  VkMultiplayerCannon* cannon = pCannon.Get();
  return cannon ? cannon->CannonMovingSfx.Get() : nullptr;
}
}  // namespace

void VkVersusCountdownMode::ResetCountdown() {
  // The label starts switched off, so it is readied here to take the counts before it shows.
  if (auto* label = _animatedText.Get()) label->Init();
  HideLabel();
  RotateCannons(_rotationMin);
}

void VkVersusCountdownMode::StartCycle() { _cycle.Start(UpdateGameModeAsync(), true); }

void VkVersusCountdownMode::HideLabel() {
  if (auto* label = _animatedText.Get()) label->GetGameObject()->SetActive(false);
}

void VkVersusCountdownMode::RotateCannons(float pRotationZ) {
  if (VkMultiplayerCannon* left = _leftCannon.Get()) left->Rotate(pRotationZ);
  if (VkMultiplayerCannon* right = _rightCannon.Get()) right->Rotate(pRotationZ);
}

void VkVersusCountdownMode::ShowCount(int pCount) {
  if (auto* label = _animatedText.Get()) label->UpdateText(std::to_string(pCount), true);
}

void VkVersusCountdownMode::BeginCountdown() {
  PlayAtRandomPitch(MovingSfx(_leftCannon));
  PlayAtRandomPitch(MovingSfx(_rightCannon));
}

// pT is the share of time remaining, not elapsed, hence the swapped bounds: 1 gives _rotationMin
// at the start, and the angle nears _rotationMax as pT falls to 0.
void VkVersusCountdownMode::CountdownProgress(float pT) { RotateCannons(Lerp(_rotationMax, _rotationMin, pT)); }

void VkVersusCountdownMode::CountdownTick() { BeginCountdown(); }

Routine VkVersusCountdownMode::CountdownOverAsync() {
  for (AudioSource* sfx : {MovingSfx(_leftCannon), MovingSfx(_rightCannon)})
    if (sfx) sfx->Stop();
  co_await WaitForSeconds(_shotDelay);
}

void VkVersusCountdownMode::FreezeEveryone() {
  for (int slot : AvailablePlayers()) {
    VkPlayer* player = PresentPlayer(slot);
    if (!player) continue;
    player->Freeze(false, nullptr);
    if (VkBot* bot = Bot(slot)) bot->Freeze();
  }
  // Bullets are called off after the fighters and bots are frozen, so nobody can fire a new one
  // behind this call.
  if (!VkPlayerBullet::OnNeedDeactivation.Empty()) VkPlayerBullet::OnNeedDeactivation.Invoke();
}

Routine VkVersusCountdownMode::UpdateGameModeAsync() {
  for (;;) {
    // Checked before dealing, so a round that is already decided hands out nothing and ends the
    // cycle.
    if (AvailablePlayers().size() <= 1) co_return;
    Deal();
    ++_countdowns;

    float remaining = _duration;
    float tick = 1;
    int counter = static_cast<int>(_duration);
    BeginCountdown();
    // The pitch climbs with every count played, so each countdown has to bring it back to its
    // start.
    if (AudioSource* sfx = _countDown.Get()) sfx->SetPitch(_startingPitch);
    while (remaining > 0) {
      // Guards the division, though a duration of 0 skips the loop altogether and goes straight to
      // the shots.
      CountdownProgress(_duration > 0 ? remaining / _duration : 0);
      float dt = static_cast<float>(Time::DeltaTime());
      remaining -= dt;
      tick -= dt;
      if (tick <= 0) {
        CountdownTick();
        --counter;
        tick = 1;
        // Only the last counts are shown and heard. With a duration of 10 the counter starts at
        // 10, and the seventh tick brings it to 3, which switches the label on.
        if (counter <= 3) {
          auto* label = _animatedText.Get();
          if (counter == 3 && label) {
            // The label must stay on from 3 onwards, so its switching off is held back here and
            // allowed again just before the 0.
            label->SetDeactivateOnEnd(false);
            label->GetGameObject()->SetActive(true);
          }
          ShowCount(counter);
          if (AudioSource* sfx = _countDown.Get()) {
            sfx->Play();
            sfx->SetPitch(sfx->Pitch() + _pitchToAdd);
          }
        }
      }
      co_await NextFrame();
    }
    if (auto* label = _animatedText.Get()) label->SetDeactivateOnEnd(true);
    ShowCount(0);
    if (AudioSource* sfx = _countDown.Get()) {
      sfx->SetPitch(sfx->Pitch() + _pitchToAdd);
      sfx->Play();
    }
    co_await CountdownOverAsync();

    // Everyone is frozen before the losers are picked, so no late hit can change the result while
    // the balls fly.
    FreezeEveryone();
    co_await ResolveAsync();
  }
}

Routine VkVersusCountdownMode::ResolveAsync() {
  BeforeResolve();
  _balls.clear();
  for (VkMultiplayerCannon* cannon : {_leftCannon.Get(), _rightCannon.Get()})
    if (cannon) cannon->Reset();
  int shots = 0;
  for (int slot = 0; slot < NB_SLOTS; ++slot) {
    if (!LostCountdown(slot)) continue;
    // The cannons take turns by loser, not by slot: losers in slots 0, 2 and 3 are shot from the
    // left, the right and the left. The count advances even when a cannon is missing, so the other
    // keeps its own share.
    VkMultiplayerCannon* cannon = (shots % 2 == 0 ? _leftCannon : _rightCannon).Get();
    ++shots;
    if (!cannon) continue;
    if (VkMultiplayerCannonball* ball = cannon->Shoot(PresentPlayer(slot), _shotDuration)) _balls.push_back(ball);
  }

  float remaining = _shotDuration;
  while (remaining > 0) {
    // Balls are placed by elapsed time, starting at 0, so they all fly in step whatever the frame
    // rate.
    for (VkMultiplayerCannonball* ball : _balls) ball->ComputePosition(_shotDuration - remaining);
    remaining -= static_cast<float>(Time::DeltaTime());
    co_await NextFrame();
  }
  // A kill reports its death at once, so the fighters the balls kill leave the list here.
  _exploding.assign(_balls.begin(), _balls.end());
  // _balls is emptied before the blasts, so whatever a death sets off finds no ball still in
  // flight.
  _balls.clear();
  for (VkMultiplayerCannonball* ball : _exploding) ball->Explode();
  _exploding.clear();

  // Walks a copy taken after the blasts: the dead are already out of it, and a change to the
  // living fighters during the loop cannot disturb it.
  _resolved.assign(AvailablePlayers().begin(), AvailablePlayers().end());
  for (int slot : _resolved) {
    VkPlayer* player = PresentPlayer(slot);
    if (!player || player->IsGhost()) continue;
    player->UnFreeze();
    if (VkBot* bot = Bot(slot)) {
      bot->ShouldAvoidPlayers = true;
      bot->CanShoot = true;
      bot->UnFreeze();
    }
    // Wipes the result of this countdown, so the next deal starts with empty hands.
    ClearHolder(slot);
  }
  HideLabel();

  remaining = _intervalDelay;
  while (remaining > 0) {
    RotateCannons(Lerp(_rotationMin, _rotationMax, _shotDuration > 0 ? remaining / _shotDuration : 0));
    remaining -= static_cast<float>(Time::DeltaTime());
    co_await NextFrame();
  }
}

std::vector<int>& VkVersusCountdownMode::SlotsLeftToDeal() {
  // Hands out a working copy that the caller may erase from, as a deal by random draw does,
  // without touching the list of living fighters. The next call overwrites it, so the reference
  // should not be kept.
  _dealt.assign(AvailablePlayers().begin(), AvailablePlayers().end());
  return _dealt;
}
