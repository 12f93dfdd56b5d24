/*
 * Checks that the components listed in VkPostFxs are switched by the graphics settings' event, and
 * that destroying the host removes its handler. Particle systems serve as the effects.
 */
#include "Harness.h"
#include "game/core/fx/VkPostFxs.h"
#include "game/core/settings/VkGraphicSettings.h"
#include "platform/render/ParticleSystem.h"

TEST(PostFxs, EffectsFollowTheGraphicsSettingAndStopFollowingOnceDestroyed) {
  Harness h;
  auto* camera = GameObject::Create("Camera");
  auto* bloom = camera->AddComponent<ParticleSystem>();
  auto* grain = camera->AddComponent<ParticleSystem>();
  auto* host = GameObject::Create("PostFxs");
  auto* fxs = host->AddComponent<VkPostFxs>();
  // The empty entry stands in the middle, so the third is only reached if the gap is skipped.
  fxs->_postFxs = {Ref<Component>(bloom), Ref<Component>(), Ref<Component>(grain)};
  // Taken before the first step, which is when the handler is added, so the count must return to
  // this number.
  size_t before = VkGraphicSettings::OnEnablePostFxs.Count();
  h.Step();
  // The option reads off: the effects go off at the start.
  EXPECT_FALSE(bloom->Enabled());
  EXPECT_FALSE(grain->Enabled());

  VkGraphicSettings::OnEnablePostFxs(true);
  EXPECT_TRUE(bloom->Enabled());
  EXPECT_TRUE(grain->Enabled());
  VkGraphicSettings().Apply();
  EXPECT_FALSE(bloom->Enabled());
  EXPECT_FALSE(grain->Enabled());

  Destroy(host);
  h.Step();
  EXPECT_EQ(VkGraphicSettings::OnEnablePostFxs.Count(), before);
  // A handler left behind would switch the bloom on again here.
  VkGraphicSettings::OnEnablePostFxs(true);
  EXPECT_FALSE(bloom->Enabled());
}
