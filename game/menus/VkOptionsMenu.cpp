/*
 * Runs the options screen from the bar fills and the language index, which hold the player's
 * choices until Back stores them. ShowPanel loads both from the stored options, the button
 * handlers change them, and each change goes straight to the mixers or the localization. GainFocus
 * and LoseFocus switch the input and the top bar's back together, also around the credits and the
 * modal panels, so only one of them answers at a time.
 */
#include "game/core/utils/VkCycle.h"
#include "game/menus/VkOptionsMenu.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/MnLocalization.h"
#include "game/core/audio/VkMusicManager.h"
#include "game/core/saves/VkGameOptions.h"
#include "game/menus/VkCreditsPanel.h"
#include "game/menus/VkMainMenu.h"
#include "game/menus/VkMenuCamera.h"
#include "game/menus/VkTopMenu.h"
#include "game/services/VkConsentPanel.h"
#include "game/services/VkPrivacySettingsPanel.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/device/Device.h"
#include "game/menus/widgets/VkNotice.h"

using MorvinEngine::UI::MnLocalization;

namespace {
void PlayChoose() {
  if (VkMusicManager* m = VkMusicManager::Instance()) m->PlayUIChooseButton();
}
// A missing bar reads as 0, so its volume is applied and saved as silence.
float Fill(const Ref<Image>& pBar) { return pBar ? pBar->FillAmount : 0; }

// Pairs a button field with its handler through member pointers, so one loop can wire any instance
// of the menu.
struct ButtonWiring {
  Ref<Button> VkOptionsMenu::*button;
  void (VkOptionsMenu::*handler)();
};
// Awake subscribes from this table and OnDestroy unsubscribes from it, so a button added here is
// covered on both sides.
constexpr ButtonWiring kButtons[] = {
    {&VkOptionsMenu::_musicVolumeLess, &VkOptionsMenu::DecreaseMusicVolume},
    {&VkOptionsMenu::_musicVolumeMore, &VkOptionsMenu::IncreaseMusicVolume},
    {&VkOptionsMenu::_sfxVolumeLess, &VkOptionsMenu::DecreaseSfxVolume},
    {&VkOptionsMenu::_sfxVolumeMore, &VkOptionsMenu::IncreaseSfxVolume},
    {&VkOptionsMenu::_previousLanguage, &VkOptionsMenu::PreviousLanguage},
    {&VkOptionsMenu::_nextLanguage, &VkOptionsMenu::NextLanguage},
};
// The same pairing for VkNavigableButton, whose reference type does not fit ButtonWiring.
struct NavigableWiring {
  Ref<VkNavigableButton> VkOptionsMenu::*button;
  void (VkOptionsMenu::*handler)();
};
constexpr NavigableWiring kNavigables[] = {
    {&VkOptionsMenu::_creditsButtons, &VkOptionsMenu::HandleCreditsButtonClicked},
    {&VkOptionsMenu::_consentButton, &VkOptionsMenu::HandleConsentButtonClicked},
    {&VkOptionsMenu::_privacySettingsButton, &VkOptionsMenu::HandlePrivacyButtonClicked},
    {&VkOptionsMenu::_privacyPolicyButton, &VkOptionsMenu::HandlePrivacyPolicyClicked},
    {&VkOptionsMenu::_defaultButton, &VkOptionsMenu::Default},
};
}  // namespace

float VkOptionsMenu::StepVolume(float pVolume, int pSteps) {
  // Counted in tenths, snapped when it is one, so ten steps land exactly on 0 and on 1.
  float tenths = std::clamp(pVolume, 0.0f, 1.0f) * 10 + static_cast<float>(pSteps);
  // Float error is removed here: 0.7 plus one step comes out near 8 tenths and becomes exactly 8,
  // giving 0.8. A value off the grid keeps its offset: 0.25 becomes 3.5 tenths, giving 0.35.
  if (std::abs(tenths - std::round(tenths)) < 1e-3f) tenths = std::round(tenths);
  // The clamp catches a last partial step: 0.95 plus one step is 10.5 tenths, cut to 10, giving 1.
  return std::clamp(tenths, 0.0f, 10.0f) / 10;
}

void VkOptionsMenu::Awake() {
  // Input stays off until GainFocus, even once the panel is shown.
  SetInput(false);
  for (const ButtonWiring& w : kButtons)
    if (Button* b = (this->*w.button).Get()) b->OnClick.Add(this, w.handler);
  for (const NavigableWiring& w : kNavigables)
    if (VkNavigableButton* b = (this->*w.button).Get()) b->OnClick.Add(this, w.handler);
  if (VkCreditsPanel* c = _creditsPanel.Get()) {
    // The callback holds a reference instead of the bare pointer, so going back from the credits
    // does nothing once this menu is gone.
    Ref<VkOptionsMenu> self(this);
    c->OnGoBack = [self] {
      if (VkOptionsMenu* o = self.Get()) o->GainFocus();
    };
  }
}

void VkOptionsMenu::Start() { GetGameObject()->SetActive(false); }

void VkOptionsMenu::OnDestroy() {
  for (const ButtonWiring& w : kButtons)
    if (Button* b = (this->*w.button).Get()) b->OnClick.Remove(this, w.handler);
  for (const NavigableWiring& w : kNavigables)
    if (VkNavigableButton* b = (this->*w.button).Get()) b->OnClick.Remove(this, w.handler);
}

float VkOptionsMenu::MusicFill() const { return Fill(_musicVolumeBarFront); }
float VkOptionsMenu::SfxFill() const { return Fill(_sfxVolumeBarFront); }

int VkOptionsMenu::LanguageCount() const {
  return _localizationData ? static_cast<int>(_localizationData->AllLangs().size()) : 0;
}

// Fills the screen from the stored options but leaves the input alone; GainFocus turns that on.
void VkOptionsMenu::ShowPanel() {
  GetGameObject()->SetActive(true);
  VkGameOptions* options = VkGameOptions::Instance();
  if (options) {
    const VkAudioSettings& audio = options->AudioSettings();
    if (Image* i = _musicVolumeBarFront.Get()) i->FillAmount = std::clamp(audio.MusicVolume, 0.0f, 1.0f);
    if (Image* i = _sfxVolumeBarFront.Get()) i->FillAmount = std::clamp(audio.SfxVolume, 0.0f, 1.0f);
  }
  // Must follow the fills, since the buttons' state is read back from the bars.
  UpdateAudioButtons();
  int count = LanguageCount();
  _currentLang = 0;
  if (options && count > 0) {
    // LangIndex is given the number of languages to fit the stored index to. If it answers with
    // another index, that one is shown now and stored only when Back runs.
    _currentLang = options->LangIndex(count);
    if (options->Lang() != _currentLang)
      Log::Warning("Options: the stored language " + std::to_string(options->Lang()) + " is not one of the " +
                   std::to_string(count) + "; showing " + std::to_string(_currentLang));
  }
  RefreshLanguage();
}

void VkOptionsMenu::HidePanel() { GetGameObject()->SetActive(false); }

void VkOptionsMenu::GainFocus() {
  SetInput(true);
  if (VkTopMenu* top = MenuTopBar()) top->SubscribeBack(this, &VkOptionsMenu::Back);
}

void VkOptionsMenu::LoseFocus() {
  SetInput(false);
  if (VkTopMenu* top = MenuTopBar()) top->UnsubscribeBack(this, &VkOptionsMenu::Back);
}

// The new fill has to be set first, because both calls after it read the volumes from the bars.
void VkOptionsMenu::StepBar(const Ref<Image>& pBar, int pSteps) {
  PlayChoose();
  if (Image* i = pBar.Get()) i->FillAmount = StepVolume(i->FillAmount, pSteps);
  UpdateAudioButtons();
  ApplyVolumes();
}

void VkOptionsMenu::DecreaseMusicVolume() { StepBar(_musicVolumeBarFront, -1); }
void VkOptionsMenu::IncreaseMusicVolume() { StepBar(_musicVolumeBarFront, 1); }
void VkOptionsMenu::DecreaseSfxVolume() { StepBar(_sfxVolumeBarFront, -1); }
void VkOptionsMenu::IncreaseSfxVolume() { StepBar(_sfxVolumeBarFront, 1); }

// Each button is off at its end of the range. Comparing with exactly 0 and 1 works because
// StepVolume lands on them.
void VkOptionsMenu::UpdateAudioButtons() {
  auto set = [](const Ref<Button>& pButton, bool pValue) {
    if (Button* b = pButton.Get()) b->Interactable = pValue;
  };
  set(_musicVolumeLess, MusicFill() > 0);
  set(_musicVolumeMore, MusicFill() < 1);
  set(_sfxVolumeLess, SfxFill() > 0);
  set(_sfxVolumeMore, SfxFill() < 1);
}

void VkOptionsMenu::ApplyVolumes() {
  if (VkGameOptions* o = VkGameOptions::Instance())
    VkAudioSettings(MusicFill(), SfxFill()).Apply(o->MusicMixer(), o->SfxMixer(), o->UIMixer());
}

void VkOptionsMenu::PreviousLanguage() {
  PlayChoose();
  int count = LanguageCount();
  // An empty language list stops here, so VkCycle is not called with a count of zero.
  if (count <= 0) return;
  _currentLang = VkCycle(_currentLang, -1, count);
  RefreshLanguage();
}

void VkOptionsMenu::NextLanguage() {
  PlayChoose();
  int count = LanguageCount();
  if (count <= 0) return;
  _currentLang = VkCycle(_currentLang, 1, count);
  RefreshLanguage();
}

void VkOptionsMenu::RefreshLanguage() {
  // This also covers an empty list, where index 0 is already out of range.
  if (_currentLang < 0 || _currentLang >= LanguageCount()) return;
  const auto& lang = _localizationData->AllLangs()[static_cast<size_t>(_currentLang)];
  if (!lang) return;
  if (Label* l = LanguageName.Get()) {
    // Each language names its own font for the label; without one the label keeps the font it has.
    if (auto font = lang->GetFont(MorvinEngine::E_Font::Normal)) l->Font = font;
    l->SetText(lang->LanguageName());
  }
  MnLocalization::Instance()->LoadLanguage(lang);
}

// Resets the volumes and the language and applies them at once, but they are stored only by Back.
void VkOptionsMenu::Default() {
  VkAudioSettings defaults = VkAudioSettings::ResetToDefault();
  if (Image* i = _musicVolumeBarFront.Get()) i->FillAmount = defaults.MusicVolume;
  if (Image* i = _sfxVolumeBarFront.Get()) i->FillAmount = defaults.SfxVolume;
  UpdateAudioButtons();
  ApplyVolumes();
  int count = LanguageCount();
  int lang = VkGameOptions::DefaultLanguage;
  // A default outside the list falls back to the first language.
  _currentLang = lang >= 0 && lang < count ? lang : 0;
  RefreshLanguage();
}

// Stores the choices first, then slides down to the main menu, as the options lie one step above
// it. Without a menu camera the choices are still saved but the screen stays.
void VkOptionsMenu::Back() {
  if (VkGameOptions* o = VkGameOptions::Instance()) {
    o->SaveAudioSettings(VkAudioSettings(MusicFill(), SfxFill()));
    if (_currentLang != o->Lang()) o->SetLang(_currentLang);
    o->Save(true);
  }
  if (VkMenuCamera* c = _menuCamera.Get()) c->Down(this, _mainMenu.Get());
}

void VkOptionsMenu::HandleCreditsButtonClicked() {
  VkCreditsPanel* credits = _creditsPanel.Get();
  if (!credits) return;
  // Unsubscribes from the top bar before the credits show, so a back press there does not also
  // leave the options. OnGoBack returns the focus.
  LoseFocus();
  credits->Show();
}

template <typename TPanel>
void VkOptionsMenu::ShowModal(Ref<TPanel>& pPanel, const std::shared_ptr<Template>& pPrefab) {
  // The panel is made from its prefab on first use and kept in pPanel, so later calls reuse it
  // while it exists.
  if (!pPanel && pPrefab)
    if (GameObject* made = Instantiate(*pPrefab)) pPanel = Ref<TPanel>(made->GetComponentInChildren<TPanel>(true));
  TPanel* panel = pPanel.Get();
  // Leaves before LoseFocus, so the options keep their input when there is nothing to show.
  if (!panel) {
    Log::Warning("Options: no panel to show");
    return;
  }
  LoseFocus();
  Ref<VkOptionsMenu> self(this);
  panel->ShowPanel([self] {
    if (VkOptionsMenu* o = self.Get()) o->GainFocus();
  });
}

void VkOptionsMenu::HandleConsentButtonClicked() { ShowModal(_consentPanel, _consentPanelPrefab); }
void VkOptionsMenu::HandlePrivacyButtonClicked() { ShowModal(_privacySettingsPanel, _privacySettingsPrefab); }
void VkOptionsMenu::HandlePrivacyPolicyClicked() { VkNotice::OpenWebPage(_privacyPolicyUrl); }

VK_REGISTER_TYPE(VkOptionsMenu);
