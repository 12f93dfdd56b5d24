#pragma once
// The parasites a fighter carries in the parasites mode: places around its body, each showing
// one parasite; they grow during a countdown and bite their carrier one by one at its end.
#include <vector>

#include "engine/design/MnPool.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"

class VkPlayer;

class VkParasites : public Component {
 public:
  std::vector<Ref<GameObject>> _pivots;                // scaled by the countdown
  std::vector<Ref<SpriteRenderer>> _parasitesRenders;  // one per place: the capacity
  std::vector<Ref<AudioSource>> _attackSfxs;           // one per place: the bite
  std::vector<Ref<AudioSource>> _addSfxs;              // one per place: the arrival
  std::vector<Ref<GameObject>> _vfxTransforms;         // one per place: where its effects play
  Color _atqVfxColor = Color::White();

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Pivots", &VkParasites::_pivots);
    f.Field("ParasitesRenders", &VkParasites::_parasitesRenders);
    f.Field("AttackSfxs", &VkParasites::_attackSfxs);
    f.Field("AddSfxs", &VkParasites::_addSfxs);
    f.Field("VfxTransforms", &VkParasites::_vfxTransforms);
    f.Field("AtqVfxColor", &VkParasites::_atqVfxColor);
  }

  int ParasitesCount() const { return static_cast<int>(_currentParasites.size()); }
  int Capacity() const { return static_cast<int>(_parasitesRenders.size()); }
  // The hearts its parasites can take: no more than the carrier has.
  int MaxDamage() const;
  VkPlayer* Player() const { return _player.Get(); }
  const std::vector<int>& CurrentParasites() const { return _currentParasites; }

  void Init(VkPlayer* pPlayer, AudioSource* pDamageSfx, int pOrderIndex);
  void SetScale(Vec2 pScale);
  // A full set takes no more.
  void AddParasite();
  void RemoveParasite();
  // The pIndex-th parasite to arrive bites; it stays counted until Clear.
  void DealDamage(int pIndex, const Ref<MorvinEngine::Design::MnPool>& pExplosionPool);
  void Clear();

 private:
  void Shown(int pPlace, bool pShown);
  Vec3 FxPosition(int pPlace) const;
  static void PlayAt(AudioSource* pSource, Vec3 pPosition);

  std::vector<int> _currentParasites;
  std::vector<int> _availableParasites;
  Ref<AudioSource> _damageSfx;
  Ref<VkPlayer> _player;
};
