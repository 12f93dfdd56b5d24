/*
 * Checks the shapes that projectile previews give out, and that they reach the screen. A preview
 * sits on the same GameObject as its projectile, and its Shapes() describe the arc that the
 * projectile's ComputePosition gives. Arc samples are blue, target marks red and guides use the
 * preview's LineColor, so the tests pick shapes out by kind and tint. The last test renders frames
 * and counts red pixels instead.
 */
#include <gtest/gtest.h>

#include "Harness.h"
#include "engine/physics/MnDebugProjectiles.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

using namespace MorvinEngine::Physics;
using Kind = MnDebugShape::E_Kind;

namespace {

const Color kBlue{0, 0, 1, 1}, kRed{1, 0, 0, 1};

void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_NEAR(a.z, b.z, 1e-4);
}

// Keeps the input order, which the tests rely on when they index the spheres and guides.
std::vector<MnDebugShape> Of(const std::vector<MnDebugShape>& shapes, Kind kind, Color tint) {
  std::vector<MnDebugShape> out;
  for (const auto& s : shapes)
    if (s.Kind == kind && s.Tint == tint) out.push_back(s);
  return out;
}

// A predictable projectile at (1, 0.5) aiming 4 to the right and 2 up, with its preview.
struct PredictablePreview {
  MnPredictableProjectile* projectile;
  MnDebugPredictableProjectile* preview;
  PredictablePreview() {
    auto* g = GameObject::Create("Cannonball");
    g->GetTransform().SetPosition(Vec3{1, 0.5f, 0});
    projectile = g->AddComponent<MnPredictableProjectile>();
    projectile->TargetPosition = Vec3{5, 2.5f, 0};
    projectile->Height = 3;
    projectile->TimeOfFlight = 1;
    preview = g->AddComponent<MnDebugPredictableProjectile>();
    preview->Step = 0.25f;
  }
};

}  // namespace

TEST(DebugProjectiles, ArcIsSampledEveryStepUntilTheRecordedTime) {
  Harness h;
  auto* g = GameObject::Create("Shell");
  auto* projectile = g->AddComponent<MnProjectile>();
  auto* preview = g->AddComponent<MnDebugProjectile>();
  struct Case {
    float step, recorded;
    // Samples sit at 0, Step, 2 * Step and so on, below the recorded time: a step of 0.3 over 1
    // gives 0, 0.3, 0.6 and 0.9, and 0.25 gives four because 1 itself is left out.
    size_t spheres;
  };
  // A step below 0.01 is raised to it.
  for (Case c : {Case{0.25f, 1, 4}, Case{0.3f, 1, 4}, Case{0.5f, 0, 0}, Case{0, 1, 100}}) {
    preview->Step = c.step;
    preview->RecordedTime = c.recorded;
    auto shapes = preview->Shapes();
    auto spheres = Of(shapes, Kind::Sphere, kBlue);
    ASSERT_EQ(spheres.size(), c.spheres) << c.step;
    // Lines join neighbouring spheres, so n spheres need n - 1 of them. The condition keeps the
    // unsigned subtraction from wrapping when there are none.
    EXPECT_EQ(Of(shapes, Kind::Line, kBlue).size(), c.spheres ? c.spheres - 1 : 0);
    EXPECT_EQ(shapes.size(), 2 * c.spheres - (c.spheres ? 1 : 0));
    for (size_t i = 0; i < spheres.size(); ++i) {
      // Step is read back after Shapes() has run, so for the case of 0 it is already the raised
      // value.
      ExpectNear(spheres[i].From, projectile->ComputePosition(static_cast<float>(i) * preview->Step));
      EXPECT_EQ(spheres[i].Radius, 0.05f);
    }
  }
  EXPECT_EQ(preview->Step, 0.01f);
  // Once the projectile is launched the preview has nothing left to show.
  projectile->Launch(true);
  EXPECT_TRUE(preview->Shapes().empty());
  // A preview of a kind its object does not hold draws nothing.
  EXPECT_TRUE(g->AddComponent<MnDebugPredictableProjectile>()->Shapes().empty());
}

TEST(DebugProjectiles, PredictablePreviewMarksTheTargetItsLevelAndTheApex) {
  Harness h;
  PredictablePreview p;
  // It solves the arc again from where the object stands now.
  p.projectile->GetTransform().SetPosition(Vec3{0, 0.5f, 0});
  auto shapes = p.preview->Shapes();
  EXPECT_EQ(Of(shapes, Kind::Sphere, kBlue).size(), 4u);
  ExpectNear(Of(shapes, Kind::Sphere, kBlue)[0].From, Vec3{0, 0.5f, 0});

  auto target = Of(shapes, Kind::Sphere, kRed);
  ASSERT_EQ(target.size(), 1u);
  ExpectNear(target[0].From, Vec3{5, 2.5f, 0});
  EXPECT_EQ(target[0].Radius, 0.075f);
  // The red line stands at the target's x and runs from the launch height of 0.5 up to the target.
  auto drop = Of(shapes, Kind::Line, kRed);
  ASSERT_EQ(drop.size(), 1u);
  ExpectNear(drop[0].From, Vec3{5, 0.5f, 0});
  ExpectNear(drop[0].To, Vec3{5, 2.5f, 0});

  // Order matters below: the level line at launch height comes first, the apex line second.
  auto guides = Of(shapes, Kind::Line, p.preview->LineColor);
  ASSERT_EQ(guides.size(), 2u);
  ExpectNear(guides[0].From, Vec3{0, 0.5f, 0});
  ExpectNear(guides[0].To, Vec3{5, 0.5f, 0});
  // The apex line stands where the arc peaks and rises Height above the start.
  Vec3 foot = guides[1].From, top = guides[1].To;
  EXPECT_NEAR(foot.y, 0.5f, 1e-4);
  ExpectNear(top, foot + Vec3{0, 3, 0});
  // x grows evenly from 0 to 5, so foot.x / 5 is the share of the flight gone at the peak. Rising
  // 3 and then falling 1 to the target take times in the ratio sqrt(3) to 1, which puts the peak
  // near 0.634 and foot.x near 3.17.
  float peakTime = foot.x / 5 * p.projectile->TimeOfFlight;
  ExpectNear(p.projectile->ComputePosition(peakTime), top);
  EXPECT_LT(p.projectile->ComputePosition(peakTime - 0.05f).y, top.y);
  EXPECT_LT(p.projectile->ComputePosition(peakTime + 0.05f).y, top.y);
}

TEST(DebugProjectiles, PreviewDrawsInTheDebugPassOnlyWhileItsObjectIsOn) {
  Harness h;
  Renderer::SetOffscreenSize(320, 180);
  auto* cam = GameObject::Create("Camera");
  cam->GetTransform().SetPosition(Vec3{0, 0, -10});
  cam->AddComponent<Camera>()->BackgroundColor = Color::Black();
  PredictablePreview p;
  auto redPixels = [] {
    FrameImage img;
    // EXPECT is used because ASSERT needs a function that returns void.
    EXPECT_TRUE(Renderer::ReadPixels(img));
    int n = 0;
    for (int y = 0; y < 180; ++y)
      for (int x = 0; x < 320; ++x) {
        uint32_t px = img.At(x, y);
        // Red is in the top byte, followed by green and blue. Black background pixels fail the
        // first test, and white or blue ones fail the others.
        n += (px >> 24) > 150 && ((px >> 16) & 0xff) < 80 && ((px >> 8) & 0xff) < 80;
      }
    return n;
  };
  h.Step();
  EXPECT_FALSE(p.preview->GetGameObject()->ActiveSelf());  // a debug drawer starts switched off
  EXPECT_EQ(redPixels(), 0);
  p.preview->GetGameObject()->SetActive(true);
  h.Step();
  EXPECT_GT(redPixels(), 5);
}
