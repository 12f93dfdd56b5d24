/*
 * Runs the start-up steps as a chain of callbacks: a step registers its follower, starts its work
 * and returns, and the answer calls the follower. The options and the progress file share one
 * pattern: a good load goes straight on, while a bad one shows a notification panel whose callback
 * goes on, and the file is written again meanwhile. Handlers are added just before the work starts
 * and removed as soon as the answer arrives, so that a later event cannot run the rest of the
 * chain twice. A panel that cannot be made is skipped, but a missing save object ends the chain.
 */
#include "game/core/flow/VkLoader.h"

#include "engine/ui/MnLocalization.h"
#include "engine/ui/MnScreenManager.h"
#include "game/core/utils/VkFormat.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/saves/VkGameOptions.h"
#include "game/core/saves/VkGameSave.h"
#include "game/core/saves/VkGameSaveNotification.h"
#include "game/core/flow/VkIntro.h"
#include "game/core/flow/VkLoadingScreenManager.h"
#include "game/core/audio/VkMusicManager.h"
#include "game/core/services/VkServiceManager.h"
#include "game/services/VkConsentPanel.h"
#include "game/services/VkPrivacySettingsPanel.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

using MorvinEngine::UI::MnLocalization;
using MorvinEngine::UI::MnScreenManager;

namespace {
std::string Translate(const std::string& pKey) { return MnLocalization::Instance()->Translate(pKey); }

// Makes a panel of the chain from its template; none (logged) when it cannot.
template <typename TPanel> TPanel* MakePanel(const std::shared_ptr<Template>& pPrefab, const char* pWhat) {
  // A null result is not fatal: the callers then run the step that the panel's callback would have
  // run.
  GameObject* made = pPrefab ? Instantiate(*pPrefab) : nullptr;
  TPanel* panel = made ? made->GetComponentInChildren<TPanel>(true) : nullptr;
  if (!panel) Log::Error(std::string("Loader: no ") + pWhat + " to show");
  return panel;
}

// Adds or removes the loader's three handlers of one save's load and write events.
template <typename TSave, typename TLoaded, typename TWritten>
void Follow(TSave* pSave, VkLoader* pLoader, TLoaded pLoaded, TWritten pSucceed, TWritten pFailed, bool pOn) {
  // A save that does not exist is passed over, which lets OnDestroy unsubscribe without checking
  // first.
  if (!pSave) return;
  if (pOn) {
    pSave->OnLoaded.Add(pLoader, pLoaded);
    pSave->OnSaveSucceed.Add(pLoader, pSucceed);
    pSave->OnSaveFailed.Add(pLoader, pFailed);
  } else {
    pSave->OnLoaded.Remove(pLoader, pLoaded);
    pSave->OnSaveSucceed.Remove(pLoader, pSucceed);
    pSave->OnSaveFailed.Remove(pLoader, pFailed);
  }
}
}  // namespace

void VkLoader::Start() { LoadSettings(); }

// The steps remove their own handlers when they are answered; this covers a loader destroyed while
// an answer is still due.
void VkLoader::OnDestroy() {
  SubscribeSettings(false);
  SubscribeGameSave(false);
  VkServiceManager::Instance()->OnUserInitialized.RemoveTarget(this);
  VkServiceManager::Instance()->OnServicesInitialized.RemoveTarget(this);
}

std::function<void()> VkLoader::Then(void (VkLoader::*pNext)()) {
  // The lambda holds a Ref and not this, because a panel can outlive the loader and call back
  // later.
  Ref<VkLoader> self(this);
  return [self, pNext] {
    if (VkLoader* loader = self.Get()) (loader->*pNext)();
  };
}

void VkLoader::SubscribeSettings(bool pOn) {
  Follow(VkGameOptions::Instance(), this, &VkLoader::OnGameOptionsLoaded, &VkLoader::HandleSettingsSavedSucceed,
         &VkLoader::HandleSettingsSaveFailed, pOn);
}

void VkLoader::SubscribeGameSave(bool pOn) {
  Follow(VkGameSave::Instance(), this, &VkLoader::OnGameSaveLoaded, &VkLoader::OnGameSavedSucceed,
         &VkLoader::HandleGameSaveFailed, pOn);
}

void VkLoader::ShowLoadError(VkNotificationPanel* pPanel, E_LoadResult pResult, const std::string& pTitleKey,
                             const std::string& pCorruptedTitleKey, const std::string& pMessageKey,
                             void (VkLoader::*pNext)()) {
  std::string title, message;
  // With a corrupted text A and a message text B, the panel shows A and then B on the next line.
  // Any other result gets the plain title and B alone.
  if (pResult == E_LoadResult::Corrupted) {
    title = Translate(pCorruptedTitleKey);
    message = VkFormat::Format("{0}\n{1}", Translate(_corruptedKey), Translate(pMessageKey));
  } else {
    title = Translate(pTitleKey);
    message = Translate(pMessageKey);
  }
  // With no panel there is nobody to call back, so the next step runs inside this call, before the
  // caller reaches its own Save.
  if (!pPanel) {
    Log::Error("Loader: no notification panel for \"" + title + "\"; going on");
    (this->*pNext)();
    return;
  }
  Log::Info("Loader: showing the notification panel " + pPanel->GetGameObject()->name + ": " + title);
  pPanel->Show(title, message, Then(pNext));
}

// Options file.

void VkLoader::LoadSettings() {
  VkGameOptions* options = VkGameOptions::Instance();
  if (!options) {
    Log::Error("Loader: no options save; the chain stops");
    return;
  }
  Log::Info("Loader: loading the options");
  // Subscribed before Init, so that an answer raised inside Init is not missed.
  SubscribeSettings(true);
  options->Init();
}

void VkLoader::OnGameOptionsLoaded(E_LoadResult pResult) {
  // Removed before the Save below: its success would otherwise come back through
  // HandleSettingsSavedSucceed and start the next step while the panel is still open.
  SubscribeSettings(false);
  if (pResult == E_LoadResult::Ok) {
    HandleSettingsLoaded();
    return;
  }
  ShowLoadError(_settingsNotificationPanel.Get(), pResult, _settingsTitleKey, _settingsCorruptedTitleKey,
                _settingsMessageKey, &VkLoader::HandleSettingsLoaded);
  VkGameOptions::Instance()->Save(true);
}

// A write that succeeds while the loader is still listening counts as a good load, so the chain
// goes on without a panel.
void VkLoader::HandleSettingsSavedSucceed() { OnGameOptionsLoaded(E_LoadResult::Ok); }

// The options notification has heard the failure itself; nothing is retried.
void VkLoader::HandleSettingsSaveFailed() {
  SubscribeSettings(false);
  HandleSettingsLoaded();
}

void VkLoader::HandleSettingsLoaded() {
  VkGameOptions* options = VkGameOptions::Instance();
  // An index outside the language list falls back to the default language.
  if (_localizationData) options->ApplyLanguage(*_localizationData);
  else Log::Error("Loader: no localization asset for the stored language");
  // The result of OnScreenChanged can be empty and is tested before it is called. This comes after
  // ApplyLanguage, so listeners find the stored language already in force.
  if (MnScreenManager* screens = MnScreenManager::Instance(); screens && screens->OnScreenChanged())
    screens->OnScreenChanged()();
  // Consent comes before privacy, and a player who has given it already goes directly to the
  // privacy step.
  if (options->GaveConsent()) {
    LoadPrivacySettings();
    return;
  }
  VkConsentPanel* panel = MakePanel<VkConsentPanel>(_consentPanelPrefab, "consent panel");
  if (!panel) {
    LoadPrivacySettings();
    return;
  }
  Log::Info("Loader: showing the consent panel");
  panel->ShowPanel(Then(&VkLoader::LoadPrivacySettings));
}

void VkLoader::LoadPrivacySettings() {
  if (VkGameOptions::Instance()->HaseAskedForPrivacy()) {
    LoadUser();
    return;
  }
  VkPrivacySettingsPanel* panel = MakePanel<VkPrivacySettingsPanel>(_privacySettingsPanelPrefab, "privacy panel");
  if (!panel) {
    LoadUser();
    return;
  }
  Log::Info("Loader: showing the privacy panel");
  panel->ShowPanel(Then(&VkLoader::LoadUser));
}

// Sign-in and progress file.

void VkLoader::LoadUser() {
  Log::Info("Loader: signing in");
  VkServiceManager* services = VkServiceManager::Instance();
  // Added before InitUser for the same reason as the save handlers: the answer may come before the
  // call returns.
  services->OnUserInitialized.Add(this, &VkLoader::LoadGameSave);
  services->InitUser();
}

void VkLoader::LoadGameSave() {
  // One-shot: a later sign-in event must not load the progress again.
  VkServiceManager::Instance()->OnUserInitialized.Remove(this, &VkLoader::LoadGameSave);
  VkGameSave* save = VkGameSave::Instance();
  if (!save) {
    Log::Error("Loader: no progress save; the chain stops");
    return;
  }
  Log::Info("Loader: loading the progress");
  SubscribeGameSave(true);
  save->Init();
}

void VkLoader::OnGameSaveLoaded(E_LoadResult pResult) {
  VkGameSave* save = VkGameSave::Instance();
  if (save->IsFromAnotherDevice()) {
    Log::Warning("Loader: the progress was saved on another device; it is kept aside and starts anew");
    // The file that is reset is kept first; one that cannot be kept is not written over.
    save->KeepFileAside(VkGameSave::OTHER_DEVICE_SUFFIX);
    save->Reset();
    // Even a file that loaded well is treated as a failed load here, so the player is told about
    // the fresh start. Error and not Corrupted selects the plain title and leaves out the
    // corrupted line.
    pResult = E_LoadResult::Error;
  }
  SubscribeGameSave(false);
  if (pResult == E_LoadResult::Ok) {
    LoadServices();
    return;
  }
  ShowLoadError(_progressionNotificationPanel.Get(), pResult, _progressionTitleKey, _progresisonCorruptedTitleKey,
                _progressionErrorKey, &VkLoader::LoadServices);
  // The handlers are gone by now, so the outcome of this write does not move the chain; the
  // panel's callback does, or LoadServices has already run if there was no panel.
  save->Save(true);
}

// Goes through OnGameSaveLoaded and not straight to LoadServices, so the other-device check and
// the unsubscribing take place on this path too.
void VkLoader::OnGameSavedSucceed() { OnGameSaveLoaded(E_LoadResult::Ok); }

// The progress notification has heard the failure itself.
void VkLoader::HandleGameSaveFailed() { OnGameSaveLoaded(E_LoadResult::Ok); }

// Achievements, leaderboards and the launch.

void VkLoader::LoadServices() {
  Log::Info("Loader: starting the services");
  VkServiceManager* services = VkServiceManager::Instance();
  services->OnServicesInitialized.Add(this, &VkLoader::HandleServicesInitialized);
  services->InitServices();
}

void VkLoader::HandleServicesInitialized() {
  VkServiceManager::Instance()->OnServicesInitialized.Remove(this, &VkLoader::HandleServicesInitialized);
  VkGameManager* manager = VkGameManager::Instance();
  // Display is turned on only at the end of the chain, after the loader has started its own loads
  // and writes. VkIntro stored both references in the manager during boot.
  if (VkGameSaveNotification* n = manager->GameSaveNotification.Get()) n->SetDisplayNotifications(true);
  if (VkGameSaveNotification* n = manager->GameSettingsNotification.Get()) n->SetDisplayNotifications(true);
  StartRoutine(LaunchAsync());
}

// The flag is a plain static with no event, so it is polled once a frame; when it is already true,
// no frame is lost.
Routine VkLoader::LaunchAsync() {
  while (!VkIntro::IsReadyToLaunch) co_await NextFrame();
  Launch();
}

// With the default scene numbers, a first launch goes to scene 2 without starting the theme, and
// any later one starts the theme from 0 and goes to scene 3. A missing music manager does not
// change the target.
void VkLoader::Launch() {
  int target = _introScene;
  if (!VkGameSave::Instance()->FirstLaunch()) {
    if (VkMusicManager* music = VkMusicManager::Instance()) music->PlayMainThemeFrom(0);
    target = _menuScene;
  }
  VkLoadingScreenManager* screen = VkLoadingScreenManager::Instance();
  if (!screen) {
    Log::Error("Loader: no loading screen; scene " + std::to_string(target) + " loads directly");
    SceneManager::LoadScene(target, LoadSceneMode::Single);
    return;
  }
  // This load asks for the fade-out that VkIntro's load left out, so the screen finally clears
  // over the new scene.
  screen->LoadLevel(target, 0, true, LoadSceneMode::Single);
}

VK_REGISTER_TYPE(VkLoader);
