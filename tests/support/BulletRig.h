#pragma once
// A recoverable bullet built in code as the weapon templates hold it: switched off in the hand,
// a solid body, a hit trigger and a pick-up trigger. Shared by the weapon tests and the bench.
#include "game/characters/weapons/VkPlayerBullet.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace vktest {

// Layers of content/project.json.
enum ArenaLayer { kGround = 8, kWall = 9, kPlayer = 10, kBullet = 11, kPickup = 12, kTrigger = 15 };

inline VkPlayerBullet* MakeRecoverableBullet(GameObject* pParent) {
  auto* g = GameObject::Create("Bullet", pParent);
  g->SetActive(false);
  g->layer = kBullet;
  g->AddComponent<Rigidbody2D>()->SetGravityScale(0);
  g->AddComponent<CircleCollider2D>()->SetRadius(0.1f);
  auto* hit = GameObject::Create("Hit", g);
  hit->layer = kTrigger;
  auto* hitBox = hit->AddComponent<BoxCollider2D>();
  hitBox->SetIsTrigger(true);
  hitBox->SetSize({0.4f, 0.2f});
  auto* pickUp = GameObject::Create("PickUp", g);
  pickUp->layer = kPickup;
  auto* pickUpBox = pickUp->AddComponent<BoxCollider2D>();
  pickUpBox->SetIsTrigger(true);
  pickUpBox->SetSize({0.6f, 0.4f});
  auto* bullet = g->AddComponent<VkPlayerBullet>();
  bullet->_enemyCollider = Ref<BoxCollider2D>(hitBox);
  bullet->_playerCollider = Ref<BoxCollider2D>(pickUpBox);
  bullet->_triggerOnEnter = true;
  return bullet;
}

}  // namespace vktest
