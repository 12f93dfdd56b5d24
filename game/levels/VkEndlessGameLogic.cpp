/*
 * Runs an endless level from set-up to the end screen. Init prepares pools, waves and game modes,
 * then StartLevel makes the player and shows the intro, which leads through Launch to the first
 * wave. From there NextPattern spawns a pattern asleep, UpdateEnemies wakes it by delay and asks
 * for the next, and WaitForArenaToBeEmpty steps in when enough enemies have died. They share
 * _enemiesInArena: whatever is counted in must be counted out again, or the next step never comes.
 * The last player's death stops the cycle and starts FinishLevel.
 */
#include "game/levels/VkEndlessGameLogic.h"

#include <algorithm>
#include <filesystem>

#include "engine/game/MnTime.h"
#include "engine/ui/MnAnimatedTexts.h"
#include "engine/ui/MnLocalization.h"
#include "game/characters/VkPlayer.h"
#include "game/characters/look/VkCamera.h"
#include "game/characters/look/VkCustomizedCharacter.h"
#include "game/characters/look/VkDynamicCamera.h"
#include "game/characters/look/VkFighterMarks.h"
#include "game/characters/look/VkHudHealth.h"
#include "game/characters/look/VkPlayerAmunitionsUI.h"
#include "game/characters/look/VkPlayerHealth.h"
#include "game/characters/weapons/VkManualShooterController.h"
#include "game/core/audio/VkMusicManager.h"
#include "game/core/flow/VkEntryPoint.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/labels/VkInputLocalizedString.h"
#include "game/core/services/VkServiceManager.h"
#include "game/core/settings/VkSettings.h"
#include "game/levels/VkArenaProps.h"
#include "game/levels/VkChicken.h"
#include "game/levels/VkEndlessLevelData.h"
#include "game/levels/VkEnemy.h"
#include "game/levels/VkIGameMode.h"
#include "game/levels/VkTimeAttackGameMode.h"
#include "game/menus/screens/VkIntroScreen.h"
#include "game/menus/screens/VkOutroScreen.h"
#include "game/menus/screens/VkPauseMenuPanel.h"
#include "game/versus/VkMultiPlayerLogic.h"
#include "game/versus/VkMultiplayerGun.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"

using MorvinEngine::Design::MnPool;
using MorvinEngine::Game::MnTime;

namespace {
VkSettings* Settings() { return VkSettings::Instance(); }

// An index out of range and an empty slot both give null, so callers need a single test.
template <typename T> T* At(const std::vector<Ref<T>>& pList, int pIndex) {
  return pIndex >= 0 && pIndex < static_cast<int>(pList.size()) ? pList[static_cast<size_t>(pIndex)].Get() : nullptr;
}

// What a level without waves plays, so that it still ends: one walker at a time.
const VkWaveData& FallbackWave() {
  // Built once and kept, so the returned reference stays valid after the call.
  static const VkWaveData wave(5, {1}, {1});
  return wave;
}
}  // namespace

VkEndlessGameLogic::VkEndlessGameLogic() = default;
VkEndlessGameLogic::~VkEndlessGameLogic() = default;

// Level indices start at 1: of 10 levels, index 3 gives slot 2, while 0 and 11 give -1, meaning no
// slot.
int VkEndlessGameLogic::LevelSlot(int pLevelIndex, size_t pCount) {
  int slot = pLevelIndex - 1;
  return slot >= 0 && slot < static_cast<int>(pCount) ? slot : -1;
}

void VkEndlessGameLogic::Awake() {
  _dynamicCamera = Ref<VkDynamicCamera>(GetGameObject()->GetComponent<VkDynamicCamera>());
  if (_pauseMenuPrefab)
    if (GameObject* made = Instantiate(*_pauseMenuPrefab))
      _pauseMenu = Ref<VkPauseMenuPanel>(made->GetComponentInChildren<VkPauseMenuPanel>(true));
  if (VkPauseMenuPanel* pause = _pauseMenu.Get()) {
    if (VkNavigableButton* quit = pause->QuitButton()) quit->OnClick.Add(this, &VkEndlessGameLogic::Quit);
  } else {
    Log::Error("VkEndlessGameLogic: no pause panel; the level starts without its countdown");
  }
  // NextPattern and EndLevel use this coroutine without testing it, so Awake has to come before
  // them.
  _updateEnemiesCoroutine.emplace(this);
  // Patterns of up to 16 enemies then need no allocation during play; larger ones still fit by
  // growing the list.
  _wave.reserve(16);
  _pattern.reserve(16);
}

void VkEndlessGameLogic::Quit() { VkGameManager::Instance()->GoBackToMenu(); }

void VkEndlessGameLogic::Init(VkEntryPoint* pEntryPoint) {
  _entryPoint = Ref<VkEntryPoint>(pEntryPoint);
  if (VkMusicManager* music = VkMusicManager::Instance(); music && pEntryPoint) {
    music->SetNormalGravity();
    music->PlaySong(pEntryPoint->Song());
  }
  _wave.clear();
  if (auto* score = _scoreLabel.Get()) score->GetGameObject()->SetActive(false);

  _endlessLevelData = VkGameManager::Instance()->EndlessLevelData;
  const VkEndlessLevelData* level = _endlessLevelData.get();
  if (!level) Log::Error("VkEndlessGameLogic: no level to play; plain walkers come");
  if (pEntryPoint)
    if (Collider2D* ceiling = pEntryPoint->CeilingCollider()) ceiling->SetEnabled(level && level->EnableCeiling());

  const VkEnemyTypes* types = level ? level->EnemyTypes() : nullptr;
  for (size_t i = 0; i < _enemyPools.size(); ++i) {
    MnPool* pool = _enemyPools[i].Get();
    if (!pool) continue;
    // The prefab must be in place before CreatePool fills the pool. Pools beyond the level's enemy
    // list keep the prefab they already have.
    if (types && i < types->Enemies().size()) pool->ObjectToPool = types->Enemies()[i];
    if (pool->ObjectToPool) pool->CreatePool();
  }

  const VkArenaWavesData* waves = level ? level->Level() : nullptr;
  if (level && (!waves || waves->Waves().empty()))
    Log::Error("VkEndlessGameLogic: " + level->AssetPath() + " has no waves; plain walkers come");
  // The last valid wave index, which caps _difficultyIndex: three waves give 2, the fallback wave
  // gives 0.
  _maxSet = waves && !waves->Waves().empty() ? static_cast<int>(waves->Waves().size()) - 1 : 0;
  _waveGenerator.Feed(waves && !waves->Waves().empty() ? waves->Waves()[0] : FallbackWave());

  if (level)
    for (const VkGameModeData& entry : level->GameModeData()) {
      GameObject* made = entry.Prefab() ? Instantiate(*entry.Prefab()) : nullptr;
      VkIGameMode* mode = made ? made->GetComponentInChildren<VkIGameMode>(true) : nullptr;
      if (!mode) {
        Log::Error("VkEndlessGameLogic: a game mode of " + level->AssetPath() + " has no mode component");
        if (made) Destroy(made);
        continue;
      }
      // Both lists grow together: slot i of _gameModeRefs tells whether the component behind the
      // raw pointer in _gameModes still exists, and the loops over the modes test it before each
      // call.
      _gameModes.push_back(mode);
      _gameModeRefs.emplace_back(dynamic_cast<Component*>(mode));
    }

  VkSettings* settings = Settings();
  _goldStep = settings ? settings->GoldPerSeconds : 0;
  StartLevel();
}

// Players come before the game modes, which are told their number, and the event subscriptions
// come before the intro can lead to a wave.
void VkEndlessGameLogic::StartLevel() {
  VkGameManager* gm = VkGameManager::Instance();
  VkSettings* settings = Settings();
  const VkEndlessLevelData* level = _endlessLevelData.get();
  _combo = 0;
  _hasAwardedComboAchievement = false;
  _nbPlayers = gm->CreatePlayers(1, false, settings ? settings->NormalGravityScale : 1, false,
                                 level && level->IsInverted(), nullptr);
  // Counted down by OnPlayerDied; the level ends when it reaches zero.
  _playersLeft = _nbPlayers;
  Transform* left = gm->SignificantPositions() ? gm->SignificantPositions()->Left() : nullptr;
  for (int i = 0; i < _nbPlayers; ++i) {
    VkPlayer* player = gm->Players()[static_cast<size_t>(i)].Get();
    if (!player) continue;
    player->OnDie.Add(this, &VkEndlessGameLogic::OnPlayerDied);
    player->OnBeTouched.Add(this, &VkEndlessGameLogic::HandlePlayerTouched);
    if (VkHudHealth* hearts = player->GetComponentInChildren<VkHudHealth>(true))
      hearts->ApplyColor(gm->GetPlayerColor(i));
    AddFighterOutline(player, _outlineSprite, gm->GetPlayerColor(i));
    if (VkPlayerHealth* panel = At(_playerUIs, i)) panel->Init(player, i);
    // The gun sprite and the alert go by the colour chosen, the panels by the player's slot. A
    // player without a colour entry uses the slot for both.
    int colour = i < static_cast<int>(gm->PlayerColorIndexs.size()) ? gm->PlayerColorIndexs[static_cast<size_t>(i)] : i;
    auto* look = player->GetComponentInChildren<VkCustomizedCharacter>(true);
    VkCustomizedWeapon* weapon = look ? look->CustomizedWeapon() : nullptr;
    auto* shooter = weapon ? weapon->GetComponentInChildren<VkManualShooterController>(true) : nullptr;
    // The shooter on the worn weapon comes first; the search through the whole player is for a
    // look that has none.
    if (!shooter) shooter = player->GetComponentInChildren<VkManualShooterController>(true);
    if (shooter) {
      // The fighter's shots hit enemies, not fighters.
      if (auto* gun = dynamic_cast<VkMultiplayerGun*>(shooter->Gun.Get()); gun && settings)
        gun->SetBulletLayer(settings->LayerPlayerBullet);
      shooter->SetAmunitionsCount(1, nullptr);
      if (level && level->IsShortRange() && settings) {
        shooter->SetShotDistance(settings->ShortShotDistance);
        // A colour without a short sprite keeps its usual gun picture, but the shorter distance
        // set above still holds.
        if (SpriteRenderer* gunSprite = weapon ? weapon->WeaponSprite() : nullptr;
            gunSprite && colour >= 0 && colour < static_cast<int>(_shortGunSprites.size()))
          gunSprite->SetSprite(_shortGunSprites[static_cast<size_t>(colour)]);
      }
      if (VkPlayerAmunitionsUI* bullets = At(_playerBullets, i)) bullets->Init(shooter, i);
    } else {
      Log::Error("VkEndlessGameLogic: the fighter has no gun");
    }
    if (VkAlertFeedback* alert = At(_alertFeedback, colour)) alert->AttachToPlayer(player);
    Vec3 p = left ? left->Position() : Vec3(0, 0.5f, 0);
    // The left point gives only height and depth; the player starts in the middle, at x 0.
    player->GetTransform().SetPosition(Vec3(0, p.y, p.z));
    InitPlayer(player);
  }
  for (size_t i = 0; i < _gameModes.size(); ++i) {
    const auto& entries = _endlessLevelData->GameModeData();
    DataAsset* data = i < entries.size() ? entries[i].Data().get() : nullptr;
    if (_gameModeRefs[i].Get()) _gameModes[i]->Init(this, data, _nbPlayers);
  }
  // The longer list sets the bound; At returns null past the end of the shorter one.
  for (int i = _nbPlayers; i < static_cast<int>(std::max(_playerUIs.size(), _playerBullets.size())); ++i) {
    if (VkPlayerHealth* panel = At(_playerUIs, i)) panel->Disable();
    if (VkPlayerAmunitionsUI* bullets = At(_playerBullets, i)) bullets->Disable();
  }
  if (VkTimeAttackGameMode* speedUp = _timeAttackGameMode.Get()) speedUp->StartGameMode();
  if (Label* best = _highScoreLabel.Get())
    best->SetText(std::to_string(level ? VkArenaLevelScoreData(*level).HighScore() : 0));
  _score = 0;
  // These events are static and outlive this object. The flag prevents a second subscription,
  // which would take each death off the count twice.
  if (!_subscribed) {
    VkEnemy::OnBeKilled.Add(this, &VkEndlessGameLogic::OnEnemyKilled);
    VkChicken::OnChickenExplode.Add(this, &VkEndlessGameLogic::OnChickenExploded);
    _subscribed = true;
  }
  gm->StartLevel();
  // Stays at 0 through the intro, until Launch sets it to 1.
  gm->SetFactor(0);
  StartRoutine(LaunchAnimatedPropAsync());
  if (auto* score = _scoreLabel.Get()) {
    score->GetGameObject()->SetActive(true);
    score->UpdateText("0", false);
  }
  // Awake looks for the camera on this object; when there is none, the one on the parent of the
  // game camera is taken.
  if (!_dynamicCamera.Get())
    if (VkCamera* camera = gm->Camera())
      if (Transform* rig = camera->GetTransform().Parent())
        _dynamicCamera = Ref<VkDynamicCamera>(rig->GetGameObject()->GetComponent<VkDynamicCamera>());
  if (VkDynamicCamera* camera = _dynamicCamera.Get()) camera->Init();
  if (VkCoopIntroScreen* intro = _introScreen.Get()) {
    // The callback holds a Ref instead of a bare pointer, so an intro that hides after this object
    // is destroyed does nothing.
    intro->AddOnHide([ref = Ref<VkEndlessGameLogic>(this)] {
      if (VkEndlessGameLogic* logic = ref.Get()) logic->Launch();
    });
    intro->Show();
  } else {
    Log::Error("VkEndlessGameLogic: no intro screen; the countdown starts at once");
    Launch();
  }
}

void VkEndlessGameLogic::InitPlayer(VkPlayer* pPlayer) {
  VkGameManager* gm = VkGameManager::Instance();
  VkSettings* settings = Settings();
  int slot = pPlayer->PlayerIndex();
  pPlayer->AttackColor = gm->GetDarkPlayerColor(slot);
  // Leaving here costs only the wings, as the attack colour is already set. The slot is checked
  // because it indexes PlayerData below.
  if (!settings || settings->AngelSpriteName.empty() || !_catAngelWingsSprite || slot < 0 ||
      slot >= static_cast<int>(gm->PlayerData.size()))
    return;
  const auto& costume = gm->PlayerData[static_cast<size_t>(slot)].CostumeData;
  if (costume && costume->SpriteName() == settings->AngelSpriteName) AddCostumeExtra(pPlayer, _catAngelWingsSprite);
}

Routine VkEndlessGameLogic::LaunchAnimatedPropAsync() {
  // Yielding first lets the rest of StartLevel finish before the props move.
  co_await NextFrame();
  if (VkEntryPoint* entry = _entryPoint.Get()) entry->StartAnimatedProps();
}

void VkEndlessGameLogic::Launch() {
  VkGameManager* gm = VkGameManager::Instance();
  gm->EnableInputsIfNotDead(true);
  gm->SetFactor(1);
  gm->ShowHeartsAsync();
  auto* loc = MorvinEngine::UI::MnLocalization::Instance();
  // With a pause panel the first wave waits for the end of its countdown; without one it starts at
  // once.
  if (VkPauseMenuPanel* pause = _pauseMenu.Get()) {
    pause->Launch(
        [ref = Ref<VkEndlessGameLogic>(this)] {
          if (VkEndlessGameLogic* logic = ref.Get()) logic->HandlOnFirstWaveStarted();
        },
        loc->Translate(_readyLoc), loc->Translate(_fightLoc));
  } else {
    HandlOnFirstWaveStarted();
  }
}

void VkEndlessGameLogic::HandlOnFirstWaveStarted() {
  for (size_t i = 0; i < _gameModes.size(); ++i)
    if (_gameModeRefs[i].Get()) _gameModes[i]->StartGameMode(this);
  // Until this is set, gold, kills and hits are ignored. It has to be up before LaunchAsync
  // reaches NextPattern, which would otherwise return and leave the level without enemies.
  _isPlaying = true;
  _waveNumber = 0;
  StartRoutine(LaunchAsync());
}

void VkEndlessGameLogic::Update() {
  VkPauseMenuPanel* pause = _pauseMenu.Get();
  if (!_isPlaying || (pause && pause->IsPaused())) return;
  // Unscaled time keeps the gold per second the same at any time scale, but it also runs on during
  // a pause, hence the test above. A step of 2 over 30 seconds adds 60.
  _goldToAdd += _goldStep * Time::UnscaledDeltaTime();
}

void VkEndlessGameLogic::OnEnemyKilled(VkEnemy*, bool pKilledByPlayer, VkCharacter*) {
  if (!_isPlaying) return;
  // Any death frees a place in the arena, while score and combo need a kill by the player.
  --_enemiesInArena;
  if (pKilledByPlayer) {
    ++_score;
    if (auto* score = _scoreLabel.Get()) score->UpdateText(std::to_string(_score), true);
    VkIAchievements* achievements = VkServiceManager::Instance()->Achievements();
    if (achievements) achievements->IncrementValue(E_Achievements::Destroy500, 1);
    // The combo counts kills since the player was last hit. The flag gives the award once per
    // level, even if the combo is lost and built up again.
    if (++_combo >= COMBO_VALUE && !_hasAwardedComboAchievement) {
      if (achievements) achievements->SetStatValue(E_Achievements::DestroyInRow, 1);
      _hasAwardedComboAchievement = true;
    }
  }
  // Deaths not caused by the player count here too; CheckDifficulty weighs the total against the
  // wave's limit.
  ++_difficulty;
}

// A burst frees a place in the arena but brings neither score nor difficulty.
void VkEndlessGameLogic::OnChickenExploded() { --_enemiesInArena; }

void VkEndlessGameLogic::HandlePlayerTouched(VkPlayer*, int, int, E_DeathType) {
  if (_isPlaying) _combo = 0;
}

void VkEndlessGameLogic::OnPlayerDied(VkPlayer*, E_DeathType pDeathType, const std::string&) {
  if (--_playersLeft <= 0) EndLevel(pDeathType);
}

// Called by both EndLevel and OnDestroy; the flag lets the second call do nothing. Without the
// removal, the static events would keep a handler to a destroyed object.
void VkEndlessGameLogic::Unsubscribe() {
  if (!_subscribed) return;
  VkEnemy::OnBeKilled.Remove(this, &VkEndlessGameLogic::OnEnemyKilled);
  VkChicken::OnChickenExplode.Remove(this, &VkEndlessGameLogic::OnChickenExploded);
  _subscribed = false;
}

void VkEndlessGameLogic::OnDestroy() { Unsubscribe(); }

void VkEndlessGameLogic::EndLevel(E_DeathType pDeathType) {
  // _isPlaying goes down further on, so a second call ends here and FinishLevel starts once.
  if (!_isPlaying) return;
  VkGameManager* gm = VkGameManager::Instance();
  if (VkPauseMenuPanel* pause = _pauseMenu.Get()) pause->EndLevel();
  std::error_code ignored;
  // The error_code form does not throw when the file cannot be deleted, and a file that is not
  // there is no error.
  std::filesystem::remove(VkGameManager::FullReplayPath(), ignored);
  _isPlaying = false;
  _combo = 0;
  gm->IsInGame = false;
  // Enemies still asleep in _wave are not woken any more. LaunchAsync does not run on this
  // coroutine, but it ends in NextPattern, which returns once _isPlaying is down.
  _updateEnemiesCoroutine->Stop();
  if (VkTimeAttackGameMode* speedUp = _timeAttackGameMode.Get()) speedUp->StopGameMode();
  for (size_t i = 0; i < _gameModes.size(); ++i)
    if (_gameModeRefs[i].Get()) _gameModes[i]->StopGameMode();
  Unsubscribe();
  gm->EnableInputs(false);
  if (Label* result = _resultLabel.Get()) result->SetText(std::to_string(_score));
  StartRoutine(FinishLevel(pDeathType));
}

Routine VkEndlessGameLogic::FinishLevel(E_DeathType) {
  VkGameManager* gm = VkGameManager::Instance();
  // The star and end waits below run on scaled time, so they keep their set lengths only at a
  // scale of 1.
  MnTime::SetTimeScale(1);
  bool newHighScore = false;
  const VkEndlessLevelData* level = _endlessLevelData.get();
  if (level) {
    // Stars and high score are recorded before the first wait, so leaving during the result
    // display does not skip them.
    VkArenaLevelScoreData record(*level);
    _starsWon = level->GetStarsNumber(_score);
    record.SetStars(_starsWon);
    newHighScore = record.RecordHighScore(_score);
    // A level index from elsewhere than the level list writes no other level's flag.
    if (int slot = LevelSlot(gm->LevelIndex, gm->HasOnStarOnLevels.size()); slot >= 0)
      gm->HasOnStarOnLevels[static_cast<size_t>(slot)] = record.Stars() > 0;
  }
  if (Label* best = _newHighScoreLabel.Get()) best->SetEnabled(newHighScore);
  co_await NextFrame();

  if (Animator* result = _resultAnimator.Get()) result->GetGameObject()->SetActive(true);
  // The recorder pauses only after this delay, which runs on real time.
  co_await WaitForSecondsRealtime(_delayBeforeStopRecording);

  if (VkCamera* camera = gm->Camera())
    if (FrameRecorder* recorder = camera->Recorder.Get()) recorder->Pause();
  // The outro is made now because it saves the replay, but it stays hidden until the stars and the
  // result are done.
  if (_outroScreenPrefab)
    if (GameObject* made = Instantiate(*_outroScreenPrefab)) {
      _outro = Ref<VkCoopOutroScreen>(made->GetComponentInChildren<VkCoopOutroScreen>(true));
      made->SetActive(false);
    }
  if (VkCoopOutroScreen* outro = _outro.Get()) outro->SaveReplay();

  // Three stars are shown at most, each taking a third of _starDuration: with 1.5 s, two stars
  // take 1 s.
  int shown = std::min(_starsWon, 3);
  for (int i = 0; i < shown; ++i) {
    if (VkStarDisplay* star = At(_stars, i)) star->Show();
    co_await WaitForSeconds(_starDuration / 3);
  }
  co_await WaitForSeconds(_delayAfterEnd);

  if (VkMusicManager* music = VkMusicManager::Instance()) music->EndRound();
  if (Canvas* result = _resultCanvas.Get()) result->SetEnabled(false);
  // Leaderboard n holds level n + 1; an index from elsewhere sends nothing.
  if (newHighScore && gm->LevelIndex >= 1)
    if (VkILeaderboard* board = VkServiceManager::Instance()->Leaderboard())
      board->UpdateScore(gm->LevelIndex - 1, _score);
  if (Canvas* ui = _parentUI.Get()) ui->SetEnabled(false);
  if (level)
    if (VkIAchievements* achievements = VkServiceManager::Instance()->Achievements())
      achievements->SetStatValue(level->Achievement(), _starsWon);
  _isFinished = true;
  if (VkCoopOutroScreen* outro = _outro.Get()) outro->Show(VkMultiPlayerLogic::GoldToGive(_goldToAdd));
  else Log::Error("VkEndlessGameLogic: no outro screen; the level stops here");
}

// ---------------------------------------------------------------- the wave cycle

Routine VkEndlessGameLogic::LaunchAsync() {
  _waveBeforeSpeedUpCount = 1;
  co_await WaitForSeconds(_preWaveDelay);
  ShowWave();
  co_await WaitForSeconds(_waveWaitDuration);
  NextPattern();
}

void VkEndlessGameLogic::ShowWave() {
  ++_waveNumber;
  if (VkValueLocalizedString* label = _waveLabel.Get()) label->SetValue(std::to_string(_waveNumber));
  if (Animator* banner = _waveAnimator.Get()) banner->SetTrigger(TRIGGER_SHOW);
}

// Tells whether enough enemies have died for the next step, and takes that step. On the last wave
// the index stays at _maxSet but the answer is still true, so the pause and the banner keep coming
// there.
bool VkEndlessGameLogic::CheckDifficulty() {
  const VkArenaWavesData* waves = _endlessLevelData ? _endlessLevelData->Level() : nullptr;
  const VkWaveData& wave = waves && !waves->Waves().empty()
                               ? waves->Waves()[static_cast<size_t>(std::clamp(_difficultyIndex, 0, _maxSet))]
                               : FallbackWave();
  if (_difficulty < wave.Difficulty()) return false;
  // A surplus is dropped: 7 deaths against a limit of 5 also go back to 0. Enemies still alive now
  // will count towards the next step when they die.
  _difficulty = 0;
  _difficultyIndex = std::min(_maxSet, _difficultyIndex + 1);
  return true;
}

void VkEndlessGameLogic::NextPattern() {
  // Ends the chain of patterns when a routine comes back after the level is over.
  if (!_isPlaying) return;
  if (CheckDifficulty()) {
    // No pattern is drawn here: the routine feeds the generator with the new wave first, then
    // calls NextPattern again.
    _updateEnemiesCoroutine->Start(WaitForArenaToBeEmpty());
    return;
  }
  _waveGenerator.NextPattern(_pattern);
  NextPattern(_pattern);
}

// The error is logged once, under a flag shared with CreateSpecialEnemy. The caller gets null and
// takes the enemy out of the count.
MnPool* VkEndlessGameLogic::EnemyPool(int pIndex) {
  MnPool* pool = At(_enemyPools, pIndex);
  if (!pool && !_warnedPools) {
    Log::Error("VkEndlessGameLogic: no enemy pool " + std::to_string(pIndex) + "; its enemies are left out");
    _warnedPools = true;
  }
  return pool;
}

void VkEndlessGameLogic::NextPattern(std::vector<VkEnemyData>& pEnemies) {
  // The list goes by reference and before the sort, so whatever a mode changes in it is sorted and
  // counted below.
  for (size_t i = 0; i < _gameModes.size(); ++i)
    if (_gameModeRefs[i].Get()) _gameModes[i]->PreNextPattern(this, pEnemies);
  // By delay, equal delays in drawing order (a stable insertion sort: no buffer to allocate).
  for (size_t i = 1; i < pEnemies.size(); ++i)
    for (size_t j = i; j > 0 && VkEnemyDataComparer()(pEnemies[j], pEnemies[j - 1]); --j)
      std::swap(pEnemies[j], pEnemies[j - 1]);
  VkSettings* settings = Settings();
  // One draw serves the whole pattern: _flipX swaps its sides, _flipY swaps ground and air.
  _flipX = _previousFlipX.Flip(settings ? settings->MaxFlipX : 0);
  _flipY = _previousFlipY.Flip(settings ? settings->MaxFlipY : 0);
  // The whole pattern is counted in advance, and each spawn that fails takes one off again; a
  // missed one would leave WaitForArenaToBeEmpty waiting for good.
  _enemiesInArena += static_cast<int>(pEnemies.size());
  for (const VkEnemyData& entry : pEnemies) {
    VkEnemy* enemy = nullptr;
    if (entry.EnemyType == E_EnemyType::Special) {
      enemy = CreateSpecialEnemy(entry, _judgePool.Get(), _judgeFlyPool.Get());
    } else {
      // The inequality works as an exclusive or: with the flip set, a flyer comes on the ground
      // and a walker in the air.
      bool flying = entry.IsFlying != _flipY;
      // A cat has no pool of its own here (its index would run past the flyers).
      int index = entry.EnemyType == E_EnemyType::Cat ? -1 : static_cast<int>(entry.EnemyType) + 4 * flying;
      // Ground pools come first and their flying versions four places later: type 2 uses pool 2 on
      // the ground and pool 6 in the air. The -1 of a cat makes At return null.
      MnPool* pool = EnemyPool(index);
      enemy = pool ? pool->Spawn<VkEnemy>() : nullptr;
      if (enemy) {
        // A pooled enemy may carry values from its last life, so they are all set again before
        // Revive.
        enemy->Delay = entry.Delay;
        enemy->Life = 1;
        enemy->IsACat = false;
        enemy->EnemyType = entry.EnemyType;
        enemy->IsFying = flying;
        enemy->Revive();
        Place(enemy, entry, flying);
      }
    }
    if (!enemy) --_enemiesInArena;
  }
  // What a mode reports as added joins the count, so the next step waits for those too.
  for (size_t i = 0; i < _gameModes.size(); ++i)
    if (_gameModeRefs[i].Get()) _enemiesInArena += _gameModes[i]->PostNextPattern(this);
  // Everything just placed goes back to sleep in the same frame; CheckEnemies wakes it when its
  // delay is up.
  for (const Ref<VkEnemy>& e : _wave)
    if (VkEnemy* enemy = e.Get()) enemy->GetGameObject()->SetActive(false);
  _updateEnemiesCoroutine->Start(UpdateEnemies());
}

// A cat stays on the ground whatever the flip; others take the pool that matches their height. The
// enemy joins _wave but not _enemiesInArena, so counting is left to the caller.
VkEnemy* VkEndlessGameLogic::CreateSpecialEnemy(const VkEnemyData& pEnemyData, MnPool* pPool, MnPool* pFlyingPool) {
  bool cat = pEnemyData.EnemyType == E_EnemyType::Cat;
  bool flying = !cat && (pEnemyData.IsFlying != _flipY);
  MnPool* pool = flying ? pFlyingPool : pPool;
  VkEnemy* enemy = pool ? pool->Spawn<VkEnemy>() : nullptr;
  if (!enemy) {
    if (!_warnedPools) Log::Error("VkEndlessGameLogic: no pool for a special enemy; it is left out");
    _warnedPools = true;
    return nullptr;
  }
  enemy->Delay = pEnemyData.Delay;
  enemy->Life = 1;
  enemy->IsFying = flying;
  enemy->IsACat = cat;
  enemy->EnemyType = pEnemyData.EnemyType;
  enemy->Revive();
  Place(enemy, pEnemyData, flying);
  return enemy;
}

void VkEndlessGameLogic::Place(VkEnemy* pEnemy, const VkEnemyData& pEnemyData, bool pFlying) {
  VkSignificantPositions* points = VkGameManager::Instance()->SignificantPositions();
  bool fromRight = (pEnemyData.StartPosition == E_StartPosition::Right) != _flipX;
  Transform* side = points ? (fromRight ? points->Right() : points->Left()) : nullptr;
  Transform* top = points ? points->Top() : nullptr;
  Vec3 s = side ? side->Position() : Vec3(fromRight ? 7.5f : -7.5f, 0.5f, 0);
  // A flyer takes only its height from the top point; its x and z come from the side it enters by.
  // Without points, fixed places stand in.
  float y = pFlying ? (top ? top->Position().y : 4.0f) : s.y;
  pEnemy->SetDirection(fromRight ? -1 : 1);
  pEnemy->GetTransform().SetPosition(Vec3(s.x, y, s.z));
  // Added in pattern order, which is by delay, as CheckEnemies needs it.
  _wave.emplace_back(pEnemy);
  UpdateSpriteOrder(pEnemy);
}

void VkEndlessGameLogic::UpdateSpriteOrder(VkEnemy* pEnemy) {
  _renderers.clear();
  pEnemy->GetGameObject()->GetComponentsInChildren<SpriteRenderer>(_renderers, true);
  // An enemy back from its pool drops the offset of its last life instead of adding to it.
  int shift = _lastSpriteIndex - pEnemy->SortingOffset;
  // With the next index at 3, an enemy that kept an offset of 10 and sprites at 10 and 12 shifts
  // by -7: they go to 3 and 5, and the next index becomes 6.
  pEnemy->SortingOffset = _lastSpriteIndex;
  int top = -1;
  for (SpriteRenderer* r : _renderers) {
    r->SetSortingOrder(r->SortingOrder() + shift);
    top = std::max(top, r->SortingOrder());
  }
  _lastSpriteIndex = _renderers.empty() ? 1 : top + 1;
}

// Wakes the enemies that are due and returns true when none is left. The list is sorted by delay,
// so the search stops at the first one still to come. Entries whose enemy is gone count as due,
// otherwise they would block those behind them.
bool VkEndlessGameLogic::CheckEnemies(float pTime) {
  size_t due = 0;
  while (due < _wave.size()) {
    VkEnemy* enemy = _wave[due].Get();
    if (enemy && enemy->Delay > pTime) break;
    if (enemy) enemy->GetGameObject()->SetActive(true);
    ++due;
  }
  _wave.erase(_wave.begin(), _wave.begin() + static_cast<std::ptrdiff_t>(due));
  return _wave.empty();
}

Routine VkEndlessGameLogic::UpdateEnemies() {
  float t = 0;
  for (bool empty = false; !empty;) {
    // Checked before time is added, so enemies with a delay of 0 appear on the first pass.
    empty = CheckEnemies(t);
    t += Time::DeltaTime();
    co_await NextFrame();
  }
  // The countdown starts when the last enemy has been woken, not when it has died, so patterns can
  // overlap in the arena.
  co_await CountDown(_delay);
  // Comes last because NextPattern starts another routine on the coroutine that runs this one.
  NextPattern();
}

Routine VkEndlessGameLogic::WaitForArenaToBeEmpty() {
  ++_waveBeforeSpeedUpCount;
  while (_enemiesInArena > 0) co_await NextFrame();
  // The arena is empty, so drawing orders can start from 0 again without mixing with enemies still
  // on screen; otherwise they would climb from pattern to pattern.
  _lastSpriteIndex = 0;
  if (OnDifficultyChanged) OnDifficultyChanged.Invoke();
  const VkArenaWavesData* waves = _endlessLevelData ? _endlessLevelData->Level() : nullptr;
  // CheckDifficulty has already moved the index on and capped it at _maxSet, so it is in range
  // here.
  _waveGenerator.Feed(waves && !waves->Waves().empty() ? waves->Waves()[static_cast<size_t>(_difficultyIndex)]
                                                       : FallbackWave());
  // Modes hear of the step during the pause, before the next pattern calls their PreNextPattern.
  for (size_t i = 0; i < _gameModes.size(); ++i)
    if (_gameModeRefs[i].Get()) _gameModes[i]->ChangeDifficulty(_difficultyIndex);
  // The count starts at 1 in LaunchAsync but at 0 after a speed-up. With a setting of 3, the first
  // speed-up comes at the second change of step and later ones at every third.
  if (_nbWavesBeforeSpeedUp == _waveBeforeSpeedUpCount) {
    _waveBeforeSpeedUpCount = 0;
    if (VkTimeAttackGameMode* speedUp = _timeAttackGameMode.Get()) speedUp->SpeedUp(nullptr);
  }
  co_await WaitForSeconds(_preWaveDelay);
  ShowWave();
  co_await WaitForSeconds(_waveWaitDuration);
  NextPattern();
}

VK_REGISTER_TYPE(VkEndlessGameLogic);
