#pragma once
// The bots' goals. Main objectives stay until a mode replaces them; a temporary one hands back
// to the bot's main objective when its task is over.
#include "game/bots/VkBotInterfaces.h"

class VkPlayerBullet;

// Random steps: turns, dashes and jumps.
class VkWanderObjective : public VkIBotObjective {
 public:
  bool IsMain() const override { return true; }
  void Begin(VkBot&) override {}
  bool Update(VkBot& pBot) override;
  void End(VkBot&) override {}
  void Check(VkBot&) override {}
};

// Closes in on the target until it stands in the line of fire; the shot test does the rest.
class VkSeekTargetObjective : public VkIBotObjective {
 public:
  bool IsMain() const override { return true; }
  void Begin(VkBot& pBot) override;
  bool Update(VkBot& pBot) override;
  void End(VkBot&) override {}
  void Check(VkBot&) override {}

 private:
  static void Seek(VkBot& pBot);
  // The gun fires backwards.
  static void SeekInverse(VkBot& pBot);
};

class VkNothingObjective : public VkIBotObjective {
 public:
  bool IsMain() const override { return true; }
  void Begin(VkBot&) override {}
  bool Update(VkBot&) override { return false; }
  void End(VkBot&) override {}
  void Check(VkBot&) override {}
};

// Goes after the bullet it has just shot, without shooting, until the bullet is gone.
class VkCollectBulletObjective : public VkIBotObjective {
 public:
  bool IsMain() const override { return false; }
  void Begin(VkBot& pBot) override;
  bool Update(VkBot& pBot) override;
  void End(VkBot& pBot) override;
  void Check(VkBot& pBot) override;

  // Hidden (picked back) or switched off.
  static bool IsGone(const VkPlayerBullet* pBullet);
};
