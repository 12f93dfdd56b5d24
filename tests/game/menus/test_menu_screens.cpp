// Pictures of every menu screen, in both languages and at 16:9 and 4:3, for a person to look at:
// VK_MENU_SHOTS=<folder> writes them there. Skipped otherwise.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <string>

#include "MenuScene.h"
#include "game/menus/VkCreditsPanel.h"

namespace {

class MenuScreens : public MenuSceneTest {
 protected:
  // Steps one frame first, so the effect of the last tap is drawn before the pixels are read. The
  // folder has to exist already, because IMG_SavePNG does not create it.
  void Shot(const std::string& pName) {
    h.Step();
    FrameImage frame;
    ASSERT_TRUE(Renderer::ReadPixels(frame));
    // The surface borrows the pixels of frame without copying them, so frame has to outlive it.
    // Rows are packed at four bytes a pixel: 1280 wide gives a pitch of 5120.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(frame.rgba.data(), frame.width, frame.height, 32,
                                                        frame.width * 4, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_NE(s, nullptr);
    std::string path = std::string(std::getenv("VK_MENU_SHOTS")) + "/" + prefix + pName + ".png";
    EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0) << path;
    SDL_FreeSurface(s);
  }
  std::string prefix;
};

}  // namespace

TEST_F(MenuScreens, EveryScreenInBothLanguagesAndBothShapes) {
  if (!std::getenv("VK_MENU_SHOTS")) GTEST_SKIP() << "set VK_MENU_SHOTS to a folder";
  struct Size {
    int w, h;
  };
  for (Size size : {Size{1280, 720}, Size{800, 600}})
    for (int lang : {0, 1}) {
      // Each size and language starts from its own run and save, so the previous pass leaves
      // nothing selected or open.
      NewRun();
      Renderer::SetOffscreenSize(size.w, size.h);
      prefix = std::to_string(size.w) + "x" + std::to_string(size.h) + (lang ? "_fr_" : "_en_");
      WriteLaterStart(lang, 6);
      BootToMenu();
      if (VkRateUsPanel* r = Find<VkRateUsPanel>()) {
        h.StepSeconds(1);
        Shot("rate_us");
        TapAndSettle(r->_laterButton.Get());
      }
      Shot("title");
      TapAndSettle(Title()->_button.Get());
      Shot("main");
      TapAndSettle(Main()->_optionButton.Get());
      Tap(Options()->_musicVolumeLess->GetGameObject());
      Shot("options");
      Tap(Options()->_creditsButtons->GetGameObject());
      // Gives the text time to scroll up into the picture.
      h.StepSeconds(6);
      Shot("credits");
    }
}
