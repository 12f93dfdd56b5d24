// Thrown things: the projectile track places its projectile on the arc solved for each clip as
// the timeline plays or is scrubbed; the launcher fires in turn and puts everything back; the
// grenade bursts on contact; the crowd dances from its own point; the guru drives its animators.
#include <cmath>
#include <string>

#include "Harness.h"
#include "game/tutorials/cinematics/VkCinematicActors.h"
#include "game/tutorials/cinematics/VkProjectileTrack.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/timeline/Timeline.h"
#include "tests/platform/anim/AnimTestUtil.h"

namespace {

using MorvinEngine::Physics::MnPredictableProjectile;

struct ProjectileTrack : ::testing::Test {
  Harness h{0.05};

  MnPredictableProjectile* Projectile(const std::string& pName, Vec3 pAt = {}) {
    auto* g = GameObject::Create(pName);
    g->GetTransform().SetPosition(pAt);
    return g->AddComponent<MnPredictableProjectile>();
  }
  // A timeline of one projectile track; each clip throws along the x axis.
  TimelinePlayer* Play(const std::string& pClips) {
    auto* player = GameObject::Create("Timeline")->AddComponent<TimelinePlayer>();
    player->Timeline = AssetFromJson<Timeline>(R"({"Duration": 8, "Tracks": [{"Kind": "Custom",
      "Mixer": "VkProjectilePlayableMixerBehaviour", "Clips": [)" +
                                               pClips + "]}]}");
    player->Play();
    h.Step();
    player->Pause();
    return player;
  }
  static std::string Clip(float pStart, float pDuration, float pFromX, float pToX, const char* pProjectile = "Grenade",
                          float pHeight = 2) {
    return R"({"Start": )" + std::to_string(pStart) + R"(, "Duration": )" + std::to_string(pDuration) +
           R"(, "Behaviour": "VkProjectilePlayableBehaviour", "Fields": {"ProjectileInput": {"InitialPosition": [)" +
           std::to_string(pFromX) + R"(, 0, 0], "TargetPosition": [)" + std::to_string(pToX) +
           R"(, 0, 0], "Height": )" + std::to_string(pHeight) + R"(}}, "References": {"Projectile": ")" + pProjectile +
           R"("}})";
  }
  static Vec3 At(const MnPredictableProjectile* p) { return p->GetTransform().Position(); }
};

// Whatever the distance, a clip of 2 s lands its projectile on the target exactly at its end,
// after rising to its height half-way on a level throw.
TEST_F(ProjectileTrack, AClipLandsItsProjectileAtItsEnd) {
  for (float distance : {1.0f, 6.0f, -9.0f}) {
    SCOPED_TRACE(distance);
    auto* grenade = Projectile("Grenade");
    TimelinePlayer* player = Play(Clip(1, 2, -2, -2 + distance));
    player->SetTime(1.0);
    EXPECT_NEAR(At(grenade).x, -2, 1e-3) << "it starts at the clip's initial position";
    player->SetTime(2.0);
    EXPECT_NEAR(At(grenade).x, -2 + distance / 2, 1e-3);
    EXPECT_NEAR(At(grenade).y, 2, 1e-3) << "its apex";
    player->SetTime(2.999);
    EXPECT_NEAR(At(grenade).x, -2 + distance, 0.02);
    EXPECT_NEAR(grenade->TimeOfFlight, 2, 1e-6);
    player->SetTime(5);
    EXPECT_NEAR(At(grenade).x, -2 + distance, 1e-3) << "past the clip it lies where it landed";
    EXPECT_NEAR(At(grenade).y, 0, 1e-3);
    DestroyImmediate(player->GetGameObject());
    DestroyImmediate(grenade->GetGameObject());
  }
}

// Scrubbing back into a clip solves its arc again from the authored input, wherever the
// projectile was moved since; a clip played through moves it frame by frame.
TEST_F(ProjectileTrack, ScrubbingBackSolvesTheArcAgain) {
  auto* grenade = Projectile("Grenade");
  TimelinePlayer* player = Play(Clip(0.5f, 1, 0, 4));
  player->SetTime(1.0);
  EXPECT_NEAR(At(grenade).x, 2, 1e-3);
  player->SetTime(3);
  grenade->GetTransform().SetPosition({50, 50, 0});
  grenade->TargetPosition = {-50, 0, 0};
  player->SetTime(0.75);
  EXPECT_NEAR(At(grenade).x, 1, 1e-3);
  EXPECT_NEAR(grenade->TargetPosition.x, 4, 1e-6);

  player->SetTime(0);
  player->Resume();
  h.StepSeconds(0.8);
  float x = At(grenade).x;
  EXPECT_GT(x, 0);
  h.Step();
  EXPECT_GT(At(grenade).x, x) << "played, it flies on";
}

// With two clips at full weight only the first in track order moves a projectile.
TEST_F(ProjectileTrack, OverlappingClipsMoveOnlyTheFirst) {
  auto* first = Projectile("First", {9, 9, 0});
  auto* second = Projectile("Second", {9, 9, 0});
  TimelinePlayer* player = Play(Clip(1, 2, 0, 4, "First") + "," + Clip(1.5f, 2, 0, -4, "Second"));
  player->SetTime(2);
  EXPECT_NEAR(At(first).x, 2, 1e-3);
  EXPECT_NEAR(At(second).x, 9, 1e-6) << "not moved while the first clip is full";
  player->SetTime(3.25);
  EXPECT_NEAR(At(second).x, -3.5f, 1e-3) << "the first clip over, the second moves its own";
}

struct Launcher : ProjectileTrack {
  // A grenade: a trigger box, its sprite, a projectile and a spinner.
  VkGrenade* Grenade(const std::string& pName, Vec3 pAt) {
    auto* g = GameObject::Create(pName);
    g->GetTransform().SetPosition(pAt);
    g->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    auto* box = g->AddComponent<BoxCollider2D>();
    box->SetIsTrigger(true);
    g->AddComponent<SpriteRenderer>();
    auto* p = g->AddComponent<MnPredictableProjectile>();
    p->TargetPosition = pAt + Vec3{3, 0, 0};
    p->TimeOfFlight = 1;
    g->AddComponent<VkRotatingObject>()->Speed = 90;
    return g->AddComponent<VkGrenade>();
  }
};

// The launcher throws its projectiles one per call, from where each stands; past the last it
// throws nothing; a reset puts each back where it was launched from and readies the grenades.
TEST_F(Launcher, FiresInTurnAndPutsEverythingBack) {
  VkGrenade* a = Grenade("A", {0, 0, 0});
  VkGrenade* b = Grenade("B", {0, 5, 0});
  auto* launcher = GameObject::Create("Launcher")->AddComponent<VkProjectileLauncher>();
  for (VkGrenade* g : {a, b}) {
    launcher->_projectiles.push_back(Ref<MnPredictableProjectile>(g->GetComponent<MnPredictableProjectile>()));
    launcher->_grenades.push_back(Ref<VkGrenade>(g));
  }
  h.Step();
  launcher->Next();
  h.StepSeconds(0.5);
  EXPECT_GT(a->GetTransform().Position().x, 1);
  EXPECT_FLOAT_EQ(b->GetTransform().Position().x, 0) << "one at a time";
  launcher->Next();
  h.StepSeconds(0.5);
  EXPECT_GT(b->GetTransform().Position().x, 1);
  LogCapture log;
  launcher->Next();
  EXPECT_EQ(launcher->CurrentProjectile(), 2);
  EXPECT_TRUE(log.Contains("every projectile has been launched"));

  a->OnTriggerEnter2D(nullptr);
  EXPECT_TRUE(a->HasExploded());
  EXPECT_FALSE(a->GetComponent<SpriteRenderer>()->Enabled());
  EXPECT_FALSE(a->GetComponent<BoxCollider2D>()->Enabled());
  EXPECT_FALSE(a->GetComponent<VkRotatingObject>()->Enabled());
  EXPECT_FALSE(a->GetComponent<MnPredictableProjectile>()->HasBeenLaunch()) << "it stops where it burst";

  launcher->ResetProjectiles();
  EXPECT_EQ(launcher->CurrentProjectile(), 0);
  EXPECT_FLOAT_EQ(a->GetTransform().Position().x, 0);
  EXPECT_FLOAT_EQ(b->GetTransform().Position().y, 5);
  EXPECT_TRUE(a->GetComponent<SpriteRenderer>()->Enabled());
  EXPECT_TRUE(a->GetComponent<BoxCollider2D>()->Enabled());
  EXPECT_TRUE(a->GetComponent<VkRotatingObject>()->Enabled());
}

// A crowd member starts its dance at its own point; the guru's events fire "STOP" on its patient
// and on its servant.
TEST_F(ProjectileTrack, TheCrowdDancesFromItsPointAndTheGuruDrivesItsAnimators) {
  auto controller = AssetFromJson<AnimatorController>(R"({"Parameters": [{"Name": "STOP", "Type": "Trigger"}],
    "Layers": [{"Name": "Base", "States": [{"Name": "IDLE"}, {"Name": "DANCE", "Loop": true}, {"Name": "STOPPED"}],
                "AnyStateTransitions": [{"To": "STOPPED", "Conditions": [{"Parameter": "STOP", "Mode": "If"}]}]}]})");
  auto* dancer = GameObject::Create("Dancer");
  dancer->SetActive(false);
  dancer->AddComponent<Animator>()->Controller = controller;
  dancer->AddComponent<VkCrowd>()->_normalizedStartTime = 0.4f;
  dancer->SetActive(true);
  h.Step();
  AnimatorStateInfo dance = dancer->GetComponent<Animator>()->GetCurrentStateInfo();
  EXPECT_TRUE(dance.IsName("DANCE"));
  EXPECT_NEAR(dance.normalizedTime, 0.4f, 0.06f) << "from its own point, a frame at most later";

  auto* patient = GameObject::Create("Patient")->AddComponent<Animator>();
  auto* servant = GameObject::Create("Servant")->AddComponent<Animator>();
  patient->Controller = servant->Controller = controller;
  auto* guru = GameObject::Create("Guru")->AddComponent<VkGuru>();
  guru->_patientAnimator = Ref<Animator>(patient);
  guru->_servantAnimator = Ref<Animator>(servant);
  h.Step();
  guru->StopPatient();
  h.Step();
  EXPECT_TRUE(patient->GetCurrentStateInfo().IsName("STOPPED"));
  EXPECT_TRUE(servant->GetCurrentStateInfo().IsName("IDLE"));
  guru->StartServant();
  h.Step();
  EXPECT_TRUE(servant->GetCurrentStateInfo().IsName("STOPPED"));
  guru->PlayScepter();  // no effect or sound set: nothing to play, nothing breaks
  guru->PlayTransfo();
}

}  // namespace
