#pragma once
// The boot step: covers the screen, picks the device's language, plays the splash, prepares the
// save notifications and loads the loader scene under the loading screen, which stays up.
#include <memory>
#include <string>

#include "engine/MnLocalizationData.h"
#include "game/core/saves/VkGameSaveNotification.h"
#include "platform/core/GameObject.h"
#include "platform/timeline/Timeline.h"
#include "platform/ui/Graphic.h"

class VkIntro : public Component {
 public:
  // False while the splash plays; true once it has stopped, for the rest of the run.
  static inline bool IsReadyToLaunch = false;

  int loaderScene = 1;
  Ref<Image> _loadingScreen;
  Ref<VkGameSaveNotification> _gameSettingsNotification;
  Ref<VkGameSaveNotification> _gameSaveNotification;
  std::shared_ptr<MorvinEngine::MnLocalizationData> _localizationData;
  Ref<TimelinePlayer> _splashScreenDirector;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("LoaderScene", &VkIntro::loaderScene, {0, 99});
    f.Field("LoadingScreen", &VkIntro::_loadingScreen);
    f.Field("GameSettingsNotification", &VkIntro::_gameSettingsNotification);
    f.Field("GameSaveNotification", &VkIntro::_gameSaveNotification);
    f.Field("LocalizationData", &VkIntro::_localizationData);
    f.Field("SplashScreenDirector", &VkIntro::_splashScreenDirector);
  }

  void Start() override;

  Routine WaitForSplashscreen();
  // Alpha of the loading image; its colour stays.
  void SetAlpha(float pAlpha);

  // What the start-up chain would have set before a scene started on its own (--scene): the
  // options save and the language, the stored one or else the device's. The normal start skips it.
  static void PrepareDirectStart(const std::string& pLocalizationPath = "localization/localization.json",
                                 const std::string& pOptionsTemplatePath = "templates/core/game_options.json");
  // Makes the device's language the default of the options and the current one.
  static void UseSystemLanguage(const MorvinEngine::MnLocalizationData& pData);

 private:
  Routine BootAsync();
  void SetSystemLanguage();
};
