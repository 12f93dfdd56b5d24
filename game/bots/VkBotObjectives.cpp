/*
 * Turns a bot's current goal into turns, dashes, jumps and dives, worked out from the positions of
 * gun, target and weapon. Update steers, while the bullet goals use Check to notice that their
 * task is over. The ghost goals hand over to one another: wandering finds a bullet, seeking walks
 * to it, and running away starts once the bot's own ghost carries it. They share the bot's
 * BulletToCollect and target instead of keeping copies, so a change to either affects the next
 * goal too.
 */
#include "game/bots/VkBotObjectives.h"

#include <cmath>

#include "game/bots/VkBot.h"
#include "game/characters/VkMoveController.h"
#include "game/characters/VkPlayer.h"
#include "game/characters/weapons/VkPlayerBullet.h"
#include "game/versus/VkMultiGhost.h"

bool VkWanderObjective::Update(VkBot& pBot) {
  pBot.Wonder(false, true);
  return true;
}

bool VkRunAwayFromPlayersObjective::Update(VkBot& pBot) { return pBot.CheckAnyEnemies(); }

bool VkSoftRunAwayFromPlayers::Update(VkBot& pBot) {
  if (!pBot.SoftCheckAnyEnemies()) {
    VkMoveController* move = pBot.MoveController();
    // The second argument is false in the air, and also when there is no move controller.
    pBot.Wonder(false, move && move->IsGrounded());
  }
  return true;
}

bool VkGoToSpotObjective::Update(VkBot& pBot) {
  pBot.Wonder(false, true);
  return true;
}

void VkMeleeObjective::Begin(VkBot& pBot) {
  pBot.CanShoot = true;
  pBot.CanWonder = true;
}

bool VkMeleeObjective::Update(VkBot& pBot) {
  // False reports that nothing was done, which lets VkShootLoop fall back to wandering.
  if (!pBot.TargetEnemy() || !_meleeWeapon) return false;
  // Distances are taken from the weapon, not the fighter, since it is the weapon that must meet
  // the target.
  Vec2 w = _meleeWeapon->Position();
  Vec3 t = pBot.TargetEnemyPosition();
  int s = VkBot::Sign(t.x - w.x);
  pBot.Face(s);
  pBot.Dash(s);
  // With a weapon height of 2, a target 1.5 above only draws a dash; at 2.5 above the bot jumps as
  // well.
  if (std::fabs(t.y - w.y) > _meleeWeapon->Size().y) {
    if (w.y < t.y) pBot.Jump();
    else if (pBot.CanDive()) pBot.Dive();
  }
  return true;
}

void VkSeekTargetObjective::Begin(VkBot& pBot) {
  pBot.CanShoot = true;
  pBot.CanWonder = true;
}

bool VkSeekTargetObjective::Update(VkBot& pBot) {
  if (!pBot.TargetEnemy()) return false;
  if (pBot.IsInverse) SeekInverse(pBot);
  else Seek(pBot);
  return true;
}

namespace {

// Closes the gap toward s with a dash.
void Approach(VkBot& pBot, int s) {
  pBot.Face(s);
  pBot.Dash(s);
}

// Height first: up to a higher target, down to a lower one when high enough to dive.
void MatchHeight(VkBot& pBot, float pTargetY, float pGunY) {
  if (pTargetY > pGunY) pBot.Jump();
  else if (pBot.CanDive()) pBot.Dive();
}

// The target is within reach, facing the bot's way: dash past it toward pSide, or turn back when
// the wall is there.
void GetPast(VkBot& pBot, int pSide, bool pNearWall) {
  if (pNearWall) {
    pBot.Move(-pSide);
    pBot.Dash(-pSide);
  } else {
    pBot.Dash(pSide);
  }
}

}  // namespace

// Works in order: close the distance, then match height if the target is ahead, else turn round,
// else get past it. A branch that presses nothing still counts as acting, because Update returns
// true whenever there is a target.
void VkSeekTargetObjective::Seek(VkBot& pBot) {
  Vec3 g = pBot.GunPosition(), t = pBot.TargetEnemyPosition(), p = pBot.PlayerPosition();
  int f = pBot.Player()->Direction();
  float dx = t.x - g.x;
  int s = VkBot::Sign(dx);
  // With a reach of 6, a gun at x 0 and a target at x 8, dx is 8 and the bot dashes right.
  if (std::fabs(dx) > pBot.MaxShotDistance) {
    Approach(pBot, s);
    return;
  }
  if (f == s) {
    if (std::fabs(t.y - g.y) > pBot.BotData().VerticalShootingSight()) MatchHeight(pBot, t.y, g.y);
    return;
  }
  // Where the gun would be after turning round. If the target lies beyond that point, a turn
  // brings it into line; if not, it stands between the two gun places and neither facing can hit
  // it.
  Vec3 q = p + Vec3(-f * VkBot::GUN_OFFSET_X, VkBot::GUN_OFFSET_Y, 0);
  if (VkBot::Sign(t.x - q.x) == -f) {
    pBot.Move(-f);
    return;
  }
  int targetFacing = pBot.TargetEnemy()->Direction();
  if (targetFacing != f) return;
  // The wall that matters is the one the fighter faces, as the dash would run into it.
  if (f > 0) GetPast(pBot, 1, p.x >= VkBot::BORDER);
  else GetPast(pBot, -1, p.x <= -VkBot::BORDER);
}

void VkSeekTargetObjective::SeekInverse(VkBot& pBot) {
  Vec3 g = pBot.GunPosition(), t = pBot.TargetEnemyPosition(), p = pBot.PlayerPosition();
  int f = pBot.Player()->Direction();
  Vec3 q = p + Vec3(VkBot::GUN_OFFSET_X, VkBot::GUN_OFFSET_Y, 0);
  float dx = t.x - q.x;
  int s = VkBot::Sign(dx);
  if (std::fabs(dx) > pBot.MaxShotDistance + VkBot::INVERSE_MARGIN) {
    Approach(pBot, s);
    return;
  }
  // Height is settled before facing here, whereas Seek looks at it only once the target is ahead.
  if (std::fabs(t.y - g.y) > pBot.BotData().VerticalShootingSight()) {
    MatchHeight(pBot, t.y, g.y);
    return;
  }
  // A target in front is behind a gun that fires backwards: facing right with the target on the
  // right, the bot turns left.
  if (f == s) {
    pBot.Move(-f);
    return;
  }
  int targetFacing = pBot.TargetEnemy()->Direction();
  if (targetFacing != f) return;
  // The wall behind the fighter matters here.
  if (f < 0) GetPast(pBot, -1, p.x >= VkBot::BORDER);
  else GetPast(pBot, 1, p.x <= -VkBot::BORDER);
}

bool VkCollectBulletObjective::IsGone(const VkPlayerBullet* pBullet) {
  return !pBullet || !pBullet->GetGameObject()->ActiveInHierarchy() || !pBullet->HasBeenShot();
}

void VkCollectBulletObjective::Begin(VkBot& pBot) {
  pBot.CanWonder = false;
  pBot.CanShoot = false;
}

bool VkCollectBulletObjective::Update(VkBot& pBot) {
  pBot.CollectBullet();
  return true;
}

// Both flags are set to true, whatever they were before Begin.
void VkCollectBulletObjective::End(VkBot& pBot) {
  pBot.CanWonder = true;
  pBot.CanShoot = true;
}

void VkCollectBulletObjective::Check(VkBot& pBot) {
  if (IsGone(pBot.BulletToCollect())) pBot.SetObjective(pBot.MainObjective());
}

namespace {

VkMultiGhost* CarrierOf(const VkPlayerBullet* pBullet) {
  // No ghost, or a ghost of another type, gives null, which callers read as not carried.
  return pBullet ? dynamic_cast<VkMultiGhost*>(pBullet->Ghost.Get()) : nullptr;
}

// Taken out of play: hidden for good once its owner died.
bool Vanished(const VkPlayerBullet* pBullet) {
  const SpriteRenderer* sprite = pBullet->BulletSprite();
  return !sprite || !sprite->Enabled();
}

// Gone, vanished, or shot again and flying: the ghost forgets what it lost and starts over.
bool LostBullet(VkBot& pBot, const VkPlayerBullet* pBullet) {
  // IsGone must stay first: it covers null, and the next two tests dereference the bullet. After a
  // false result the caller may use the pointer freely.
  if (!VkCollectBulletObjective::IsGone(pBullet) && !Vanished(pBullet) && !pBullet->IsActive()) return false;
  if (VkMultiGhost* ghost = pBot.Ghost()) ghost->Clean();
  pBot.CheckIfGhostStillHasBullets(true);
  return true;
}

// The carrying ghost steers the bot's own fighter.
bool CarriedByOwnGhost(const VkBot& pBot, const VkMultiGhost* pCarrier) {
  const VkPlayer* carrier = pCarrier ? pCarrier->Player() : nullptr;
  // Fighters are matched by player index; a missing one on either side gives false.
  return carrier && pBot.Player() && carrier->PlayerIndex() == pBot.Player()->PlayerIndex();
}

}  // namespace

bool VkSeekBulletObjective::Update(VkBot& pBot) {
  pBot.CollectBullet();
  return true;
}

void VkSeekBulletObjective::Check(VkBot& pBot) {
  VkPlayerBullet* bullet = pBot.BulletToCollect();
  if (LostBullet(pBot, bullet)) return;
  VkMultiGhost* carrier = CarrierOf(bullet);
  if (!carrier) return;  // still lying free
  // Carried by the bot's own ghost, the theft has succeeded; carried by another, the bot's state
  // is worked out again.
  if (CarriedByOwnGhost(pBot, carrier)) pBot.SetObjective(std::make_shared<VkRunAwayWithBulletObjective>());
  else pBot.CheckIfGhostStillHasBullets(true);
}

void VkRunAwayWithBulletObjective::Begin(VkBot& pBot) {
  VkPlayerBullet* bullet = pBot.BulletToCollect();
  // The target is the bullet's owner, or none while no ghost carries it; Update then tries again.
  pBot.PickTargetEnemy(CarrierOf(bullet) ? bullet->Player() : nullptr);
}

bool VkRunAwayWithBulletObjective::Update(VkBot& pBot) {
  if (!pBot.TargetEnemy())
    if (VkPlayerBullet* bullet = pBot.BulletToCollect()) pBot.PickTargetEnemy(bullet->Player());
  pBot.Avoid(pBot.TargetEnemyPosition());
  return true;
}

void VkRunAwayWithBulletObjective::Check(VkBot& pBot) {
  VkPlayerBullet* bullet = pBot.BulletToCollect();
  if (LostBullet(pBot, bullet)) return;
  if (!CarriedByOwnGhost(pBot, CarrierOf(bullet))) pBot.CheckIfGhostStillHasBullets(true);
}

bool VkWonderSeekBulletObjective::Update(VkBot& pBot) {
  pBot.Wonder(true, true);
  // The search runs only when the ghost holds no bullets, and the goal changes only if one is
  // found.
  if (!pBot.CheckIfGhostStillHasBullets(false) && pBot.FindBulletToSteal())
    pBot.SetObjective(std::make_shared<VkSeekBulletObjective>());
  return true;
}
