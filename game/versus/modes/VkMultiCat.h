#pragma once
// The cat of cat mania: a hopping enemy that goes off on any contact with a fighter or another
// cat, and that the bots steer around.
#include <cmath>
#include <utility>
#include <vector>

#include "game/bots/VkBotInterfaces.h"
#include "game/levels/VkCat.h"
#include "game/levels/VkEnemy.h"
#include "platform/render/SpriteRenderer.h"

class VkMultiCat : public VkEnemy, public VkIObstacle {
 public:
  bool _isCoop = false;  // a contact hits the cat without crediting whom it touched
  Ref<VkCat> _cat;
  float _radius = 0.5f;

  template <typename F> static void Describe(F& f) {
    VkEnemy::Describe(f);
    f.Field("IsCoop", &VkMultiCat::_isCoop);
    f.Field("Cat", &VkMultiCat::_cat);
    f.Field("Radius", &VkMultiCat::_radius, {0, 10});
  }

  bool IsActive() const override { return GetGameObject()->ActiveInHierarchy(); }
  Vec2 Position() const override { return GetTransform().Position().XY(); }
  Vec2 LookDirection() const override;
  // The scale flips with the facing; the danger box keeps its width.
  Vec2 Size() const override {
    return Vec2(std::fabs(GetTransform().LocalScale().x), std::fabs(GetTransform().LocalScale().y));
  }
  float Radius() const override { return _radius; }
  bool Intersects(const VkBot& pBot) const override;

  void OnTriggerEnter2D(Collider2D* pCollider) override;
  void Die(VkCharacter* pAssailant, E_DeathType pDeathType, const std::string& pData) override;
  // Jump force and walking speed of the round's gravity.
  void SetValues();
  // Sorting orders from pBase over the authored ones; the next free base.
  int SortAbove(int pBase);
  // Keeps the authored orders once, before any wave changes them.
  void TakeAuthoredOrders();

 private:
  std::vector<std::pair<Ref<SpriteRenderer>, int>> _authoredOrders;
  bool _ordersTaken = false;
};
