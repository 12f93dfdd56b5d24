#include "game/bots/VkBotObjectives.h"

#include "game/bots/VkBot.h"
#include "game/characters/weapons/VkPlayerBullet.h"

bool VkWanderObjective::Update(VkBot& pBot) {
  pBot.Wonder(false, true);
  return true;
}

bool VkCollectBulletObjective::IsGone(const VkPlayerBullet* pBullet) {
  if (!pBullet || !pBullet->GetGameObject()->ActiveInHierarchy()) return true;
  const SpriteRenderer* sprite = pBullet->BulletSprite();
  return !sprite || !sprite->Enabled();
}

void VkCollectBulletObjective::Begin(VkBot& pBot) {
  pBot.CanWonder = false;
  pBot.CanShoot = false;
}

bool VkCollectBulletObjective::Update(VkBot& pBot) {
  pBot.CollectBullet();
  return true;
}

void VkCollectBulletObjective::End(VkBot& pBot) {
  pBot.CanWonder = true;
  pBot.CanShoot = true;
}

void VkCollectBulletObjective::Check(VkBot& pBot) {
  if (IsGone(pBot.BulletToCollect())) pBot.SetObjective(pBot.MainObjective());
}
