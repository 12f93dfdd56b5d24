/*
 * Holds the numbers that tune one bot difficulty and names them for the asset system. Describe
 * ties each stored member to a field name and, for single floats, a range; OnLoaded then corrects
 * what was read, and the bot code reads it through the getters.
 */
#pragma once
// The tuning of one bot difficulty: reaction times, check periods, sight and aim errors.
#include "platform/core/Math.h"
#include "platform/core/Resources.h"

class VkBotData : public DataAsset {
 public:
  // A fresh draw of base + [0, variable].
  float ReactionTime() const;
  float ReactionTimeBase() const { return _reactionTimeBase; }
  float ReactionTimeVariable() const { return _reactionTimeVariable; }
  float ShootFreq() const { return _shootFreq; }
  float CheckShootFreq() const { return _checkShootFreq; }
  float CheckBrainFreq() const { return _checkBrainFreq; }
  float ChangeTargetFreq() const { return _changeTargetFreq; }
  // The seek objective compares this with the height gap between gun and target: at 1.5, a target
  // up to 1.5 above or below counts as level.
  float VerticalShootingSight() const { return _verticalShootingSight; }
  Vec2 BulletSightArea() const { return _bulletSightArea; }
  float Skin() const { return _skin; }
  float CheckEnemyDistance() const { return _checkEnemyDistance; }
  Vec2 PlayerInvisibleError() const { return _playerInvisibleError; }
  Vec2 EnemyInvisibleError() const { return _enemyInvisibleError; }
  float MultiBulletCollectOdds() const { return _multiBulletCollectOdds; }
  float JetpackDuration() const { return _jetpackDuration; }
  float ShortDistance() const { return _shortDistance; }

  // Negative or non-finite values take 0, with a warning each.
  void OnLoaded() override;

  // The names given here also appear in the warnings of OnLoaded, so a renamed field must change
  // in both places.
  template <typename F> static void Describe(F& f) {
    DataAsset::Describe(f);
    f.Field("ReactionTimeBase", &VkBotData::_reactionTimeBase, {0, 10});
    f.Field("ReactionTimeVariable", &VkBotData::_reactionTimeVariable, {0, 10});
    f.Field("ShootFreq", &VkBotData::_shootFreq, {0, 60});
    f.Field("CheckShootFreq", &VkBotData::_checkShootFreq, {0, 60});
    f.Field("CheckBrainFreq", &VkBotData::_checkBrainFreq, {0, 60});
    f.Field("ChangeTargetFreq", &VkBotData::_changeTargetFreq, {0, 60});
    f.Field("VerticalShootingSight", &VkBotData::_verticalShootingSight, {0, 20});
    // The Vec2 fields carry no range; OnLoaded checks their two components separately.
    f.Field("BulletSightArea", &VkBotData::_bulletSightArea);
    f.Field("Skin", &VkBotData::_skin, {0, 5});
    f.Field("CheckEnemyDistance", &VkBotData::_checkEnemyDistance, {0, 30});
    f.Field("PlayerInvisibleError", &VkBotData::_playerInvisibleError);
    f.Field("EnemyInvisibleError", &VkBotData::_enemyInvisibleError);
    // The scale runs to 100, not to 1.
    f.Field("MultiBulletCollectOdds", &VkBotData::_multiBulletCollectOdds, {0, 100});
    f.Field("JetpackDuration", &VkBotData::_jetpackDuration, {0, 10});
    f.Field("ShortDistance", &VkBotData::_shortDistance, {0, 30});
  }

  // Code-built data (tests, tools).
  float _reactionTimeBase = 0;
  // A width added on top of the base, not an upper limit.
  float _reactionTimeVariable = 0;
  float _shootFreq = 0;
  float _checkShootFreq = 0;
  float _checkBrainFreq = 0;
  float _changeTargetFreq = 0;
  float _verticalShootingSight = 0;
  Vec2 _bulletSightArea{};
  float _skin = 0;
  // A reach to one side: the avoid-player scene draws a box twice this wide around its bot.
  float _checkEnemyDistance = 0;
  // Also a reach from the centre, per axis; the invisible-error scene doubles it to get a box.
  Vec2 _playerInvisibleError{};
  Vec2 _enemyInvisibleError{};
  float _multiBulletCollectOdds = 0;
  float _jetpackDuration = 0;
  float _shortDistance = 0;
};
