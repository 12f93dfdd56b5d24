#pragma once
// Developer tool: browses languages, test objects, level and versus-mode names and a list of keys
// from the keyboard, and marks the current test object green when none of its labels overflows.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/MnLocalizationData.h"
#include "engine/design/MnCoroutine.h"
#include "platform/ui/Label.h"

// The name and description keys of one level or versus mode.
struct VkLocalizedEntryKeys {
  std::string NameKey;
  std::string DescriptionKey;
  template <typename F> static void Describe(F& f) {
    f.Field("NameKey", &VkLocalizedEntryKeys::NameKey);
    f.Field("DescriptionKey", &VkLocalizedEntryKeys::DescriptionKey);
  }
};

class VkLocalizationValidator : public Component {
 public:
  std::shared_ptr<MorvinEngine::MnLocalizationData> _data;
  std::vector<Ref<GameObject>> _gameObjects;
  Ref<Label> _currentLangLabel;
  Ref<Label> _currentGameObjectLabel;
  std::vector<Ref<Label>> _labels;
  std::string _keyTemplate;
  int _startingIndex = 0;
  std::vector<VkLocalizedEntryKeys> _levelData;
  Ref<Label> _titleLabel;
  Ref<Label> _descriptionLabel;
  // Paths of the versus mode assets, read for their name and description keys.
  std::vector<std::string> _versusData;
  Ref<Label> _versusTitleLabel;
  Ref<Label> _versusDescriptionLabel;
  Ref<Label> _valueLabel;
  std::string _labelKey;
  std::string _valueKey;
  std::vector<Ref<Label>> _keyLabels;
  Ref<Label> _keyLabel;
  std::vector<std::string> _keys;
  std::string _keysToParse;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Data", &VkLocalizationValidator::_data);
    f.Field("GameObjects", &VkLocalizationValidator::_gameObjects);
    f.Field("CurrentLangLabel", &VkLocalizationValidator::_currentLangLabel);
    f.Field("CurrentGameObjectLabel", &VkLocalizationValidator::_currentGameObjectLabel);
    f.Field("Labels", &VkLocalizationValidator::_labels);
    f.Field("KeyTemplate", &VkLocalizationValidator::_keyTemplate);
    f.Field("StartingIndex", &VkLocalizationValidator::_startingIndex, {0, 100000});
    f.Field("LevelData", &VkLocalizationValidator::_levelData);
    f.Field("TitleLabel", &VkLocalizationValidator::_titleLabel);
    f.Field("DescriptionLabel", &VkLocalizationValidator::_descriptionLabel);
    f.Field("VersusData", &VkLocalizationValidator::_versusData);
    f.Field("VersusTitleLabel", &VkLocalizationValidator::_versusTitleLabel);
    f.Field("VersusDescriptionLabel", &VkLocalizationValidator::_versusDescriptionLabel);
    f.Field("ValueLabel", &VkLocalizationValidator::_valueLabel);
    f.Field("LabelKey", &VkLocalizationValidator::_labelKey);
    f.Field("ValueKey", &VkLocalizationValidator::_valueKey);
    f.Field("KeyLabels", &VkLocalizationValidator::_keyLabels);
    f.Field("KeyLabel", &VkLocalizationValidator::_keyLabel);
    f.Field("Keys", &VkLocalizationValidator::_keys);
    f.Field("KeysToParse", &VkLocalizationValidator::_keysToParse);
  }

  const std::vector<std::string>& AllKeys() const { return _allKeys; }
  int CurrentLangIndex() const { return _currentLangIndex; }
  int CurrentGameObjectIndex() const { return _currentGOIndex; }
  int CurrentLevelIndex() const { return _currentLevelIndex; }
  int CurrentVersusLevelIndex() const { return _currentVersusLevelIndex; }
  int CurrentKeyIndex() const { return _currentKeyIndex; }
  // The keys of the versus modes that could be read, in list order.
  const std::vector<VkLocalizedEntryKeys>& VersusKeys() const { return _versusKeys; }

  // Whether a label's text needs more room than its rectangle gives.
  static bool Overflows(Label& pLabel);

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void RefreshLanguage();
  void RefreshGameObject();
  void RefreshLabels();
  void RefreshKey();
  void ReadVersusKeys();
  void ChangeLanguage(int pStep);
  void ChangeGameObject(int pStep);
  Routine CheckValidityAsync();

  int _currentLangIndex = 0;
  int _currentGOIndex = 0;
  int _currentLevelIndex = 0;
  int _currentVersusLevelIndex = 0;
  int _currentKeyIndex = 0;
  std::vector<std::string> _allKeys;
  std::vector<VkLocalizedEntryKeys> _versusKeys;
  MorvinEngine::Design::MnCoroutine _validity{this};
};
