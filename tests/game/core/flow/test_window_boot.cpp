// The game's boot in a real window under X (run with VK_WINDOW_TEST=1 inside xvfb-run,
// SDL_VIDEODRIVER=x11), its panels answered with the mouse through xdotool. Skipped otherwise.
#include <gtest/gtest.h>

#include <cstdlib>

#include "../BootFixture.h"
#include "WindowTest.h"
#include "game/core/flow/VkLoadingScreenManager.h"
#include "game/services/VkConsentPanel.h"
#include "game/services/VkPrivacySettingsPanel.h"
#include "game/menus/VkMainMenu.h"
#include "game/core/saves/VkGameSave.h"
#include "game/menus/VkTitleScreen.h"

namespace {

constexpr uint32_t kTitleYellow = 0xffd84a;
// The skin's panel: its tint times the grey inside its sprite's rim.
constexpr uint32_t kPanelBox = 0x312956;
constexpr uint32_t kCheckBox = 0xe8e4f4;
constexpr uint32_t kCheckMark = 0x3fba5e;

Rect ScreenRect(Component* pOf) { return RectTransform::Of(pOf->GetGameObject())->WorldRect(); }
Rect ScreenRect(GameObject* pOf) { return RectTransform::Of(pOf)->WorldRect(); }

// A first start, undone when it goes.
struct FreshStart : FirstStart {
  ~FreshStart() { End(); }
};

}  // namespace

TEST(Window, BootChainIsAnsweredWithTheMouseAndReachesTheMainMenu) {
  if (!std::getenv("VK_WINDOW_TEST")) GTEST_SKIP() << "set VK_WINDOW_TEST=1 under xvfb-run";
  TestWindow window("VkBootWindowTest");
  ASSERT_TRUE(window.Open());
  FreshStart start;
  ASSERT_NO_FATAL_FAILURE(start.Begin());
  window.GrabFrames();
  LogCapture log;
  ASSERT_NE(SceneManager::LoadSceneNow(0), nullptr);

  // The boot scene's own loading image covers the screen and the game's name comes up on it.
  Engine::Frame();
  auto* intro = FirstStart::Find<VkIntro>();
  ASSERT_NE(intro, nullptr);
  ASSERT_NE(intro->_splashScreenDirector.Get(), nullptr);
  GameObject* name = intro->_splashScreenDirector->GetGameObject()->FindChild("Title");
  ASSERT_NE(name, nullptr);
  EXPECT_TRUE(RunUntil(5, [&] { return window.Shows(ScreenRect(name), kTitleYellow); })) << "the splash shows";
  EXPECT_EQ(intro->_loadingScreen->Color.a, 1);

  // A panel of the chain taking clicks, drawn over the loading screen, which stays up under it.
  VkLoadingScreenManager* loading = VkLoadingScreenManager::Instance();
  ASSERT_NE(loading, nullptr);
  auto shownOverTheLoadingScreen = [&](VkConsentPanelBase* pPanel) {
    EXPECT_TRUE(loading->GetCanvas()->Enabled());
    EXPECT_EQ(loading->_loadingScreen->Color.a, 1);
    Rect box = ScreenRect(pPanel->GetGameObject()->FindChild("Box"));
    EXPECT_FLOAT_EQ(box.width / ScreenRect(pPanel).width, 820.0f / 1280) << "its box has grown to its size";
    Vec2 inBox{box.x + 6, box.Center().y};
    EXPECT_TRUE(window.PixelIs(inBox, kPanelBox)) << std::hex << window.Pixel(inBox);
    EXPECT_TRUE(window.Shows(ScreenRect(pPanel->GetGameObject()->FindChild("Box/Title")), kTitleYellow));
  };
  VkConsentPanel* consent = nullptr;
  ASSERT_TRUE(RunUntil(15, [&] { return (consent = FirstStart::Find<VkConsentPanel>()) && consent->TakesTouches(); }))
      << "the consent panel shows";
  shownOverTheLoadingScreen(consent);
  Toggle* agree = consent->_agreeCheckBox.Get();
  Vec2 check = ScreenRect(agree->GetGameObject()->FindChild("Check")).Center();
  EXPECT_TRUE(window.PixelIs(check, kCheckBox)) << std::hex << window.Pixel(check);

  window.Click(ScreenRect(agree).Center());
  Rect checkRect = ScreenRect(agree->GetGameObject()->FindChild("Check"));
  ASSERT_TRUE(RunUntil(3, [&] { return agree->IsOn() && window.Shows(checkRect, kCheckMark); }))
      << "the tick shows; " << std::hex << window.Pixel(check);
  window.Click(ScreenRect(consent->_continueButton.Get()).Center());
  ASSERT_TRUE(RunUntil(3, [&] { return !consent->GetGameObject()->ActiveSelf(); })) << "continue closes it";

  VkPrivacySettingsPanel* privacy = nullptr;
  ASSERT_TRUE(RunUntil(5, [&] {
    return (privacy = FirstStart::Find<VkPrivacySettingsPanel>()) && privacy->TakesTouches();
  })) << "the privacy panel follows";
  shownOverTheLoadingScreen(privacy);
  window.Click(ScreenRect(privacy->_continueButton.Get()).Center());

  // The intro, once the loading screen has gone.
  ASSERT_TRUE(RunUntil(15, [&] { return FirstStart::SceneIs("Intro") && !loading->GetCanvas()->Enabled(); }))
      << "the intro comes up";
  EXPECT_EQ(SceneManager::GetActiveScene()->BuildIndex(), 2);

  // The intro cinematic plays to its end, then the menu's first-launch animation gives way to the
  // title screen.
  ASSERT_TRUE(RunUntil(90, [&] { return FirstStart::SceneIs("Menu") && !loading->GetCanvas()->Enabled(); }))
      << "the menu comes up";
  VkTitleScreen* title = nullptr;
  ASSERT_TRUE(RunUntil(30, [&] { return (title = FirstStart::Find<VkTitleScreen>()) && title->HasInput(); }));
  Rect screen{0, 0, 640, 360};
  GameObject* gameName = title->GetGameObject()->FindChild("Safe/Logo");
  ASSERT_NE(gameName, nullptr);
  EXPECT_TRUE(screen.Contains(ScreenRect(gameName).Center()));
  EXPECT_TRUE(RunUntil(2, [&] { return window.Shows(ScreenRect(gameName), kTitleYellow); })) << "the game's logo shows";

  // A click on the title slides on to the main menu, whose buttons all stand on screen, once the
  // tutorial has been played (its own window test plays it from here).
  VkGameSave::Instance()->SetDidTutorial(true);
  window.Click(ScreenRect(title->_button.Get()).Center());
  VkMainMenu* main = nullptr;
  ASSERT_TRUE(RunUntil(5, [&] { return (main = FirstStart::Find<VkMainMenu>()) && main->HasInput(); }))
      << "the main menu takes the focus";
  GameObject* heading = main->GetGameObject()->FindChild("Safe/Title");
  EXPECT_TRUE(RunUntil(2, [&] { return window.Shows(ScreenRect(heading), kTitleYellow); })) << "its heading shows";
  for (VkNavigableButton* b : {main->_multiPlayerButton.Get(), main->_optionButton.Get()}) {
    Rect r = ScreenRect(b);
    EXPECT_TRUE(screen.Contains({r.x, r.y}) && screen.Contains({r.x + r.width, r.y + r.height}))
        << b->GetGameObject()->name;
  }

  SaveFile options(start.File("options"));
  ASSERT_TRUE(options.read);
  ASSERT_NE(options.bools.Find("CST"), nullptr);
  EXPECT_TRUE(*options.bools.Find("CST"));
  ASSERT_NE(options.bools.Find("AKP"), nullptr);
  EXPECT_TRUE(*options.bools.Find("AKP"));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}
