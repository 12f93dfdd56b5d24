/*
 * Handles the cat's contacts, the bots' danger test, its tuning for the round and its drawing
 * order. A contact on the player or enemy layer turns into a hit on the cat itself, and Die adds
 * the sound. Drawing orders are computed from a copy of the authored ones, taken before the first
 * change.
 */
#include "game/versus/modes/VkMultiCat.h"

#include <algorithm>
#include <cmath>

#include "game/bots/VkBot.h"
#include "game/core/audio/VkSfxManager.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/settings/VkForcesData.h"
#include "game/core/settings/VkSettings.h"
#include "game/core/utils/VkMath.h"
#include "platform/physics/Collider2D.h"

Vec2 VkMultiCat::LookDirection() const {
  VkCat* cat = _cat.Get();
  float vy = cat ? cat->SpeedY() : 0;
  // Vertically the cat looks down only while falling; at rest, or without a VkCat, it looks up.
  return Vec2(static_cast<float>(Direction()), vy < 0 ? -1.0f : 1.0f);
}

bool VkMultiCat::Intersects(const VkBot& pBot) const {
  Vec2 b = pBot.PlayerPosition().XY();
  Vec2 p = Position();
  Vec2 look = LookDirection();
  // Every point below lies within 2 * max(1, |look|) of p: a bot farther than that plus both radii
  // (with room for rounding) touches none of them.
  float reach =
      std::fabs(VkBot::PLAYER_RADIUS + _radius) + 2 * std::sqrt(std::max(1.0f, look.x * look.x + look.y * look.y));
  reach = reach * 1.001f + 0.01f;
  float dx = b.x - p.x, dy = b.y - p.y;
  // Squared distances save a root, and most of the point tests are skipped for a distant bot. With
  // look (1, 1) the farthest point is 2.83 away, so reach is that plus both radii and the margin.
  if (dx * dx + dy * dy > reach * reach) return false;
  const Vec2 points[] = {p, p + look * 2, p + Vec2(2, 0), p - Vec2(2, 0), p + Vec2(0, 2), p - Vec2(0, 2)};
  for (Vec2 point : points)
    if (VkMath::CircleIntersects(b, point, VkBot::PLAYER_RADIUS, _radius)) return true;
  return false;
}

void VkMultiCat::OnTriggerEnter2D(Collider2D* pCollider) {
  VkSettings* settings = VkSettings::Instance();
  if (!pCollider || !settings) return;
  int layer = pCollider->GetGameObject()->layer;
  if (layer != settings->LayerEnemy && layer != settings->LayerPlayer) return;
  VkCharacter* other = pCollider->GetComponentInParent<VkCharacter>();
  // The cat takes this hit, not the other character. The assailant is also null when the collider
  // has no character above it.
  Touch(_isCoop ? nullptr : other, 1, true, E_DeathType::Bullet, std::string());
}

void VkMultiCat::Die(VkCharacter* pAssailant, E_DeathType pDeathType, const std::string& pData) {
  VkEnemy::Die(pAssailant, pDeathType, pData);
  if (VkSfxManager* sfx = VkSfxManager::Instance()) VkSfxManager::PlayFrom(sfx->CatSfx, GetTransform().Position());
}

void VkMultiCat::SetValues() {
  std::shared_ptr<VkForcesData> forces = VkGameManager::Instance()->ForcesOrDefault();
  // Without forces the cat keeps the values it had.
  if (!forces) return;
  if (VkCat* cat = _cat.Get()) cat->JumpForce = forces->CatJumpForce;
  Speed = forces->CatSpeed;
  CurrentSpeed = Speed;
}

void VkMultiCat::TakeAuthoredOrders() {
  // A second reading after SortAbove would take raised orders for authored ones, and they would
  // climb with each call.
  if (_ordersTaken) return;
  std::vector<SpriteRenderer*> sprites;
  GetGameObject()->GetComponentsInChildren<SpriteRenderer>(sprites, true);
  for (SpriteRenderer* s : sprites) _authoredOrders.emplace_back(Ref<SpriteRenderer>(s), s->SortingOrder());
  _ordersTaken = true;
}

int VkMultiCat::SortAbove(int pBase) {
  // Orders are laid over the authored ones, never over a base an earlier wave gave.
  TakeAuthoredOrders();
  // Authored orders 0, 1 and 3 over base 10 become 10, 11 and 13, and 14 is returned for the next
  // cat. Starting at pBase makes the result at least pBase + 1, even with no sprites or only
  // negative orders.
  int highest = pBase;
  for (auto& [sprite, order] : _authoredOrders)
    if (SpriteRenderer* s = sprite.Get()) {
      s->SetSortingOrder(pBase + order);
      highest = std::max(highest, s->SortingOrder());
    }
  return highest + 1;
}

VK_REGISTER_TYPE(VkMultiCat);
