#pragma once
// One versus mode as the menus show it and the match draws it.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "game/core/settings/VkEnums.h"
#include "platform/core/Resources.h"
#include "platform/render/Sprite.h"

class VkMultiplayerData : public DataAsset {
 public:
  static constexpr float DEFAULT_SHOT_DISTANCE = 10.0f;

  const std::shared_ptr<::Sprite>& Icon() const { return _icon; }
  // The modifiers that may be drawn for this mode.
  const std::vector<E_Modifier>& Modifiers() const { return _modifiers; }
  const std::shared_ptr<Template>& GameModePrefab() const { return _gameModePrefab; }
  // The bots' largest horizontal shot distance with three or four fighters, and in a duel.
  float MaxShotDistance() const { return _maxShotDistance; }
  float MaxShotDistanceDuel() const { return _maxShotDistanceDuel; }
  const std::string& KeyName() const { return _keyName; }
  const std::string& KeyDescription() const { return _keyDescription; }
  // The random-mode entry of the custom match's list, not a playable mode.
  bool IsRandom() const { return _isRandom; }
  bool CanBeRandomized() const { return _canBeRandomized; }

  // The asset's own name (its file name without extension): the mode's key in the match options.
  const std::string& Name() const { return _name; }
  void SetName(std::string pName) { _name = std::move(pName); }
  // Code-built modes (tools, tests).
  void SetModifiers(std::vector<E_Modifier> pModifiers) { _modifiers = std::move(pModifiers); }
  void SetIsRandom(bool pValue) { _isRandom = pValue; }
  void SetCanBeRandomized(bool pValue) { _canBeRandomized = pValue; }
  void SetGameModePrefab(std::shared_ptr<Template> pValue) { _gameModePrefab = std::move(pValue); }

  // Takes the file name, and drops (with a warning each) unusable distances and modifiers.
  void OnLoaded() override;

  template <typename F> static void Describe(F& f) {
    DataAsset::Describe(f);
    f.Field("Icon", &VkMultiplayerData::_icon);
    f.Field("Modifiers", &VkMultiplayerData::_modifiers);
    f.Field("GameModePrefab", &VkMultiplayerData::_gameModePrefab);
    f.Field("MaxShotDistance", &VkMultiplayerData::_maxShotDistance, {0, 30});
    f.Field("MaxShotDistanceDuel", &VkMultiplayerData::_maxShotDistanceDuel, {0, 30});
    f.Field("KeyName", &VkMultiplayerData::_keyName);
    f.Field("KeyDescription", &VkMultiplayerData::_keyDescription);
    f.Field("IsRandom", &VkMultiplayerData::_isRandom);
    f.Field("CanBeRandomized", &VkMultiplayerData::_canBeRandomized);
  }

 private:
  std::shared_ptr<::Sprite> _icon;
  std::vector<E_Modifier> _modifiers;
  std::shared_ptr<Template> _gameModePrefab;
  float _maxShotDistance = DEFAULT_SHOT_DISTANCE;
  float _maxShotDistanceDuel = DEFAULT_SHOT_DISTANCE;
  std::string _keyName;
  std::string _keyDescription;
  bool _isRandom = false;
  bool _canBeRandomized = true;
  std::string _name;
};

using VkMultiplayerDataPtr = std::shared_ptr<VkMultiplayerData>;

class VkMultiplayerDataListExtension {
 public:
  // Whether an asset of the list has exactly that name (case-sensitive).
  static bool Contains(std::span<const VkMultiplayerDataPtr> pList, const std::string& pGameMode);
};

// Every mode asset of the game, in menu order: the random entry first, then the thirteen modes.
class VkGameModeList : public DataAsset {
 public:
  const std::vector<VkMultiplayerDataPtr>& GameModes() const { return _gameModes; }
  // Drops missing entries and the later of two modes of one name, with a warning each.
  void OnLoaded() override;

  template <typename F> static void Describe(F& f) {
    DataAsset::Describe(f);
    f.Field("GameModes", &VkGameModeList::_gameModes);
  }

 private:
  std::vector<VkMultiplayerDataPtr> _gameModes;
};
