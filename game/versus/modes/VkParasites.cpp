/*
 * Keeps a fighter's parasites as place indices split between a taken list and a free list. Adding
 * and removing draw a random entry and move it across, switching its sprite; bites walk the taken
 * list without changing it, and Clear frees every place. Init comes first, as it sets the carrier
 * and fills the free list, without which AddParasite does nothing.
 */
#include "game/versus/modes/VkParasites.h"

#include <algorithm>

#include "engine/design/MnPool.h"
#include "game/characters/VkPlayer.h"
#include "game/core/audio/VkSfxPlayers.h"
#include "game/core/fx/VkFxManager.h"
#include "game/core/fx/VkPooledFx.h"
#include "game/versus/modes/VkHazardHits.h"
#include "platform/core/Time.h"

namespace {
// Gives null for an index outside the list, so the sound and effect lists may be shorter than the
// sprite list that sets the capacity.
template <typename T> T* At(const std::vector<Ref<T>>& pList, int pIndex) {
  return pIndex >= 0 && pIndex < static_cast<int>(pList.size()) ? pList[static_cast<size_t>(pIndex)].Get() : nullptr;
}
}  // namespace

int VkParasites::MaxDamage() const {
  VkPlayer* player = _player.Get();
  // Five parasites on a carrier with three hearts give 3; a missing carrier or a negative life
  // gives 0.
  return std::min(ParasitesCount(), player ? std::max(player->CurrentLife(), 0) : 0);
}

void VkParasites::Init(VkPlayer* pPlayer, AudioSource* pDamageSfx, int pOrderIndex) {
  _player = Ref<VkPlayer>(pPlayer);
  _currentParasites.clear();
  _availableParasites.clear();
  for (int i = 0; i < Capacity(); ++i) {
    if (SpriteRenderer* r = At(_parasitesRenders, i)) {
      // Earlier places are drawn in front: with an order of 10, places 0, 1 and 2 get 10, 9 and 8.
      r->SetSortingOrder(pOrderIndex - i);
      r->SetEnabled(false);
    }
    _availableParasites.push_back(i);
    // Left at the root, so they play on where they were placed.
    for (const auto* list : {&_attackSfxs, &_addSfxs})
      if (AudioSource* s = At(*list, i)) s->GetGameObject()->SetParent(nullptr, true);
  }
  _damageSfx = Ref<AudioSource>(pDamageSfx);
}

void VkParasites::Shown(int pPlace, bool pShown) {
  if (SpriteRenderer* r = At(_parasitesRenders, pPlace)) r->SetEnabled(pShown);
}

Vec3 VkParasites::FxPosition(int pPlace) const {
  if (GameObject* at = At(_vfxTransforms, pPlace)) return at->GetTransform().Position();
  return GetTransform().Position();
}

void VkParasites::PlayAt(AudioSource* pSource, Vec3 pPosition) {
  if (!pSource) return;
  pSource->GetTransform().SetPosition(pPosition);
  pSource->SetPitch(VkRandomPitch::Draw());
  pSource->Play();
}

void VkParasites::SetScale(Vec2 pScale) {
  for (const Ref<GameObject>& p : _pivots)
    if (GameObject* pivot = p.Get()) pivot->GetTransform().SetLocalScale(pScale);
}

void VkParasites::AddParasite() {
  if (_availableParasites.empty()) return;
  size_t drawn = static_cast<size_t>(Random::Range(0, static_cast<int>(_availableParasites.size())));
  // The draw is a position in the free list, not a place: with places 1, 4 and 5 free, drawing 1
  // takes place 4.
  int place = _availableParasites[drawn];
  _availableParasites.erase(_availableParasites.begin() + static_cast<long>(drawn));
  // Appending keeps the list in order of arrival, which DealDamage's index relies on.
  _currentParasites.push_back(place);
  Shown(place, true);
  PlayAt(At(_addSfxs, place), FxPosition(place));
}

void VkParasites::RemoveParasite() {
  if (_currentParasites.empty()) return;
  size_t drawn = static_cast<size_t>(Random::Range(0, static_cast<int>(_currentParasites.size())));
  int place = _currentParasites[drawn];
  // Later arrivals move down one: from places 2, 0, 3, dropping the middle one gives 3 the index 1
  // instead of 2.
  _currentParasites.erase(_currentParasites.begin() + static_cast<long>(drawn));
  _availableParasites.push_back(place);
  Shown(place, false);
}

void VkParasites::DealDamage(int pIndex, const Ref<MorvinEngine::Design::MnPool>& pExplosionPool) {
  if (pIndex < 0 || pIndex >= ParasitesCount()) return;
  // With places 2, 0, 3 taken, index 1 bites from place 0. The list stays as it is, so a caller
  // can count through the indices while biting.
  int place = _currentParasites[static_cast<size_t>(pIndex)];
  Shown(place, false);
  VkPlayer* player = _player.Get();
  VkHurtThroughInvincibility(player, E_DeathType::None);
  Vec3 at = FxPosition(place);
  if (VkPooledFx* blast = VkFxManager::Spawn(pExplosionPool, at)) blast->Play();
  PlayAt(At(_attackSfxs, place), at);
  // The blast plays at the parasite, the impact and damage sound on the carrier, or at the
  // parasite too if the carrier is gone.
  Vec3 body = player ? player->GetTransform().Position() : at;
  if (VkFxManager* fx = VkFxManager::Instance())
    if (VkPooledFx* impact = VkFxManager::Spawn(fx->RangeImpactFxs, body)) {
      impact->ApplyColor(_atqVfxColor);
      impact->Play();
    }
  PlayAt(_damageSfx.Get(), body);
}

void VkParasites::Clear() {
  _currentParasites.clear();
  _availableParasites.clear();
  for (int i = 0; i < Capacity(); ++i) {
    _availableParasites.push_back(i);
    Shown(i, false);
  }
}

VK_REGISTER_TYPE(VkParasites);
