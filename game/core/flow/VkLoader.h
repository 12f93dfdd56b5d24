#pragma once
// The loader chain: options file, consent and privacy panels, sign-in, progress file,
// achievements and leaderboards, then the first real scene. Each step starts the next from a
// one-shot handler or from a panel's callback; nothing else keeps the chain's state.
#include <memory>
#include <string>

#include "engine/MnLocalizationData.h"
#include "engine/game/MnGameSaveCodec.h"
#include "game/menus/widgets/VkNotificationPanel.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"

class VkLoader : public Component {
 public:
  int _introScene = 2;
  int _menuScene = 3;
  Ref<VkNotificationPanel> _settingsNotificationPanel;
  Ref<VkNotificationPanel> _progressionNotificationPanel;
  std::string _settingsTitleKey;
  std::string _settingsCorruptedTitleKey;
  std::string _settingsMessageKey;
  std::string _progressionTitleKey;
  std::string _progresisonCorruptedTitleKey;
  std::string _progressionErrorKey;
  std::string _corruptedKey;
  std::shared_ptr<MorvinEngine::MnLocalizationData> _localizationData;
  std::shared_ptr<Template> _consentPanelPrefab;
  std::shared_ptr<Template> _privacySettingsPanelPrefab;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("IntroScene", &VkLoader::_introScene, {0, 99});
    f.Field("MenuScene", &VkLoader::_menuScene, {0, 99});
    f.Field("SettingsNotificationPanel", &VkLoader::_settingsNotificationPanel);
    f.Field("ProgressionNotificationPanel", &VkLoader::_progressionNotificationPanel);
    f.Field("SettingsTitleKey", &VkLoader::_settingsTitleKey);
    f.Field("SettingsCorruptedTitleKey", &VkLoader::_settingsCorruptedTitleKey);
    f.Field("SettingsMessageKey", &VkLoader::_settingsMessageKey);
    f.Field("ProgressionTitleKey", &VkLoader::_progressionTitleKey);
    f.Field("ProgresisonCorruptedTitleKey", &VkLoader::_progresisonCorruptedTitleKey);
    f.Field("ProgressionErrorKey", &VkLoader::_progressionErrorKey);
    f.Field("CorruptedKey", &VkLoader::_corruptedKey);
    f.Field("LocalizationData", &VkLoader::_localizationData);
    f.Field("ConsentPanelPrefab", &VkLoader::_consentPanelPrefab);
    f.Field("PrivacySettingsPanelPrefab", &VkLoader::_privacySettingsPanelPrefab);
  }

  void Start() override;
  void OnDestroy() override;

 private:
  using E_LoadResult = MorvinEngine::Game::E_LoadResult;

  void LoadSettings();
  void OnGameOptionsLoaded(E_LoadResult pResult);
  void HandleSettingsSavedSucceed();
  void HandleSettingsSaveFailed();
  void HandleSettingsLoaded();
  void LoadPrivacySettings();
  void LoadUser();
  void LoadGameSave();
  void OnGameSaveLoaded(E_LoadResult pResult);
  void OnGameSavedSucceed();
  void HandleGameSaveFailed();
  void LoadServices();
  void HandleServicesInitialized();
  Routine LaunchAsync();
  void Launch();

  void SubscribeSettings(bool pOn);
  void SubscribeGameSave(bool pOn);
  // Shows a load problem; the corrupted form puts its own line before the message.
  void ShowLoadError(VkNotificationPanel* pPanel, E_LoadResult pResult, const std::string& pTitleKey,
                     const std::string& pCorruptedTitleKey, const std::string& pMessageKey, void (VkLoader::*pNext)());
  // The panel's callback, which does nothing once this loader is gone.
  std::function<void()> Then(void (VkLoader::*pNext)());
};
