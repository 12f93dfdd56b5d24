#pragma once
// The saving, saved and save-failed labels of one save file. Silent until DisplayNotifications is
// turned on; the handlers still follow the file's state meanwhile.
#include <optional>

#include "engine/design/MnCoroutine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Label.h"

class VkGameSave;
class VkGameOptions;

class VkGameSaveNotification : public Component {
 public:
  Ref<Label> _gameSaveSucceedLabel;
  Ref<Label> _gameSaveFailedLabel;
  Ref<Label> _savingLabel;
  float _fadeDuration = 0;
  float _stayDuration = 0;
  bool _isProgression = true;  // the progress save, else the options save

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("GameSaveSucceedLabel", &VkGameSaveNotification::_gameSaveSucceedLabel);
    f.Field("GameSaveFailedLabel", &VkGameSaveNotification::_gameSaveFailedLabel);
    f.Field("SavingLabel", &VkGameSaveNotification::_savingLabel);
    f.Field("FadeDuration", &VkGameSaveNotification::_fadeDuration, {0, 60});
    f.Field("StayDuration", &VkGameSaveNotification::_stayDuration, {0, 60});
    f.Field("IsProgression", &VkGameSaveNotification::_isProgression);
  }

  // Silences the labels and listens to the save's write events. The notification survives scene
  // loads, whichever file it follows, and stops listening when it is destroyed.
  void Init();
  void OnDestroy() override;

  bool DisplayNotifications() const { return _displayNotifications; }
  void SetDisplayNotifications(bool pValue) { _displayNotifications = pValue; }

  void HandleSaveBegun();
  void HandleSaveSucceed();
  void HandleSaveFailed();
  // Alpha of the current label; its colour stays.
  void SetAlpha(float pAlpha);

  Label* CurrentLabel() const { return _currentLabelToFade.Get(); }
  bool LastSaveFailed() const { return _lastSaveFailed; }

 private:
  Routine Fade();
  void RestartFade();
  void Unsubscribe();
  static void SetShown(const Ref<Label>& pLabel, bool pValue);

  Ref<Label> _currentLabelToFade;
  MorvinEngine::Design::MnCoroutine _fadeCoroutine{this};
  bool _lastSaveFailed = false;
  bool _displayNotifications = false;
  Ref<VkGameSave> _progressSave;
  Ref<VkGameOptions> _optionsSave;
};
