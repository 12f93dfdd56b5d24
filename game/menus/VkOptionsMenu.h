/*
 * Declares a menu panel whose visible controls double as its working state: nothing else holds the
 * volumes between ShowPanel and Back. Being shown and having focus are separate steps, so the
 * panel can stay visible behind a modal one without taking input. References to scene objects and
 * prefabs are described fields, while the modal panels are created when first needed.
 */
#pragma once
// The options, one step above the main menu: music and effects volumes in tenths, heard at once;
// the language, switched at once; the consent and privacy panels, the privacy page and the
// credits. What changed is written when the player goes back.
#include <memory>
#include <string>

#include "engine/MnLocalizationData.h"
#include "game/menus/VkMenuPanel.h"
#include "game/menus/widgets/VkNavigableButton.h"
#include "platform/core/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"
#include "platform/ui/Widgets.h"

class VkConsentPanel;
class VkCreditsPanel;
class VkMainMenu;
class VkMenuCamera;
class VkPrivacySettingsPanel;

class VkOptionsMenu : public VkMenuPanel {
 public:
  // Needed for leaving the menu: Back moves through it and hands _mainMenu the focus.
  Ref<VkMenuCamera> _menuCamera;
  Ref<VkMainMenu> _mainMenu;
  Ref<Button> _musicVolumeLess;
  Ref<Button> _musicVolumeMore;
  Ref<Button> _sfxVolumeLess;
  Ref<Button> _sfxVolumeMore;
  // The fill amount, 0 to 1, is the music volume itself; the handlers step it and Back saves it.
  Ref<Image> _musicVolumeBarFront;
  Ref<Image> _sfxVolumeBarFront;
  Ref<Label> LanguageName;
  // The languages to choose from, in the order _currentLang counts them. When unset, the list
  // counts as empty and the language buttons only play their sound.
  std::shared_ptr<MorvinEngine::MnLocalizationData> _localizationData;
  Ref<Button> _previousLanguage;
  Ref<Button> _nextLanguage;
  // Awake sets its OnGoBack, so the menu regains focus when the credits close.
  Ref<VkCreditsPanel> _creditsPanel;
  Ref<VkNavigableButton> _creditsButtons;
  Ref<VkNavigableButton> _consentButton;
  Ref<VkNavigableButton> _privacySettingsButton;
  Ref<VkNavigableButton> _privacyPolicyButton;
  Ref<VkNavigableButton> _defaultButton;
  std::string _privacyPolicyUrl;
  // Templates for the two modal panels; ShowModal instantiates one only while its panel reference
  // is empty.
  std::shared_ptr<Template> _consentPanelPrefab;
  std::shared_ptr<Template> _privacySettingsPrefab;

  // The language index and the two modal panels are left out, since they are set while the menu
  // runs.
  template <typename F> static void Describe(F& f) {
    VkMenuPanel::Describe(f);
    f.Field("MenuCamera", &VkOptionsMenu::_menuCamera);
    f.Field("MainMenu", &VkOptionsMenu::_mainMenu);
    f.Field("MusicVolumeLess", &VkOptionsMenu::_musicVolumeLess);
    f.Field("MusicVolumeMore", &VkOptionsMenu::_musicVolumeMore);
    f.Field("SfxVolumeLess", &VkOptionsMenu::_sfxVolumeLess);
    f.Field("SfxVolumeMore", &VkOptionsMenu::_sfxVolumeMore);
    f.Field("MusicVolumeBarFront", &VkOptionsMenu::_musicVolumeBarFront);
    f.Field("SfxVolumeBarFront", &VkOptionsMenu::_sfxVolumeBarFront);
    f.Field("LanguageName", &VkOptionsMenu::LanguageName);
    f.Field("LocalizationData", &VkOptionsMenu::_localizationData);
    f.Field("PreviousLanguage", &VkOptionsMenu::_previousLanguage);
    f.Field("NextLanguage", &VkOptionsMenu::_nextLanguage);
    f.Field("CreditsPanel", &VkOptionsMenu::_creditsPanel);
    f.Field("CreditsButtons", &VkOptionsMenu::_creditsButtons);
    f.Field("ConsentButton", &VkOptionsMenu::_consentButton);
    f.Field("PrivacySettingsButton", &VkOptionsMenu::_privacySettingsButton);
    f.Field("PrivacyPolicyButton", &VkOptionsMenu::_privacyPolicyButton);
    f.Field("DefaultButton", &VkOptionsMenu::_defaultButton);
    f.Field("PrivacyPolicyUrl", &VkOptionsMenu::_privacyPolicyUrl);
    f.Field("ConsentPanelPrefab", &VkOptionsMenu::_consentPanelPrefab);
    f.Field("PrivacySettingsPrefab", &VkOptionsMenu::_privacySettingsPrefab);
  }

  // One tenth up or down, kept within 0..1; from a tenth it lands exactly on a tenth.
  static float StepVolume(float pVolume, int pSteps);

  void DecreaseMusicVolume();
  void IncreaseMusicVolume();
  void DecreaseSfxVolume();
  void IncreaseSfxVolume();
  void PreviousLanguage();
  void NextLanguage();
  void Default();
  // Subscribed to the top bar only between GainFocus and LoseFocus.
  void Back();
  void HandleCreditsButtonClicked();
  void HandleConsentButtonClicked();
  void HandlePrivacyButtonClicked();
  void HandlePrivacyPolicyClicked();

  int CurrentLang() const { return _currentLang; }
  // Gives 0 when the bar is missing.
  float MusicFill() const;
  float SfxFill() const;

  void GainFocus() override;
  void LoseFocus() override;
  void ShowPanel() override;
  void HidePanel() override;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // pSteps counts tenths and carries the direction: -1 turns the volume down, 1 turns it up.
  void StepBar(const Ref<Image>& pBar, int pSteps);
  void UpdateAudioButtons();
  void ApplyVolumes();
  void RefreshLanguage();
  int LanguageCount() const;
  // Its body is in the .cpp file, so it can only be instantiated from there.
  template <typename TPanel> void ShowModal(Ref<TPanel>& pPanel, const std::shared_ptr<Template>& pPrefab);

  // Index into the localization data's languages. It runs ahead of the stored language until Back
  // compares the two and saves a difference.
  int _currentLang = 0;
  // Empty until the first click on its button, then kept for the next ones.
  Ref<VkConsentPanel> _consentPanel;
  Ref<VkPrivacySettingsPanel> _privacySettingsPanel;
};
