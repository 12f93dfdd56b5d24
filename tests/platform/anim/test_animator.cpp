/*
 * Drives animators with hand-written JSON assets and a harness that advances 0.1 s a step, then
 * checks what the clips wrote to the scene. The fixture tests assign a controller to an animator
 * and let steps carry its clock through states, curves and events. A state is entered at its start
 * time on the first step, so n steps after Play or Make reach (n - 1) * 0.1 s, and the step counts
 * below rely on that. The later tests go beneath the animator: calls by method name, sampling a
 * clip directly, binding it and wrapping its time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <utility>

#include "Harness.h"
#include "platform/anim/Animator.h"
#include "platform/core/Methods.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "tests/platform/anim/AnimTestUtil.h"

namespace {
// Records what clip events and direct calls deliver. The methods are found by name, so each needs
// its registration below, and their three parameter lists cover no argument, an integer and a
// string.
class AnimProbe : public Component {
 public:
  int steps = 0;
  std::vector<int> hits;
  std::string said;
  void OnStep() { ++steps; }
  void Hit(int n) { hits.push_back(n); }
  void Say(std::string s) { said += s; }
};
VK_REGISTER_METHOD(AnimProbe, OnStep);
VK_REGISTER_METHOD(AnimProbe, Hit);
VK_REGISTER_METHOD(AnimProbe, Say);

// LocalPosition.x runs from 0 to 10 in one second, so it shows the clip time times ten: x = 3
// means 0.3 s. The event sits halfway, which lets a test count loops by counting calls.
const char* kStepClip = R"({"Length": 1, "Loop": true,
  "Curves": [{"Path": "", "Property": "LocalPosition.x", "Keys": [[0, 0], [1, 10]]}],
  "Events": [{"Time": 0.5, "Function": "OnStep"}]})";

// Idle is the hub: each way out hangs on a different parameter, so a test can open one without the
// others. Special has no way back. Tests reach states by position, so a new state before Jump
// would shift States[1].
const char* kController = R"({
  "Parameters": [{"Name": "Go", "Type": "Trigger"}, {"Name": "Jumping", "Type": "Bool"},
                 {"Name": "Speed", "Type": "Float"}, {"Name": "Mode", "Type": "Int"}],
  "Layers": [{"Name": "Base", "DefaultState": "Idle", "States": [
    {"Name": "Idle", "Loop": true, "Transitions": [
      {"To": "Jump", "Conditions": [{"Parameter": "Go", "Mode": "If"}]},
      {"To": "Air", "Conditions": [{"Parameter": "Jumping", "Mode": "If"}]},
      {"To": "Run", "Conditions": [{"Parameter": "Speed", "Mode": "Greater", "Threshold": 0.5}]},
      {"To": "Special", "Conditions": [{"Parameter": "Mode", "Mode": "Equals", "Threshold": 2}]}]},
    {"Name": "Jump", "Transitions": [{"To": "Idle", "HasExitTime": true, "ExitTime": 1}]},
    {"Name": "Air", "Loop": true, "Transitions": [{"To": "Idle", "Conditions": [{"Parameter": "Jumping", "Mode": "IfNot"}]}]},
    {"Name": "Run", "Loop": true, "Transitions": [{"To": "Idle", "Conditions": [{"Parameter": "Speed", "Mode": "Less", "Threshold": 0.5}]}]},
    {"Name": "Special", "Loop": true}]}]})";

struct AnimatorFixture : ::testing::Test {
  Harness h{0.1};
  GameObject* go = nullptr;
  Animator* anim = nullptr;
  AnimProbe* probe = nullptr;
  // Sets the fixture's pointers, which are null until then. Nothing is played here: the default
  // state is entered on the next step, so children that the curves name can still be added after
  // this call.
  void Make(std::shared_ptr<AnimatorController> c) {
    go = GameObject::Create("Hero");
    probe = go->AddComponent<AnimProbe>();
    anim = go->AddComponent<Animator>();
    anim->Controller = std::move(c);
  }
  std::string State() { return anim->GetCurrentStateInfo().name; }
};
}  // namespace

TEST_F(AnimatorFixture, TriggerFiresOneTransitionAndIsConsumed) {
  auto c = AssetFromJson<AnimatorController>(kController);
  // States[1] is Jump. Its exit time of 1 means one full clip length, so this clip makes the jump
  // last 0.3 s.
  c->Layers[0].States[1].Clip = AssetFromJson<AnimationClip>(R"({"Length": 0.3})");
  Make(c);
  h.Step();
  EXPECT_EQ(State(), "Idle");
  anim->SetTrigger("Go");
  h.Step();
  EXPECT_EQ(State(), "Jump");
  // A trigger can be read like a bool, and reads false once a transition has used it.
  EXPECT_FALSE(anim->GetBool("Go"));
  h.Step(4);  // 0.3 s of jump, then back by exit time
  EXPECT_EQ(State(), "Idle");
  h.Step(5);
  EXPECT_EQ(State(), "Idle");  // the trigger was used up
}

// A state left on its exit time ends on its last keys, even when the frame steps past them; the
// next state does not animate the property, so nothing else would write it.
TEST_F(AnimatorFixture, StateLeftOnItsExitTimeEndsOnItsLastKeys) {
  auto c = AssetFromJson<AnimatorController>(R"({"Layers": [{"DefaultState": "Grow", "States": [
    {"Name": "Grow", "Transitions": [{"To": "Held", "HasExitTime": true, "ExitTime": 1}]},
    {"Name": "Held", "Loop": true}]}]})");
  // The length is no multiple of the 0.1 s step, so no frame lands on the end. The last sample
  // inside the clip, at 0.2 s, gives 0.9 + 0.1 * 0.8 = 0.98; a scale of 1 can only come from
  // writing the last keys on leaving.
  c->Layers[0].States[0].Clip = AssetFromJson<AnimationClip>(
      R"({"Length": 0.25, "Curves": [{"Path": "", "Property": "LocalScale.x", "Keys": [[0, 0.9], [0.25, 1]]}]})");
  // Held keys another property, so it cannot hide a wrong scale, and its y of 2 shows that it was
  // applied in the same step that left Grow.
  c->Layers[0].States[1].Clip = AssetFromJson<AnimationClip>(
      R"({"Length": 0.1, "Loop": true, "Curves": [{"Path": "", "Property": "LocalPosition.y", "Keys": [[0, 2]]}]})");
  Make(c);
  h.Step(4);  // 0, 0.1, 0.2, then 0.3 goes past the end
  EXPECT_EQ(State(), "Held");
  EXPECT_FLOAT_EQ(go->GetTransform().LocalScale().x, 1);
  EXPECT_FLOAT_EQ(go->GetTransform().LocalPosition().y, 2);
}

TEST_F(AnimatorFixture, ConditionsOfEachParameterType) {
  struct Case {
    const char* name;
    std::function<void(Animator*)> set, unset;
  };
  // Both states return to Idle on the opposite condition, so the cases can share one animator. The
  // speeds lie on either side of the 0.5 threshold.
  std::vector<Case> cases = {
      {"Air", [](Animator* a) { a->SetBool("Jumping", true); }, [](Animator* a) { a->SetBool("Jumping", false); }},
      {"Run", [](Animator* a) { a->SetFloat("Speed", 0.8f); }, [](Animator* a) { a->SetFloat("Speed", 0.1f); }},
  };
  Make(AssetFromJson<AnimatorController>(kController));
  for (auto& k : cases) {
    k.set(anim);
    h.Step();
    EXPECT_EQ(State(), k.name);
    k.unset(anim);
    h.Step();
    EXPECT_EQ(State(), "Idle") << k.name;
  }
  // 1 misses the Equals threshold of 2 and must leave Idle alone. This part comes last because
  // Special cannot be left.
  anim->SetInteger("Mode", 1);
  h.Step();
  EXPECT_EQ(State(), "Idle");
  anim->SetInteger("Mode", 2);
  h.Step();
  EXPECT_EQ(State(), "Special");
}

TEST_F(AnimatorFixture, ClipKeysAndEventsOncePerLoop) {
  // With no DefaultState the first state is entered. The state itself does not ask to loop; the
  // Loop flag of its clip is enough.
  auto c = AssetFromJson<AnimatorController>(R"({"Layers": [{"States": [{"Name": "Walk"}]}]})");
  c->Layers[0].States[0].Clip = AssetFromJson<AnimationClip>(kStepClip);
  Make(c);
  h.Step();  // entered at 0
  EXPECT_FLOAT_EQ(go->GetTransform().LocalPosition().x, 0);
  h.Step(3);
  EXPECT_NEAR(go->GetTransform().LocalPosition().x, 3, 1e-4);
  EXPECT_EQ(probe->steps, 0);
  // Reaches 0.5 s, exactly the event's time, which already counts as met.
  h.Step(2);
  EXPECT_EQ(probe->steps, 1);
  h.Step(10);  // one more loop
  EXPECT_EQ(probe->steps, 2);
  auto info = anim->GetCurrentStateInfo();
  // The normalized time is not wrapped: 1.5 s of a 1 s clip reads 1.5, while the event has fired
  // at 0.5 and 1.5.
  EXPECT_NEAR(info.normalizedTime, 1.5, 1e-4);
  EXPECT_FLOAT_EQ(info.length, 1);
}

TEST_F(AnimatorFixture, PlayFromPastAnEventMeetsItOnlyOnTheNextLoop) {
  auto loop = AssetFromJson<AnimationClip>(kStepClip);
  auto once = AssetFromJson<AnimationClip>(R"({"Length": 1, "Events": [{"Time": 0.5, "Function": "Hit", "Int": 7}]})");
  auto c = AssetFromJson<AnimatorController>(R"({"Layers": [{"States": [{"Name": "Loop"}, {"Name": "Once"}]}]})");
  c->Layers[0].States[0].Clip = loop;
  c->Layers[0].States[1].Clip = once;
  Make(c);
  // Starting at 0.6 must not catch up on the event at 0.5. Eleven steps in all reach 1.6, which
  // passes it once, at 1.5.
  anim->Play("Loop", 0, 0.6f);
  h.Step(4);  // 0.6 .. 0.9
  EXPECT_EQ(probe->steps, 0);
  h.Step(7);  // past 1.5
  EXPECT_EQ(probe->steps, 1);
  anim->Play("Once", 0, 0.5f);  // exactly at the event: met once
  h.Step(20);
  EXPECT_EQ(probe->hits, std::vector<int>{7});
  // This clip does not loop, so an event behind the start point is never met and the earlier hit
  // stays the only one.
  anim->Play("Once", 0, 0.7f);
  h.Step(20);
  EXPECT_EQ(probe->hits.size(), 1u);
}

TEST_F(AnimatorFixture, ClipWritesFlagsColourAndSpriteOfChildren) {
  // Alpha holds 1 until its second key because it is Constant; a linear curve would read 0.7 at
  // 0.2 s. Alpha and Color.r share one colour, so writing either must keep the other's channel.
  auto clip = AssetFromJson<AnimationClip>(R"({"Length": 1, "Curves": [
    {"Path": "Flash", "Property": "Active", "Keys": [[0, 1], [0.5, 0]]},
    {"Path": "Body", "Property": "Alpha", "Interpolation": "Constant", "Keys": [[0, 1], [0.5, 0.25]]},
    {"Path": "Body", "Property": "Color.r", "Keys": [[0, 0], [1, 1]]}]})");
  auto c = AssetFromJson<AnimatorController>(R"({"Layers": [{"States": [{"Name": "Blink"}]}]})");
  c->Layers[0].States[0].Clip = clip;
  // Builds its own tree instead of calling Make, so probe stays null in this test.
  go = GameObject::Create("Root");
  auto* flash = GameObject::Create("Flash", go);
  auto* body = GameObject::Create("Body", go);
  auto* sr = body->AddComponent<SpriteRenderer>();
  anim = go->AddComponent<Animator>();
  anim->Controller = c;
  h.Step(3);  // t = 0.2
  EXPECT_TRUE(flash->ActiveSelf());
  EXPECT_FLOAT_EQ(sr->Color().a, 1);
  EXPECT_NEAR(sr->Color().r, 0.2f, 1e-4);
  h.Step(4);  // t = 0.6
  EXPECT_FALSE(flash->ActiveSelf());
  EXPECT_FLOAT_EQ(sr->Color().a, 0.25f);
}

// A clip held on its last keys writes them again as soon as anything else moved what it keys,
// paused or not; colours, which carry no write stamp, are written every step.
TEST_F(AnimatorFixture, HeldLastKeysComeBackAfterOtherWrites) {
  auto c = AssetFromJson<AnimatorController>(R"({"Layers": [{"States": [{"Name": "Pose"}, {"Name": "Tint"}]}]})");
  c->Layers[0].States[0].Clip = AssetFromJson<AnimationClip>(R"({"Length": 0.2, "Curves": [
    {"Path": "", "Property": "LocalPosition.x", "Keys": [[0, 0], [0.2, 5]]},
    {"Path": "Arm", "Property": "LocalRotation", "Keys": [[0, 0], [0.2, 90]]}]})");
  c->Layers[0].States[1].Clip = AssetFromJson<AnimationClip>(R"({"Length": 0.2, "Curves": [
    {"Path": "", "Property": "LocalPosition.x", "Keys": [[0, 0], [0.2, 5]]},
    {"Path": "Arm", "Property": "Color.g", "Keys": [[0, 0], [0.2, 0.5]]}]})");
  Make(c);
  auto* arm = GameObject::Create("Arm", go);
  auto* sr = arm->AddComponent<SpriteRenderer>();
  Transform& root = go->GetTransform();
  Transform& armT = arm->GetTransform();
  // One write from outside, and the time scale for the steps after it; 0 means that the clip must
  // restore its pose although its clock stands still.
  struct Case {
    const char* what;
    std::function<void()> write;
    float scale;
  };
  const Case cases[] = {
      {"root moved",
       [&] {
         root.SetLocalPosition({1, 2, 3});
       },
       1},
      {"child turned", [&] { armT.SetLocalRotation(10); }, 1},
      {"root moved while paused",
       [&] {
         root.SetLocalPosition({-4, 0, 0});
       },
       0},
      {"moved and put back",
       [&] {
         // The value ends where the clip holds it, but the write stamp has moved on. The pose must
         // still be right, and the writing must settle again afterwards.
         root.SetLocalPosition({7, 0, 0});
         root.SetLocalPosition({5, 0, 0});
       },
       1},
  };
  h.Step(6);  // well past the end
  for (const Case& k : cases) {
    Time::SetTimeScale(k.scale);
    k.write();
    h.Step();
    // Compared exactly: a held clip gives its last key itself, not a value interpolated close to
    // it.
    EXPECT_EQ(root.LocalPosition().x, 5) << k.what;
    EXPECT_EQ(armT.LocalRotation(), 90) << k.what;
    // Taken after the pose has come back. Three more steps must leave it unchanged, which shows
    // that a settled clip does not keep writing the same values.
    uint64_t stamp = root.WriteStamp();
    h.Step(3);
    EXPECT_EQ(root.WriteStamp(), stamp) << k.what;
  }
  Time::SetTimeScale(1);
  anim->Play("Pose");  // from its start again
  h.Step();
  EXPECT_EQ(root.LocalPosition().x, 0);
  anim->Play("Tint");
  h.Step(6);
  // Changes only green, the channel the clip keys. The next step has to bring back 0.5 with no
  // stamp to reveal the change.
  sr->SetColor({sr->Color().r, 0.9f, sr->Color().b, sr->Color().a});
  h.Step();
  EXPECT_EQ(sr->Color().g, 0.5f);
}

// A looping clip whose curves hold one value is not written again while its transforms stay, comes
// back after other writes, and a negative zero (positive between its keys) is still written each time.
TEST_F(AnimatorFixture, OneValueLoopComesBackAfterOtherWrites) {
  // Here the state carries the Loop flag and the clip does not, the reverse of the Walk tests.
  auto looping = [](const char* pClip) {
    auto c = AssetFromJson<AnimatorController>(R"({"Layers": [{"States": [{"Name": "Air", "Loop": true}]}]})");
    c->Layers[0].States[0].Clip = AssetFromJson<AnimationClip>(pClip);
    return c;
  };
  Make(looping(R"({"Length": 0.4, "Curves": [
    {"Path": "", "Property": "LocalScale.y", "Keys": [[0, 1.08], [0.4, 1.08]]},
    {"Path": "Leg", "Property": "LocalRotation", "Keys": [[0, 10]]}]})"));
  Transform& root = go->GetTransform();
  Transform& leg = GameObject::Create("Leg", go)->GetTransform();
  h.Step(2);
  uint64_t stamp = root.WriteStamp();
  // Runs from 0.1 s to 0.6 s, across the wrap at 0.4 s, so going round must not cause a write
  // either.
  h.Step(5);
  EXPECT_EQ(root.WriteStamp(), stamp);
  root.SetLocalScale({1, 1});
  leg.SetLocalRotation(0);
  h.Step();
  EXPECT_EQ(root.LocalScale().y, 1.08f);
  EXPECT_EQ(leg.LocalRotation(), 10);

  // Swaps the controller on a running animator; the new clip has to take over from the old one.
  anim->Controller = looping(R"({"Length": 0.4, "Curves": [
    {"Path": "", "Property": "LocalPosition.x", "Keys": [[0, -0.0], [0.4, -0.0]]}]})");
  // -0.0 and 0.0 compare equal, so a value check cannot tell whether the clip wrote. Starting from
  // the negative sign makes it visible: the sign bit clears only if the sample between the keys, a
  // positive zero, is really written.
  root.SetLocalPosition({-0.0f, 0, 0});
  h.Step(3);
  EXPECT_FALSE(std::signbit(root.LocalPosition().x));
}

TEST_F(AnimatorFixture, TimeScaleAndUnscaledMode) {
  auto c = AssetFromJson<AnimatorController>(R"({"Layers": [{"States": [{"Name": "Walk"}]}]})");
  c->Layers[0].States[0].Clip = AssetFromJson<AnimationClip>(kStepClip);
  Make(c);
  Time::SetTimeScale(0);
  h.Step(3);
  EXPECT_FLOAT_EQ(go->GetTransform().LocalPosition().x, 0);
  // Scaled time stood still for three steps, so the clip is at 0. Two steps of unscaled time then
  // give 0.2 s and x = 2, though the time scale is still 0.
  anim->UpdateMode = AnimatorUpdateMode::UnscaledTime;
  h.Step(2);
  EXPECT_NEAR(go->GetTransform().LocalPosition().x, 2, 1e-4);
  // The animator's own speed applies in unscaled mode too, so 0 freezes the clip.
  anim->SetSpeed(0);
  h.Step(2);
  EXPECT_NEAR(go->GetTransform().LocalPosition().x, 2, 1e-4);
}

TEST_F(AnimatorFixture, MissingNamesAreLoggedOnceAndSkipped) {
  LogCapture log;
  // These three faults are logged while the asset loads, before any animator uses it. The missing
  // default state falls back to the first one, Idle.
  auto c = AssetFromJson<AnimatorController>(R"({"Parameters": [{"Name": "Go", "Type": "Trigger"}],
    "Layers": [{"DefaultState": "Nowhere", "States": [{"Name": "Idle", "Loop": true, "Transitions": [
      {"To": "Ghost", "Conditions": [{"Parameter": "Go", "Mode": "If"}]},
      {"To": "Idle", "Conditions": [{"Parameter": "Missing", "Mode": "If"}]}]}]}]})");
  EXPECT_TRUE(log.Contains("missing default state \"Nowhere\""));
  EXPECT_TRUE(log.Contains("missing state"));
  EXPECT_TRUE(log.Contains("missing parameter \"Missing\""));
  c->Layers[0].States[0].Clip = AssetFromJson<AnimationClip>(R"({"Length": 1, "Loop": true,
    "Curves": [{"Path": "NoChild", "Property": "LocalPosition.x", "Keys": [[0, 0], [1, 1]]},
               {"Path": "", "Property": "LocalPosition.y", "Keys": [[0, 0], [1, 10]]}],
    "Events": [{"Time": 0.1, "Function": "NoSuchMethod"}]})");
  Make(c);
  // Drops the load messages, so the counts below see only what the animator logs while running.
  log.messages.clear();
  // Twice, because the second call is what would show a repeated message.
  for (int i = 0; i < 2; ++i) {
    anim->Play("Ghost");
    anim->SetBool("Nope", true);
    anim->SetTrigger("Go");
  }
  // At 2.5 s the looping clip has met its unknown event at 0.1, 1.1 and 2.1, yet may log it once.
  // A y of 5 also shows that the transition to the missing state did not restart Idle.
  h.Step(26);  // the entry frame, then 2.5 s
  EXPECT_EQ(State(), "Idle");
  EXPECT_NEAR(go->GetTransform().LocalPosition().y, 5, 1e-3);  // the good curve still plays
  auto count = [&](const std::string& s) {
    int n = 0;
    for (auto& m : log.messages) n += m.text.find(s) != std::string::npos;
    return n;
  };
  EXPECT_EQ(count("no state \"Ghost\""), 1);
  EXPECT_EQ(count("no parameter \"Nope\""), 1);
  EXPECT_EQ(count("\"NoChild\""), 1);
  EXPECT_EQ(count("NoSuchMethod"), 1);
}

TEST(Methods, CallsByNameWithTheRegisteredSignature) {
  Harness h;
  auto* g = GameObject::Create("M");
  auto* p = g->AddComponent<AnimProbe>();
  // One MethodArg carries values of several kinds, and the registered signature picks the one to
  // pass: Hit gets the 3, Say gets the text. Send takes an object, Invoke one component.
  EXPECT_EQ(Methods::Send(g, "Hit", MethodArg{3, 0, ""}), 1);
  EXPECT_TRUE(Methods::Invoke(p, "Say", MethodArg{0, 0, "hi"}));
  EXPECT_FALSE(Methods::Invoke(p, "Missing"));
  EXPECT_EQ(p->hits, std::vector<int>{3});
  EXPECT_EQ(p->said, "hi");
}

TEST(AnimationClip, AlphaPrefersACanvasGroupAndSpritesReachImages) {
  Harness h;
  auto clip = AssetFromJson<AnimationClip>(R"({"Length": 1, "Curves": [
    {"Path": "Panel", "Property": "Alpha", "Keys": [[0, 0], [1, 1]]},
    {"Path": "Icon", "Property": "Sprite", "Sprites": [[0, "anim/test/sprites/star.svg"], [0.5, "anim/test/sprites/star_lit.svg"]]}]})");
  auto* root = GameObject::Create("Menu");
  auto* panel = GameObject::Create("Panel", root);
  auto* group = panel->AddComponent<CanvasGroup>();
  // The panel has both a group and an image; its alpha must go to the group alone, so the image's
  // colour stays at 1.
  auto* tint = panel->AddComponent<Image>();
  auto* image = GameObject::Create("Icon", root)->AddComponent<Image>();
  // Poses the tree directly, with no animator and no step. Sprites do not blend: 0.25 still shows
  // the key at 0, and 0.75 the one at 0.5.
  clip->SampleAnimation(root, 0.25f);
  EXPECT_FLOAT_EQ(group->Alpha, 0.25f);
  EXPECT_FLOAT_EQ(tint->Color.a, 1);
  ASSERT_TRUE(image->Sprite);
  EXPECT_EQ(image->Sprite, clip->Curves[1].Sprites[0].sprite);
  clip->SampleAnimation(root, 0.75f);
  EXPECT_EQ(image->Sprite, clip->Curves[1].Sprites[1].sprite);
  // If both keys held the same sprite, the two checks above would pass without any switch.
  EXPECT_NE(clip->Curves[1].Sprites[0].sprite, clip->Curves[1].Sprites[1].sprite);
}

namespace {
// Destroys another object at once when switched off.
class DestroyOnDisable : public Component {
 public:
  GameObject* victim = nullptr;
  void OnDisable() override {
    // Clears victim before destroying it, so a later OnDisable finds null and cannot destroy the
    // object twice.
    if (victim) DestroyImmediate(std::exchange(victim, nullptr));
  }
};
}  // namespace

TEST(AnimationClip, ATargetDestroyedWhileAnotherIsSwitchedOffIsSkipped) {
  Harness h;
  // Switch is listed first, so its OnDisable can destroy Doomed in the middle of the sample. Kept
  // comes after it and shows that the remaining curves are still applied.
  auto clip = AssetFromJson<AnimationClip>(R"({"Length": 1, "Curves": [
    {"Path": "Switch", "Property": "Active", "Keys": [[0, 0]]},
    {"Path": "Doomed", "Property": "LocalPosition.x", "Keys": [[0, 3]]},
    {"Path": "Kept", "Property": "LocalPosition.x", "Keys": [[0, 4]]}]})");
  auto* root = GameObject::Create("Root");
  auto* sw = GameObject::Create("Switch", root);
  GameObject::Create("Doomed", root);
  auto* kept = GameObject::Create("Kept", root);
  sw->AddComponent<DestroyOnDisable>()->victim = root->FindChild("Doomed");
  clip->SampleAnimation(root, 0);
  EXPECT_FALSE(sw->ActiveSelf());
  EXPECT_EQ(root->FindChild("Doomed"), nullptr);
  EXPECT_FLOAT_EQ(kept->GetTransform().LocalPosition().x, 4);
}

// A bound clip keeps the objects it found between samples: one deleted in between is skipped, whether
// the clip moves or has settled on values that never change.
TEST(AnimationClip, ATargetDeletedBetweenSamplesIsSkipped) {
  Harness h;
  struct Case {
    const char* keys;
    float atHalf;
  };
  // At 0.5 the moving curve gives 1 and the single key gives 2.
  for (const Case& c : {Case{"[[0, 0], [1, 2]]", 1}, Case{"[[0, 2]]", 2}}) {
    auto clip = AssetFromJson<AnimationClip>(std::string(R"({"Length": 1, "Curves": [
      {"Path": "Doomed", "Property": "LocalPosition.x", "Keys": )") + c.keys + R"(},
      {"Path": "Kept", "Property": "LocalPosition.x", "Keys": )" + c.keys + "}]}");
    auto* root = GameObject::Create("Root");
    GameObject::Create("Doomed", root);
    auto* kept = GameObject::Create("Kept", root);
    ClipBinder binder;
    binder.Bind(clip, root);
    binder.Apply(0.25f);
    // The repeated time gives the binder the chance to settle before a target goes away.
    binder.Apply(0.25f);
    DestroyImmediate(root->FindChild("Doomed"));
    // Moves Kept off its keyed value, so the check passes only if the next Apply writes it again.
    kept->GetTransform().SetLocalPosition({9, 0, 0});
    binder.Apply(0.5f);
    EXPECT_FLOAT_EQ(kept->GetTransform().LocalPosition().x, c.atHalf) << c.keys;
    DestroyImmediate(root);
  }
}

// Looping clips wrap their unwrapped time on every step: the result must stay the exact remainder.
TEST(AnimationClip, LoopedTimeIsTheExactRemainder) {
  struct Case {
    double t;
    float length;
  };
  // Covers exact multiples, negative times, and times so large that the loop count fits no integer
  // type, such as 1e300 / 0.5.
  const Case cases[] = {
      {0, 1},          {0.5, 1},           {1, 1},       {2, 1},        {3.0000001, 1}, {1e6 + 0.25, 0.3f}, {7.2, 0.1f},
      {0.1 * 3, 0.1f}, {123456.789, 1.7f}, {1e15, 0.7f}, {1e300, 0.5f}, {-0.25, 1},     {-3.5, 0.75f}};
  // The reference result. A positive multiple of the length gives the length, not 0, so the end of
  // a loop shows the last keys: 2 with length 1 gives 1. Negative times count back from the end:
  // -3.5 with length 0.75 leaves -0.5, then 0.25.
  auto expected = [](double t, float length) {
    double w = std::fmod(t, static_cast<double>(length));
    if (w < 0) w += length;
    if (w == 0 && t > 0) w = length;
    return static_cast<float>(w);
  };
  for (const Case& c : cases)
    EXPECT_EQ(WrapClipTime(c.t, c.length, true), expected(c.t, c.length)) << c.t << " " << c.length;
  // Times summed step by step, as animators keep them, over many loops of awkward lengths.
  for (float length : {0.1f, 0.3f, 0.35f, 1.0f / 3, 2.5f, 0.8333f}) {
    double t = 0;
    for (int i = 0; i < 20000; ++i) {
      // A 60 Hz frame at speed 1.1. The 20000 steps add up to about 367 s, over 3600 loops of the
      // shortest clip, with rounding errors in the sum as in real play.
      t += static_cast<double>(1.0f / 60) * 1.1;
      // Stops at the first mismatch instead of reporting thousands.
      ASSERT_EQ(WrapClipTime(t, length, true), expected(t, length)) << t << " " << length;
    }
  }
  // The edges: infinity has no remainder and gives NaN, a clip that does not loop stops at its
  // length, and a length of 0 gives 0 where a plain remainder would be NaN.
  EXPECT_TRUE(std::isnan(WrapClipTime(std::numeric_limits<double>::infinity(), 1, true)));
  EXPECT_EQ(WrapClipTime(5, 2, false), 2.0f);
  EXPECT_EQ(WrapClipTime(5, 0, true), 0.0f);
}
