#pragma once
// A story level: its name and description keys, its scene and rules, its game modes, its wave
// steps and enemy templates, and the scores of its stars; and the record of its best score and
// stars in the progress.
#include <memory>
#include <string>
#include <vector>

#include "game/core/settings/VkEnums.h"
#include "platform/core/Resources.h"

// One wave step: the deaths that end a wave, the weight of each enemy type (by E_EnemyType) and
// the weight of each pattern size (entry i for i + 1 enemies).
class VkWaveData {
 public:
  VkWaveData() = default;
  VkWaveData(int pDifficulty, std::vector<int> pEnemiesWeights, std::vector<int> pNbEnemiesOdds)
      : _difficulty(pDifficulty),
        _enemiesWeights(std::move(pEnemiesWeights)),
        _nbEnemiesOdds(std::move(pNbEnemiesOdds)) {}

  int Difficulty() const { return _difficulty; }
  const std::vector<int>& EnemiesWeights() const { return _enemiesWeights; }
  const std::vector<int>& NbEnemiesOdds() const { return _nbEnemiesOdds; }

  template <typename F> static void Describe(F& f) {
    f.Field("Difficulty", &VkWaveData::_difficulty, {1, 100000});
    f.Field("EnemiesWeights", &VkWaveData::_enemiesWeights, {0, 1000});
    f.Field("NbEnemiesOdds", &VkWaveData::_nbEnemiesOdds, {0, 1000});
  }

 private:
  int _difficulty = 1;
  std::vector<int> _enemiesWeights;
  std::vector<int> _nbEnemiesOdds;
};

// The wave steps of a level; the last one repeats for ever.
class VkArenaWavesData : public DataAsset {
 public:
  std::vector<VkWaveData> _waves;
  const std::vector<VkWaveData>& Waves() const { return _waves; }

  template <typename F> static void Describe(F& f) {
    DataAsset::Describe(f);
    f.Field("Waves", &VkArenaWavesData::_waves);
  }
  // No wave, a wave that weighs no type or no size, or one that weighs only types a pattern
  // may exclude, is a fault.
  void CheckContent(LoadContext& pContext) override;
  static constexpr int NB_ENEMY_TYPES = 6;
};

// The templates of a level's enemy pools: the E_EnemyType value on the ground, + 4 flying.
class VkEnemyTypes : public DataAsset {
 public:
  static constexpr int NB_POOLS = 8;
  std::vector<std::shared_ptr<Template>> _enemies;
  const std::vector<std::shared_ptr<Template>>& Enemies() const { return _enemies; }

  template <typename F> static void Describe(F& f) {
    DataAsset::Describe(f);
    f.Field("Enemies", &VkEnemyTypes::_enemies);
  }
  // Each of the eight pools needs a template.
  void CheckContent(LoadContext& pContext) override;
};

// One game mode of a level: its template and the data handed to its Init.
struct VkGameModeData {
  std::shared_ptr<Template> _prefab;
  std::shared_ptr<DataAsset> _data;
  const std::shared_ptr<Template>& Prefab() const { return _prefab; }
  const std::shared_ptr<DataAsset>& Data() const { return _data; }

  template <typename F> static void Describe(F& f) {
    f.Field("Prefab", &VkGameModeData::_prefab);
    f.Field("Data", &VkGameModeData::_data);
  }
};

// The weight of each count (from 0) of a count draw.
class VkSpecialEnemyFood {
 public:
  VkSpecialEnemyFood() = default;
  explicit VkSpecialEnemyFood(std::vector<int> pOdds) : _odds(std::move(pOdds)) {}
  const std::vector<int>& Odds() const { return _odds; }

  template <typename F> static void Describe(F& f) { f.Field("Odds", &VkSpecialEnemyFood::_odds, {0, 1000}); }

 private:
  std::vector<int> _odds;
};

// The count draws of the chicken and cat modes, one per wave step; the last serves the later ones.
class VkSpecialEnemySpawnData : public DataAsset {
 public:
  std::vector<VkSpecialEnemyFood> _enemyFood;
  const std::vector<VkSpecialEnemyFood>& EnemyFood() const { return _enemyFood; }

  template <typename F> static void Describe(F& f) {
    DataAsset::Describe(f);
    f.Field("EnemyFood", &VkSpecialEnemySpawnData::_enemyFood);
  }
  void CheckContent(LoadContext& pContext) override;
};

class VkEndlessLevelData : public DataAsset {
 public:
  std::string _nameKey;
  std::string _descriptionKey;
  E_Achievements _achievement = E_Achievements::Village3Stars;
  int _scene = 0;  // build index
  bool _isShortRange = false;
  bool _isInverted = false;
  bool _enableCeiling = false;
  std::vector<VkGameModeData> _gameModeData;
  std::shared_ptr<VkArenaWavesData> _level;
  std::shared_ptr<VkEnemyTypes> _enemyTypes;
  std::vector<int> _starValues;  // ascending

  template <typename F> static void Describe(F& f) {
    DataAsset::Describe(f);
    f.Field("NameKey", &VkEndlessLevelData::_nameKey);
    f.Field("DescriptionKey", &VkEndlessLevelData::_descriptionKey);
    f.Field("Achievement", &VkEndlessLevelData::_achievement);
    f.Field("Scene", &VkEndlessLevelData::_scene, {0, 1000});
    f.Field("IsShortRange", &VkEndlessLevelData::_isShortRange);
    f.Field("IsInverted", &VkEndlessLevelData::_isInverted);
    f.Field("EnableCeiling", &VkEndlessLevelData::_enableCeiling);
    f.Field("GameModeData", &VkEndlessLevelData::_gameModeData);
    f.Field("Level", &VkEndlessLevelData::_level);
    f.Field("EnemyTypes", &VkEndlessLevelData::_enemyTypes);
    f.Field("StarValues", &VkEndlessLevelData::_starValues, {0, 1000000});
  }

  const std::string& NameKey() const { return _nameKey; }
  const std::string& DescriptionKey() const { return _descriptionKey; }
  E_Achievements Achievement() const { return _achievement; }
  int Scene() const { return _scene; }
  bool IsShortRange() const { return _isShortRange; }
  bool IsInverted() const { return _isInverted; }
  bool EnableCeiling() const { return _enableCeiling; }
  const std::vector<VkGameModeData>& GameModeData() const { return _gameModeData; }
  const VkArenaWavesData* Level() const { return _level.get(); }
  const VkEnemyTypes* EnemyTypes() const { return _enemyTypes.get(); }
  const std::vector<int>& StarValues() const { return _starValues; }

  int StarCount() const { return static_cast<int>(_starValues.size()); }
  // The first star whose value the score does not reach; all of them when it reaches every one.
  int GetStarsNumber(int pScore) const;
  // A level with waves needs its enemy templates, and star values in ascending order.
  void CheckContent(LoadContext& pContext) override;
};

// A level's best score and stars in the progress: "HS" and "SS" followed by its name key.
class VkArenaLevelScoreData {
 public:
  static constexpr const char* KEY_HIGH_SCORE = "HS";
  static constexpr const char* KEY_STARS = "SS";

  explicit VkArenaLevelScoreData(const VkEndlessLevelData& pLevelData) : _name(pLevelData.NameKey()) {}
  explicit VkArenaLevelScoreData(std::string pName) : _name(std::move(pName)) {}

  const std::string& Name() const { return _name; }
  int HighScore() const;
  void SetHighScore(int pValue) const;
  int Stars() const;
  // Only ever raised; the game manager's star total grows by the gain.
  void SetStars(int pValue) const;
  // Stores the score when it beats the best one; an equal score is no new best.
  bool RecordHighScore(int pNewScore) const;

 private:
  std::string _name;
};

// Hands its level to the game manager when it starts.
class VkEndlessLevelLauncher : public Component {
 public:
  std::shared_ptr<VkEndlessLevelData> EndlessLevelData;
  int StartDifficulty = 0;
  int CostumeIndex = 0;
  int WeaponIndex = 0;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("EndlessLevelData", &VkEndlessLevelLauncher::EndlessLevelData);
    f.Field("StartDifficulty", &VkEndlessLevelLauncher::StartDifficulty, {0, 100000});
    f.Field("CostumeIndex", &VkEndlessLevelLauncher::CostumeIndex, {0, 999});
    f.Field("WeaponIndex", &VkEndlessLevelLauncher::WeaponIndex, {0, 999});
  }
  void Start() override;
};
