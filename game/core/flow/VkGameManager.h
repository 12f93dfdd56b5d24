#pragma once
// The run-long game state: the player slots chosen in the menus, the fighters of the running
// level, the game logic the next level starts, the menu panel to reopen and the cup medals.
// Launches levels through the loading screen and takes the player back to the menu.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/design/MnSingleton.h"
#include "game/core/settings/VkConstants.h"
#include "game/core/settings/VkEnums.h"
#include "game/core/flow/VkPlayerData.h"
#include "game/core/items/VkWeaponData.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Resources.h"

class Camera;
class VkCamera;
class VkEndlessLevelData;
class VkEntryPoint;
class VkForcesData;
class VkGameSaveNotification;
class VkPauseMenuPanel;
class VkPlayer;
class VkSignificantPositions;

class VkGameManager : public MorvinEngine::Design::MnSingleton<VkGameManager> {
 public:
  // The interface camera: from the level camera at level start, from the menu camera in the menu.
  Ref<::Camera> UICamera;
  int TotalUnlocks = 0;
  // The four slots, made by the item database's Load (none until then).
  std::vector<VkPlayerData> PlayerData;
  std::vector<std::shared_ptr<VkWeaponData>> WeaponData;
  std::vector<int> PlayerColorIndexs;
  int LevelIndex = 0;
  // Started by every level scene that loads; never cleared, so a reload starts it again.
  std::shared_ptr<Template> GameLogicPrefab;
  bool IsInGame = false;
  std::vector<bool> HasOnStarOnLevels;
  std::shared_ptr<VkEndlessLevelData> EndlessLevelData;
  // One E_Medal value per cup; made by the cup panel.
  std::vector<int> CupMedals;
  Ref<VkPauseMenuPanel> PausePanel;
  float GravityScale = 0;
  Ref<VkGameSaveNotification> GameSettingsNotification;
  Ref<VkGameSaveNotification> GameSaveNotification;

  // Raised at the end of StartLevel.
  Event<> OnStartLevel;

  VkSignificantPositions* SignificantPositions() const;
  void SetSignificantPositions(VkSignificantPositions* pValue);
  // Empty and destroyed fighters both read as none.
  const std::array<Ref<VkPlayer>, VkConstants::NB_PLAYERS>& Players() const { return _players; }
  // A slot outside 0..3 is ignored (a ghost takes its fighter's slot).
  void SetPlayer(int pSlot, VkPlayer* pPlayer);
  VkCamera* Camera() const;
  void SetCamera(VkCamera* pValue);
  int NbUnlocksLeft() const { return _nbUnlocksLeft; }
  void SetNbUnlocksLeft(int pValue) { _nbUnlocksLeft = pValue; }
  int NbStars() const { return _nbStars; }
  void SetNbStars(int pValue) { _nbStars = pValue; }
  E_MenuState MenuState() const { return _menuState; }
  void SetMenuState(E_MenuState pValue) { _menuState = pValue; }
  // The settings' normal or low-gravity forces, whichever is in effect.
  const std::shared_ptr<VkForcesData>& ForcesData() const { return _forcesData; }
  // The forces and gravity scale in effect; before a level sets them (a bare arena), the
  // settings' normal ones.
  std::shared_ptr<VkForcesData> ForcesOrDefault() const;
  float GravityScaleOrDefault() const;

  static std::string ReplayPath() { return VkConstants::REPLAY; }
  static std::string FullReplayPath();
  // Also true when no level has been counted.
  bool HasOnStarOnEachLevel() const;

  // Level start: takes the entry point's camera, its interface camera and reference points,
  // then, when a game logic is stored, sets normal gravity, makes the logic and calls its Init.
  void InitLevel(VkEntryPoint* pEntryPoint);

  // Fighters of the running level.
  int CreatePlayers(int pCountMax, bool pShowHeartsIfNoDamage, float pGravityScale, bool pUseSpringLegs,
                    bool pIsInverted, std::shared_ptr<Template> pPlayerPrefabOverride = nullptr);
  void StartLevel();
  void EnableInputs(bool pValue);
  void EnableInputsIfNotDead(bool pValue);
  void SetFactor(float pFactor);
  void KillAllPlayers(E_DeathType pDeathType);
  void ShowHeartsAsync();
  void PlacePlayer(VkPlayer* pPlayer, int pOffsetIndex);
  void PlacePlayerAtCenter(VkPlayer* pPlayer);
  void PlacePlayer(VkPlayer* pPlayer, float pPosX);

  // Slots and colours.
  void ResetPlayerData();
  // Slot 0 takes the index; slots 1 to 3 the lowest other indices, in order.
  void SetPlayerColorIndex(int pColorIndex);
  // White when the slot or the settings' table has no such entry.
  Color GetPlayerColor(int pPlayerIndex) const;
  Color GetDarkPlayerColor(int pPlayerIndex) const;

  void SetNormalGravity();
  void SetLowGravity();

  // Launchers: through the loading screen, single scene, fading out after the load.
  void LaunchMulti(std::shared_ptr<Template> pLogicPrefab);
  void LaunchCoopLevel(std::shared_ptr<VkEndlessLevelData> pLevelData, std::shared_ptr<Template> pLogicPrefab,
                       int pLevelIndex);
  void LaunchStory(const std::shared_ptr<VkEndlessLevelData>& pLevelData) { LaunchStory(pLevelData, 0); }
  void LaunchStory(const std::shared_ptr<VkEndlessLevelData>& pLevelData, float pStayDuration);
  void LaunchTutorialMulti(std::shared_ptr<Template> pGameLogicPrefab, int pScene);

  // Leaving a level; none of these changes the gravity, the stored logic or the menu state.
  void GoBackToMenu();
  void QuitToMenu();
  void RestartLevel();
  void Retry();

  // Cup achievements once every cup has at least a bronze, a silver, a gold medal.
  void CheckMedalsAchievements();

 private:
  friend class MorvinEngine::Design::MnSingleton<VkGameManager>;
  VkGameManager();
  ~VkGameManager();

  void LoadLevel(int pScene, float pStayDuration = 0);
  Color SlotColor(const std::vector<Color>& pTable, int pPlayerIndex) const;

  Ref<VkSignificantPositions> _significantPositions;
  std::array<Ref<VkPlayer>, VkConstants::NB_PLAYERS> _players;
  Ref<VkCamera> _camera;
  int _nbUnlocksLeft = -1;
  int _nbStars = -1;
  E_MenuState _menuState = E_MenuState::None;
  std::shared_ptr<VkForcesData> _forcesData;
};
