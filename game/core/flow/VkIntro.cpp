/*
 * Takes the game from a cold start to the loader scene in one routine, BootAsync, which Start
 * launches. The stages run strictly in sequence, each waiting for the one before. It leaves two
 * things behind for the loader chain: the notifications stored in VkGameManager, and the static
 * IsReadyToLaunch, which VkLoader polls before it launches a scene. PrepareDirectStart is a
 * separate static way in that shares only UseSystemLanguage with the routine.
 */
#include "game/core/flow/VkIntro.h"

#include "engine/ui/MnLocalization.h"
#include "engine/ui/MnScreen.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/saves/VkGameOptions.h"
#include "game/core/flow/VkLoadingScreenManager.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/device/Device.h"
#include "platform/device/Screen.h"
#include "platform/core/Engine.h"

namespace {
// The flag is static and outlives the component, so a world reset has to put it back to false.
const WorldReset::On kReset([] { VkIntro::IsReadyToLaunch = false; });
}  // namespace

using MorvinEngine::UI::MnLocalization;
using MorvinEngine::UI::MnScreen;

void VkIntro::Start() { StartRoutine(BootAsync()); }

void VkIntro::SetAlpha(float pAlpha) {
  if (Image* image = _loadingScreen.Get()) image->Color.a = pAlpha;
}

void VkIntro::SetSystemLanguage() {
  if (!_localizationData) {
    Log::Error("Boot: no localization asset; the language stays as it is");
    return;
  }
  UseSystemLanguage(*_localizationData);
}

void VkIntro::UseSystemLanguage(const MorvinEngine::MnLocalizationData& pData) {
  auto lang = pData.SystemDefaultLanguage();
  // The index is stored even when there is no system language; only the load below is skipped
  // then.
  VkGameOptions::DefaultLanguage = pData.IndexOf(lang);
  if (lang) MnLocalization::Instance()->LoadLanguage(lang);
}

void VkIntro::PrepareDirectStart(const std::string& pLocalizationPath, const std::string& pOptionsTemplatePath) {
  auto data = Resources::LoadData<MorvinEngine::MnLocalizationData>(pLocalizationPath);
  if (!data) {
    Log::Error("Direct start: no localization asset at " + pLocalizationPath);
    return;
  }
  UseSystemLanguage(*data);
  VkGameOptions* options = VkGameOptions::Instance();
  if (!options) {
    auto prefab = Resources::Load<Template>(pOptionsTemplatePath);
    if (prefab) Instantiate(*prefab);
    // Looked up again because the new object is expected to have become the instance. An instance
    // that already existed is not initialised a second time.
    options = VkGameOptions::Instance();
    if (!options) {
      Log::Error("Direct start: no options save from " + pOptionsTemplatePath + "; the device's language stays");
      return;
    }
    options->Init();
  }
  // Comes after UseSystemLanguage, so that the stored choice replaces the device's language and
  // not the other way round.
  options->ApplyLanguage(*data);
}

Routine VkIntro::BootAsync() {
  SetAlpha(1);
  // On the desktop the mouse stands for the finger: its cursor stays.
  if (Device::IsMobilePlatform()) Screen::SetCursorVisible(false);
  MnScreen::DisableSleepTimeout();
  co_await NextFrame();

  SetSystemLanguage();
  // The desktop has no engine start-up splash: Device reports it finished from the start.
  while (!Device::SplashFinished()) co_await NextFrame();

  if (TimelinePlayer* director = _splashScreenDirector.Get()) {
    Log::Info("Boot: playing the splash");
    director->Play();
  }
  co_await NextFrame();
  co_await WaitForSplashscreen();

  VkGameManager* manager = VkGameManager::Instance();
  if (VkGameSaveNotification* n = _gameSettingsNotification.Get()) n->Init();
  if (VkGameSaveNotification* n = _gameSaveNotification.Get()) n->Init();
  // Handed over before the loader scene loads, because VkLoader reaches both notifications through
  // the manager.
  manager->GameSaveNotification = _gameSaveNotification;
  manager->GameSettingsNotification = _gameSettingsNotification;

  if (VkLoadingScreenManager* screen = VkLoadingScreenManager::Instance())
    screen->LoadLevel(loaderScene, 0, false, LoadSceneMode::Additive);
  else Log::Error("Boot: no loading screen to load the loader scene with");
}

Routine VkIntro::WaitForSplashscreen() {
  IsReadyToLaunch = false;
  TimelinePlayer* director = _splashScreenDirector.Get();
  while (director && director->IsPlaying()) {
    co_await NextFrame();
    // Fetched again after each frame, since the director may be destroyed during the wait; a
    // missing one ends the loop.
    director = _splashScreenDirector.Get();
  }
  if (director) director->GetGameObject()->SetActive(false);
  // Set even without a director; otherwise VkLoader::LaunchAsync would wait forever.
  IsReadyToLaunch = true;
}

VK_REGISTER_TYPE(VkIntro);
