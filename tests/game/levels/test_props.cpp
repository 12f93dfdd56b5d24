/*
 * Builds arena props in code, steps them in frames of 0.02 s and checks what can be seen from
 * outside: positions, angles, scales and whether sounds play. Each test makes its own harness
 * before its objects, so time starts afresh. Expected values come from speed times stepped time,
 * with a tolerance for the frame on which a movement starts. Where a call must set a value or
 * restart something, the test first puts it in a state that would fail the check.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Harness.h"
#include "game/levels/VkArenaProps.h"
#include "platform/core/Resources.h"

namespace {

// A looping sound of the content, so that it plays until stopped.
AudioSource* Sound(const char* pName) {
  // The root is set before the load because the clip is named by a relative path.
  Resources::SetContentRoot(VK_CONTENT_DIR);
  auto* s = GameObject::Create(pName)->AddComponent<AudioSource>();
  s->SetClip(Resources::Load<AudioClip>("audio/bomb_explosion.wav"));
  s->SetLoop(true);
  return s;
}

TEST(ArenaProps, AMovingPropLoopsBackToItsStartWhicheverWayItFaces) {
  for (float facing : {1.0f, -1.0f}) {
    SCOPED_TRACE(facing);
    Harness h{0.02};
    GameObject* g = GameObject::Create("Walker");
    g->GetTransform().SetLocalPosition(Vec3(1, 2, 0));
    g->GetTransform().SetLocalScale({facing, 1});
    auto* prop = g->AddComponent<VkMovingProp>();
    prop->Speed = 2;
    prop->DistanceBeforeLoop = 1;
    prop->StartLevel();
    h.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(g->GetTransform().Position().x, 1) << "not told to walk";
    prop->Walk();
    h.StepSeconds(0.3);
    EXPECT_NEAR(g->GetTransform().Position().x, 1 + facing * 0.6f, 0.05f);
    float farthest = 0, nearest = 1;
    // 150 frames are 3 s, or 6 units of travel, so the loop of 1 unit is run several times.
    for (int i = 0; i < 150; ++i) {
      h.Step();
      // Multiplying by the facing makes the distance walked positive in both directions, so the
      // same bounds serve for both.
      float d = facing * (g->GetTransform().Position().x - 1);
      farthest = std::max(farthest, d);
      nearest = std::min(nearest, d);
    }
    // One frame walks 0.04 units, more than this tolerance, so the prop may not be seen a whole
    // frame past its loop distance.
    EXPECT_LE(farthest, prop->DistanceBeforeLoop + 0.01f);
    EXPECT_NEAR(nearest, 0, 0.01f) << "back at its start after the distance";
  }
}

TEST(ArenaProps, AScrollingPropRunsOnFromWhereItStands) {
  struct Case {
    float startX;
    float firstX;  // where it is after the first frame
  };
  // From -4 to 4 in 2 s: 4 units a second.
  const Case cases[] = {{0, 0.08f}, {-4, -3.92f}, {4, -4}, {2, 2.08f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.startX);
    Harness h{0.02};
    GameObject* g = GameObject::Create("Cloud");
    g->GetTransform().SetPosition(Vec3(c.startX, 3, 0));
    auto* prop = g->AddComponent<VkTanslatingProp>();
    prop->_from = -4;
    prop->_to = 4;
    prop->_duration = 2;
    // A frame moves the prop 0.08, so the tolerance of 0.09 below allows one frame more or less
    // than expected. The case that starts at 4 stands on the end already and must wrap to -4.
    h.Step(2);
    EXPECT_NEAR(g->GetTransform().Position().x, c.firstX, 0.09f);
    EXPECT_FLOAT_EQ(g->GetTransform().Position().y, 3);
    // Two seconds are one full crossing, so each case passes the wrap, wherever it started, before
    // its range is checked.
    h.StepSeconds(2);
    EXPECT_GE(g->GetTransform().Position().x, -4);
    EXPECT_LE(g->GetTransform().Position().x, 4);
  }
}

TEST(ArenaProps, ARotatingPropRocksBetweenItsAnglesFromItsNearestTurn) {
  Harness h{0.02};
  GameObject* g = GameObject::Create("Sign");
  // 350 degrees is the same angle as -10, the lower turn. From there, 20 degrees a second for half
  // a second leads to 0.
  g->GetTransform().SetRotation(350);
  auto* prop = g->AddComponent<VkRotatingProp>();
  prop->Speed = 20;
  prop->Angle = 10;
  prop->StartLevel();
  // -10 to +10 takes one second.
  h.StepSeconds(0.5);
  EXPECT_NEAR(g->GetTransform().Rotation(), 0, 0.5f);
  float lo = 1000, hi = -1000;
  // Three seconds cover both turns: from 0 the upper one is 0.5 s away and the lower one a second
  // later.
  for (int i = 0; i < 150; ++i) {
    h.Step();
    float a = g->GetTransform().Rotation();
    // Angles below zero read as values near 360. Bringing 352 back to -8, for instance, lets the
    // minimum and maximum be compared with -10 and 10.
    if (a > 180) a -= 360;
    lo = std::min(lo, a);
    hi = std::max(hi, a);
  }
  EXPECT_NEAR(hi, 10, 0.5f);
  EXPECT_NEAR(lo, -10, 0.5f);
  // A prop without an animator takes the level start quietly; one of no angle does not hang.
  auto* still = GameObject::Create("Still")->AddComponent<VkRotatingProp>();
  still->Angle = 0;
  still->StartLevel();
  h.Step(3);
}

TEST(ArenaProps, TheIncubatorsAnimationEventsDriveItsCharacterCablesAndBubbles) {
  Harness h{0.02};
  auto* incubator = GameObject::Create("Incubator")->AddComponent<VkIncubator>();
  auto controller = std::make_shared<AnimatorController>();
  controller->Parameters.resize(2);
  controller->Parameters[0].Name = "IDLE";
  controller->Parameters[1].Name = "WALK";
  controller->Prepare();
  auto* character = GameObject::Create("Character")->AddComponent<Animator>();
  character->Controller = controller;
  // Disabled first, so that finding it enabled later proves that the incubator's call did it.
  character->SetEnabled(false);
  incubator->_character = character;
  for (int i = 0; i < 2; ++i) {
    auto* cable = GameObject::Create("Cable")->AddComponent<MorvinEngine::UI::MnPulseUI>();
    cable->_maxScale = 2;
    cable->_delay = 0;
    cable->_loop = true;
    incubator->_cables.emplace_back(cable);
    GameObject* bubble = GameObject::Create("Bubble");
    bubble->AddComponent<ParticleSystem>()->PlayOnAwake = false;
    bubble->AddComponent<AudioSource>()->SetClip(Resources::Load<AudioClip>("audio/bomb_explosion.wav"));
    incubator->_bubbles.emplace_back(bubble->AddComponent<VkBubble>());
  }
  // Counts the cables scaled above their rest size. It steps 10 frames itself, so each call also
  // moves the test 0.2 s on, which gives a pulse time to grow or to settle.
  auto cablesPulse = [&] {
    h.Step(10);
    int pulsing = 0;
    for (auto& cable : incubator->_cables) pulsing += cable->GetTransform().LocalScale().x > 1.01f;
    return pulsing;
  };
  // True only if particles and sound both play. The index goes straight into the list, so it must
  // be 0 or 1 here, unlike those given to PlayBubbles.
  auto bubbling = [&](int pIndex) {
    VkBubble* b = incubator->_bubbles[static_cast<size_t>(pIndex)].Get();
    return b->GetComponent<ParticleSystem>()->IsPlaying() && b->GetComponent<AudioSource>()->IsPlaying();
  };

  incubator->PlayCharacterAnimation();
  EXPECT_TRUE(character->Enabled());
  EXPECT_TRUE(character->GetBool(VkIncubator::WALK));
  // WALK is cleared and the animator disabled again, or the checks after the idle call would see
  // what the walk call left behind.
  character->ResetTrigger(VkIncubator::WALK);
  character->SetEnabled(false);
  incubator->PlayCharacterIdle();
  EXPECT_TRUE(character->Enabled());
  EXPECT_TRUE(character->GetBool(VkIncubator::IDLE));
  EXPECT_FALSE(character->GetBool(VkIncubator::WALK));

  EXPECT_EQ(cablesPulse(), 0);
  incubator->StartCables();
  EXPECT_EQ(cablesPulse(), 2);
  incubator->StopCables();
  EXPECT_EQ(cablesPulse(), 0);

  // Bubbles out of the list are ignored.
  incubator->PlayBubbles(-1);
  incubator->PlayBubbles(2);
  EXPECT_FALSE(bubbling(0) || bubbling(1));
  // A pitch of 2 lies outside the accepted 0.9 to 1.1, so the range check passes only if
  // PlayBubbles sets a new pitch.
  incubator->_bubbles[1]->GetComponent<AudioSource>()->SetPitch(2);
  incubator->PlayBubbles(1);
  EXPECT_FALSE(bubbling(0));
  EXPECT_TRUE(bubbling(1));
  float pitch = incubator->_bubbles[1]->GetComponent<AudioSource>()->Pitch();
  EXPECT_GE(pitch, 0.9f);
  EXPECT_LE(pitch, 1.1f);
}

// The pitch climbs evenly from 0.5 to 1.5 in one second, so it is 1.0 after half of it. Both
// sounds must run together and stop together.
TEST(ArenaProps, TheIncubatorsChargeRaisesItsPitchThenStopsAndStartsOverWhenCalledAgain) {
  Harness h{0.02};
  auto* incubator = GameObject::Create("Incubator")->AddComponent<VkIncubator>();
  AudioSource* charge = Sound("Charge");
  AudioSource* engine = Sound("Engine");
  incubator->_chargeSfx = charge;
  incubator->_engineSfx = engine;
  incubator->_chargeDuration = 1;
  incubator->_pitchMin = 0.5f;
  incubator->_pitchMax = 1.5f;
  // For the stopped state the tests ask that neither sound plays, since the negation of this would
  // also accept a single one still running.
  auto playing = [&] { return charge->IsPlaying() && engine->IsPlaying(); };

  incubator->Charge();
  EXPECT_TRUE(playing());
  EXPECT_FLOAT_EQ(charge->Pitch(), 0.5f);
  h.StepSeconds(0.5);
  EXPECT_NEAR(charge->Pitch(), 1.0f, 0.03f);
  h.StepSeconds(0.5);
  EXPECT_FLOAT_EQ(charge->Pitch(), 1.5f);
  EXPECT_TRUE(playing()) << "a frame at the top before it stops";
  h.Step(2);
  EXPECT_FALSE(charge->IsPlaying() || engine->IsPlaying());

  // A second charge half-way through the first one runs its whole length.
  incubator->Charge();
  // The first charge would end 0.4 s after this point. The next 0.6 s run past that moment while
  // the second charge is only at 0.5 + 0.6 = 1.1, and 0.5 s more take it past its own end.
  h.StepSeconds(0.6);
  incubator->Charge();
  EXPECT_FLOAT_EQ(charge->Pitch(), 0.5f);
  h.StepSeconds(0.6);
  EXPECT_TRUE(playing()) << "the first charge's end does not cut the second one short";
  EXPECT_NEAR(charge->Pitch(), 1.1f, 0.03f);
  h.StepSeconds(0.5);
  EXPECT_FALSE(charge->IsPlaying() || engine->IsPlaying());
}

TEST(ArenaProps, TheWalkwayPlaysAndStopsItsOwnSoundAndItsArmsByIndex) {
  Harness h{0.02};
  auto* walkway = GameObject::Create("Walkway")->AddComponent<VkSpeedwalk>();
  walkway->_speedWalkSfx = Sound("Belt");
  walkway->_armSfxs = {Ref<AudioSource>(Sound("Arm0")), Ref<AudioSource>(Sound("Arm1"))};
  struct Case {
    const char* event;
    // A plain function pointer is enough, because the lambdas in the table capture nothing and get
    // the walkway as argument.
    void (*call)(VkSpeedwalk*);
    bool belt, arm0, arm1;  // playing afterwards
  };
  // The rows are one sequence on the same walkway, so each expectation includes what earlier rows
  // started. Moving a row changes the ones after it. Indices 2, -1 and 5 are outside the two arms
  // and leave the state of the row before.
  const Case cases[] = {
      {"belt on", [](VkSpeedwalk* w) { w->PlaySpeedwalk(); }, true, false, false},
      {"second arm on", [](VkSpeedwalk* w) { w->PlayArm(1); }, true, false, true},
      {"arms past either end", [](VkSpeedwalk* w) { w->PlayArm(2), w->PlayArm(-1), w->StopArm(5); }, true, false, true},
      {"first arm on", [](VkSpeedwalk* w) { w->PlayArm(0); }, true, true, true},
      {"second arm off", [](VkSpeedwalk* w) { w->StopArm(1); }, true, true, false},
      {"belt off", [](VkSpeedwalk* w) { w->StopSpeedwalk(); }, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    c.call(walkway);
    h.Step();
    EXPECT_EQ(walkway->_speedWalkSfx->IsPlaying(), c.belt);
    EXPECT_EQ(walkway->_armSfxs[0]->IsPlaying(), c.arm0);
    EXPECT_EQ(walkway->_armSfxs[1]->IsPlaying(), c.arm1);
  }
}

// The curve's value picks a height between _yMin and _yMax: 0.5 gives 1 + 0.5 * 2 = 2 for the
// ramp, and 1 gives 3 at the other curve's peak. The prop sits on one object and moves another,
// whose x and z must stay untouched.
TEST(ArenaProps, ABobbingPropFollowsItsCurveBetweenItsHeightsAndStartsOver) {
  struct Case {
    const char* name;
    std::vector<Keyframe> keys;
    float atHalf;  // the height half-way through
  };
  const Case cases[] = {
      {"ramp", {{0, 0}, {1, 1}}, 2},
      {"up and down", {{0, 0}, {0.5f, 1}, {1, 0}}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h{0.02};
    GameObject* moved = GameObject::Create("Buoy");
    moved->GetTransform().SetLocalPosition(Vec3(0.5f, 0, 2));
    auto* prop = GameObject::Create("Bobbing")->AddComponent<VkUpDownProp>();
    prop->_transform = moved;
    prop->_yMin = 1;
    prop->_yMax = 3;
    prop->_duration = 1;
    prop->_animationCurve.Keys = c.keys;
    float lo = 100, hi = -100;
    // 100 frames are two whole passes of the curve, and frame 25 falls about half-way through the
    // first.
    for (int frame = 0; frame < 100; ++frame) {
      h.Step();
      Vec3 p = moved->GetTransform().LocalPosition();
      EXPECT_FLOAT_EQ(p.x, 0.5f);
      EXPECT_FLOAT_EQ(p.z, 2);
      lo = std::min(lo, p.y);
      hi = std::max(hi, p.y);
      if (frame == 25) { EXPECT_NEAR(p.y, c.atHalf, 0.05f); }
    }
    EXPECT_NEAR(lo, 1, 0.05f);
    EXPECT_NEAR(hi, 3, 0.05f);
    // Past its duration it starts over at the curve's start.
    h.StepSeconds(0.06);
    // The ramp ended at 3, so a height this close to the bottom shows that it began again instead
    // of holding its last value.
    EXPECT_LT(moved->GetTransform().LocalPosition().y, 1.3f);
  }
}

TEST(ArenaProps, AStarShownTwiceReplaysItsSoundAndItsScaleEachTime) {
  Harness h{0.02};
  auto* star = GameObject::Create("Star")->AddComponent<VkStarDisplay>();
  auto* image = GameObject::Create("StarImage")->AddComponent<Image>();
  star->_starImage = image;
  star->_fullStarSprite = Sprite::Load("sprites/fighters/blast.json");
  star->_starSfx = Sound("Ding");
  auto* scale = GameObject::Create("StarScale")->AddComponent<MorvinEngine::UI::MnScaledAnimatedTextMesh>();
  scale->_maxScale = 2;
  // The scale grows until 0.2 s and holds until 0.4 s, so the check 0.3 s after a show falls in
  // the hold at 2.
  scale->_growDuration = scale->_waitDuration = scale->_shrinkDuration = 0.2f;
  star->_animatedScale = scale;
  // The second show comes while the first is still holding, with the scale at 2 and the sound 0.3
  // s on. Time near 0 and scale near 1 then prove a real restart.
  for (int show = 0; show < 2; ++show) {
    SCOPED_TRACE(show);
    star->_starSfx->SetPitch(2);
    star->Show();
    EXPECT_EQ(image->Sprite, star->_fullStarSprite);
    EXPECT_TRUE(star->_starSfx->IsPlaying());
    EXPECT_NEAR(star->_starSfx->Time(), 0, 0.001f) << "from its start";
    EXPECT_GE(star->_starSfx->Pitch(), 0.9f);
    EXPECT_LE(star->_starSfx->Pitch(), 1.1f);
    EXPECT_NEAR(scale->GetTransform().LocalScale().x, 1, 0.05f) << "the scale starts over";
    h.StepSeconds(0.3);
    EXPECT_NEAR(scale->GetTransform().LocalScale().x, 2, 0.05f);
  }
}

}  // namespace
