#include <gtest/gtest.h>

#include "Harness.h"
#include "platform/anim/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/timeline/Timeline.h"

// The test scene of the content: an animated star and a timeline driving it.
// (Loaded through the build list, so that every object exists before the first creation handler.)
TEST(AnimContent, TestSceneAnimatesAndItsTimelineRuns) {
  Harness h{0.1};
  LogCapture log;
  SceneManager::LoadBuildSettings();
  int index = -1;
  for (int i = 0; i < SceneManager::SceneCountInBuild(); ++i)
    if (SceneManager::ScenePathByBuildIndex(i) == "scenes/test/anim_test.json") index = i;
  ASSERT_GE(index, 0);
  Scene* scene = SceneManager::LoadSceneNow(index);
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  GameObject* star = scene->Find("Star");
  GameObject* banner = scene->Find("Banner");
  auto* director = scene->Find("Director")->GetComponent<TimelinePlayer>();
  auto* sr = star->GetComponent<SpriteRenderer>();
  ASSERT_TRUE(star && banner && director && sr);
  EXPECT_TRUE(director->IsPlaying());
  h.Step(4);
  EXPECT_GT(star->GetTransform().LocalRotation(), 0);
  EXPECT_FALSE(banner->ActiveSelf());
  h.Step(4);  // 0.7 s
  EXPECT_TRUE(banner->ActiveSelf());
  EXPECT_NE(sr->Sprite()->Path().find("star_lit"), std::string::npos);
  h.Step(5);  // 1.2 s: the timeline played the flash
  auto* anim = star->GetComponent<Animator>();
  EXPECT_EQ(anim->GetCurrentStateInfo().name, "Flash");
  EXPECT_LT(sr->Color().a, 1);
  h.Step(15);  // past the stop signal at 2.5 s
  EXPECT_FALSE(director->IsPlaying());
  EXPECT_FALSE(banner->ActiveSelf());
  EXPECT_EQ(anim->GetCurrentStateInfo().name, "Spin");
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}
