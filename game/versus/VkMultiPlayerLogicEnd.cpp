// The end of a versus round: winner or draw, the result banner, the replay, achievements, the
// save and the outro; then the round's scoring, asked for by the results.
#include <cmath>
#include <filesystem>

#include "engine/game/MnTime.h"
#include "engine/ui/MnLocalization.h"
#include "game/characters/VkPlayer.h"
#include "game/characters/look/VkCamera.h"
#include "game/characters/weapons/VkPlayerBullet.h"
#include "game/core/audio/VkMusicManager.h"
#include "game/core/flow/VkEntryPoint.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/saves/VkGameSave.h"
#include "game/core/services/VkServiceManager.h"
#include "game/core/settings/VkSettings.h"
#include "game/core/utils/VkFormat.h"
#include "game/levels/VkTimeAttackGameMode.h"
#include "game/menus/screens/VkIInGameScreens.h"
#include "game/versus/VkMultiGhost.h"
#include "game/versus/VkMultiHelper.h"
#include "game/versus/VkMultiPlayerLogic.h"
#include "game/versus/VkVersusPlayer.h"
#include "platform/core/Time.h"

using MorvinEngine::Game::MnTime;

namespace {
// Seconds of game time given to the surviving fighters before the result is settled. Without
// settings it is 0, and the wait loop is then skipped without yielding a single frame.
float DrawDelta() {
  VkSettings* settings = VkSettings::Instance();
  return settings ? settings->DrawDelta : 0;
}
}  // namespace

// Truncating and adding 1 is not the same as rounding up: 12.7 gives 13, but 12.0 gives 13 too,
// and a round that accrued nothing still gives 1.
int VkMultiPlayerLogic::GoldToGive(float pGoldToAdd) { return static_cast<int>(std::trunc(pGoldToAdd)) + 1; }

Routine VkMultiPlayerLogic::EndLevelAsync() {
  if (!VkPlayerBullet::OnNeedDeactivation.Empty()) VkPlayerBullet::OnNeedDeactivation.Invoke();
  VkGameManager::Instance()->IsInGame = false;
  if (_gameMode) _gameMode->End();
  _speedUpCoroutine.Stop();
  if (VkTimeAttackGameMode* speedUp = _timeAttackGameMode.Get()) speedUp->StopGameMode();
  _canCheckEnd = false;
  _canUpdate = false;

  // In game time: fighters can still die meanwhile, and a pause holds it.
  for (float left = DrawDelta(); left > 0;) {
    // Yields first, so the delta subtracted is that of the frame just begun. With 0.5 left and
    // frames of 0.2, the wait lasts three frames.
    co_await NextFrame();
    left -= Time::DeltaTime();
  }

  // Settled only after the wait: exactly one slot still available names the winner, while none, or
  // several, leaves -1, which is a draw.
  _winner = -1;
  if (_gameMode) {
    // A reference, so the clear below empties the mode's own list; the winner has to be read
    // before that.
    std::vector<int>& available = _gameMode->AvailablePlayers();
    if (available.size() == 1) {
      _winner = available.front();
      // The survivor goes in front of the fighters already ranked. With _time at 42 and a delta of
      // 0.5 its entry gets 43.5, while the time alive added to its stats is 43.
      _ranking.insert(_ranking.begin(), VkMultiRanking(_winner, _time + 1 + DrawDelta()));
      VkPlayer* winner = VkGameManager::Instance()->Players()[static_cast<size_t>(_winner)].Get();
      VkMultiHelper::IncrementTimeAlive(winner, _time + 1);
      if (IsOn(VkMultiHelper::RoundOptions().Invisible))
        if (VkVersusPlayer* versus = VkMultiHelper::GetPlayer(winner)) versus->Show(true);
    }
    available.clear();
  }
  // Stops this routine too; it returns right after.
  EndLevel();
}

void VkMultiPlayerLogic::EndLevel() {
  VkGameManager* gm = VkGameManager::Instance();
  if (VkIPauseScreen* pause = _pauseMenu.Get()) pause->EndLevel();
  std::error_code ignored;
  // The error_code overload reports a failure instead of throwing, so a file that can't be removed
  // doesn't interrupt the end of the round.
  std::filesystem::remove(VkGameManager::FullReplayPath(), ignored);
  VkMultiHelper::CanCollectStats = false;
  _incrementTimeAliveCoroutine.Stop();
  gm->EnableInputs(false);
  if (IsOn(VkMultiHelper::RoundOptions().Ghost))
    for (const Ref<VkPlayer>& ghost : _ghostPlayers)
      if (VkPlayer* body = ghost.Get()) body->PlayerInputManager()->SetEnabled(false);
  VkMultiHelper::ClearPlayers();
  // Has to come before FinishLevel is started below, or that routine would be stopped as well.
  StopAllRoutines();

  auto* loc = MorvinEngine::UI::MnLocalization::Instance();
  Color colour = Color::White();
  std::string text;
  // A draw keeps the white colour. A win nests two formats: for colour index 2, the number 3 goes
  // into the player text, and the result goes into the win text.
  if (_winner < 0) {
    text = loc->Translate(_drawKey);
  } else {
    // Players are named by their colour, counted from 1.
    text =
        VkFormat::Format(loc->Translate(_winKey), VkFormat::Format(loc->Translate(_playerKey), PlayerNumber(_winner)));
    colour = gm->GetPlayerColor(_winner);
  }
  if (Label* label = _resultLabel.Get()) label->SetText(text);
  SetResultColor(colour);
  StartRoutine(FinishLevel());
}

void VkMultiPlayerLogic::SetResultColor(Color pColor) {
  for (const Ref<Graphic>& image : _resultImages)
    if (Graphic* g = image.Get()) g->Color = pColor;
  if (Label* label = _resultLabel.Get()) label->Color = pColor;
}

// Both delays here run in real time, so the time scale doesn't stretch them. Null screens, banner,
// camera or music are skipped, and the routine carries on to the save.
Routine VkMultiPlayerLogic::FinishLevel() {
  VkGameManager* gm = VkGameManager::Instance();
  VkMultiHelper::PoofPool = {};
  MnTime::SetTimeScale(1);
  if (VkEntryPoint* entry = _entryPoint.Get()) {
    // As triggers, the side walls stop blocking bodies while the banner is up.
    if (Collider2D* right = entry->RightWall()) right->SetIsTrigger(true);
    if (Collider2D* left = entry->LeftWall()) left->SetIsTrigger(true);
  }
  co_await NextFrame();

  if (Animator* banner = _resultAnimator.Get()) banner->GetGameObject()->SetActive(true);
  co_await WaitForSecondsRealtime(_delayBeforeStopRecording);

  // Paused only after the first delay, so the recording can include the banner, and before the
  // outro is asked to save the replay.
  if (VkCamera* camera = gm->Camera())
    if (FrameRecorder* recorder = camera->Recorder.Get()) recorder->Pause();
  if (_outroScreenPrefab)
    if (GameObject* made = Instantiate(*_outroScreenPrefab)) {
      // Passing true lets the search find the screen on an inactive child too. The copy is then
      // hidden until Show at the end.
      _outro = Ref<VkIOutroScreen>(made->GetComponentInChildren<VkIOutroScreen>(true));
      made->SetActive(false);
    }
  if (VkIOutroScreen* outro = _outro.Get()) outro->SaveReplay();
  co_await WaitForSecondsRealtime(_delayAfterEnd);

  if (VkMusicManager* music = VkMusicManager::Instance()) music->EndRound();
  // The event is static and outlives this object, so handlers left on it would still be registered
  // in a later round.
  VkPlayerBullet::OnNeedDeactivation.Clear();
  if (Animator* banner = _resultAnimator.Get()) banner->GetGameObject()->SetActive(false);

  VkIAchievements* achievements = VkServiceManager::Instance()->Achievements();
  // The winner is recorded only in rounds of more than two players. The achievements inside also
  // need a human who lost no heart; they are tested separately, so one round can earn all three.
  if (_nbPlayers > 2 && _winner >= 0) {
    if (_gameMode) _gameMode->SetWinner(_winner, _heartsLost[static_cast<size_t>(_winner)]);
    VkPlayer* winner = gm->Players()[static_cast<size_t>(_winner)].Get();
    const VkMultiPlayerOptions& round = VkMultiHelper::RoundOptions();
    if (achievements && _heartsLost[static_cast<size_t>(_winner)] == 0 && winner && !winner->IsBot) {
      if (IsOn(round.Invisible)) achievements->SetStatValue(E_Achievements::VersusInvisible, 1);
      if (IsOn(round.AutoJump)) achievements->SetStatValue(E_Achievements::VersusTrampoline, 1);
      if (!_hasShot[static_cast<size_t>(_winner)]) achievements->SetStatValue(E_Achievements::VersusNoShooting, 1);
    }
  }
  // These counters go up after every finished round, draws and two-player rounds included.
  if (achievements) {
    achievements->IncrementValue(E_Achievements::Versus1000, 1);
    achievements->IncrementValue(E_Achievements::Versus500, 1);
    achievements->IncrementValue(E_Achievements::Versus100, 1);
  }
  if (VkGameSave* save = VkGameSave::Instance()) save->Save(true);
  if (Canvas* ui = _parentUI.Get()) ui->SetEnabled(false);
  if (VkIOutroScreen* outro = _outro.Get()) {
    // Handed over before Show, so the outro already has this object to ask for the scoring when it
    // appears.
    outro->SetMultiplayerLogic(this);
    outro->Show(GoldToGive(_goldToAdd));
  } else {
    Log::Error("VkMultiPlayerLogic: no outro screen; the round stops here");
  }
}

int VkMultiPlayerLogic::ShowResults(const std::function<void(int, int)>& pBeginWinCrown) {
  int winner = VkRoundScoring::ScoreVictories(_winner);
  // The victories are read after ScoreVictories has run, which is why the callback gets the
  // updated count. A draw skips it.
  if (winner >= 0 && pBeginWinCrown) pBeginWinCrown(winner, VkMultiHelper::GetStats(winner).Victories);
  return winner;
}

void VkMultiPlayerLogic::ShowResults(const std::function<void(const VkRoundScoring::PointsEntry&)>& pShow,
                                     const std::function<void(int)>& pUpdateRank) {
  // Relies on EndLevelAsync having put the survivor into _ranking. The rank callbacks below follow
  // that same list, so a slot missing from it gets no update.
  VkRoundScoring::ScorePoints(_ranking, _nbPlayers, VkRoundScoring::GroupThreshold(), pShow);
  if (pUpdateRank)
    for (const VkMultiRanking& entry : _ranking) pUpdateRank(entry.PlayerIndex);
}
