/*
 * Plays one randomly drawn mode at a time out of several, and holds the mode that punishes
 * shooting cats. The random mode makes its candidates in Awake and initialises them all, then
 * passes the pattern calls to the current one alone; each difficulty event stops that one and
 * starts the next draw. The cat mode listens to a kill event shared by all enemies, shows a scar
 * for each cat shot, and kills every player once the count passes CatMax.
 */
#include "game/levels/VkRandomGameMode.h"

#include <string>

#include "game/characters/look/VkCamera.h"
#include "game/core/audio/VkSfxManager.h"
#include "game/core/flow/VkGameManager.h"
#include "game/levels/VkEndlessGameLogic.h"
#include "game/levels/VkEnemy.h"
#include "game/levels/VkGameModeData.h"
#include "platform/core/Reflect.h"

// ---------------------------------------------------------------- random

void VkRandomGameMode::CheckContent(LoadContext& pContext) {
  if (_gameModeData.empty()) {
    pContext.field = "GameModeData";
    pContext.Error("needs a candidate mode at least");
    pContext.field.clear();
  }
  for (size_t i = 0; i < _gameModeData.size(); ++i)
    VkCheckGameModeData(_gameModeData[i], "GameModeData[" + std::to_string(i) + "]", pContext);
}

void VkRandomGameMode::Awake() {
  _gameModes.clear();
  for (const VkGameModeData& entry : _gameModeData) {
    GameObject* made = entry.Prefab() ? Instantiate(*entry.Prefab(), &GetTransform()) : nullptr;
    VkIGameMode* mode = VkFindGameMode(made);
    // An entry without a mode still takes a slot, left null, so an index here matches the same
    // index in _gameModeData, as Init needs.
    _gameModes.emplace_back(dynamic_cast<Component*>(mode));
  }
  // The last index is part of the range. With no entries it runs from 0 to -1, and NextGameMode
  // returns before drawing from it.
  _randomGameModes = MorvinEngine::MnPlaylistedRandomNumber(0, static_cast<int>(_gameModes.size()) - 1);
}

void VkRandomGameMode::OnDestroy() {
  // Ends the subscription made in StartGameMode, so the event is not left calling a destroyed
  // mode.
  if (auto* logic = dynamic_cast<VkEndlessGameLogic*>(_gameLogic.Get()))
    logic->OnDifficultyChanged.Remove(this, &VkRandomGameMode::NextGameMode);
}

VkIGameMode* VkRandomGameMode::GameMode(int pIndex) const {
  // Gives null for an index outside the list, as for a slot without a mode, so callers need only
  // one test.
  if (pIndex < 0 || pIndex >= static_cast<int>(_gameModes.size())) return nullptr;
  return dynamic_cast<VkIGameMode*>(_gameModes[static_cast<size_t>(pIndex)].Get());
}

void VkRandomGameMode::Init(VkEndlessGameLogic* pGameLogic, DataAsset*, int pNbPlayers) {
  // Every candidate is prepared, since any may be drawn later. Each gets the data of its own
  // entry; the data handed to this mode is not used.
  for (int i = 0; i < Count(); ++i)
    if (VkIGameMode* mode = GameMode(i))
      mode->Init(pGameLogic, _gameModeData[static_cast<size_t>(i)].Data().get(), pNbPlayers);
}

void VkRandomGameMode::StartGameMode(VkEndlessGameLogic* pGameLogic) {
  // Stored before NextGameMode runs, as that passes it on to the mode it starts.
  _gameLogic = Ref<Component>(pGameLogic);
  if (pGameLogic) pGameLogic->OnDifficultyChanged.Add(this, &VkRandomGameMode::NextGameMode);
  NextGameMode();
}

void VkRandomGameMode::NextGameMode() {
  // The stop comes before _current changes, or it would reach the newly drawn mode instead of the
  // one playing.
  if (VkIGameMode* current = CurrentGameMode()) current->StopGameMode();
  if (Count() == 0) return;
  _current = _randomGameModes.Next();
  if (VkIGameMode* next = CurrentGameMode()) next->StartGameMode(dynamic_cast<VkEndlessGameLogic*>(_gameLogic.Get()));
}

void VkRandomGameMode::PreNextPattern(VkEndlessGameLogic* pGameLogic, std::vector<VkEnemyData>& rpEnemyData) {
  if (VkIGameMode* current = CurrentGameMode()) current->PreNextPattern(pGameLogic, rpEnemyData);
}

int VkRandomGameMode::PostNextPattern(VkEndlessGameLogic* pGameLogic) {
  VkIGameMode* current = CurrentGameMode();
  return current ? current->PostNextPattern(pGameLogic) : 0;
}

void VkRandomGameMode::ChangeDifficulty(int pNewDifficulty) {
  // Waiting modes hear of the change too, so one drawn later already stands at the right step.
  for (int i = 0; i < Count(); ++i)
    if (VkIGameMode* mode = GameMode(i)) mode->ChangeDifficulty(pNewDifficulty);
}

void VkRandomGameMode::StopGameMode() {
  if (VkIGameMode* current = CurrentGameMode()) current->StopGameMode();
}

// ---------------------------------------------------------------- don't kill the cats

void VkDontKillTheCatsDudeGameMode::CheckContent(LoadContext& pContext) {
  if (static_cast<int>(Scars.size()) >= CatMax) return;
  pContext.field = "Scars";
  pContext.Error("needs one scar for each of the " + std::to_string(CatMax) + " cats the fighter may shoot");
  pContext.field.clear();
}

void VkDontKillTheCatsDudeGameMode::OnDestroy() {
  // The event belongs to the class, not to one enemy, and outlives this component, so the handler
  // must be taken off here.
  if (_listening) VkEnemy::OnBeKilled.Remove(this, &VkDontKillTheCatsDudeGameMode::OnEnemyBeKilled);
}

void VkDontKillTheCatsDudeGameMode::StartGameMode(VkEndlessGameLogic*) {
  _catsKilled = 0;
  // A second start resets the count but must not subscribe again, or one cat would be counted
  // twice.
  if (!_listening) VkEnemy::OnBeKilled.Add(this, &VkDontKillTheCatsDudeGameMode::OnEnemyBeKilled);
  _listening = true;
  _isGameOver = false;
}

void VkDontKillTheCatsDudeGameMode::OnEnemyBeKilled(VkEnemy* pEnemy, bool pIsKilledByPlayer, VkCharacter*) {
  if (_isGameOver || !pIsKilledByPlayer || !pEnemy || !pEnemy->IsACat) return;
  if (VkSfxManager* sfx = VkSfxManager::Instance())
    VkSfxManager::PlayFrom(sfx->CatSfx, pEnemy->GetTransform().Position());
  if (VkCamera* camera = VkGameManager::Instance()->Camera()) camera->Shake();
  ++_catsKilled;
  // With a CatMax of 3, kills 1 to 3 show Scars 0 to 2 and return; the fourth goes on to kill the
  // players.
  if (_catsKilled <= CatMax) {
    auto scar = static_cast<size_t>(_catsKilled - 1);
    if (scar < Scars.size())
      if (GameObject* g = Scars[scar].Get()) g->SetActive(true);
    return;
  }
  VkGameManager::Instance()->KillAllPlayers(E_DeathType::Cat);
  _scarsRoutine.Start(ShowAllScars(), true);
}

// Runs over time: the groan plays once, then each end scar appears with its own sound and is
// followed by a wait of _scarFrequency seconds. An empty scar reference still takes its sound and
// its wait.
Routine VkDontKillTheCatsDudeGameMode::ShowAllScars() {
  if (AudioSource* groan = GroanSfx.Get()) groan->Play();
  for (const Ref<GameObject>& s : EndScars) {
    if (AudioSource* attaque = AttaqueSfx.Get()) attaque->Play();
    if (GameObject* scar = s.Get()) scar->SetActive(true);
    co_await WaitForSeconds(_scarFrequency);
  }
}

VK_REGISTER_TYPE(VkRandomGameMode);
VK_REGISTER_TYPE(VkDontKillTheCatsDudeGameMode);
