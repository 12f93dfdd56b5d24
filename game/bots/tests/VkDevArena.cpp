/*
 * Prepares and runs a scene whose fighters play without a versus round. The scene component fills
 * the slot lists of VkGameManager and stores a logic template there; the logic component then
 * creates, places and equips the fighters through that same manager. The two hold no reference to
 * each other, so the slots must be filled before the logic's StartLevel runs. Panels, cameras and
 * settings may each be absent, and their step is then skipped or given a default.
 */
#include "game/bots/tests/VkDevArena.h"

#include "game/characters/VkPlayer.h"
#include "game/characters/VkTouchInputs.h"
#include "game/core/settings/VkConstants.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/settings/VkSettings.h"
#include "game/characters/look/VkCamera.h"
#include "game/characters/look/VkDynamicCamera.h"
#include "game/characters/look/VkHudHealth.h"
#include "game/characters/look/VkPlayerAmunitionsUI.h"
#include "game/characters/look/VkPlayerHealth.h"
#include "game/characters/weapons/VkManualShooterController.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

void VkDevArena::Awake() {
  if (!VkSettings::Instance() && SettingsPrefab) Instantiate(*SettingsPrefab);
  // Costumes may be shorter than the slot list: with two costumes, slots 2 and 3 get a null one.
  // Every slot shares the same Weapon.
  FillSlots([this](size_t i) { return i < Costumes.size() ? Costumes[i] : nullptr; }, [this](size_t) { return Weapon; },
            false);
  VkGameManager::Instance()->GameLogicPrefab = LogicPrefab;
}

// The three lists are resized together so that one index means the same slot in each. A null
// weapon is replaced by a new default object, so no entry of WeaponData is left null.
void VkDevArena::FillSlots(const std::function<std::shared_ptr<VkCostumeData>(size_t)>& pCostume,
                           const std::function<std::shared_ptr<VkWeaponData>(size_t)>& pWeapon, bool pFirstIsBot) {
  VkGameManager* gm = VkGameManager::Instance();
  const size_t slots = VkConstants::NB_PLAYERS;
  gm->PlayerData.resize(slots);
  gm->WeaponData.resize(slots);
  gm->PlayerColorIndexs.resize(slots);
  for (size_t i = 0; i < slots; ++i) {
    gm->PlayerData[i].CostumeData = pCostume(i);
    gm->PlayerData[i].IsBot = i != 0 || pFirstIsBot;
    std::shared_ptr<VkWeaponData> weapon = pWeapon(i);
    gm->WeaponData[i] = weapon ? weapon : std::make_shared<VkWeaponData>();
    gm->PlayerColorIndexs[i] = static_cast<int>(i);
  }
}

void VkDevArena::OnDestroy() {
  VkGameManager* gm = VkGameManager::Instance();
  // Clears the template only while it is still this scene's, so logic stored since by something
  // else survives.
  if (gm->GameLogicPrefab == LogicPrefab) gm->GameLogicPrefab.reset();
}

void VkDevArenaLogic::Init(VkEntryPoint*) { StartLevel(); }

void VkDevArenaLogic::StartLevel() {
  VkGameManager* gm = VkGameManager::Instance();
  VkSettings* settings = VkSettings::Instance();
  gm->CreatePlayers(VkConstants::NB_PLAYERS, true, settings ? settings->NormalGravityScale : 1, false, false);
  for (const Ref<VkPlayer>& p : gm->Players())
    if (VkPlayer* player = p.Get()) gm->PlacePlayer(player, 0);
  gm->StartLevel();
  VkTouchInputs::Enable = true;
  for (int i = 0; i < VkConstants::NB_PLAYERS; ++i) {
    // Players() must hold NB_PLAYERS entries by now; a slot without a fighter is a null reference,
    // not a shorter list.
    VkPlayer* player = gm->Players()[static_cast<size_t>(i)].Get();
    VkPlayerHealth* hearts =
        i < static_cast<int>(HeartPanels.size()) ? HeartPanels[static_cast<size_t>(i)].Get() : nullptr;
    VkPlayerAmunitionsUI* bullets =
        i < static_cast<int>(BulletPanels.size()) ? BulletPanels[static_cast<size_t>(i)].Get() : nullptr;
    // Panels of an empty slot are switched off, as there is no fighter to bind them to.
    if (!player) {
      if (hearts) hearts->Disable();
      if (bullets) bullets->Disable();
      continue;
    }
    // Only the first slot walks; the others stand as targets.
    if (i != 0) player->SetDirection(0);
    if (VkHudHealth* overHead = player->GetComponentInChildren<VkHudHealth>(true))
      overHead->ApplyColor(gm->GetPlayerColor(i));
    auto* shooter = player->GetComponentInChildren<VkManualShooterController>(true);
    if (shooter) shooter->SetAmunitionsCount(Bullets, nullptr);
    if (hearts) hearts->Init(player, i);
    if (bullets && shooter) bullets->Init(shooter, i);
  }
  // The dynamic camera is looked up on the parent of the camera, not on the camera itself.
  if (VkCamera* camera = gm->Camera())
    if (Transform* rig = camera->GetTransform().Parent())
      if (auto* dynamic = rig->GetGameObject()->GetComponent<VkDynamicCamera>()) dynamic->Init();
  StartRoutine(ShowHeartsAsync());
}

Routine VkDevArenaLogic::ShowHeartsAsync() {
  co_await WaitForSeconds(HeartsDelay);
  VkGameManager::Instance()->ShowHeartsAsync();
}

VK_REGISTER_TYPE(VkDevArena);
VK_REGISTER_TYPE(VkDevArenaLogic);
