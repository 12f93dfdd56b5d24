#pragma once
// A small arena for the weapon tests: the game's settings, a ground, two tagged side walls, and
// fighters made in code with real bodies, so that bullets fly, hit and fall through real physics.
#include <functional>
#include <vector>

#include "BulletRig.h"
#include "Harness.h"
#include "game/characters/VkPlayer.h"
#include "game/core/settings/VkForcesData.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/settings/VkSettings.h"
#include "game/characters/weapons/VkGun.h"
#include "game/characters/weapons/VkManualShooterController.h"
#include "game/characters/weapons/VkPlayerBullet.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace vktest {

class WeaponsArena {
 public:
  static constexpr float kGroundTop = -2.5f;

  WeaponsArena() {
    auto settings = Resources::Load<Template>("templates/core/settings.json");
    EXPECT_NE(settings, nullptr);
    if (settings) Instantiate(*settings);
    VkSettings* s = VkSettings::Instance();
    EXPECT_NE(s, nullptr);
    if (s) {
      // A wall bounce the tests can see, whatever the content tunes.
      auto forces = std::make_shared<VkForcesData>();
      if (s->Forces) forces->JumpForces = s->Forces->JumpForces;
      forces->BulletWallImpulseForce = {3, 4};
      s->Forces = forces;
    }
    VkGameManager::Instance()->SetNormalGravity();
    VkGameManager::Instance()->GravityScale = 1;
    // A bullet's solid body meets the ground and walls, never the fighters.
    Physics2D::IgnoreLayerCollision(kBullet, kPlayer, true);
    AddStatic("Ground", {0, kGroundTop - 0.5f}, {20, 1}, kGround, "");
    AddStatic("WallLeft", {-9.5f, 2}, {1, 12}, kWall, "Wall");
    AddStatic("WallRight", {9.5f, 2}, {1, 12}, kWall, "Wall");
  }
  ~WeaponsArena() { Physics2D::IgnoreLayerCollision(kBullet, kPlayer, false); }

  static GameObject* AddStatic(const char* pName, Vec2 pAt, Vec2 pSize, int pLayer, const char* pTag) {
    auto* g = GameObject::Create(pName);
    g->layer = pLayer;
    g->tag = pTag;
    g->GetTransform().SetPosition(pAt);
    g->AddComponent<BoxCollider2D>()->SetSize(pSize);
    return g;
  }

  // A standing fighter (it faces pDirection but does not walk).
  static VkPlayer* MakePlayer(int pIndex, float pX, int pDirection = 1, int pLife = 3) {
    auto* g = GameObject::Create("Player" + std::to_string(pIndex));
    g->layer = kPlayer;
    g->GetTransform().SetPosition(Vec2{pX, kGroundTop + 0.45f});
    g->AddComponent<Rigidbody2D>()->SetFreezeRotation(true);
    g->AddComponent<BoxCollider2D>()->SetSize({0.6f, 0.9f});
    auto* player = g->AddComponent<VkPlayer>();
    player->Life = pLife;
    player->SetCurrentLife(pLife);
    player->CurrentSpeed = 0;
    player->SetPlayerIndex(pIndex);
    player->SetDirection(pDirection);
    return player;
  }

  // A recoverable bullet as the weapon templates hold it, with its sprite.
  static VkPlayerBullet* MakeBullet(GameObject* pParent) {
    VkPlayerBullet* bullet = MakeRecoverableBullet(pParent);
    bullet->GetGameObject()->AddComponent<SpriteRenderer>();
    return bullet;
  }

  // A gun in the fighter's hand with pBullets bullets, bound as the fighter look binds it.
  static VkManualShooterController* GiveGun(VkPlayer* pPlayer, int pBullets, float pSpeed = 10) {
    auto* weapon = GameObject::Create("Weapon", pPlayer->GetGameObject());
    weapon->GetTransform().SetLocalPosition(Vec3(0.4f, 0, 0));
    auto* gun = weapon->AddComponent<VkGun>();
    gun->BulletSpeed = pSpeed;
    auto* sprite = weapon->AddComponent<SpriteRenderer>();
    auto* sign = GameObject::Create("EmptySign", weapon);
    auto* controller = weapon->AddComponent<VkManualShooterController>();
    controller->Gun = Ref<VkGun>(gun);
    controller->GunSprite = Ref<SpriteRenderer>(sprite);
    controller->EmptyShotGO = Ref<GameObject>(sign);
    controller->PlayerBullets = {Ref<VkPlayerBullet>(MakeBullet(weapon))};
    sign->SetActive(false);
    controller->Init(pPlayer);
    controller->SetAmunitionsCount(pBullets, nullptr);
    return controller;
  }

  // Steps until the condition holds; false after pSeconds.
  bool StepUntil(const std::function<bool()>& pDone, double pSeconds) {
    double end = Time::UnscaledTime() + pSeconds;
    while (Time::UnscaledTime() < end) {
      if (pDone()) return true;
      h.Step();
    }
    return pDone();
  }

  Harness h;
};

}  // namespace vktest
