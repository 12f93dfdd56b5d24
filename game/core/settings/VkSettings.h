/*
 * Holds the game's tuning values as public fields with defaults in code, and binds each to a text
 * key in Describe, many with a range. Awake lets only the object that became the singleton go on
 * to load the item database. Other code then reads the fields straight from Instance(), with no
 * accessor or change event between, so a changed value is seen at the next read. A new field needs
 * a line in Describe too, or it is not described along with the rest.
 */
#pragma once
// The designer-tuned settings of the whole game, read directly through the singleton.
#include <memory>
#include <string>
#include <vector>

#include "engine/design/MnSingleton.h"
#include "game/core/settings/VkForcesData.h"
#include "game/core/items/VkItemDatabase.h"
#include "game/core/labels/VkVocabularyData.h"
#include "platform/core/Math.h"
#include "platform/core/Resources.h"

// Instance() can be null when no settings object is loaded; code that may run that early tests it
// first, as VkDummyAdService does.
class VkSettings : public MorvinEngine::Design::MnSingletonPrefab<VkSettings> {
 public:
  int MainMenu = 0;
  // When this is null, Awake logs an error and the player slots are not made.
  std::shared_ptr<VkItemDatabase> ItemDatabase;
  std::shared_ptr<VkForcesData> Forces;
  // Has the same type as Forces, so a value added to VkForcesData has to be tuned in both assets.
  std::shared_ptr<VkForcesData> LowGravityForces;
  float NormalGravityScale = 0;
  float DashForce = 1500;
  float DashSpeed = 1;
  float DashLifetime = 0.15f;
  float BulletActivationDelay = 1;
  float BulletSlowDownDuration = 1;
  // The key in Describe has this same spelling. The field can be renamed in code alone, but a
  // changed key would no longer match data stored under the old one.
  Color DisabeldColor = Color::White();
  float DisabeldColorFactor = 0.5f;
  Vec2 BombForce{250, 500};
  float BlinkSpeed = 0.1f;
  float BlinkDuration = 0.75f;
  float CatWaitingTime = 1;
  int GroundLayer = 1;
  int CharacterLayerMask = 0;  // layer masks: bit n is layer n
  int WallLayerMask = 0;
  int WallBulletLayerMask = 0;
  std::string TagWall;
  float ChickenAlertDelay = 1;
  float GlueDelay = 0.25f;
  std::shared_ptr<VkVocabularyData> Vocabulary;
  int MaxFlipX = 0;
  int MaxFlipY = 0;
  // These lists start empty and nothing here ties their lengths together, so check the size of the
  // one being read before indexing it.
  std::vector<Color> PlayerColors;
  std::vector<Color> DarkPlayerColors;
  std::vector<float> StartPositions;
  // The four fields from here hold layer numbers, not masks: layer 9 corresponds to 1 << 9 = 512
  // in the mask fields above.
  int LayerPlayer = 0;
  int LayerEnemy = 0;
  int LayerPlayerBullet = 0;
  int LayerMultiplayerBullet = 0;
  std::shared_ptr<Template> PlayerPrefab;
  std::shared_ptr<Template> CostumePrefab;
  // The modal notice of taps whose result shows nowhere else (a page the system cannot open).
  std::shared_ptr<Template> NoticePrefab;
  std::string AngelSpriteName;
  float ShortShotDistance = 0;
  float FastBulletShortShotDistance = 0;
  float Gravity = 0;
  float LowGravity = 0;
  float FastBulletSpeed = 0;
  float FastBulletHeight = 0;
  float FastBulletBotDistanceFactor = 0;
  int AwardsMax = 0;
  int HighAccuracyThreshold = 0;
  int LowAccuracyThreshold = 0;
  float HighShotsOnTargetRatioThreshold = 0;
  // A list where the neighbouring ratio thresholds are single numbers. It is empty by default, so
  // a reader has to allow for a missing entry.
  std::vector<float> LowShotsOnTargetOverallThreshold;
  float HighShotsRatioThreshold = 0;
  float LowShotsRatioThreshold = 0;
  std::vector<float> HighShotsOnTargetOverallThresholds;
  float HighSickMovesRatioThreshold = 0;
  float LowSickMovesRatioThreshold = 0;
  float HighEmptyShotsRatioThreshold = 0;
  float HighShotsTakenRatioThreshold = 0;
  int OverallTotalShotsMin = 0;
  std::vector<float> LowTimeAliveOverallThreshold;
  int TotalShotsMin = 0;
  int ShotsOnTargetMin = 0;
  float DrawDelta = 0;
  float DrawErrorMargin = 0;
  bool EnableAnimationInArenas = true;
  // Also the reward of the offline ad. VkDummyAdService::DEFAULT_REWARD repeats the 100 by hand,
  // so a new default here has to be copied there.
  int ChestCost = 100;
  int GoldChestValue = 30;
  float GoldPerSeconds = 0;
  int MaxGoldToGive = 25;
  int RateUsDays = 3;
  int RateUsNbSessions = 7;

  // Registers the settings, then loads the item database (which makes the player slots).
  void Awake() override;

  // Defined further down in this header, because code that instantiates the template with its own
  // F needs to see the body.
  template <typename F> static void Describe(F& f);
};

template <typename F> void VkSettings::Describe(F& f) {
  // Describes the component's own fields first, so that they are handled along with the settings.
  Component::Describe(f);
  // The braces give the lowest and highest value. The defaults above lie inside their ranges, such
  // as DashForce with 1500 in 0 to 10000; keep that so when changing either.
  f.Field("MainMenu", &VkSettings::MainMenu, {0, 99});
  f.Field("ItemDatabase", &VkSettings::ItemDatabase);
  f.Field("Forces", &VkSettings::Forces);
  f.Field("LowGravityForces", &VkSettings::LowGravityForces);
  f.Field("NormalGravityScale", &VkSettings::NormalGravityScale, {0, 10});
  f.Field("DashForce", &VkSettings::DashForce, {0, 10000});
  f.Field("DashSpeed", &VkSettings::DashSpeed, {0, 100});
  f.Field("DashLifetime", &VkSettings::DashLifetime, {0, 10});
  f.Field("BulletActivationDelay", &VkSettings::BulletActivationDelay, {0, 60});
  f.Field("BulletSlowDownDuration", &VkSettings::BulletSlowDownDuration, {0, 60});
  f.Field("DisabeldColor", &VkSettings::DisabeldColor);
  f.Field("DisabeldColorFactor", &VkSettings::DisabeldColorFactor, {0, 1});
  f.Field("BombForce", &VkSettings::BombForce);
  f.Field("BlinkSpeed", &VkSettings::BlinkSpeed, {0, 10});
  f.Field("BlinkDuration", &VkSettings::BlinkDuration, {0, 60});
  f.Field("CatWaitingTime", &VkSettings::CatWaitingTime, {0, 60});
  f.Field("GroundLayer", &VkSettings::GroundLayer, {0, 31});
  // The masks have no range because they are sets of bits, not amounts: with bit 31 set, the int
  // is negative.
  f.Field("CharacterLayerMask", &VkSettings::CharacterLayerMask);
  f.Field("WallLayerMask", &VkSettings::WallLayerMask);
  f.Field("WallBulletLayerMask", &VkSettings::WallBulletLayerMask);
  f.Field("TagWall", &VkSettings::TagWall);
  f.Field("ChickenAlertDelay", &VkSettings::ChickenAlertDelay, {0, 60});
  f.Field("GlueDelay", &VkSettings::GlueDelay, {0, 60});
  f.Field("Vocabulary", &VkSettings::Vocabulary);
  f.Field("MaxFlipX", &VkSettings::MaxFlipX, {0, 100});
  f.Field("MaxFlipY", &VkSettings::MaxFlipY, {0, 100});
  f.Field("PlayerColors", &VkSettings::PlayerColors);
  f.Field("DarkPlayerColors", &VkSettings::DarkPlayerColors);
  f.Field("StartPositions", &VkSettings::StartPositions);
  f.Field("LayerPlayer", &VkSettings::LayerPlayer, {0, 31});
  f.Field("LayerEnemy", &VkSettings::LayerEnemy, {0, 31});
  f.Field("LayerPlayerBullet", &VkSettings::LayerPlayerBullet, {0, 31});
  f.Field("LayerMultiplayerBullet", &VkSettings::LayerMultiplayerBullet, {0, 31});
  f.Field("PlayerPrefab", &VkSettings::PlayerPrefab);
  f.Field("CostumePrefab", &VkSettings::CostumePrefab);
  f.Field("NoticePrefab", &VkSettings::NoticePrefab);
  f.Field("AngelSpriteName", &VkSettings::AngelSpriteName);
  f.Field("ShortShotDistance", &VkSettings::ShortShotDistance, {0, 30});
  f.Field("FastBulletShortShotDistance", &VkSettings::FastBulletShortShotDistance, {0, 30});
  // Both gravities are zero or negative, so a pull of 20 is entered as -20.
  f.Field("Gravity", &VkSettings::Gravity, {-100, 0});
  f.Field("LowGravity", &VkSettings::LowGravity, {-100, 0});
  f.Field("FastBulletSpeed", &VkSettings::FastBulletSpeed, {0, 200});
  f.Field("FastBulletHeight", &VkSettings::FastBulletHeight, {0, 5});
  f.Field("FastBulletBotDistanceFactor", &VkSettings::FastBulletBotDistanceFactor, {0, 10});
  f.Field("AwardsMax", &VkSettings::AwardsMax, {0, 10});
  // The two accuracy thresholds are whole numbers from 0 to 100, while the ratio thresholds after
  // them run from 0 to 1: three quarters is 75 here and 0.75 there.
  f.Field("HighAccuracyThreshold", &VkSettings::HighAccuracyThreshold, {0, 100});
  f.Field("LowAccuracyThreshold", &VkSettings::LowAccuracyThreshold, {0, 100});
  f.Field("HighShotsOnTargetRatioThreshold", &VkSettings::HighShotsOnTargetRatioThreshold, {0, 1});
  f.Field("LowShotsOnTargetOverallThreshold", &VkSettings::LowShotsOnTargetOverallThreshold, {0, 1});
  f.Field("HighShotsRatioThreshold", &VkSettings::HighShotsRatioThreshold, {0, 1});
  f.Field("LowShotsRatioThreshold", &VkSettings::LowShotsRatioThreshold, {0, 1});
  f.Field("HighShotsOnTargetOverallThresholds", &VkSettings::HighShotsOnTargetOverallThresholds, {0, 1});
  f.Field("HighSickMovesRatioThreshold", &VkSettings::HighSickMovesRatioThreshold, {0, 1});
  f.Field("LowSickMovesRatioThreshold", &VkSettings::LowSickMovesRatioThreshold, {0, 1});
  f.Field("HighEmptyShotsRatioThreshold", &VkSettings::HighEmptyShotsRatioThreshold, {0, 1});
  f.Field("HighShotsTakenRatioThreshold", &VkSettings::HighShotsTakenRatioThreshold, {0, 1});
  f.Field("OverallTotalShotsMin", &VkSettings::OverallTotalShotsMin, {0, 1000});
  f.Field("LowTimeAliveOverallThreshold", &VkSettings::LowTimeAliveOverallThreshold, {0, 1});
  f.Field("TotalShotsMin", &VkSettings::TotalShotsMin, {0, 1000});
  f.Field("ShotsOnTargetMin", &VkSettings::ShotsOnTargetMin, {0, 1000});
  f.Field("DrawDelta", &VkSettings::DrawDelta, {0, 10});
  f.Field("DrawErrorMargin", &VkSettings::DrawErrorMargin, {0, 10});
  f.Field("EnableAnimationInArenas", &VkSettings::EnableAnimationInArenas);
  // Zero is within the range and is taken as it is: the offline ad then grants 0, since its
  // fallback depends on the settings object being absent, not on the cost.
  f.Field("ChestCost", &VkSettings::ChestCost, {0, 1000000});
  f.Field("GoldChestValue", &VkSettings::GoldChestValue, {0, 1000000});
  f.Field("GoldPerSeconds", &VkSettings::GoldPerSeconds, {0, 1000});
  f.Field("MaxGoldToGive", &VkSettings::MaxGoldToGive, {0, 1000000});
  f.Field("RateUsDays", &VkSettings::RateUsDays, {0, 3650});
  f.Field("RateUsNbSessions", &VkSettings::RateUsNbSessions, {0, 100000});
}
