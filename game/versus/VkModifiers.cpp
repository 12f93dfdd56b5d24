#include "game/versus/VkModifiers.h"

#include <algorithm>

#include "game/core/settings/VkConstants.h"
#include "game/core/utils/VkRandomHelper.h"
#include "game/versus/VkMultiHelper.h"
#include "platform/core/Time.h"

const std::vector<E_Modifier>& VkIncompatibleModifiers(E_Modifier pModifier) {
  using M = E_Modifier;
  static const std::vector<M> speedUp{M::FastBullet};
  static const std::vector<M> trampoline{M::Invisible, M::ShortRange, M::ShootBehind};
  static const std::vector<M> invisible{M::Trampoline, M::ShortRange, M::ShootBehind};
  static const std::vector<M> shortRange{M::Trampoline, M::Invisible, M::FastBullet};
  static const std::vector<M> fastBullet{M::SpeedUp, M::ShortRange, M::ShootBehind};
  static const std::vector<M> shootBehind{M::Trampoline, M::Invisible, M::FastBullet};
  switch (pModifier) {
    case M::SpeedUp: return speedUp;
    case M::Trampoline: return trampoline;
    case M::Invisible: return invisible;
    case M::ShortRange: return shortRange;
    case M::FastBullet: return fastBullet;
    case M::ShootBehind: return shootBehind;
    default: return VkConstants::NO_MODIFIER;
  }
}

void VkIModifier::Set(E_Option pOption) const { OptionOf(VkMultiHelper::RoundOptions()) = pOption; }

const std::vector<E_Modifier>& VkModifierFactory::InOptionOrder() {
  using M = E_Modifier;
  static const std::vector<M> order{M::SpeedUp,    M::Invisible,  M::Trampoline, M::Jetpack,
                                    M::ShortRange, M::LowGravity, M::FastBullet, M::ShootBehind};
  return order;
}

void VkModifierFactory::SetAllOff() {
  for (E_Modifier m : InOptionOrder()) CreateModifier(m)->Set(E_Option::Off);
}

const VkIModifier* VkModifierFactory::CreateModifier(E_Modifier pModifier) {
  static const VkSpeedUpModifier speedUp;
  static const VkJetpackModifier jetpack;
  static const VkTrampolineModifier trampoline;
  static const VkInvisibleModifier invisible;
  static const VkShortRangeModifier shortRange;
  static const VkLowGravityModifier lowGravity;
  static const VkFastBulletModifier fastBullet;
  static const VkShootBehindModifier shootBehind;
  switch (pModifier) {
    case E_Modifier::SpeedUp: return &speedUp;
    case E_Modifier::Jetpack: return &jetpack;
    case E_Modifier::Trampoline: return &trampoline;
    case E_Modifier::Invisible: return &invisible;
    case E_Modifier::ShortRange: return &shortRange;
    case E_Modifier::LowGravity: return &lowGravity;
    case E_Modifier::FastBullet: return &fastBullet;
    case E_Modifier::ShootBehind: return &shootBehind;
    default: return nullptr;
  }
}

std::vector<const VkIModifier*> VkModifierFactory::Draw(std::vector<E_Modifier> pCandidates,
                                                        std::span<const int> pWeights, int pCount) {
  std::erase_if(pCandidates, [](E_Modifier m) { return !CreateModifier(m); });
  std::vector<int> weights;
  for (E_Modifier m : pCandidates) {
    size_t i = static_cast<size_t>(m);
    weights.push_back(i < pWeights.size() ? std::max(pWeights[i], 0) : 1);
  }
  std::vector<const VkIModifier*> drawn;
  while (static_cast<int>(drawn.size()) < pCount && !pCandidates.empty()) {
    int pick = VkRandomHelper::Pick(weights);
    if (pick < 0) pick = Random::Range(0, static_cast<int>(pCandidates.size()));
    const VkIModifier* modifier = CreateModifier(pCandidates[pick]);
    drawn.push_back(modifier);
    pCandidates.erase(pCandidates.begin() + pick);
    weights.erase(weights.begin() + pick);
    for (E_Modifier incompatible : modifier->IncompatibleModifiers()) {
      auto it = std::find(pCandidates.begin(), pCandidates.end(), incompatible);
      if (it == pCandidates.end()) continue;
      weights.erase(weights.begin() + (it - pCandidates.begin()));
      pCandidates.erase(it);
    }
  }
  return drawn;
}
