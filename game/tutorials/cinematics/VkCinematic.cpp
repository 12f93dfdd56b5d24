/*
 * Plays scripted steps as routines: StartCinematic waits out StartTime, then starts the step's own
 * DoCinematic. A fade first calls Prepare to find its target, then writes AlphaAt's value through
 * SetAlpha once a frame.
 */
#include "game/tutorials/cinematics/VkCinematic.h"

#include <algorithm>

#include "platform/core/Methods.h"
#include "platform/core/Time.h"

void VkCinematic::StartCinematic() { StartRoutine(Wait()); }

Routine VkCinematic::Wait() {
  co_await WaitForSeconds(StartTime);
  StartRoutine(DoCinematic());
}

Routine VkActivateCinematic::DoCinematic() {
  if (GameObject* g = ObjectToActivate.Get()) g->SetActive(Activate);
  co_await NextFrame();
}

// Turns time left into progress: from 0 to 1 with 0.5 of 2 seconds left, t is 0.75 and so is the
// alpha.
float VkAlphaCinematic::AlphaAt(float pFrom, float pTo, float pLeft, float pDuration) {
  // No duration (or none left) is the fade's end, never a division by zero.
  float t = pDuration > 0 ? std::clamp(1 - pLeft / pDuration, 0.0f, 1.0f) : 1.0f;
  return pFrom + (pTo - pFrom) * t;
}

Routine VkAlphaCinematic::DoCinematic() {
  // Without a target the fade ends before touching anything.
  if (!Prepare()) co_return;
  if (Duration > 0) {
    for (float t = Duration; t >= 0; t -= Time::DeltaTime()) {
      SetAlpha(AlphaAt(From, To, t, Duration));
      co_await NextFrame();
    }
  }
  // The last frame of the loop can fall short of the end, so To is written exactly here.
  SetAlpha(To);
}

bool VkCanvasGroupAlphaColorCinematic::Prepare() {
  if (!CanvasGroup) CanvasGroup = Ref<::CanvasGroup>(GetComponent<::CanvasGroup>());
  return static_cast<bool>(CanvasGroup);
}

void VkCanvasGroupAlphaColorCinematic::SetAlpha(float pAlpha) {
  if (::CanvasGroup* g = CanvasGroup.Get()) g->Alpha = pAlpha;
}

void VkCinematicStarter::Start() {
  for (auto& step : Cinematics)
    if (VkCinematic* c = step.Get()) c->StartCinematic();
}

VK_REGISTER_TYPE(VkActivateCinematic);
VK_REGISTER_TYPE(VkImageAlphaColorCinematic);
VK_REGISTER_TYPE(VkTextAlphaColorCinematic);
VK_REGISTER_TYPE(VkCanvasGroupAlphaColorCinematic);
VK_REGISTER_TYPE(VkCinematicStarter);
VK_REGISTER_METHOD(VkCinematic, StartCinematic);
