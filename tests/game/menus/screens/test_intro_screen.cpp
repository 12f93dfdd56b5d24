/*
 * Takes the versus intro from Show through the level-loaded event to its start button, and checks
 * the texts of the co-op intro. Show fills in the texts and takes the game out of play, but the
 * panel appears only after the loading screen has reported the level and a delay has passed.
 * Pressing start then runs the handlers and hides the screen. The mode's texts, the icon and the
 * level's name come from shared round and game state, so that state has to be set before Show.
 */
#include <gtest/gtest.h>

#include "../widgets/MenuFixture.h"
#include "LanguageFixture.h"
#include "engine/ui/MnLocalization.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/flow/VkLoadingScreenManager.h"
#include "game/levels/VkEndlessLevelData.h"
#include "game/menus/screens/VkIntroScreen.h"
#include "game/versus/VkMultiHelper.h"

namespace {

// The authored versus intro over a loading screen, with the bomb mode as the round's.
class IntroScreenTest : public MenuTest {
 protected:
  // Language, loading screen and round mode are put in place before the intro is created, since it
  // draws on all three. MenuTest's own SetUp runs first.
  void SetUp() override {
    MenuTest::SetUp();
    Resources::SetContentRoot(VK_CONTENT_DIR);
    loc.LoadLanguage(vktest::Lang("English", {{"MODE_BOMB_NAME", "Bomb"},
                                              {"MODE_BOMB_DESCRIPTION", "Pass it on."},
                                              {"LEVEL_1", "Level one"},
                                              {"LEVEL_1_TEXT", "Waves come."}}));
    loading = GameObject::Create("LoadingScreen")->AddComponent<VkLoadingScreenManager>();
    mode = Resources::Load<VkMultiplayerData>("data/modes/bomb.json");
    ASSERT_NE(mode, nullptr);
    // The mode name, its description and the icon are taken from these shared round options, not
    // from anything set on the intro.
    VkMultiHelper::RoundOptions().GameMode = mode;

    auto t = Resources::Load<Template>("templates/ui/multi_intro_screen.json");
    ASSERT_NE(t, nullptr);
    root = Instantiate(*t);
    intro = root->GetComponent<VkMultiIntroScreen>();
    ASSERT_NE(intro, nullptr);
  }

  GameObject* Panel() const { return intro->_panelAnimator->GetGameObject(); }
  GameObject* StartButton() const { return intro->_startButton->GetGameObject(); }
  bool HitTesting() const { return intro->_graphicRaycaster->Enabled(); }
  RectTransform* Box() const { return intro->_parent.Get(); }
  // Uses at(), so an authored list without entries throws instead of being read out of bounds.
  GameObject* Icon() const { return intro->_gameObjectsToActivate.at(0).Get(); }

  // Bound when the fixture is constructed, after its base class and before SetUp, so the instance
  // must exist by then.
  MorvinEngine::UI::MnLocalization& loc = *MorvinEngine::UI::MnLocalization::Instance();
  VkLoadingScreenManager* loading = nullptr;
  VkMultiplayerDataPtr mode;
  GameObject* root = nullptr;
  VkMultiIntroScreen* intro = nullptr;
};

TEST_F(IntroScreenTest, StartOnlyWorksOnceThePanelHasAppearedAndRunsEveryHandlerInOrder) {
  std::vector<std::string> hidden;
  intro->AddOnHide([&] { hidden.push_back("logic"); });
  intro->AddOnHide([&] { hidden.push_back("countdown"); });
  // Set to true first, so that the false expected after Show can only come from Show.
  VkGameManager::Instance()->IsInGame = true;

  intro->Show();
  EXPECT_TRUE(root->ActiveSelf());
  EXPECT_FALSE(VkGameManager::Instance()->IsInGame);
  EXPECT_EQ(intro->_gameModeLabel->Text, "Bomb");
  EXPECT_EQ(intro->_gameModeDesription->Text, "Pass it on.");
  h.StepSeconds(1);
  EXPECT_FALSE(Panel()->ActiveSelf()) << "no level-loaded event, no panel";
  EXPECT_FALSE(HitTesting());

  loading->OnLevelLoaded();
  // Stops 0.05 s short of the delay. The 0.1 s further down then ends 0.05 s past it, so the two
  // checks enclose the moment at which the panel appears.
  h.StepSeconds(intro->_panelShowDelay - 0.05);
  EXPECT_FALSE(Panel()->ActiveSelf());
  Tap(0, StartButton());
  EXPECT_TRUE(hidden.empty()) << "start is not pressable before the panel appears";

  h.StepSeconds(0.1);
  EXPECT_TRUE(Panel()->ActiveSelf());
  EXPECT_TRUE(HitTesting());
  EXPECT_TRUE(intro->_sfx->IsPlaying());
  Tap(0, StartButton());
  EXPECT_EQ(hidden, (std::vector<std::string>{"logic", "countdown"}));
  EXPECT_FALSE(root->ActiveSelf());
  EXPECT_FALSE(HitTesting());

  // A second load event after the screen has closed. If the screen were still listening, it could
  // come back.
  loading->OnLevelLoaded();
  h.StepSeconds(1);
  EXPECT_EQ(hidden.size(), 2u) << "the screen listens for one level load only";
}

TEST_F(IntroScreenTest, TheBoxGrowsWithItsTextBlockOnceThatReachesAHundred) {
  // Read before Show, as the height that a short text block must leave untouched.
  const float authored = Box()->SizeDelta.y;
  RectTransform* text = intro->_fitRect.Get();
  // Below the limit of 100, so the box is not fitted yet and stays ready to react to the later
  // growth.
  text->SizeDelta.y = 80;
  intro->Show();
  loading->OnLevelLoaded();
  h.StepSeconds(intro->_panelShowDelay + 0.1);
  EXPECT_TRUE(Icon()->ActiveSelf());
  EXPECT_EQ(Icon()->GetComponent<Image>()->Sprite, mode->Icon()) << "the icon shows the round's mode";
  EXPECT_EQ(Box()->SizeDelta.y, authored) << "a short text block keeps the authored height";

  // Past the limit: the box takes the text's 150 plus the authored _diff as its height, one frame
  // later.
  text->SizeDelta.y = 150;
  h.Step();
  EXPECT_EQ(Box()->SizeDelta.y, 150 + intro->_diff);
  const float width = Box()->SizeDelta.x;
  // The fit has already happened, so doubling the text to 300 changes nothing and the height stays
  // at 150 + _diff.
  text->SizeDelta.y = 300;
  h.Step(2);
  EXPECT_EQ(Box()->SizeDelta, Vec2(width, 150 + intro->_diff)) << "fitted once, width kept";
}

TEST_F(IntroScreenTest, WithoutAParentTheTextsShowButNothingElseChanges) {
  // Kept before the reference is cleared, because Box() reads that same reference.
  RectTransform* box = Box();
  intro->_parent = {};
  const Vec2 authored = box->SizeDelta;
  intro->Show();
  h.Step(3);
  EXPECT_EQ(intro->_gameModeLabel->Text, "Bomb");
  // The mode icon is switched on only together with the box, so without a parent it stays hidden
  // although the texts are filled in.
  EXPECT_FALSE(Icon()->ActiveSelf());
  EXPECT_EQ(box->SizeDelta, authored);
}

// The story-level form, built in code: its texts come from the level being played.
TEST_F(IntroScreenTest, TheCoopIntroNamesTheLevelBeingPlayed) {
  GameObject* g = GameObject::Create("CoopIntro");
  auto* coop = g->AddComponent<VkCoopIntroScreen>();
  coop->_gameModeLabel = Ref<Label>(GameObject::Create("Title", g)->AddComponent<Label>());
  coop->_gameModeDesription = Ref<Label>(GameObject::Create("Text", g)->AddComponent<Label>());
  auto level = std::make_shared<VkEndlessLevelData>();
  level->_nameKey = "LEVEL_1";
  level->_descriptionKey = "LEVEL_1_TEXT";
  // The co-op form takes its two keys from this level and translates them in Show, so the level
  // has to be set first.
  VkGameManager::Instance()->EndlessLevelData = level;
  coop->Show();
  EXPECT_EQ(coop->_gameModeLabel->Text, "Level one");
  EXPECT_EQ(coop->_gameModeDesription->Text, "Waves come.");
}

}  // namespace
