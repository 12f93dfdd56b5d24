/*
 * Checks how the match camera leans and shakes, how the field of view follows the screen's ratio,
 * and how shadows stay on the ground. Most tests build a small object tree in code, step the
 * harness so that the components run, and compare transforms with values worked out by hand. The
 * shake test uses the real camera template, and one shadow test calls LateUpdate directly to
 * compare its result bit by bit with the transform's own setters.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <vector>

#include "Harness.h"
#include "game/characters/look/VkCamera.h"
#include "game/characters/look/VkDynamicCamera.h"
#include "game/characters/look/VkShadow.h"
#include "game/characters/look/VkVCamAspectRatioFree.h"
#include "platform/core/Time.h"

using MorvinEngine::Game::VkVCamAspectRatioFree;

namespace {

// A rig with a maximum offset of 2 and a maximum rotation of 4, so a rotation target is twice the
// offset. The speeds are left to each test.
struct DynamicCameraTest : ::testing::Test {
  Harness h{0.02};
  GameObject* rig = GameObject::Create("Rig");
  VkDynamicCamera* camera = rig->AddComponent<VkDynamicCamera>();

  DynamicCameraTest() {
    camera->_translationXMax = 2;
    camera->_rotationZMax = 4;
  }
  std::vector<Transform*> FightersAt(std::vector<float> pXs) {
    std::vector<Transform*> out;
    for (float x : pXs) {
      auto* g = GameObject::Create("Fighter");
      // The height of 1 differs from the 4 that the table test gives the rig, so a camera that
      // also followed the fighters vertically would be noticed.
      g->GetTransform().SetPosition(Vec3(x, 1, 0));
      out.push_back(&g->GetTransform());
    }
    return out;
  }
};

TEST_F(DynamicCameraTest, TargetsLeanTowardTheFightersMeanUpToTheMaximum) {
  // At 0.02 seconds a step this makes a blend factor of 20, far past 1, so one step is enough to
  // arrive; the checks would fail if the blend overshot.
  camera->_translationSpeed = camera->_rotationSpeed = 1000;  // snaps to its targets
  // The offset is the mean x divided by the distance, times 2, kept within -2 and 2. Fighters at
  // -2 and 4 have a mean of 1, and 1 / 8 * 2 = 0.25; those at 10 and 14 have a mean of 12, past
  // the distance of 8, so they give 2. With a distance of 0 only the side matters: 1 gives the
  // full 2, and 0 gives none.
  const struct {
    const char* name;
    std::vector<float> xs;
    float distanceMax, offset;
  } cases[] = {
      {"a mean of 1 over 8", {-2, 4}, 8, 0.25f},
      {"beyond the distance: the maximum, never more", {10, 14}, 8, 2},
      {"left side", {-12}, 8, -2},
      {"a mean of 0 counts as right, with no offset", {-3, 3}, 8, 0},
      {"nobody to follow", {}, 8, 0},
      {"no usable distance: full offset, no division by zero", {1}, 0, 2},
      {"no usable distance, centred", {0}, 0, 0},
  };
  for (const auto& c : cases) {
    // The cases share one rig, so each starts from the centre again. The y of 4 has to come
    // through the lean unchanged.
    rig->GetTransform().SetLocalPosition({0, 4, 0});
    camera->Init(&rig->GetTransform(), FightersAt(c.xs), c.distanceMax);
    h.Step();
    EXPECT_FLOAT_EQ(camera->TranslationTarget(), c.offset) << c.name;
    EXPECT_FLOAT_EQ(camera->RotationTarget(), c.offset * 2) << c.name;
    EXPECT_FLOAT_EQ(rig->GetTransform().LocalPosition().x, c.offset) << c.name;
    EXPECT_FLOAT_EQ(rig->GetTransform().LocalPosition().y, 4) << c.name;
    EXPECT_FLOAT_EQ(rig->GetTransform().LocalRotation(), c.offset * 2) << c.name;
  }
}

TEST_F(DynamicCameraTest, SmoothsOnGameTimeAndIgnoresSwitchedOffFighters) {
  camera->_translationSpeed = 2;
  camera->_rotationSpeed = 5;
  h.Step();  // nothing happens before Init
  EXPECT_FLOAT_EQ(rig->GetTransform().LocalPosition().x, 0);

  auto fighters = FightersAt({8, -8});
  // If the fighter at -8 still counted, the mean would be 0 and so would the target; without it
  // the mean is 8 and the target the full 2.
  fighters[1]->GetGameObject()->SetActive(false);
  camera->Init(&rig->GetTransform(), fighters, 8);
  h.Step();
  EXPECT_FLOAT_EQ(camera->TranslationTarget(), 2);
  // One step covers time times speed of the way: 0.02 * 2 = 0.04 of 2 is 0.08, and for the
  // rotation 0.02 * 5 = 0.1 of 4 is 0.4.
  EXPECT_NEAR(rig->GetTransform().LocalPosition().x, 2 * 0.02f * 2, 1e-5);
  EXPECT_NEAR(rig->GetTransform().LocalRotation(), 4 * 0.02f * 5, 1e-5);

  Time::SetTimeScale(0);
  float x = rig->GetTransform().LocalPosition().x;
  h.Step(5);
  EXPECT_FLOAT_EQ(rig->GetTransform().LocalPosition().x, x) << "frozen while paused";
  // The time scale is global, so it has to go back to 1 before the camera can move again, here and
  // in later tests.
  Time::SetTimeScale(1);
  h.StepSeconds(4);
  // A blend only nears its target, hence the looser tolerance: closing 4% of the gap per step, 200
  // steps leave about 0.0005.
  EXPECT_NEAR(rig->GetTransform().LocalPosition().x, 2, 1e-3);
}

TEST(MatchCamera, AShakeDuringAShakeStartsAgain) {
  Harness h{0.02};
  GameObject* rig = Instantiate(*Resources::Load<Template>("templates/arena/match_camera.json"));
  ASSERT_NE(rig, nullptr);
  auto* camera = rig->GetComponentInChildren<VkCamera>();
  ASSERT_NE(camera, nullptr);
  ASSERT_NE(camera->UICamera.Get(), nullptr);
  ASSERT_NE(camera->Recorder.Get(), nullptr);
  Animator* animator = camera->CameraAnimator.Get();
  ASSERT_NE(animator, nullptr);
  h.Step();
  EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Still"));

  camera->Shake();
  h.Step(8);
  // A copy of the state partway through the first shake, kept to compare with the state after the
  // second call.
  AnimatorStateInfo shaking = animator->GetCurrentStateInfo();
  EXPECT_TRUE(shaking.IsName("Shake"));
  // Shows that the shake really displaces the camera, so that the return to 0 at the end means
  // something.
  EXPECT_NE(camera->GetTransform().LocalPosition().x, 0.0f);
  camera->Shake();
  h.Step();
  EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Shake"));
  // Had the first shake simply run on, its time would have grown by another step; a smaller value
  // shows that it restarted.
  EXPECT_LT(animator->GetCurrentStateInfo().normalizedTime, shaking.normalizedTime);
  h.StepSeconds(0.5);
  EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Still"));
  EXPECT_FLOAT_EQ(camera->GetTransform().LocalPosition().x, 0);
  EXPECT_FLOAT_EQ(camera->GetTransform().LocalPosition().z, -10);
}

TEST(VirtualCameras, FieldOfViewFollowsTheScreenRatioBetweenTwoPoints) {
  Harness h;
  auto* fit = GameObject::Create("Rigs")->AddComponent<VkVCamAspectRatioFree>();
  fit->_firstAspectRatio = 4.0f / 3;
  fit->_firstFOVValue = 70;
  fit->_secondAspectRatio = 2;
  fit->_secondFOVValue = 50;
  // Between the two points the value is linear: 5/3 lies halfway from 4/3 to 2, so the result is
  // halfway from 70 to 50, which is 60. Outside them the nearer point's value holds.
  const struct { float ratio, fov; } cases[] = {{1.0f, 70}, {4.0f / 3, 70}, {5.0f / 3, 60}, {2, 50}, {3, 50}};
  for (auto c : cases) EXPECT_FLOAT_EQ(fit->FieldOfViewFor(c.ratio), c.fov) << c.ratio;
  // Equal ratios leave no span to interpolate over: a ratio below takes the first value, one above
  // takes the second.
  fit->_secondAspectRatio = fit->_firstAspectRatio;
  EXPECT_FLOAT_EQ(fit->FieldOfViewFor(1), 70);
  EXPECT_FLOAT_EQ(fit->FieldOfViewFor(3), 50);
}

TEST(Shadows, LieFlatOnTheGroundUnderTheirTargetAndNarrowAsItTurns) {
  Harness h;
  auto* target = GameObject::Create("Target");
  auto* holder = GameObject::Create("Holder", target);
  holder->GetTransform().SetLocalPosition({0.5f, -0.2f, 0});
  auto* shadowObject = GameObject::Create("Shadow", holder);
  shadowObject->GetTransform().SetLocalScale({1, 0.3f});
  // An offset that the shadow has to give up, since it belongs right under its holder.
  shadowObject->GetTransform().SetLocalPosition({3, 3, 0});
  auto* shadow = shadowObject->AddComponent<VkScaledShadow>();
  shadow->_rotatingTarget = Ref<GameObject>(target);
  shadow->_minScale = 0.2f;
  shadow->_maxScale = 1.0f;

  // The width is linear in the angle, not a cosine: 45 degrees is halfway to 90, so it gives 0.2 +
  // 0.8 / 2 = 0.6. Past 90 it widens again, and the sign of the angle makes no difference.
  const struct {
    float rotation, scaleX;
  } cases[] = {{0, 1.0f}, {45, 0.6f}, {90, 0.2f}, {135, 0.6f}, {180, 1.0f}, {-45, 0.6f}};
  for (auto c : cases) {
    target->GetTransform().SetPosition(Vec3(2, 3, 0));
    target->GetTransform().SetRotation(c.rotation);
    h.Step();
    Transform& t = shadowObject->GetTransform();
    EXPECT_NEAR(t.Position().y, VkShadow::GROUND_HEIGHT, 1e-5) << c.rotation;
    // The remainder maps whole turns to 0, so a rotation reported as 360 counts as flat too.
    EXPECT_NEAR(std::remainder(t.Rotation(), 360.0f), 0, 1e-3) << c.rotation;
    EXPECT_NEAR(t.LocalScale().x, c.scaleX, 1e-4) << c.rotation;
    EXPECT_FLOAT_EQ(t.LocalScale().y, 0.3f) << c.rotation;
  }
  // Upright target: the shadow sits right under the holder.
  target->GetTransform().SetRotation(0);
  h.Step();
  // The target's 2 plus the holder's 0.5; the shadow's own 3 is gone.
  EXPECT_NEAR(shadowObject->GetTransform().Position().x, 2.5f, 1e-5);
}

// Over still frames the shadow stays put and leaves its transform unwritten; a move of its own, of its
// owner, of a transform further up or a new parent is caught at the next frame.
TEST(Shadows, FollowEveryChangeAfterStillFrames) {
  Harness h;
  auto* stage = GameObject::Create("Stage");
  auto* owner = GameObject::Create("Owner", stage);
  owner->GetTransform().SetPosition(Vec3(1, 2, 0));
  auto* shadowObject = GameObject::Create("Shadow", owner);
  shadowObject->AddComponent<VkShadow>();
  Transform& t = shadowObject->GetTransform();
  h.Step(2);
  // Taken after two steps, so the shadow's first placement is already done and any change of the
  // stamp would come from a still frame.
  uint64_t still = t.WriteStamp();
  h.Step(2);
  EXPECT_EQ(t.WriteStamp(), still);
  EXPECT_NEAR(t.Position().y, VkShadow::GROUND_HEIGHT, 1e-5);
  // A change to the shadow itself: x has to return to the owner's 1 and the rotation to 0.
  t.SetLocalPosition({0.4f, 1, 0});
  t.SetLocalRotation(30);
  h.Step();
  EXPECT_NEAR(t.Position().x, 1, 1e-5);
  EXPECT_NEAR(t.Position().y, VkShadow::GROUND_HEIGHT, 1e-5);
  EXPECT_NEAR(t.Rotation(), 0, 1e-4);
  owner->GetTransform().SetLocalScale({2, 0.5f});
  owner->GetTransform().SetPosition(Vec3(-3, 4, 0));
  h.Step();
  EXPECT_NEAR(t.Position().x, -3, 1e-5);
  EXPECT_NEAR(t.Position().y, VkShadow::GROUND_HEIGHT, 1e-5);
  // Turns only the topmost object. The owner's local values stay the same, so looking at the
  // direct parent alone would miss this.
  stage->GetTransform().SetLocalRotation(90);
  h.Step();
  EXPECT_NEAR(t.Position().y, VkShadow::GROUND_HEIGHT, 1e-5);
  EXPECT_NEAR(std::remainder(t.Rotation(), 360.0f), 0, 1e-3);
  auto* other = GameObject::Create("Other");
  other->GetTransform().SetPosition(Vec3(7, 9, 0));
  // Lets a frame pass after the new object was placed, so that the change of parent is the only
  // thing left to notice.
  h.Step();
  shadowObject->SetParent(other, false);
  h.Step();
  EXPECT_NEAR(t.Position().x, 7, 1e-5);
  EXPECT_NEAR(t.Position().y, VkShadow::GROUND_HEIGHT, 1e-5);
}

// A shadow lies exactly where the transform's own world calls put it, zeros and their signs included.
TEST(Shadows, LieWhereTheTransformsOwnWorldCallsPutThemToTheBit) {
  Harness h;
  const struct {
    Vec3 rootPos, parentPos;
    float rootRot, parentRot;
    Vec2 rootScale, parentScale;
  } cases[] = {
      {{0, 0, 0}, {1.25f, 2, 0.5f}, 0, 0, {1, 1}, {1, 1}},
      {{3, -1, 0}, {0.5f, 0.2f, 0}, 30, -75, {2, 0.5f}, {-1, 1}},
      {{0, 0, 0}, {0, 0, 0}, 90, 180, {1, 1}, {1, 1}},         // the origin on both axes' zero
      {{-0.0f, 0, 0}, {0, -0.0f, 0}, 45, 0, {-2, 1}, {0, 1}},  // negative zeros, a zero scale
      {{0, 5, 1}, {-0.0f, 0.7f, -2}, -33.3f, 12, {1, -3}, {0.25f, 4}},
  };
  // Comparing floats with == would take 0 and -0 as equal, and a NaN as unequal to itself; bit
  // patterns tell the zeros apart and match identical NaNs.
  auto bits = [](Transform& t) {
    Vec3 p = t.LocalPosition();
    return std::vector<uint32_t>{std::bit_cast<uint32_t>(p.x), std::bit_cast<uint32_t>(p.y),
                                 std::bit_cast<uint32_t>(p.z), std::bit_cast<uint32_t>(t.LocalRotation())};
  };
  int i = 0;
  for (auto& c : cases) {
    auto* root = GameObject::Create("Root");
    root->GetTransform().SetLocalPosition(c.rootPos);
    root->GetTransform().SetLocalRotation(c.rootRot);
    root->GetTransform().SetLocalScale(c.rootScale);
    auto* parent = GameObject::Create("Parent", root);
    parent->GetTransform().SetLocalPosition(c.parentPos);
    parent->GetTransform().SetLocalRotation(c.parentRot);
    parent->GetTransform().SetLocalScale(c.parentScale);
    auto* shadowObject = GameObject::Create("Shadow", parent);
    shadowObject->GetTransform().SetLocalPosition({0.3f, -2, 0.1f});
    shadowObject->GetTransform().SetLocalRotation(17);
    // Called directly, so exactly one update is compared, without a harness step in between.
    shadowObject->AddComponent<VkShadow>()->LateUpdate();
    // The reference is a sibling under the same parent: put at the parent's origin, moved to the
    // ground height with x and z kept, then turned flat. The shadow started from another offset
    // and a rotation of 17, neither of which may leave a trace.
    Transform& expected = GameObject::Create("Expected", parent)->GetTransform();
    expected.SetLocalPosition({0, 0, 0});
    Vec3 p = expected.Position();
    expected.SetPosition(Vec3{p.x, VkShadow::GROUND_HEIGHT, p.z});
    expected.SetRotation(0);
    EXPECT_EQ(bits(shadowObject->GetTransform()), bits(expected)) << "case " << i++;
  }
  // With no parent it lies at the ground height at the world's origin.
  auto* lone = GameObject::Create("Lone");
  lone->GetTransform().SetLocalPosition({4, 4, 4});
  lone->AddComponent<VkShadow>()->LateUpdate();
  // All three coordinates of the starting position are dropped, z included.
  EXPECT_EQ(lone->GetTransform().LocalPosition(), Vec3(0, VkShadow::GROUND_HEIGHT, 0));
  EXPECT_EQ(lone->GetTransform().LocalRotation(), 0);
}

}  // namespace
