/*
 * Makes the missing singletons in Awake and sets the menu state to Multi, then in Start optionally
 * replays a list of named presses on the menu panels. The presses go through the panels held by
 * VkMenuManager, which are looked up anew at each step.
 */
#include "game/dev/VkSetupTest.h"

#include "game/core/audio/VkMusicManager.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/flow/VkLoadingScreenManager.h"
#include "game/core/saves/VkGameSave.h"
#include "game/core/settings/VkSettings.h"
#include "game/menus/VkGameModeSelectionPanel.h"
#include "game/menus/VkMenuManager.h"
#include "game/menus/VkMultiCharacterSelectionPanel.h"
#include "platform/core/Reflect.h"

namespace {
// The singleton pointers passed here convert to bool, null meaning missing. A missing prefab is
// skipped silently.
void MakeIfMissing(bool pExists, const std::shared_ptr<Template>& pPrefab) {
  if (!pExists && pPrefab) Instantiate(*pPrefab);
}
}  // namespace

void VkSetupTest::Awake() {
  MakeIfMissing(VkSettings::Instance(), SettingsPrefab);
  // Read before the prefab is made, because afterwards Instance() no longer tells an old save from
  // a new one. Only a save made here is initialised and marked as launched before; an existing one
  // is left untouched.
  bool hadSave = VkGameSave::Instance();
  MakeIfMissing(hadSave, GameSavePrefab);
  if (VkGameSave* save = VkGameSave::Instance(); save && !hadSave) {
    save->Init();
    save->SetFirstLaunch(false);
  }
  MakeIfMissing(VkMusicManager::Instance(), MusicPrefab);
  MakeIfMissing(VkLoadingScreenManager::Instance(), LoadingScreenPrefab);
  VkGameManager::Instance()->SetMenuState(E_MenuState::Multi);
}

void VkSetupTest::Start() {
  if (!Walk.empty()) StartRoutine(WalkAsync());
}

Routine VkSetupTest::WalkAsync() {
  // The wait comes first, so the first press falls at one second and the third at three. A word
  // that matches nothing, or a panel that is null or of another type, costs its second and does
  // nothing. A missing menu manager ends the walk.
  for (const std::string& step : Walk) {
    co_await WaitForSecondsRealtime(1);
    VkMenuManager* manager = VkMenuManager::Instance();
    if (!manager) co_return;
    auto* modes = dynamic_cast<VkGameModeSelectionPanel*>(manager->_gameModeSelectionPanel.Get());
    auto* characters = dynamic_cast<VkMultiCharacterSelectionPanel*>(manager->_multiCharacterSelectionPanel.Get());
    if (step == "options" && modes) modes->Customize();
    if (step == "continue" && modes) modes->Continue();
    if (step == "validate" && characters) characters->ShowBotPanel();
  }
}

VK_REGISTER_TYPE(VkSetupTest);
