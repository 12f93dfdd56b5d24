// The versus developer scene's command line, and the pilot that taps through a match's screens
// when every seat is a bot.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "../../platform/ui/UiFixture.h"
#include "game/bots/tests/VkVersusDev.h"
#include "game/bots/tests/VkVersusDevPilot.h"

namespace {

TEST(VersusDevArguments, BotsFourFillsEverySeat) {
  struct Case {
    const char* bots;
    bool humanPlays;
    int botsCount;
  } cases[] = {
      {"1", true, 1},
      {"3", true, 3},
      {"4", false, 4},
      // Unusable: the scene's values stay.
      {"0", true, 2},
      {"5", true, 2},
      {"4x", true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bots);
    VkVersusDev dev;
    dev.BotsCount = 2;
    dev.ApplyArguments({{"bots", c.bots}});
    EXPECT_EQ(dev.HumanPlays, c.humanPlays);
    EXPECT_EQ(dev.BotsCount, c.botsCount);
  }
}

// Two screens of buttons on a 200x100 canvas: Results/Box/Continue and Results/Box/Quit, and a
// Continue of another screen that no entry names.
struct Pilot : UiTest {
  Button* MakeButton(GameObject* pParent, Vec2 pAt, const char* pName) {
    Image* image = WhiteImage(pParent, pAt, {30, 20});
    image->GetGameObject()->name = pName;
    auto* b = image->GetGameObject()->AddComponent<Button>();
    b->OnClick.Add(b, [this, pName] { clicks += pName; });
    return b;
  }
  void SetUp() override {
    UiTest::SetUp();
    GameObject* results = Box(nullptr, {50, 50}, {100, 100}, "Results");
    GameObject* box = Box(results, {0, 0}, {100, 100}, "Box");
    cont = MakeButton(box, {-25, 0}, "Continue");
    quit = MakeButton(box, {25, 0}, "Quit");
    GameObject* other = Box(Box(nullptr, {150, 50}, {100, 100}, "Other"), {0, 0}, {100, 100}, "Box");
    otherCont = MakeButton(other, {0, 0}, "Continue");
    pilot = GameObject::Create("Pilot")->AddComponent<VkVersusDevPilot>();
    pilot->Taps = {"Results/Box/Quit", "Box/Continue"};
    pilot->TapDelay = 0.5f;
    h.Step();
  }
  Button *cont = nullptr, *quit = nullptr, *otherCont = nullptr;
  VkVersusDevPilot* pilot = nullptr;
  std::string clicks;
};

// The first entry that a tap would reach; a cover, a switched-off button or another path is passed over.
TEST_F(Pilot, WaitsOnTheFirstListedButtonATapReaches) {
  pilot->Taps = {"Results/Box/Quit", "Results/Box/Continue"};
  EXPECT_EQ(pilot->Waiting(), quit->GetGameObject());
  Image* cover = WhiteImage(nullptr, {125, 50}, {150, 100});  // over Quit and the other screen
  h.Step();
  EXPECT_EQ(pilot->Waiting(), cont->GetGameObject());
  cover->GetGameObject()->SetActive(false);
  quit->Interactable = false;
  EXPECT_EQ(pilot->Waiting(), cont->GetGameObject());
  cont->GetGameObject()->SetActive(false);
  EXPECT_EQ(pilot->Waiting(), nullptr);
  pilot->Taps = {"Box/Continue"};
  EXPECT_EQ(pilot->Waiting(), otherCont->GetGameObject());
}

// A tap, finger down and up, once a button has waited the delay; again if the screen still waits.
TEST_F(Pilot, TapsAButtonOnceItHasWaitedTheDelay) {
  h.StepSeconds(0.4);
  EXPECT_EQ(clicks, "");
  h.StepSeconds(0.3);
  EXPECT_EQ(clicks, "Quit");
  quit->GetGameObject()->SetActive(false);
  h.StepSeconds(0.4);
  EXPECT_EQ(clicks, "Quit");
  h.StepSeconds(0.5);
  EXPECT_EQ(clicks, "QuitContinue");
}

}  // namespace
