/*
 * Steps text components through their growing, holding and shrinking phases and checks the label's
 * text, scale, font size and active flag after chosen frames. The fixture runs frames of 0.1 s, so
 * ten steps make one second of animation. Mesh adds the component and runs one frame before a test
 * calls Animate or UpdateText.
 */
#include <gtest/gtest.h>

#include "Harness.h"
#include "engine/ui/MnAnimatedTexts.h"

using namespace MorvinEngine::UI;

namespace {
struct TextFixture : ::testing::Test {
  Harness h{0.1};
  GameObject* go = GameObject::Create("Score");
  Label* label = go->AddComponent<Label>();
  float Scale() { return go->GetTransform().LocalScale().x; }
  MnScaledAnimatedTextMesh* Mesh(float maxScale) {
    auto* t = go->AddComponent<MnScaledAnimatedTextMesh>();
    t->_maxScale = maxScale;
    h.Step();
    return t;
  }
};
}  // namespace

TEST_F(TextFixture, MeshLabelGrowsHoldsAndShrinksBack) {
  auto* t = Mesh(1.5f);
  t->UpdateText("12", true);
  EXPECT_EQ(label->Text, "12");
  float top = 0;
  int firstTop = -1;
  for (int i = 1; i <= 35; ++i) {
    h.Step();
    if (Scale() > top) top = Scale();
    // 1.5 has an exact float form, so equality works here, and the first frame to reach it is
    // kept.
    if (Scale() == 1.5f && firstTop < 0) firstTop = i;
  }
  EXPECT_EQ(top, 1.5f);
  EXPECT_NEAR(firstTop, 10, 1);
  EXPECT_EQ(Scale(), 1.0f);
}

TEST_F(TextFixture, UpdateTextWithoutAnimationChangesOnlyTheText) {
  auto* t = Mesh(2);
  t->Animate();
  h.Step(5);
  float mid = Scale();
  t->UpdateText("7", false);
  EXPECT_EQ(label->Text, "7");
  EXPECT_EQ(Scale(), mid);
  h.Step();
  EXPECT_GT(Scale(), mid);  // the movement goes on
}

TEST_F(TextFixture, TimeSourceAndDeactivateOnEnd) {
  auto* t = Mesh(2);
  Time::SetTimeScale(0);
  h.Step();
  t->_useDeltaTime = true;
  t->Animate();
  h.Step(10);
  EXPECT_EQ(Scale(), 1.0f);  // scaled time stands still
  t->_useDeltaTime = false;
  t->SetDeactivateOnEnd(true);
  t->_growDuration = t->_waitDuration = t->_shrinkDuration = 0.2f;
  t->_delay = 0.2f;
  t->Animate();
  // The delay and three phases last 0.2 s each, 0.8 s together: five frames (0.5 s) fall inside,
  // ten (1.0 s) past the end.
  h.Step(5);
  EXPECT_TRUE(go->ActiveSelf());
  h.Step(5);
  EXPECT_FALSE(go->ActiveSelf());
  EXPECT_EQ(Scale(), 1.0f);
}

TEST_F(TextFixture, ZeroDurationsJumpAndEndWithinTheCall) {
  auto* t = Mesh(3);
  t->_growDuration = t->_waitDuration = t->_shrinkDuration = 0;
  t->SetDeactivateOnEnd(true);
  t->Animate();
  EXPECT_FALSE(go->ActiveSelf());
  EXPECT_EQ(Scale(), 1.0f);
}

TEST_F(TextFixture, FontSizeShowsOnlyWholeSizes) {
  label->FontSize = 40;
  auto* t = go->AddComponent<MnAnimatedText>();
  // Seven frames for 60 sizes would need 60/7 a frame when spread evenly, so fractions must be
  // dealt with.
  t->_growDuration = 0.7f;
  h.Step();
  t->Animate();
  std::vector<int> sizes;
  for (int i = 0; i < 30; ++i) {
    h.Step();
    sizes.push_back(label->FontSize);
  }
  EXPECT_NE(std::find(sizes.begin(), sizes.end(), 100), sizes.end());
  for (int s : sizes) EXPECT_TRUE(s >= 40 && s <= 100);
  EXPECT_EQ(label->FontSize, 40);
}
