/*
 * Draws a bot's reaction time and repairs its tuning values after loading. OnLoaded passes the
 * asset's numbers one by one through a single check that overwrites a bad value in place, so the
 * getters can return the members as they are.
 */
#include "game/bots/VkBotData.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

// With a base of 0.2 and a variable of 0.3 the result lies between 0.2 and 0.5.
float VkBotData::ReactionTime() const { return _reactionTimeBase + Random::Range(0.0f, _reactionTimeVariable); }

namespace {

void CheckNotNegative(float& pValue, const std::string& pAsset, const char* pField) {
  // Infinity would pass the >= 0 comparison, so finiteness is tested as well.
  if (std::isfinite(pValue) && pValue >= 0) return;
  Log::Warning(pAsset + ": " + pField + " must be 0 or more; 0 is used");
  pValue = 0;
}

}  // namespace

// Only the lower bound is enforced here; the upper ends given in Describe are not looked at. A new
// number needs its own line.
void VkBotData::OnLoaded() {
  const std::string& a = AssetPath();
  CheckNotNegative(_reactionTimeBase, a, "ReactionTimeBase");
  CheckNotNegative(_reactionTimeVariable, a, "ReactionTimeVariable");
  CheckNotNegative(_shootFreq, a, "ShootFreq");
  CheckNotNegative(_checkShootFreq, a, "CheckShootFreq");
  CheckNotNegative(_checkBrainFreq, a, "CheckBrainFreq");
  CheckNotNegative(_changeTargetFreq, a, "ChangeTargetFreq");
  CheckNotNegative(_verticalShootingSight, a, "VerticalShootingSight");
  CheckNotNegative(_bulletSightArea.x, a, "BulletSightArea.x");
  CheckNotNegative(_bulletSightArea.y, a, "BulletSightArea.y");
  CheckNotNegative(_skin, a, "Skin");
  CheckNotNegative(_checkEnemyDistance, a, "CheckEnemyDistance");
  CheckNotNegative(_playerInvisibleError.x, a, "PlayerInvisibleError.x");
  CheckNotNegative(_playerInvisibleError.y, a, "PlayerInvisibleError.y");
  CheckNotNegative(_enemyInvisibleError.x, a, "EnemyInvisibleError.x");
  CheckNotNegative(_enemyInvisibleError.y, a, "EnemyInvisibleError.y");
  CheckNotNegative(_multiBulletCollectOdds, a, "MultiBulletCollectOdds");
  CheckNotNegative(_jetpackDuration, a, "JetpackDuration");
  CheckNotNegative(_shortDistance, a, "ShortDistance");
}

VK_REGISTER_TYPE(VkBotData);
