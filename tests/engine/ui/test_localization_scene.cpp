/*
 * Loads the UI test scene from the build list and flips its language toggle, checking that the
 * gold label is translated with its number and sprite tag intact. The text must change within the
 * toggle call itself, and no error or warning may be logged on the way.
 */
#include <gtest/gtest.h>

#include "Harness.h"
#include "engine/ui/MnLocalizedLabels.h"
#include "platform/ui/Widgets.h"

using namespace MorvinEngine::UI;

TEST(LocalizationScene, GoldTextWithItsSpriteInBothLanguages) {
  Harness h;
  LogCapture log;
  MnLocalization::Instance()->Reset();
  // The scene is looked up by path, so the test survives a reordered build list and is skipped
  // when the scene is absent.
  int index = -1;
  for (int i = 0; i < SceneManager::SceneCountInBuild(); ++i)
    if (SceneManager::ScenePathByBuildIndex(i) == "scenes/test/ui_test.json") index = i;
  if (index < 0) GTEST_SKIP() << "the UI test scene is not in the build list";
  Scene* scene = SceneManager::LoadSceneNow(index);
  ASSERT_NE(scene, nullptr);
  h.Step(2);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);

  auto* gold = scene->Find("Canvas/LocalizedGold")->GetComponent<Label>();
  auto* toggle = scene->Find("Canvas/Toggle")->GetComponent<Toggle>();
  ASSERT_TRUE(gold && toggle);
  EXPECT_EQ(gold->Text, "You have 100 <sprite=\"gold icon\" index=0>");
  EXPECT_EQ(MnLocalization::Instance()->Translate("LANGUAGE"), "English");

  toggle->SetIsOn(true);
  EXPECT_EQ(gold->Text, "Vous avez 100 <sprite=\"gold icon\" index=0>");
  EXPECT_EQ(MnLocalization::Instance()->Translate("LANGUAGE"), "Français");
  h.Step();
  // The tag names a sprite of the label's table: it is drawn, not shown as text.
  EXPECT_EQ(gold->PlainText().find("sprite"), std::string::npos);
  toggle->SetIsOn(false);
  EXPECT_EQ(gold->Text, "You have 100 <sprite=\"gold icon\" index=0>");
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  MnLocalization::Instance()->Reset();
}
