// Each level game mode played with the mouse in a real window under X (VK_WINDOW_TEST=1 inside
// xvfb-run, SDL_VIDEODRIVER=x11): from the main menu to the level list, one level for each mode
// chosen with the arrows, its character selection and intro, then play with clicks until the
// mode's hazard is in the arena, a screenshot of it, and back to the list through the pause
// panel's quit. Skipped otherwise. Screenshots in screenshots/LevelModes, at 1280x720 in English;
// VK_LEVEL_MODES_LOOK="800x600 fr" plays it at another size (and in French) into its own folder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "../menus/LaterStartWindow.h"
#include "game/levels/VkBlob.h"
#include "game/levels/VkBomb.h"
#include "game/levels/VkCannon.h"
#include "game/levels/VkChicken.h"
#include "game/levels/VkEndlessGameLogic.h"
#include "game/levels/VkEnemy.h"
#include "game/levels/VkRandomGameMode.h"
#include "game/levels/VkRocket.h"
#include "game/menus/VkCoopLevelSelectionPanel.h"
#include "game/menus/screens/VkPauseMenuPanel.h"
#include "game/versus/modes/VkDodgeball.h"

using namespace windowscreens;

namespace {

VkCoopLevelSelectionPanel* Levels() {
  return dynamic_cast<VkCoopLevelSelectionPanel*>(VkMenuManager::Instance()->_levelSelectionPanel.Get());
}

// Whether a live component of the type in the loaded scenes, active in its hierarchy, passes.
template <typename T> bool AnyActive(const std::function<bool(T&)>& pTest) {
  std::vector<T*> found;
  for (int i = 0; i < SceneManager::SceneCount(); ++i)
    for (GameObject* root : SceneManager::GetSceneAt(i)->Roots()) {
      found.clear();
      root->GetComponentsInChildren<T>(found, false);
      for (T* t : found)
        if (!t->GetGameObject()->IsDestroying() && pTest(*t)) return true;
    }
  return false;
}

// A quick horizontal swipe from a point of the screen, a fifth of its width to one side.
void Swipe(const TestWindow& pWindow, Vec2 pFrom, int pSign) {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(Window::Sdl(), &ww, &wh);
  float sw = static_cast<float>(Screen::Width()), sh = static_cast<float>(Screen::Height());
  int x = static_cast<int>(pFrom.x * ww / sw), y = static_cast<int>((sh - pFrom.y) * wh / sh);
  std::string at = " --window %1 ";
  pWindow.Mouse("mousemove" + at + std::to_string(x) + " " + std::to_string(y) + " mousedown 1 sleep 0.05 mousemove" +
                at + std::to_string(x + pSign * ww / 5) + " " + std::to_string(y) + " sleep 0.05 mouseup 1");
}

struct ModeShot {
  const char* name;
  int level;
  std::function<bool()> inPlay;  // the mode's hazard in the arena
  int settle = 8;                // frames between seeing it and the picture
};

}  // namespace

TEST(Window, EveryLevelModeIsPlayedWithTheMouseFromTheList) {
  if (!std::getenv("VK_WINDOW_TEST")) GTEST_SKIP() << "set VK_WINDOW_TEST=1 under xvfb-run";
  int width = 1280, height = 720;
  char language[3] = "en";
  const char* look = std::getenv("VK_LEVEL_MODES_LOOK");
  if (look) { ASSERT_GE(std::sscanf(look, "%dx%d %2s", &width, &height, language), 2) << look; }
  TestWindow window("VkLevelModesWindowTest");
  ASSERT_TRUE(window.Open());
  Window::Resize(width, height);
  SDL_SetWindowPosition(Window::Sdl(), 0, 0);
  LaterStart start;
  ASSERT_NO_FATAL_FAILURE(start.Open(std::string(language) == "fr" ? 1 : 0));
  Random::Seed(9);
  LogCapture log;
  Screenshots shots(look ? "LevelModes_" + std::to_string(width) + "x" + std::to_string(height) + "_" + language
                         : std::string("LevelModes"));
  ASSERT_NE(SceneManager::LoadSceneNow(0), nullptr);
  VkGameManager::Instance()->SetMenuState(E_MenuState::Main);
  ASSERT_TRUE(FramesUntil(kScene, [] { return FirstStart::SceneIs("Menu") && !LoadingScreenUp(); }));
  VkMainMenu* main = VkMenuManager::Instance()->_mainMenu.Get();
  ASSERT_TRUE(FramesUntil(kScreen, [&] { return main->HasInput(); }));
  ASSERT_TRUE(Press(window, main->_coopButton.Get(), "co-op"));

  const ModeShot modes[] = {
      {"chickens", 1,
       [] {
         return AnyActive<VkChicken>([](VkChicken& c) {
           float y = c.GetTransform().Position().y;
           return y > 2 && y < 4.5f;
         });
       },
       0},
      {"cats", 2, [] { return AnyActive<VkEnemy>([](VkEnemy& e) { return e.IsACat && e.IsIn(); }); }},
      {"rocket", 3,
       [] {
         // Counting down on its way, still clear of the fighter it hunts.
         Vec3 me = VkGameManager::Instance()->Players()[0]->GetTransform().Position();
         return AnyActive<VkRocket>([&](VkRocket& r) {
           Vec3 at = r.GetTransform().Position();
           return r.IsDangerous() && std::abs(at.x - me.x) + std::abs(at.y - me.y) > 3;
         });
       },
       0},
      {"cannons", 4, [] { return AnyActive<VkCannonball>([](VkCannonball& b) { return b.IsReady(); }); }},
      {"blob", 5, [] { return AnyActive<VkBlob>([](VkBlob& b) { return b.Enabled() && b.IsIn(); }); }},
      {"dodgeball", 6, [] { return AnyActive<VkDodgeball>([](VkDodgeball& b) { return b.IsActive(); }); }},
      {"dont_kill_the_cats", 7,
       [] {
         auto* mode = Live<VkDontKillTheCatsDudeGameMode>();
         return mode && mode->CatsKilled() > 0;
       }},
      {"bomb", 8, [] { return AnyActive<VkBomb>([](VkBomb& b) { return b.IsGlue(); }); }},
      {"random", 9,
       [] { return AnyActive<VkRandomGameMode>([](VkRandomGameMode& r) { return r.CurrentGameMode(); }); }},
  };
  for (const ModeShot& m : modes) {
    SCOPED_TRACE(m.name);
    // The list, moved to the mode's level with its arrows.
    VkCoopLevelSelectionPanel* levels = Levels();
    ASSERT_NE(levels, nullptr);
    ASSERT_TRUE(FramesUntil(kScreen, [&] { return TakesTouches(levels->_continueButton.Get()); }));
    while (levels->SelectedLevel != m.level) {
      int before = levels->SelectedLevel;
      Button* arrow = before < m.level ? levels->_rightArrow.Get() : levels->_leftArrow.Get();
      ASSERT_TRUE(Press(window, arrow, "an arrow"));
      ASSERT_TRUE(FramesUntil(kScreen, [&] { return levels->SelectedLevel != before; }));
    }
    ASSERT_TRUE(Press(window, levels->_continueButton.Get(), "the level's continue"));
    auto* selection =
        dynamic_cast<VkCoopCharacterSelectionPanel*>(VkMenuManager::Instance()->_coopCharacterSelectionPanel.Get());
    ASSERT_NE(selection, nullptr);
    ASSERT_TRUE(Press(window, selection->_validateButton.Get(), "the character's validate"));
    VkCoopIntroScreen* intro = nullptr;
    ASSERT_TRUE(FramesUntil(kScene, [&] {
      intro = Live<VkCoopIntroScreen>();
      return intro && intro->_startButton && TakesTouches(intro->_startButton.Get()) && !LoadingScreenUp();
    })) << "the level's intro";
    EXPECT_EQ(VkGameManager::Instance()->LevelIndex, m.level);
    ASSERT_TRUE(Press(window, intro->_startButton.Get(), "the intro's start"));
    VkEndlessGameLogic* logic = nullptr;
    ASSERT_TRUE(FramesUntil(kScene, [&] { return (logic = Live<VkEndlessGameLogic>()) && logic->IsPlaying(); }));
    // Kept alive for the picture: the hazards still come and strike.
    VkPlayer* me = VkGameManager::Instance()->Players()[0].Get();
    ASSERT_NE(me, nullptr);
    me->SetIsInvincible(true);
    // The countdown's words gone.
    Frames(100);

    // Taps in the arena's middle shoot, and now and then a swipe turns the fighter back from
    // the wall he runs to, until the mode's hazard is in the arena.
    const Vec2 arena{Screen::Width() * 0.5f, Screen::Height() * 0.55f};
    bool seen = false;
    for (int i = 0; i < 80 && !seen; ++i) {
      if (i % 4 == 3) Swipe(window, arena, me->GetTransform().Position().x > 0 ? -1 : 1);
      else window.Click(arena);
      seen = FramesUntil(30, m.inPlay);
    }
    EXPECT_TRUE(seen) << "the mode's hazard never came";
    Frames(m.settle);
    shots.Take(m.name);

    // Back to the list through the pause panel.
    auto* pause = logic->PauseMenu();
    ASSERT_NE(pause, nullptr);
    ASSERT_TRUE(Press(window, pause->PauseButton(), "the pause button"));
    ASSERT_TRUE(FramesUntil(kScreen, [&] { return pause->IsPaused(); }));
    ASSERT_TRUE(Press(window, pause->QuitButton(), "the pause panel's quit"));
    ASSERT_TRUE(FramesUntil(kScene, [] { return FirstStart::SceneIs("Menu") && !LoadingScreenUp(); }));
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  std::cout << "screenshots in " << shots.dir.string() << "\n";
}
