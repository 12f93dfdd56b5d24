/*
 * Setup and theft meet in _heartContainers: PostInit arms the fighters and hangs a row of hearts
 * on each one present, and later hits move those rows. InitPlayer routes touches and kills alike
 * into OnHeartStolen, which changes the thief's life first and then makes both rows match the
 * lives. A slot without a row still plays by the same rules, only without the display.
 */
#include "game/versus/modes/VkVersusHeartStealerMode.h"

#include "engine/design/MnPooledSfx.h"
#include "game/bots/VkBotLoops.h"
#include "game/bots/VkBotObjectives.h"
#include "game/characters/VkPlayer.h"
#include "game/characters/look/VkHudHealth.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/fx/VkPooledFx.h"
#include "game/core/services/VkServiceManager.h"
#include "game/versus/VkMultiHelper.h"
#include "game/versus/VkVersusPlayer.h"

namespace {
constexpr int kFirstRowOrder = 550;
constexpr int kRowOrderStep = 100;

}  // namespace

void VkVersusHeartStealerMode::PostInit() {
  ArmEveryoneForThemselves(E_GunType::Steal);
  // The order drops by 100 per fighter present, not per slot: with slots 0 and 2 taken they get
  // 550 and 450.
  int order = kFirstRowOrder;
  for (int slot = 0; slot < NB_SLOTS; ++slot) {
    VkPlayer* player = PresentPlayer(slot);
    if (!player) continue;
    if (_heartContainerPrefab) {
      GameObject* row = Instantiate(*_heartContainerPrefab, &player->GetTransform());
      row->GetTransform().SetLocalPosition(Vec3(0, 0, 0));
      if (auto* container = row->GetComponent<VkMultiHeartContainer>()) {
        container->Init(VkGameManager::Instance()->GetPlayerColor(slot), order, player->CurrentLife());
        _heartContainers[slot] = Ref<VkMultiHeartContainer>(container);
      }
    }
    // The regular health display goes even when no heart prefab is set.
    if (VkHudHealth* hud = player->GetComponentInChildren<VkHudHealth>(true)) hud->Disable();
    order -= kRowOrderStep;
  }
}

void VkVersusHeartStealerMode::InitPlayer(VkPlayer* pPlayer) {
  pPlayer->OnTouch.Add(this, &VkVersusHeartStealerMode::OnHeartStolen);
  pPlayer->OnKill.Add(this, &VkVersusHeartStealerMode::OnHeartStolen);
}

void VkVersusHeartStealerMode::StartLevel(std::vector<VkBot*>& pBots) {
  StartBots<VkShootLoop, VkSeekTargetObjective>(pBots);
  StartInvisible();
}

void VkVersusHeartStealerMode::OnPlayerDied(VkPlayer*) { CheckTwoBotsLeft(); }

void VkVersusHeartStealerMode::OnHeartStolen(VkCharacter* pAssailant, VkCharacter* pVictim) {
  VkPlayer* thief = RoundFighter(pAssailant);
  VkPlayer* victim = RoundFighter(pVictim);
  if (!thief || !victim) return;
  // The heart is given before the rows are touched, because the thief's row reads CurrentLife()
  // further down.
  bool taken = thief->GiveOneHeart();
  // The rows follow life, whatever the gun's damage and the fighters' full life.
  Vec3 from = victim->GetTransform().Position();
  // Follow answers with the point the thief's row and the effects start from; without a row the
  // victim's own position serves.
  if (VkMultiHeartContainer* row = HeartContainer(victim->PlayerIndex()))
    from = row->Follow(victim->CurrentLife(), from);
  if (taken) {
    if (VkMultiHeartContainer* row = HeartContainer(thief->PlayerIndex())) row->Follow(thief->CurrentLife(), from);
    if (MorvinEngine::Design::MnPool* pool = _stealHeartPool.Get())
      if (auto* sfx = pool->Spawn<MorvinEngine::Design::MnPooledSfx>()) {
        sfx->GetTransform().SetPosition(from);
        if (AudioSource* source = sfx->Sfx.Get()) source->Play();
      }
  } else {
    int color = ColorIndex(victim->PlayerIndex());
    // The pool list may be shorter than the colours, in which case the heart breaks without an
    // effect.
    if (color >= 0 && color < static_cast<int>(_brokenHeartsPools.size()))
      if (MorvinEngine::Design::MnPool* pool = _brokenHeartsPools[color].Get())
        if (auto* fx = pool->Spawn<VkPooledFxWithSfx>()) {
          fx->GetTransform().SetPosition(from);
          fx->Play();
        }
  }
  if (!thief->IsBot)
    if (VkIAchievements* achievements = VkServiceManager::Instance()->Achievements())
      achievements->IncrementValue(E_Achievements::VersusHearts, 1);
  // InitPlayer subscribes only OnHeartStolen, so the inherited touch handler has to be called from
  // here.
  if (IsInvisibleRound()) OnPlayerTouched(thief, victim);
}

VK_REGISTER_TYPE(VkVersusHeartStealerMode);
