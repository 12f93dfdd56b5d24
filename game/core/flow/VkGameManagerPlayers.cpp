// The fighters of the running level: creation, placement, start, inputs and mass kills.
#include "game/characters/VkPlayer.h"
#include "game/characters/VkPlayerInput.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/settings/VkSettings.h"
#include "game/core/flow/VkSignificantPositions.h"
#include "game/characters/look/VkHudHealth.h"
#include "platform/core/Log.h"

void VkGameManager::SetPlayer(int pSlot, VkPlayer* pPlayer) {
  if (pSlot >= 0 && pSlot < static_cast<int>(_players.size()))
    _players[static_cast<size_t>(pSlot)] = Ref<VkPlayer>(pPlayer);
}

int VkGameManager::CreatePlayers(int pCountMax, bool pShowHeartsIfNoDamage, float pGravityScale, bool pUseSpringLegs,
                                 bool pIsInverted, std::shared_ptr<Template> pPlayerPrefabOverride) {
  // Stored before a fighter is made, so code that runs during its creation already gets this scale
  // from GravityScaleOrDefault.
  GravityScale = pGravityScale;
  std::shared_ptr<Template> prefab = pPlayerPrefabOverride;
  if (!prefab)
    if (VkSettings* settings = VkSettings::Instance()) prefab = settings->PlayerPrefab;
  // A request above the number of slots is capped; zero or less creates nobody. Slots from count
  // upward are left as they are.
  int count = std::min(pCountMax, static_cast<int>(_players.size()));
  int created = 0;
  for (int i = 0; i < count; ++i) {
    // A slot without a costume is unused. Resetting it drops any fighter still recorded there.
    if (i >= static_cast<int>(PlayerData.size()) || !PlayerData[i].CostumeData) {
      _players[i].Reset();
      continue;
    }
    GameObject* object = prefab ? Instantiate(*prefab, Vec3(0, 0.5f, 0)) : nullptr;
    VkPlayer* player = object ? object->GetComponent<VkPlayer>() : nullptr;
    if (!player) {
      Log::Error("VkGameManager: the player template has no VkPlayer");
      // An object without the component is removed, so it does not linger in the scene outside the
      // slots.
      if (object) Destroy(object);
      _players[i].Reset();
      continue;
    }
    player->IsBot = PlayerData[i].IsBot;
    player->ApplySkin(i, pUseSpringLegs, pIsInverted);
    if (VkPlayerInput* input = player->GetComponent<VkPlayerInput>()) input->Register(true);
    player->SetShowIfNoDamage(pShowHeartsIfNoDamage);
    player->SetDirection(0);
    // Fighters keep their slot number, so gaps remain: with only slots 0 and 2 in use the result
    // is 2, yet the second fighter sits at index 2.
    _players[i] = player;
    ++created;
  }
  return created;
}

void VkGameManager::StartLevel() {
  EnableInputs(true);
  for (auto& p : _players)
    if (VkPlayer* player = p.Get()) player->StartLevel(1);
  // Raised last, so listeners find inputs enabled and the fighters already started.
  OnStartLevel.Invoke();
}

void VkGameManager::EnableInputs(bool pValue) {
  for (auto& p : _players)
    if (VkPlayer* player = p.Get()) player->PlayerInputManager()->SetEnabled(pValue);
}

// Dead fighters are skipped for both values, so their input is neither enabled nor disabled here.
void VkGameManager::EnableInputsIfNotDead(bool pValue) {
  for (auto& p : _players)
    if (VkPlayer* player = p.Get(); player && player->State() != E_CharacterState::Dead)
      player->PlayerInputManager()->SetEnabled(pValue);
}

void VkGameManager::SetFactor(float pFactor) {
  for (auto& p : _players)
    if (VkPlayer* player = p.Get()) player->SetSpeedFactor(pFactor);
}

// The damage equals the life each fighter has left, so the amount fits whatever its health is.
void VkGameManager::KillAllPlayers(E_DeathType pDeathType) {
  for (auto& p : _players)
    if (VkPlayer* player = p.Get()) player->Touch(nullptr, player->CurrentLife(), true, pDeathType, std::string());
}

void VkGameManager::ShowHeartsAsync() {
  for (auto& p : _players)
    if (VkPlayer* player = p.Get())
      if (VkHudHealth* hearts = player->GetComponentInChildren<VkHudHealth>(true)) hearts->ShowAsync();
}

namespace {
// y and z of the level's Left point; the player's own when the level has none.
Vec3 OnLeftLine(VkPlayer* pPlayer, float pX) {
  // Taking y and z from one shared point puts the fighters at the same height and depth, whatever
  // x is asked for.
  VkSignificantPositions* positions = VkGameManager::Instance()->SignificantPositions();
  Transform* left = positions ? positions->Left() : nullptr;
  Vec3 at = left ? left->Position() : pPlayer->GetTransform().Position();
  return Vec3(pX, at.y, at.z);
}
}  // namespace

void VkGameManager::PlacePlayer(VkPlayer* pPlayer, int pOffsetIndex) {
  if (!pPlayer) return;
  VkSettings* settings = VkSettings::Instance();
  // The offset selects a run of entries in the start table: offset 4 with player 2 reads entry 6.
  // An index outside the table leaves the fighter where it is.
  int index = pOffsetIndex + pPlayer->PlayerIndex();
  if (!settings || index < 0 || index >= static_cast<int>(settings->StartPositions.size())) {
    Log::Error("VkGameManager: no start position " + std::to_string(index));
    return;
  }
  PlacePlayer(pPlayer, settings->StartPositions[index]);
}

// The literal must stay a float: a plain 0 would pick the int overload and read the start table
// instead.
void VkGameManager::PlacePlayerAtCenter(VkPlayer* pPlayer) { PlacePlayer(pPlayer, 0.0f); }

void VkGameManager::PlacePlayer(VkPlayer* pPlayer, float pPosX) {
  if (!pPlayer) return;
  pPlayer->GetTransform().SetPosition(OnLeftLine(pPlayer, pPosX));
}
