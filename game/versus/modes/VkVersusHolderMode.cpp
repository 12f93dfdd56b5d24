/*
 * Shared setup and theft for the modes built on holders. CreateHolders fills _holders by slot, and
 * StealItem later looks both fighters up there and moves one item. A derived mode calls
 * CreateHolders once the players are present, receives the hits through OnPlayerTouched, and uses
 * the filled Theft to update teams and bots.
 */
#include "game/versus/modes/VkVersusHolderMode.h"

#include "game/characters/VkPlayer.h"
#include "game/characters/look/VkCustomizedCharacter.h"
#include "game/versus/VkMultiHelper.h"
#include "game/versus/VkVersusPlayer.h"

void VkVersusHolderMode::InitPlayer(VkPlayer* pPlayer) {
  if (!pPlayer) return;
  pPlayer->SetIsInvincible(true);
  pPlayer->OnTouch.Add(this, &VkVersusHolderMode::OnPlayerTouched);
}

void VkVersusHolderMode::CreateHolders(int pOrderSign) {
  // The inverted holder needs both the option and its prefab; with the prefab unset the normal
  // holder is used.
  bool inverted = VkMultiHelper::RoundOptions().ShootBehind == E_Option::On && _invertedHolderPrefab;
  const std::shared_ptr<Template>& prefab = inverted ? _invertedHolderPrefab : _holderPrefab;
  for (int slot = 0; slot < NB_SLOTS; ++slot) {
    VkPlayer* player = PresentPlayer(slot);
    if (!player) continue;
    auto* look = player->GetComponentInChildren<VkCustomizedCharacter>(true);
    // A fighter without a costume parent carries the holder on its own transform.
    Transform* parent = look ? look->CostumeParent() : nullptr;
    if (prefab) {
      GameObject* made = Instantiate(*prefab, parent ? parent : &player->GetTransform());
      made->GetTransform().SetLocalPosition(Vec3(0, 0, 0));
      made->GetTransform().SetLocalScale(Vec2(_holderScale, _holderScale));
      if (auto* holder = made->GetComponentInChildren<VkFlagPoll>(true)) {
        _holders[static_cast<size_t>(slot)] = Ref<VkFlagPoll>(holder);
        int color = ColorIndex(slot);
        std::shared_ptr<Sprite> sprite = color >= 0 && color < static_cast<int>(_itemSprites.size())
                                             ? _itemSprites[static_cast<size_t>(color)]
                                             : nullptr;
        holder->Init(look, sprite, pOrderSign);
      }
    }
    // Guns and team are set even when no holder could be made.
    if (VkVersusPlayer* v = VkMultiHelper::GetPlayer(player)) {
      v->TagGunToKillPlayers();
      v->SetGunType(E_GunType::Steal);
      v->UseHarmlessBullets(true);
    }
    player->Team = -1;
  }
}

void VkVersusHolderMode::SetTeamByItems(VkPlayer* pPlayer, int pCount) {
  // The slot number doubles as team, so two fighters with items are never on the same side.
  if (pPlayer) pPlayer->Team = pCount > 0 ? pPlayer->PlayerIndex() : -1;
}

void VkVersusHolderMode::GiveTargetToBots() {
  for (int slot : AvailablePlayers())
    if (VkBot* bot = Bot(slot)) bot->PickTargetEnemyFromAll();
}

bool VkVersusHolderMode::StealItem(VkCharacter* pAssailant, VkCharacter* pVictim, Theft& pTheft) {
  VkPlayer* thief = RoundFighter(pAssailant);
  VkPlayer* victim = RoundFighter(pVictim);
  // The checks all come before the move, so a false return leaves both holders and pTheft
  // untouched.
  if (!thief || !victim || thief == victim) return false;
  VkFlagPoll* from = Holder(victim->PlayerIndex());
  VkFlagPoll* to = Holder(thief->PlayerIndex());
  if (!from || !to || from->FlagCount() == 0) return false;
  to->CaptureFlag(from);
  // Counts are read after the capture: a thief with 1 robbing a victim with 2 reports 2 and 1.
  pTheft = {thief, victim, to->FlagCount(), from->FlagCount()};
  return true;
}
