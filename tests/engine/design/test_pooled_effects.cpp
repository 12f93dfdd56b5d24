/*
 * Checks that a pooled particle effect switches its object off once its duration has passed in
 * scaled time, and that a pooled sound whose source was never started goes back in its first
 * frame.
 */
#include "Harness.h"
#include "engine/design/MnPooledFx.h"
#include "engine/design/MnPooledSfx.h"

using namespace MorvinEngine::Design;

TEST(PooledEffects, FxReturnsAfterItsDurationOnScaledTime) {
  Harness h(0.05);
  // A negative override falls back to the particle system's own Duration of 2.
  for (auto [overrideDuration, expected] : {std::pair{0.5f, 0.5f}, std::pair{-1.0f, 2.0f}}) {
    auto* g = GameObject::Create("Fx");
    auto* ps = g->AddComponent<ParticleSystem>();
    ps->Duration = 2;
    auto* fx = g->AddComponent<MnPooledFx>();
    fx->Fx = Ref<ParticleSystem>(ps);
    fx->OverrideDuration = overrideDuration;
    fx->Play();
    // Stops 0.1 s short of the end, then goes 0.1 s past it: 1.9 s and 2.1 s for the second pair.
    h.StepSeconds(expected - 0.1);
    EXPECT_TRUE(g->ActiveSelf()) << overrideDuration;
    h.StepSeconds(0.2);
    EXPECT_FALSE(g->ActiveSelf()) << overrideDuration;
  }
  // Paused: the countdown waits.
  auto* g = GameObject::Create("Fx");
  auto* fx = g->AddComponent<MnPooledFx>();
  fx->OverrideDuration = 0.2f;
  fx->Play();
  Time::SetTimeScale(0);
  h.StepSeconds(1);
  EXPECT_TRUE(g->ActiveSelf());
  Time::SetTimeScale(1);
  h.StepSeconds(0.5);
  EXPECT_FALSE(g->ActiveSelf());
}

TEST(PooledEffects, SfxNotStartedReturnsAtItsFirstFrame) {
  Harness h;
  auto* g = GameObject::Create("Sfx");
  auto* src = g->AddComponent<AudioSource>();
  auto* sfx = g->AddComponent<MnPooledSfx>();
  sfx->Sfx = Ref<AudioSource>(src);
  h.Step();
  EXPECT_FALSE(g->ActiveSelf());
}
