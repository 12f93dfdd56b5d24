/*
 * Carries a menu choice across a scene load. A launcher stops the menu theme and asks for a scene;
 * the entry point of that scene calls InitLevel, which builds the game logic from the stored
 * template, so a new template has to be stored before the load begins. Colours, forces and gravity
 * are read from VkSettings, with a fallback or a logged error when it is missing. The ways out of
 * a level use the same loading path.
 */
#include "game/core/flow/VkGameManager.h"

#include "engine/io/MnDirectory.h"
#include "engine/io/MnPath.h"
#include "game/core/flow/VkEntryPoint.h"
#include "game/core/flow/VkIGameLogic.h"
#include "game/core/flow/VkLoadingScreenManager.h"
#include "game/core/audio/VkMusicManager.h"
#include "game/core/services/VkServiceManager.h"
#include "game/core/settings/VkSettings.h"
#include "game/levels/VkEndlessLevelData.h"
#include "game/characters/look/VkCamera.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics2D.h"

VkGameManager::VkGameManager() = default;
VkGameManager::~VkGameManager() = default;

VkSignificantPositions* VkGameManager::SignificantPositions() const { return _significantPositions.Get(); }
void VkGameManager::SetSignificantPositions(VkSignificantPositions* pValue) {
  _significantPositions = Ref<VkSignificantPositions>(pValue);
}
VkCamera* VkGameManager::Camera() const { return _camera.Get(); }
void VkGameManager::SetCamera(VkCamera* pValue) { _camera = Ref<VkCamera>(pValue); }

std::string VkGameManager::FullReplayPath() {
  return MorvinEngine::IO::MnPath::Combine({MorvinEngine::IO::MnDirectory::PATH_DATA(), ReplayPath()});
}

bool VkGameManager::HasOnStarOnEachLevel() const {
  for (bool star : HasOnStarOnLevels)
    if (!star) return false;
  return true;
}

void VkGameManager::InitLevel(VkEntryPoint* pEntryPoint) {
  if (!pEntryPoint) return;
  SetCamera(pEntryPoint->Camera());
  // Without a level camera, the interface camera set earlier stays in use.
  if (VkCamera* camera = Camera()) UICamera = camera->UICamera;
  SetSignificantPositions(pEntryPoint->SignificantPosition());
  if (!GameLogicPrefab) return;
  // Gravity is reset before the logic exists, so a change made by its Init is not overwritten
  // here.
  SetNormalGravity();
  GameObject* made = Instantiate(*GameLogicPrefab);
  VkIGameLogic* logic = made ? made->GetComponentInChildren<VkIGameLogic>(true) : nullptr;
  if (!logic) {
    Log::Error("Game manager: the game logic template has no game logic");
    return;
  }
  Log::Info("Game manager: starting the game logic " + made->name);
  logic->Init(pEntryPoint);
}

void VkGameManager::ResetPlayerData() {
  // Clearing the costume is enough to empty a slot, since CreatePlayers skips slots without one.
  // IsBot keeps its value.
  for (VkPlayerData& slot : PlayerData) slot.CostumeData.reset();
}

void VkGameManager::SetPlayerColorIndex(int pColorIndex) {
  if (PlayerColorIndexs.size() < static_cast<size_t>(VkConstants::NB_PLAYERS))
    PlayerColorIndexs.resize(VkConstants::NB_PLAYERS, 0);
  PlayerColorIndexs[0] = pColorIndex;
  int j = 0;
  for (int i = 1; i < VkConstants::NB_PLAYERS; ++i) {
    // j walks the colour indices and steps over the one slot 0 took. With index 2 the slots become
    // 2, 0, 1, 3.
    if (j == pColorIndex) ++j;
    PlayerColorIndexs[static_cast<size_t>(i)] = j++;
  }
}

// Two lookups: the player gives a colour index, and the index gives a table entry. Each is checked
// on its own, because the normal and dark tables come from the settings and may be shorter than
// the index needs.
Color VkGameManager::SlotColor(const std::vector<Color>& pTable, int pPlayerIndex) const {
  if (pPlayerIndex < 0 || pPlayerIndex >= static_cast<int>(PlayerColorIndexs.size())) {
    Log::Warning("Game manager: no colour for player " + std::to_string(pPlayerIndex));
    return Color::White();
  }
  int index = PlayerColorIndexs[static_cast<size_t>(pPlayerIndex)];
  if (index < 0 || index >= static_cast<int>(pTable.size())) {
    Log::Warning("Game manager: colour index " + std::to_string(index) + " is not in the settings' colours");
    return Color::White();
  }
  return pTable[static_cast<size_t>(index)];
}

Color VkGameManager::GetPlayerColor(int pPlayerIndex) const {
  VkSettings* settings = VkSettings::Instance();
  return settings ? SlotColor(settings->PlayerColors, pPlayerIndex) : Color::White();
}

Color VkGameManager::GetDarkPlayerColor(int pPlayerIndex) const {
  VkSettings* settings = VkSettings::Instance();
  return settings ? SlotColor(settings->DarkPlayerColors, pPlayerIndex) : Color::White();
}

// Physics gravity and the forces change together, so ForcesData matches the gravity in effect.
// Without settings neither one changes.
void VkGameManager::SetNormalGravity() {
  VkSettings* settings = VkSettings::Instance();
  if (!settings) {
    Log::Error("Game manager: no settings for the gravity");
    return;
  }
  Physics2D::SetGravity({0, settings->Gravity});
  _forcesData = settings->Forces;
}

void VkGameManager::SetLowGravity() {
  VkSettings* settings = VkSettings::Instance();
  if (!settings) {
    Log::Error("Game manager: no settings for the gravity");
    return;
  }
  Physics2D::SetGravity({0, settings->LowGravity});
  _forcesData = settings->LowGravityForces;
}

// The stay duration only matters to the loading screen; the direct load has no use for it.
void VkGameManager::LoadLevel(int pScene, float pStayDuration) {
  if (VkLoadingScreenManager* screen = VkLoadingScreenManager::Instance()) {
    screen->LoadLevel(pScene, pStayDuration, true, LoadSceneMode::Single);
    return;
  }
  Log::Error("Game manager: no loading screen; scene " + std::to_string(pScene) + " loads directly");
  SceneManager::LoadScene(pScene, LoadSceneMode::Single);
}

namespace {
void StopMainTheme() {
  if (VkMusicManager* music = VkMusicManager::Instance()) music->StopMainTheme();
}
void ForceUnPause() {
  if (VkMusicManager* music = VkMusicManager::Instance()) music->ForceUnPause();
}
}  // namespace

void VkGameManager::LaunchMulti(std::shared_ptr<Template> pLogicPrefab) {
  GameLogicPrefab = std::move(pLogicPrefab);
  StopMainTheme();
  VkSettings* settings = VkSettings::Instance();
  if (!settings || !settings->ItemDatabase) {
    Log::Error("Game manager: no item database to draw the next arena from");
    // By now the template is already replaced and the theme stopped, though no scene loads.
    return;
  }
  LoadLevel(settings->ItemDatabase->NextMap());
}

void VkGameManager::LaunchCoopLevel(std::shared_ptr<VkEndlessLevelData> pLevelData,
                                    std::shared_ptr<Template> pLogicPrefab, int pLevelIndex) {
  LevelIndex = pLevelIndex;
  GameLogicPrefab = std::move(pLogicPrefab);
  _menuState = E_MenuState::Coop;
  StopMainTheme();
  EndlessLevelData = std::move(pLevelData);
  if (!EndlessLevelData) {
    Log::Error("Game manager: no level to launch");
    return;
  }
  LoadLevel(EndlessLevelData->Scene());
}

// Leaves the stored template, LevelIndex and EndlessLevelData untouched, so the scene starts
// whatever logic was stored before this call.
void VkGameManager::LaunchStory(const std::shared_ptr<VkEndlessLevelData>& pLevelData, float pStayDuration) {
  _menuState = E_MenuState::Coop;
  StopMainTheme();
  if (!pLevelData) {
    Log::Error("Game manager: no story entry to launch");
    return;
  }
  LoadLevel(pLevelData->Scene(), pStayDuration);
}

void VkGameManager::LaunchTutorialMulti(std::shared_ptr<Template> pGameLogicPrefab, int pScene) {
  GameLogicPrefab = std::move(pGameLogicPrefab);
  StopMainTheme();
  LoadLevel(pScene);
}

namespace {
int MainMenuScene() {
  VkSettings* settings = VkSettings::Instance();
  if (!settings) Log::Error("Game manager: no settings to find the menu scene");
  // Without settings the result is 0, so the caller loads the scene with build index 0.
  return settings ? settings->MainMenu : 0;
}
}  // namespace

// Unlike QuitToMenu, this also asks the music manager for normal gravity. The music is unpaused
// before the load, because the manager outlives the level and would carry the pause into the menu.
void VkGameManager::GoBackToMenu() {
  ForceUnPause();
  if (VkMusicManager* music = VkMusicManager::Instance()) music->SetNormalGravity();
  LoadLevel(MainMenuScene());
}

void VkGameManager::QuitToMenu() {
  ForceUnPause();
  LoadLevel(MainMenuScene());
}

// The reloaded scene runs InitLevel again with the template still stored, which gives a fresh game
// logic.
void VkGameManager::RestartLevel() { LoadLevel(SceneManager::GetActiveScene()->BuildIndex()); }

void VkGameManager::Retry() {
  ForceUnPause();
  RestartLevel();
}

void VkGameManager::CheckMedalsAchievements() {
  // No cup counted yet is not every cup won.
  if (CupMedals.empty()) return;
  size_t bronze = 0, silver = 0, gold = 0;
  // The counts are cumulative: a medal of 3 adds to all three, a medal of 1 to bronze alone. Cups
  // of 3, 2 and 1 give bronze 3, silver 2 and gold 1, so only the bronze achievement is set.
  for (int medal : CupMedals) {
    bronze += medal > 0;
    silver += medal > 1;
    gold += medal > 2;
  }
  VkIAchievements* achievements = VkServiceManager::Instance()->Achievements();
  if (!achievements) {
    Log::Warning("Game manager: no achievements service for the cup medals");
    return;
  }
  if (bronze == CupMedals.size()) achievements->SetStatValue(E_Achievements::CupBronze, 1);
  if (silver == CupMedals.size()) achievements->SetStatValue(E_Achievements::CupSilver, 1);
  if (gold == CupMedals.size()) achievements->SetStatValue(E_Achievements::CupGold, 1);
}

std::shared_ptr<VkForcesData> VkGameManager::ForcesOrDefault() const {
  // Empty until SetNormalGravity or SetLowGravity has run with settings present.
  if (_forcesData) return _forcesData;
  VkSettings* settings = VkSettings::Instance();
  return settings ? settings->Forces : nullptr;
}

float VkGameManager::GravityScaleOrDefault() const {
  // Zero means that no scale was set. The settings' scale is tried next and then 1, so the result
  // is never zero.
  if (GravityScale != 0) return GravityScale;
  VkSettings* settings = VkSettings::Instance();
  return settings && settings->NormalGravityScale != 0 ? settings->NormalGravityScale : 1;
}
