#include "game/menus/screens/VkOutroScreen.h"

#include <algorithm>

#include "engine/ui/MnLocalization.h"
#include "game/characters/look/VkCamera.h"
#include "game/core/audio/VkMusicManager.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/saves/VkGameSave.h"
#include "game/core/settings/VkSettings.h"
#include "game/core/utils/VkFormat.h"
#include "game/versus/VkMultiHelper.h"
#include "game/versus/VkMultiPlayerLogic.h"
#include "platform/core/Reflect.h"

namespace {
std::string Translate(const std::string& pKey) { return MorvinEngine::UI::MnLocalization::Instance()->Translate(pKey); }
void SetText(const Ref<Label>& pLabel, const std::string& pText) {
  if (Label* label = pLabel.Get()) label->SetText(pText);
}
}  // namespace

void VkOutroScreenBase::Awake() {
  if (Button* button = _continueButton.Get()) button->OnClick.Add(this, &VkOutroScreenBase::Continue);
}

void VkOutroScreenBase::SaveReplay() {
  VkCamera* camera = VkGameManager::Instance()->Camera();
  FrameRecorder* recorder = camera ? camera->Recorder.Get() : nullptr;
  if (recorder && recorder->FrameCount() > 0) recorder->Save(VkGameManager::FullReplayPath());
}

void VkOutroScreenBase::Show(int pGoldToAdd) {
  VkSettings* settings = VkSettings::Instance();
  _goldToAdd = settings ? std::min(pGoldToAdd, settings->MaxGoldToGive) : pGoldToAdd;
  if (VkGameSave* save = VkGameSave::Instance()) {
    save->SetCoins(save->Coins() + _goldToAdd);
    save->Save(true);
  }
  GetGameObject()->SetActive(true);
  DisplayResults();
  SetText(_goldLabel, VkFormat::Format(Translate(_goldKey), _goldToAdd));
  SetText(_continueLabel, Translate(_continueKey));
  StartRoutine(ContinueAfterDelayAsync());
}

Routine VkOutroScreenBase::ContinueAfterDelayAsync() {
  co_await WaitForSecondsRealtime(_continueDelay);
  Continue();
}

void VkOutroScreenBase::Continue() {
  if (_hasContinued) return;
  _hasContinued = true;
  OnContinue();
}

void VkMultiOutroScreen::DisplayResults() {
  VkMultiPlayerLogic* logic = _multiplayerLogic.Get();
  if (!logic) return;
  const VkMultiPlayerOptions& round = VkMultiHelper::RoundOptions();
  if (round.IsChampionship)
    logic->ShowResults(nullptr, nullptr);
  else
    logic->ShowResults(nullptr);
  int winner = logic->Winner();
  SetText(_resultLabel, winner < 0 ? Translate(_drawKey) : VkFormat::Format(Translate(_winnerKey), VkMultiPlayerLogic::PlayerNumber(winner)));
  std::string standing;
  for (int slot = 0; slot < 4; ++slot) {
    VkMultiPlayerStats stats = VkMultiHelper::GetStats(slot);
    if (!stats.IsPlaying) continue;
    if (!standing.empty()) standing += "\n";
    standing += round.IsChampionship ? VkFormat::Format(Translate(_pointsKey), VkMultiPlayerLogic::PlayerNumber(slot), stats.Points)
                                     : VkFormat::Format(Translate(_victoriesKey), VkMultiPlayerLogic::PlayerNumber(slot), stats.Victories);
  }
  SetText(_standingLabel, standing);
}

void VkMultiOutroScreen::OnContinue() {
  VkGameManager* gm = VkGameManager::Instance();
  if (VkMultiHelper::IsMatchOver()) {
    VkMultiHelper::SetAwards();
    gm->GoBackToMenu();
    return;
  }
  if (VkMusicManager* music = VkMusicManager::Instance()) music->UnPause();
  gm->LaunchMulti(gm->GameLogicPrefab);
}

VK_REGISTER_TYPE(VkMultiOutroScreen);
