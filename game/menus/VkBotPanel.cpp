/*
 * Runs a pop-up that edits the shared match settings and then either launches or returns to the
 * panel below. ShowPanel stores the caller and the launch action, takes the bounds from the player
 * count and gives input after a delay. HandleValidate has the previous panel pick the bot
 * costumes, closes and launches; Hide closes and gives focus back without launching. The derived
 * panels supply the bounds and the bot count.
 */
#include "game/menus/VkBotPanel.h"

#include <algorithm>

#include "game/menus/VkCharacterSelectionPanelBase.h"
#include "game/menus/VkSetupPanels.h"
#include "game/versus/VkMultiHelper.h"
#include "platform/core/Reflect.h"

using MorvinEngine::Design::MnCoroutine;

// Has to run before ShowPanel: it ends by deactivating the panel's object and would hide a panel
// already shown.
void VkBotPanelBase::Start() {
  FocusCoroutine();
  WireRows();
  if (VkArrowNavigableButton* row = _botsDifficultyButton.Get()) {
    row->Unselect();
    row->Subscribe([this] { PreviousBotsDifficulty(); }, [this] { NextBotsDifficulty(); });
  }
  ShowDifficulty();
  if (VkNavigableButton* b = _continueButton.Get()) b->OnClick.Add(this, &VkBotPanelBase::HandleValidate);
  if (VkNavigableButton* b = _backButton.Get()) b->OnClick.Add(this, &VkBotPanelBase::HandleGoingBack);
  SetInput(false);
  GetGameObject()->SetActive(false);
}

MnCoroutine& VkBotPanelBase::FocusCoroutine() { return _focusCoroutine; }

void VkBotPanelBase::SetInput(bool pValue) { VkSetupPanels::SetInput(_graphicRaycaster, pValue); }

void VkBotPanelBase::ShowPanel(VkCharacterSelectionPanelBase* pPreviousPanel, std::function<void()> pLaunchLevelAction,
                               int pNbPlayers) {
  _previousPanel = Ref<VkCharacterSelectionPanelBase>(pPreviousPanel);
  _launchLevelAction = std::move(pLaunchLevelAction);
  _nbPlayers = pNbPlayers;
  _shown = true;
  // Before ShowValues, which in VkBotPanel clamps the count to these bounds.
  SetPlayers(pNbPlayers);
  GetGameObject()->SetActive(true);
  ShowValues();
  if (AudioSource* s = _panelAppearSfx.Get()) s->Play();
  if (Animator* a = _panelAnimator.Get()) a->SetTrigger(TRIGGER_SHOW);
  FocusCoroutine().Start(FocusAsync(), true);
}

Routine VkBotPanelBase::FocusAsync() {
  // Real time, so a changed or zero time scale does not hold back the input.
  co_await WaitForSecondsRealtime(_focusDelay);
  SetInput(true);
}

void VkBotPanelBase::NextBotsDifficulty() {
  VkMultiHelper::NextBotsDifficulty();
  ShowDifficulty();
}

void VkBotPanelBase::PreviousBotsDifficulty() {
  VkMultiHelper::PreviousBotsDifficulty();
  ShowDifficulty();
}

void VkBotPanelBase::ShowDifficulty() {
  VkArrowNavigableButton* row = _botsDifficultyButton.Get();
  // A value with no key, even a negative one (huge once cast), leaves the row's text as it was.
  auto difficulty = static_cast<size_t>(VkMultiHelper::MatchSettings().BotsDifficulty);
  if (row && difficulty < _botsDifficultyKeys.size())
    row->Refresh(VkSetupPanels::Translate(_botsDifficultyKeys[difficulty]));
}

void VkBotPanelBase::HandleValidate() {
  // Must precede the costume pick, which reads BotsCount: VkSimpleBotPanel writes it in this hook.
  BeforeValidate();
  if (VkCharacterSelectionPanelBase* previous = _previousPanel.Get())
    previous->PickBotCostumeData(VkMultiHelper::MatchSettings().BotsCount);
  SetInput(false);
  // A focus delay still running would turn the input back on after closing.
  FocusCoroutine().Stop();
  _shown = false;
  GetGameObject()->SetActive(false);
  // Taken first: the launch may open this panel again.
  std::function<void()> launch = _launchLevelAction;
  // Runs the copy, since a ShowPanel during the launch assigns _launchLevelAction and would
  // replace the function while it runs. The panel is closed by now, so such a reopening is not
  // undone.
  if (launch) launch();
}

void VkBotPanelBase::Hide() {
  SetInput(false);
  FocusCoroutine().Start(HideAsync(), true);
}

// The panel counts as shown until the next frame. If the previous panel is gone by then, it just
// closes.
Routine VkBotPanelBase::HideAsync() {
  co_await NextFrame();
  _shown = false;
  Ref<VkCharacterSelectionPanelBase> previous = _previousPanel;
  GetGameObject()->SetActive(false);
  if (VkCharacterSelectionPanelBase* p = previous.Get()) p->RegainFocus();
}

void VkBotPanel::WireRows() {
  if (VkArrowNavigableButton* row = _botsCountButton.Get())
    row->Subscribe([this] { PreviousBotsCount(); }, [this] { NextBotsCount(); });
  ShowCount();
}

// Four seats in all: one human allows 1 to 3 bots, two allow 0 to 2, four allow none.
void VkBotPanel::SetPlayers(int pNbPlayers) {
  _minBots = pNbPlayers == 1 ? 1 : 0;
  _maxBots = 4 - pNbPlayers;
}

void VkBotPanel::ShowValues() {
  int& count = VkMultiHelper::MatchSettings().BotsCount;
  // Corrects the shared setting itself: 3 bots kept from a solo match become 2 with two humans.
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
  // not allow.
  count = std::clamp(count, _minBots, std::max(_minBots, _maxBots));
  ShowCount();
  ShowDifficulty();
}

void VkBotPanel::NextBotsCount() {
  VkMultiHelper::NextBotsCount(_minBots, _maxBots);
  ShowCount();
}

void VkBotPanel::PreviousBotsCount() {
  VkMultiHelper::PreviousBotsCount(_minBots, _maxBots);
  ShowCount();
}

void VkBotPanel::ShowCount() {
  if (VkArrowNavigableButton* row = _botsCountButton.Get())
    row->Refresh(std::to_string(VkMultiHelper::MatchSettings().BotsCount));
}

// Overwrites any count set by another panel: two humans give 2 bots.
void VkSimpleBotPanel::BeforeValidate() { VkMultiHelper::MatchSettings().BotsCount = _nbBots; }

VK_REGISTER_TYPE(VkBotPanel);
VK_REGISTER_TYPE(VkSimpleBotPanel);
