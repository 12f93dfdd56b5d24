#pragma once
// What the window tests that start past the first launch share: the started game, undone when it
// goes, and a click on a control once it is on screen and takes touches.
#include <gtest/gtest.h>

#include "MenuScene.h"
#include "WindowScreens.h"

namespace windowscreens {

// About two seconds of frames on a loaded machine is far more than any screen needs to come.
constexpr int kScreen = 600;
constexpr int kScene = 2400;

// The game started past its first launch, its saves answered; undone when it goes.
struct LaterStart : MenuSceneTest {
  void TestBody() override {}
  void Open(int pLanguage = 0) {
    SetUp();
    WriteLaterStart(pLanguage);
  }
  ~LaterStart() override {
    VkGameManager::Instance()->GameLogicPrefab.reset();
    TearDown();
  }
};

inline ::testing::AssertionResult Press(TestWindow& pWindow, const Component* pControl, const char* pWhat) {
  if (!pControl) return ::testing::AssertionFailure() << "no " << pWhat;
  if (!FramesUntil(kScreen, [&] { return TakesTouches(pControl) && !LoadingScreenUp(); }))
    return ::testing::AssertionFailure() << pWhat << " never takes touches";
  Rect r = ScreenRect(pControl);
  if (!OnScreen(r))
    return ::testing::AssertionFailure() << pWhat << " lies off screen at " << r.x << "," << r.y << " " << r.width
                                         << "x" << r.height;
  pWindow.Click(r.Center());
  return ::testing::AssertionSuccess();
}

}  // namespace windowscreens
