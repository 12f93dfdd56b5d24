#pragma once
// The bots' goals. Main objectives stay until a mode replaces them; a temporary one hands back
// to the bot's main objective when its task is over.
#include "game/bots/VkBotInterfaces.h"

class VkPlayerBullet;

// An objective whose Begin, End and Check leave the bot alone unless overridden.
template <bool kIsMain> class VkBaseObjective : public VkIBotObjective {
 public:
  bool IsMain() const override { return kIsMain; }
  void Begin(VkBot&) override {}
  void End(VkBot&) override {}
  void Check(VkBot&) override {}
};
using VkMainObjective = VkBaseObjective<true>;
using VkTemporaryObjective = VkBaseObjective<false>;

// Random steps: turns, dashes and jumps.
class VkWanderObjective : public VkMainObjective {
 public:
  bool Update(VkBot& pBot) override;
};

// Closes in on the target until it stands in the line of fire; the shot test does the rest.
class VkSeekTargetObjective : public VkMainObjective {
 public:
  void Begin(VkBot& pBot) override;
  bool Update(VkBot& pBot) override;

 private:
  static void Seek(VkBot& pBot);
  // The gun fires backwards.
  static void SeekInverse(VkBot& pBot);
};

// Steers a carried hazard onto the target: the bot runs its weapon into others.
class VkMeleeObjective : public VkMainObjective {
 public:
  static constexpr float MELEE_HEIGHT_MIN = 2.0f;

  explicit VkMeleeObjective(VkIObstacle* pMeleeWeapon) : _meleeWeapon(pMeleeWeapon) {}
  void Begin(VkBot& pBot) override;
  bool Update(VkBot& pBot) override;

 private:
  VkIObstacle* _meleeWeapon;
};

// Flees the nearest enemy, wherever it looks.
class VkRunAwayFromPlayersObjective : public VkMainObjective {
 public:
  bool Update(VkBot& pBot) override;
};

// Flees an enemy only when it comes close; wanders otherwise.
class VkSoftRunAwayFromPlayers : public VkMainObjective {
 public:
  bool Update(VkBot& pBot) override;
};

// Wanders; the go-to-spot loop does the heading for the spot.
class VkGoToSpotObjective : public VkMainObjective {
 public:
  bool Update(VkBot& pBot) override;
};

class VkNothingObjective : public VkMainObjective {
 public:
  bool Update(VkBot&) override { return false; }
};

// Goes after the bullet it has just shot, without shooting, until the bullet is gone.
class VkCollectBulletObjective : public VkTemporaryObjective {
 public:
  void Begin(VkBot& pBot) override;
  bool Update(VkBot& pBot) override;
  void End(VkBot& pBot) override;
  void Check(VkBot& pBot) override;

  // Back in a hand or switched off; how it is drawn does not matter.
  static bool IsGone(const VkPlayerBullet* pBullet);
};

// A ghost's walk to a free bullet it means to steal; ends once the bullet is carried or gone.
class VkSeekBulletObjective : public VkTemporaryObjective {
 public:
  bool Update(VkBot& pBot) override;
  void Check(VkBot& pBot) override;
};

// A ghost carrying a stolen bullet keeps away from its owner, who could take it back.
class VkRunAwayWithBulletObjective : public VkTemporaryObjective {
 public:
  void Begin(VkBot& pBot) override;
  bool Update(VkBot& pBot) override;
  void Check(VkBot& pBot) override;
};

// A ghost's idle state: wanders, running with a carried bullet or going for a free one.
class VkWonderSeekBulletObjective : public VkTemporaryObjective {
 public:
  bool Update(VkBot& pBot) override;
};
