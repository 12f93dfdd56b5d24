/*
 * Raises the global time scale one bonus at a time and plays a blinking alarm for each raise.
 * StartGameMode has to come first: it fetches the camera's filter and opens the gate that SpeedUp
 * checks. SpeedUp sets scale and pitch at once, then leaves the blinks and the callback to the
 * alarm routine. StopGameMode closes the gate and undoes the alarm and the pitch, but not the time
 * scale.
 */
#include "game/levels/VkTimeAttackGameMode.h"

#include <algorithm>

#include "engine/game/MnTime.h"
#include "game/characters/look/VkCamera.h"
#include "game/characters/look/VkColorFilter.h"
#include "game/core/audio/VkMusicManager.h"
#include "game/core/flow/VkGameManager.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"

using MorvinEngine::Game::MnTime;

namespace {
// Float steps (1 + 5 * 0.1) land a hair off the maximum.
constexpr float SCALE_EPSILON = 1e-4f;

void SetSongPitch(float pPitch) {
  VkMusicManager* music = VkMusicManager::Instance();
  if (AudioSource* song = music ? music->CurrentSong() : nullptr) song->SetPitch(pPitch);
}
}  // namespace

void VkTimeAttackGameMode::Awake() {
  ShowAlert(false);
  _canEnablePostFx = true;
}

// The time scale is global and would outlive this component, so it goes back to 1 here.
void VkTimeAttackGameMode::OnDestroy() { MnTime::SetTimeScale(1); }

// Needs a live game manager; without a camera the alarm runs with no tint.
void VkTimeAttackGameMode::StartGameMode() {
  _canAlarm = true;
  VkCamera* camera = VkGameManager::Instance()->Camera();
  _alertPostFx = camera ? camera->AlertPostFx : Ref<VkColorFilter>();
  if (VkColorFilter* filter = _alertPostFx.Get()) filter->SetEnabled(false);
}

void VkTimeAttackGameMode::SpeedUp(std::function<void()> pCallback) {
  if (!_canAlarm) return;
  if (_reachedMax) {
    if (pCallback) pCallback();
    return;
  }
  // A maximum under 1 keeps the scale at 1 (and counts as reached).
  float scale = Mathf::Clamp(MnTime::TimeScale() + BonusTimeScale, 1.0f, TimeScaleMax);
  if (scale >= TimeScaleMax - SCALE_EPSILON) scale = std::max(1.0f, TimeScaleMax);
  MnTime::SetTimeScale(scale);
  // The step that reaches the maximum still plays its alarm; later calls run their callback at
  // once.
  _reachedMax = scale >= TimeScaleMax - SCALE_EPSILON;
  // With no room above 1 the song keeps its pitch.
  float range = TimeScaleMax - 1;
  // The pitch covers the same share of its range as the scale: with TimeScaleMax 1.5 and PitchMax
  // 1.2, a scale of 1.1 is 0.2 of the way and gives 1.04.
  SetSongPitch(range > 0 ? Mathf::Lerp(1, PitchMax, (scale - 1) / range) : 1);
  _speedUpCoroutine.Start(AlarmAsync(std::move(pCallback)));
}

void VkTimeAttackGameMode::StopGameMode() {
  _canAlarm = false;
  _speedUpCoroutine.Stop();
  if (AudioSource* alarm = AlarmSoundFx.Get()) alarm->SetLoop(false);
  // The stopped routine no longer reaches its own ShowAlert(false), nor its callback.
  ShowAlert(false);
  SetSongPitch(1);
}

void VkTimeAttackGameMode::ShowAlert(bool pValue) {
  if (GameObject* panel = AlertPanel.Get())
    if (GameObject* parent = panel->Parent()) parent->SetActive(pValue);
  if (VkColorFilter* filter = _alertPostFx.Get()) filter->SetEnabled(pValue && _canEnablePostFx);
}

void VkTimeAttackGameMode::Step(bool pToAlert, float pT) {
  // The way back runs the same blend in reverse: pT 0.25 gives t 0.75.
  float t = pToAlert ? pT : 1 - pT;
  if (VkColorFilter* filter = _alertPostFx.Get()) filter->FilterColor = Color::Lerp(Color::White(), AlertColor, t);
  if (GameObject* panel = AlertPanel.Get()) {
    Vec3 scale = Vec3::Lerp(ScaleMin, ScaleMax, t);
    panel->GetTransform().SetLocalScale(Vec2(scale.x, scale.y));
  }
}

// Inner routines would outlive a restart of this one: the blinks run inline.
Routine VkTimeAttackGameMode::AlarmAsync(std::function<void()> pCallback) {
  ShowAlert(true);
  if (VkColorFilter* filter = _alertPostFx.Get()) filter->FilterColor = Color::White();
  for (int i = 0; i < NbBlinks; ++i) {
    if (AudioSource* alarm = AlarmSoundFx.Get()) alarm->Play();
    for (bool toAlert : {true, false}) {
      for (float remaining = BlinkDuration; remaining > 0;) {
        co_await NextFrame();
        remaining -= Time::DeltaTime();
        Step(toAlert, BlinkDuration > 0 ? 1 - std::max(0.0f, remaining) / BlinkDuration : 1);
      }
      // Lands exactly on the end state, also when BlinkDuration is 0 and the loop above never
      // runs.
      Step(toAlert, 1);
      co_await WaitForSeconds(Interval);
    }
  }
  ShowAlert(false);
  if (pCallback) pCallback();
}

VK_REGISTER_TYPE(VkTimeAttackGameMode);
