#pragma once
// Hand-made patterns of enemies, chickens, cats and judges, grouped into zones and difficulty
// sets, with a picker that avoids the zones and patterns it used last; and the two palette
// buttons of a pattern-drawing screen.
#include <memory>
#include <string>
#include <vector>

#include "game/core/settings/VkEnums.h"
#include "game/levels/VkChicken.h"
#include "game/levels/VkWaveGenerator.h"
#include "platform/core/Resources.h"
#include "platform/ui/Widgets.h"

// An enemy kind of a hand-made pattern; the flying kinds follow the ground ones, as the pools do.
enum class E_EnemyTypeMask {
  CqcSmall = 0,
  CqcLong = 1,
  Shooter = 2,
  Vertical = 3,
  FlyingCqcSmall = 4,
  FlyingCqcLong = 5,
  FlyingShooter = 6,
  FlyingVertical = 7
};
VK_ENUM_NAMES(E_EnemyTypeMask, {"CqcSmall", E_EnemyTypeMask::CqcSmall}, {"CqcLong", E_EnemyTypeMask::CqcLong},
              {"Shooter", E_EnemyTypeMask::Shooter}, {"Vertical", E_EnemyTypeMask::Vertical},
              {"FlyingCqcSmall", E_EnemyTypeMask::FlyingCqcSmall}, {"FlyingCqcLong", E_EnemyTypeMask::FlyingCqcLong},
              {"FlyingShooter", E_EnemyTypeMask::FlyingShooter}, {"FlyingVertical", E_EnemyTypeMask::FlyingVertical})

// Whether a pattern may, may not or must be mirrored.
enum class E_FlipType { Yes = 0, No = 1, Force = 2 };
VK_ENUM_NAMES(E_FlipType, {"Yes", E_FlipType::Yes}, {"No", E_FlipType::No}, {"Force", E_FlipType::Force})

struct VkChickenData {
  float Delay = 0;
  E_ChickenType ChickenType = E_ChickenType::Center;
  E_StartPosition StartPosition = E_StartPosition::Left;

  // A copy that comes pDuration later.
  static VkChickenData Shift(const VkChickenData& pOriginal, float pDuration) {
    VkChickenData d = pOriginal;
    d.Delay += pDuration;
    return d;
  }

  template <typename F> static void Describe(F& f) {
    f.Field("Delay", &VkChickenData::Delay, {0, 3600});
    f.Field("ChickenType", &VkChickenData::ChickenType);
    f.Field("StartPosition", &VkChickenData::StartPosition);
  }
};

// Ascending delay.
struct VkChickenDataComparer {
  bool operator()(const VkChickenData& pFirst, const VkChickenData& pSecond) const {
    return pFirst.Delay < pSecond.Delay;
  }
};

class VkArenaPatternData : public DataAsset {
 public:
  std::vector<VkEnemyData> _enemies;
  std::vector<VkChickenData> _chickens;
  E_FlipType _flipY = E_FlipType::Yes;

  const std::vector<VkEnemyData>& Enemies() const { return _enemies; }
  const std::vector<VkChickenData>& Chickens() const { return _chickens; }
  E_FlipType FlipY() const { return _flipY; }

  template <typename F> static void Describe(F& f) {
    DataAsset::Describe(f);
    f.Field("Enemies", &VkArenaPatternData::_enemies);
    f.Field("Chickens", &VkArenaPatternData::_chickens);
    f.Field("FlipY", &VkArenaPatternData::_flipY);
  }
};

class VkChickenPatternData : public DataAsset {
 public:
  std::vector<VkChickenData> _chickens;
  const std::vector<VkChickenData>& Chickens() const { return _chickens; }

  template <typename F> static void Describe(F& f) {
    DataAsset::Describe(f);
    f.Field("Chickens", &VkChickenPatternData::_chickens);
  }
};

struct VkChickenFlipablePatternData {
  bool _flip = false;
  std::shared_ptr<VkChickenPatternData> _pattern;
  bool Flip() const { return _flip; }
  const std::shared_ptr<VkChickenPatternData>& Pattern() const { return _pattern; }

  template <typename F> static void Describe(F& f) {
    f.Field("Flip", &VkChickenFlipablePatternData::_flip);
    f.Field("Pattern", &VkChickenFlipablePatternData::_pattern);
  }
};

struct VkPatternEnemyData {
  float _delay = 0;
  E_EnemyTypeMask _enemy = E_EnemyTypeMask::CqcLong;
  E_StartPosition _startPosition = E_StartPosition::Left;
  float Delay() const { return _delay; }
  E_EnemyTypeMask Enemy() const { return _enemy; }
  E_StartPosition StartPosition() const { return _startPosition; }

  template <typename F> static void Describe(F& f) {
    f.Field("Delay", &VkPatternEnemyData::_delay, {0, 3600});
    f.Field("Enemy", &VkPatternEnemyData::_enemy);
    f.Field("StartPosition", &VkPatternEnemyData::_startPosition);
  }
};

class VkPatternData : public DataAsset {
 public:
  std::vector<VkPatternEnemyData> _enemies;
  const std::vector<VkPatternEnemyData>& Enemies() const { return _enemies; }

  template <typename F> static void Describe(F& f) {
    DataAsset::Describe(f);
    f.Field("Enemies", &VkPatternData::_enemies);
  }
};

struct VkSpecialEnemyData {
  E_StartPosition _startPosition = E_StartPosition::Left;
  float _delay = 0;
  E_StartPosition StartPosition() const { return _startPosition; }
  float Delay() const { return _delay; }

  template <typename F> static void Describe(F& f) {
    f.Field("StartPosition", &VkSpecialEnemyData::_startPosition);
    f.Field("Delay", &VkSpecialEnemyData::_delay, {0, 3600});
  }
};

class VkSpecialEnemyPatternData : public DataAsset {
 public:
  std::vector<VkSpecialEnemyData> _specialEnemyData;
  const std::vector<VkSpecialEnemyData>& SpecialEnemyData() const { return _specialEnemyData; }

  template <typename F> static void Describe(F& f) {
    DataAsset::Describe(f);
    f.Field("SpecialEnemyData", &VkSpecialEnemyPatternData::_specialEnemyData);
  }
};

struct VkSpecialEnemyFlipablePatternData {
  bool _flip = false;
  std::shared_ptr<VkSpecialEnemyPatternData> _pattern;
  bool Flip() const { return _flip; }
  const std::shared_ptr<VkSpecialEnemyPatternData>& Pattern() const { return _pattern; }

  template <typename F> static void Describe(F& f) {
    f.Field("Flip", &VkSpecialEnemyFlipablePatternData::_flip);
    f.Field("Pattern", &VkSpecialEnemyFlipablePatternData::_pattern);
  }
};

struct VkPatternSetData {
  std::shared_ptr<VkPatternData> _pattern;
  VkSpecialEnemyFlipablePatternData _catPattern;
  VkSpecialEnemyFlipablePatternData _judgePattern;
  VkChickenFlipablePatternData _chickenPattern;
  E_FlipType _flipY = E_FlipType::Yes;

  bool SpawnCats() const { return _catPattern.Pattern() != nullptr; }
  bool SpawnJudges() const { return _judgePattern.Pattern() != nullptr; }
  bool SpawnChickens() const { return _chickenPattern.Pattern() != nullptr; }
  // "P3_Force | Cats | Chickens": the pattern and its flip, then the kinds that spawn.
  std::string ToString() const;

  template <typename F> static void Describe(F& f) {
    f.Field("Pattern", &VkPatternSetData::_pattern);
    f.Field("CatPattern", &VkPatternSetData::_catPattern);
    f.Field("JudgePattern", &VkPatternSetData::_judgePattern);
    f.Field("ChickenPattern", &VkPatternSetData::_chickenPattern);
    f.Field("FlipY", &VkPatternSetData::_flipY);
  }
};

class VkZoneData : public DataAsset {
 public:
  std::vector<std::shared_ptr<VkArenaPatternData>> _patterns;
  const std::vector<std::shared_ptr<VkArenaPatternData>>& Patterns() const { return _patterns; }

  template <typename F> static void Describe(F& f) {
    DataAsset::Describe(f);
    f.Field("Patterns", &VkZoneData::_patterns);
  }
};

struct VkZoneSetData {
  std::shared_ptr<VkZoneData> _zone;
  int _countMin = 1;    // patterns played per visit, at least
  int _countMax = 1;    // and at most
  int _memorySize = 0;  // recent patterns not repeated

  template <typename F> static void Describe(F& f) {
    f.Field("Zone", &VkZoneSetData::_zone);
    f.Field("CountMin", &VkZoneSetData::_countMin, {0, 1000});
    f.Field("CountMax", &VkZoneSetData::_countMax, {0, 1000});
    f.Field("MemorySize", &VkZoneSetData::_memorySize, {0, 1000});
  }
};

struct VkDifficultySetData {
  float _delay = 0;
  int _difficulty = 0;
  int _memorySize = 0;  // recent zones not repeated
  std::vector<VkZoneSetData> _zones;

  template <typename F> static void Describe(F& f) {
    f.Field("Delay", &VkDifficultySetData::_delay, {0, 3600});
    f.Field("Difficulty", &VkDifficultySetData::_difficulty, {0, 100000});
    f.Field("MemorySize", &VkDifficultySetData::_memorySize, {0, 1000});
    f.Field("Zones", &VkDifficultySetData::_zones);
  }
};

struct VkShootPositionData {
  float Time = 0;
  float Height = 0;

  template <typename F> static void Describe(F& f) {
    f.Field("Time", &VkShootPositionData::Time, {0, 3600});
    f.Field("Height", &VkShootPositionData::Height, {-100, 100});
  }
};

struct VkPoint {
  int X = 0;
  int Y = 0;
  VkPoint() = default;
  VkPoint(int pX, int pY) : X(pX), Y(pY) {}
  bool operator==(const VkPoint&) const = default;
};

// The visits of one zone: a drawn number of its patterns, none of the last few again.
class VkZoneSet {
 public:
  VkZoneSet(const VkZoneSetData& pZoneSetData, int pIndex) : _zoneSetData(pZoneSetData), _index(pIndex) {}

  int Index() const { return _index; }
  int Count() const { return _count; }
  bool IsDone() const { return _currentCount >= _count; }
  // A new visit: its number of patterns drawn, its memory emptied.
  void Reset();
  // None for a zone without patterns.
  std::shared_ptr<VkArenaPatternData> NextPattern();

 private:
  VkZoneSetData _zoneSetData;
  int _index = 0;
  std::vector<int> _previousPatterns;
  int _count = 0;
  int _currentCount = 0;
};

// The zones of a difficulty, visited one after the other, none of the last few again.
class VkDifficultySet {
 public:
  explicit VkDifficultySet(const VkDifficultySetData& pDifficultySetData);

  const VkDifficultySetData& DifficultySetData() const { return _difficultySetData; }
  // The zone being visited; -1 when the set has none.
  int CurrentZone() const { return _currentZone; }
  void NextZone();
  // None when the set has no zone or its zone no pattern.
  std::shared_ptr<VkArenaPatternData> Next();

 private:
  VkDifficultySetData _difficultySetData;
  std::vector<int> _previousZones;
  std::vector<VkZoneSet> _zoneSets;
  int _currentZone = -1;
};

// A palette button of the pattern-drawing screen: the enemy kind it paints.
class VkBrush : public Component {
 public:
  E_EnemyType _enemyType = E_EnemyType::CqcSmall;
  bool _isFlying = false;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("EnemyType", &VkBrush::_enemyType);
    f.Field("IsFlying", &VkBrush::_isFlying);
  }

  E_EnemyType EnemyType() const { return _enemyType; }
  bool IsFlying() const { return _isFlying; }
  Button* GetButton() const { return _button.Get(); }
  void Awake() override { _button = Ref<Button>(GetComponent<Button>()); }

 private:
  Ref<Button> _button;
};

// A palette button of the pattern-drawing screen: the chicken lane it paints.
class VkChickenBrush : public Component {
 public:
  E_ChickenType _chickenType = E_ChickenType::Center;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("ChickenType", &VkChickenBrush::_chickenType);
  }

  E_ChickenType ChickenType() const { return _chickenType; }
  Button* GetButton() const { return _button.Get(); }
  void Awake() override { _button = Ref<Button>(GetComponent<Button>()); }

 private:
  Ref<Button> _button;
};
