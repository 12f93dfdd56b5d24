/*
 * Fills the shared round options, mode provider and victory counts, then drives the intro and
 * pause panels by timer as a player would. Start writes the shared state before PlayAsync
 * instantiates the screens that may read it. The countdown is not timed here: it hangs on the
 * intro's hide callback.
 */
#include "game/dev/VkScreensTest.h"

#include <algorithm>

#include "engine/ui/MnLocalization.h"
#include "game/core/flow/VkLoadingScreenManager.h"
#include "game/menus/screens/VkIntroScreen.h"
#include "game/menus/screens/VkPauseMenuPanel.h"
#include "game/versus/VkMultiHelper.h"
#include "game/versus/VkRoundOptionsProviders.h"
#include "platform/core/Reflect.h"

namespace {
// Returns null when there is no prefab or when the new object itself lacks a T. In the second case
// the object still stays in the scene.
template <typename T> T* Make(const std::shared_ptr<Template>& pPrefab) {
  GameObject* g = pPrefab ? Instantiate(*pPrefab) : nullptr;
  return g ? g->GetComponent<T>() : nullptr;
}
}  // namespace

void VkScreensTest::Start() {
  // A custom match round with a few options on, so that every kind of readout shows.
  VkMultiPlayerOptions& round = VkMultiHelper::RoundOptions();
  round.GameMode = GameMode;
  round.SpeedUp = round.Jetpack = round.Ghost = round.FastBullet = E_Option::On;
  std::vector<VkMultiplayerDataPtr> modes;
  if (GameMode) modes.push_back(GameMode);
  VkMultiHelper::RoundProvider = std::make_shared<VkCustomRoundOptionsProvider>(modes);
  // Copies only as many counts as both lists hold. Slots beyond the end of the test's list keep
  // their present value.
  for (size_t i = 0; i < std::min(CumulVictories.size(), VkMultiHelper::CumulVictories().size()); ++i)
    VkMultiHelper::CumulVictories()[i] = CumulVictories[i];
  if (!VkLoadingScreenManager::Instance()) Make<VkLoadingScreenManager>(LoadingScreenPrefab);
  StartRoutine(PlayAsync());
}

Routine VkScreensTest::PlayAsync() {
  if (ReadoutsPrefab) Instantiate(*ReadoutsPrefab);
  Ref<VkPauseMenuPanel> pause(Make<VkPauseMenuPanel>(PausePrefab));
  Ref<VkMultiIntroScreen> intro(Make<VkMultiIntroScreen>(IntroPrefab));
  // Gives the new objects a frame before the intro is shown.
  co_await NextFrame();
  if (VkMultiIntroScreen* i = intro.Get()) {
    // Registered before Show, so that no hide can be missed. The Ref is captured by value, so the
    // callback does not depend on this routine's locals and does nothing if the pause panel is
    // gone.
    i->AddOnHide([pause] {
      auto* loc = MorvinEngine::UI::MnLocalization::Instance();
      if (VkPauseMenuPanel* p = pause.Get())
        p->Launch(nullptr, loc->Translate("VOCABULARY_READY"), loc->Translate("VOCABULARY_GO"));
    });
    i->Show();
  }
  if (VkLoadingScreenManager* m = VkLoadingScreenManager::Instance()) m->OnLevelLoaded();
  co_await WaitForSecondsRealtime(StartAt);
  if (VkMultiIntroScreen* i = intro.Get()) i->LaunchGame();
  // Both times count from the same moment, so only the difference is waited: with 2 and 5, the
  // game starts at 2 seconds and pauses 3 seconds later.
  co_await WaitForSecondsRealtime(PauseAt - StartAt);
  if (VkPauseMenuPanel* p = pause.Get()) p->TryPause();
}

VK_REGISTER_TYPE(VkScreensTest);
