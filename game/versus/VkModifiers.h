#pragma once
// The eight round modifiers: each writes its option into the round options.
#include <span>
#include <vector>

#include "game/core/settings/VkEnums.h"
#include "game/versus/VkMultiPlayerOptions.h"

class VkIModifier {
 public:
  virtual ~VkIModifier() = default;
  // Modifiers that must not be on in the same round as this one.
  virtual const std::vector<E_Modifier>& IncompatibleModifiers() const = 0;
  virtual E_Modifier Type() const = 0;
  // Writes pOption into the matching option of the round options.
  void Set(E_Option pOption) const;
  // The option of this modifier in a set of options.
  virtual E_Option& OptionOf(VkMultiPlayerOptions& pOptions) const = 0;
};

// The incompatibility table; symmetric, and empty for None and any other value.
const std::vector<E_Modifier>& VkIncompatibleModifiers(E_Modifier pModifier);

template <E_Modifier M, E_Option VkMultiPlayerOptions::*Option> class VkModifier final : public VkIModifier {
 public:
  const std::vector<E_Modifier>& IncompatibleModifiers() const override { return VkIncompatibleModifiers(M); }
  E_Modifier Type() const override { return M; }
  E_Option& OptionOf(VkMultiPlayerOptions& pOptions) const override { return pOptions.*Option; }
};

using VkSpeedUpModifier = VkModifier<E_Modifier::SpeedUp, &VkMultiPlayerOptions::SpeedUp>;
using VkJetpackModifier = VkModifier<E_Modifier::Jetpack, &VkMultiPlayerOptions::Jetpack>;
using VkTrampolineModifier = VkModifier<E_Modifier::Trampoline, &VkMultiPlayerOptions::AutoJump>;
using VkInvisibleModifier = VkModifier<E_Modifier::Invisible, &VkMultiPlayerOptions::Invisible>;
using VkShortRangeModifier = VkModifier<E_Modifier::ShortRange, &VkMultiPlayerOptions::ShortRange>;
using VkLowGravityModifier = VkModifier<E_Modifier::LowGravity, &VkMultiPlayerOptions::LowGravity>;
using VkFastBulletModifier = VkModifier<E_Modifier::FastBullet, &VkMultiPlayerOptions::FastBullet>;
using VkShootBehindModifier = VkModifier<E_Modifier::ShootBehind, &VkMultiPlayerOptions::ShootBehind>;

class VkModifierFactory {
 public:
  static constexpr int NB_MODIFIERS = 8;

  // The modifier of that value (the records hold no state, so one is shared); none for None or
  // any other value.
  static const VkIModifier* CreateModifier(E_Modifier pModifier);
  // The eight modifiers in the order of the match options' fields: SpeedUp, Invisible,
  // Trampoline, Jetpack, ShortRange, LowGravity, FastBullet, ShootBehind.
  static const std::vector<E_Modifier>& InOptionOrder();
  // Every modifier's option of the round options Off.
  static void SetAllOff();

  // Draws up to pCount modifiers among pCandidates, each by weighted pick over the candidates'
  // weights (pWeights indexed by modifier value), dropping the incompatible ones of each pick.
  // When the weights left are all 0 the pick is uniform, so every draw gives a modifier.
  static std::vector<const VkIModifier*> Draw(std::vector<E_Modifier> pCandidates, std::span<const int> pWeights,
                                              int pCount);
};
