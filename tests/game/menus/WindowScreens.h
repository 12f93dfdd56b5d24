#pragma once
// What the window tests of the menus and rounds share: a fresh first start, objects' rectangles on
// screen, whether they take touches, a player's clicks on them, the round's intro once it can be
// started, and the bots' fall.
#include <gtest/gtest.h>

#include "../core/BootFixture.h"
#include "WindowTest.h"
#include "game/characters/VkPlayer.h"
#include "game/characters/VkTouchInputs.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/flow/VkLoadingScreenManager.h"
#include "game/menus/screens/VkIntroScreen.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace windowscreens {

inline Rect ScreenRect(const GameObject* pOf) { return RectTransform::Of(const_cast<GameObject*>(pOf))->WorldRect(); }
inline Rect ScreenRect(const Component* pOf) { return ScreenRect(pOf->GetGameObject()); }
inline Vec2 Centre(const Component* pOf) { return ScreenRect(pOf).Center(); }

// The whole rectangle lies on the screen (a pixel of slack for rounding).
inline bool OnScreen(const Rect& pRect) {
  float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
  return pRect.width > 0 && pRect.height > 0 && pRect.x >= -1 && pRect.y >= -1 && pRect.x + pRect.width <= w + 1 &&
         pRect.y + pRect.height <= h + 1;
}

// The object is shown and its canvas takes touches.
inline bool TakesTouches(const Component* pOf) {
  GameObject* g = pOf ? pOf->GetGameObject() : nullptr;
  auto* r = g && g->ActiveInHierarchy() ? g->GetComponentInParent<GraphicRaycaster>() : nullptr;
  return r && r->Enabled();
}

inline bool LoadingScreenUp() {
  VkLoadingScreenManager* loading = VkLoadingScreenManager::Instance();
  return loading && loading->GetCanvas() && loading->GetCanvas()->Enabled();
}

// The round's intro once it takes taps: its start button on, the loading screen gone.
inline VkMultiIntroScreen* ShownIntro() {
  VkMultiIntroScreen* intro = Live<VkMultiIntroScreen>();
  return intro && intro->_startButton && intro->_startButton->IsInteractable() && !LoadingScreenUp() ? intro : nullptr;
}

// A fresh first start, undone when it goes.
struct FreshStart : FirstStart {
  ~FreshStart() {
    // The stored logic is a template: it must go before the world does.
    VkGameManager::Instance()->GameLogicPrefab.reset();
    VkTouchInputs::Enable = false;
    End();
  }
};

class Player {
 public:
  explicit Player(TestWindow& pWindow) : _window(pWindow) {}
  // A click on the control once it is on screen and takes touches (within about two seconds of
  // frames on a loaded machine).
  ::testing::AssertionResult Press(const Component* pControl, const char* pWhat) {
    if (!pControl) return ::testing::AssertionFailure() << "no " << pWhat;
    if (!FramesUntil(600, [&] { return TakesTouches(pControl); }))
      return ::testing::AssertionFailure() << pWhat << " never takes touches";
    Rect r = ScreenRect(pControl);
    if (!OnScreen(r)) return ::testing::AssertionFailure() << pWhat << " lies off screen";
    _window.Click(r.Center());
    return ::testing::AssertionSuccess();
  }

 private:
  TestWindow& _window;
};

// Every bot falls at once, invincible or not, as a hazard strikes.
inline void KillTheBots() {
  for (const Ref<VkPlayer>& p : VkGameManager::Instance()->Players()) {
    VkPlayer* fighter = p.Get();
    if (!fighter || !fighter->IsBot || fighter->CurrentLife() <= 0) continue;
    bool invincible = fighter->IsInvincible();
    fighter->SetIsInvincible(false);
    fighter->Touch(nullptr, fighter->CurrentLife(), true, E_DeathType::God, std::string());
    fighter->SetIsInvincible(invincible);
  }
}

}  // namespace windowscreens
