/*
 * Pays won gold into the purse, counts the display up to the new total, and offers a rewarded
 * video and a chest. Show and a granted video both enter BeginDisplay, which raises the purse
 * first and then starts the count-up; its natural end, a tap or opening a chest all finish in
 * EndDisplay. The saved purse is the real amount, while the labels and bar may lag behind it until
 * UpdateState redraws them from it.
 */
#include "game/menus/screens/VkGoldScreen.h"

#include <algorithm>

#include "game/core/saves/VkGameSave.h"
#include "game/core/services/VkServiceManager.h"
#include "game/core/settings/VkSettings.h"
#include "game/core/utils/VkFormat.h"
#include "game/menus/screens/VkChests.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/services/AdClient.h"
#include "platform/services/Analytics.h"

using MorvinEngine::Design::MnCoroutine;

namespace {
int Purse() {
  VkGameSave* save = VkGameSave::Instance();
  return save ? save->Coins() : 0;
}

template <typename T> void SetShown(const Ref<T>& pComponent, bool pValue) {
  if (T* c = pComponent.Get()) c->GetGameObject()->SetActive(pValue);
}
}  // namespace

// ---------------------------------------------------------------- purse labels

std::string VkGoldValueLabel::Text(int pValue) { return VkFormat::Format(GOLD_SPRITE, pValue); }

void VkGoldValueLabel::SetValue(int pValue) {
  if (Label* l = _label.Get()) l->SetText(Text(pValue));
}

void VkGoldReadout::Start() {
  UpdateGoldValue();
  if (VkGameSave* save = VkGameSave::Instance()) {
    save->OnCoinsChanged.Add(this, &VkGoldReadout::UpdateGoldValue);
    // Keeps the save that was subscribed to, so OnDestroy unsubscribes from that same one,
    // whatever the instance is by then.
    _save = Ref<VkGameSave>(save);
  }
}

void VkGoldReadout::OnDestroy() {
  if (VkGameSave* save = _save.Get()) save->OnCoinsChanged.Remove(this, &VkGoldReadout::UpdateGoldValue);
  _save.Reset();
}

void VkGoldReadout::UpdateGoldValue() {
  if (VkGoldValueLabel* l = _goldLabel.Get()) l->SetValue(Purse());
}

// ---------------------------------------------------------------- gold screen

int VkGoldScreen::ChestCost() {
  VkSettings* settings = VkSettings::Instance();
  return settings ? settings->ChestCost : 100;
}

void VkGoldScreen::Awake() {
  // Show may come first, while the screen is still off: its buttons are subscribed once.
  if (_awoken) return;
  _awoken = true;
  if (VkNavigableButton* b = _continueButton.Get()) b->OnClick.Add(this, &VkGoldScreen::Continue);
  if (VkNavigableButton* b = _openChestButton.Get()) b->OnClick.Add(this, &VkGoldScreen::OpenChest);
  if (VkNavigableButton* b = _watchAdButton.Get()) b->OnClick.Add(this, &VkGoldScreen::WatchAd);
  if (Button* b = _tapButton.Get()) b->OnClick.Add(this, &VkGoldScreen::Skip);
  SetHitTesting(false);
}

// An open chest screen goes with the gold screen that opened it.
void VkGoldScreen::OnDestroy() {
  StopWaitingForReward();
  if (GameObject* chest = _chestGO.Get()) Destroy(chest);
}

void VkGoldScreen::SetHitTesting(bool pValue) {
  if (GraphicRaycaster* r = _graphicRaycaster.Get()) r->SetEnabled(pValue);
}

// The new screen goes under the owner's canvas when there is one. If the template lacks a gold
// screen, the object made from it is destroyed again and the caller gets null.
VkGoldScreen* VkGoldScreen::Create(const std::shared_ptr<Template>& pTemplate, const Component& pOwner) {
  Canvas* canvas = pOwner.GetComponentInParent<Canvas>();
  GameObject* made = pTemplate ? Instantiate(*pTemplate, canvas ? &canvas->GetTransform() : nullptr) : nullptr;
  VkGoldScreen* gold = made ? made->GetComponentInChildren<VkGoldScreen>(true) : nullptr;
  if (!gold) {
    if (made) Destroy(made);
    return nullptr;
  }
  made->SetActive(true);
  return gold;
}

void VkGoldScreen::Show(std::function<void()> pContinueCallback, int pGoldToAdd) {
  if (!_awoken) Awake();
  // Read before the gold is added: the count-up starts from this amount.
  _previousTotalGold = Purse();
  if (VkValueLocalizedInt* l = _goldWonLabel.Get()) l->SetValue(pGoldToAdd);
  _continueCallback = std::move(pContinueCallback);
  SetHitTesting(true);
  _isChestAvailable = false;
  SetShown(_openChestButton, false);
  VkIAdService* ads = VkServiceManager::Instance()->AdService();
  bool adReady = ads && ads->IsRewardVideoReady();
  SetShown(_watchAdButton, adReady);
  // With no video on offer it counts as already watched, so Continue reports no skipped video.
  if (!adReady) _hasWatchedAd = true;
  // Checked against the old total, so a purse that already covers the price offers the chest
  // before the count-up.
  CheckChest(_previousTotalGold);
  UpdateTotalGold(_previousTotalGold, false);
  BeginDisplay(pGoldToAdd);
}

void VkGoldScreen::BeginDisplay(int pGoldToAdd) {
  // A negative amount adds nothing and takes nothing away.
  pGoldToAdd = std::max(0, pGoldToAdd);
  UpdateBarLabel(_previousTotalGold);
  UpdateBar(_previousTotalGold);
  UpdateTotalGold(_previousTotalGold, false);
  // The purse holds the gold at once, and the file too, quietly: a quit during the count-up keeps
  // it. The count-up's end writes again, with its notification.
  if (VkGameSave* save = VkGameSave::Instance()) {
    // The sum is made in 64 bits so it cannot overflow before the cap applies. A purse 5 below the
    // maximum that wins 20 ends at the maximum.
    save->SetCoins(static_cast<int>(std::min<int64_t>(int64_t{save->Coins()} + pGoldToAdd, VkGameSave::MAX_COINS)));
    if (pGoldToAdd > 0) save->Save(false);
  }
  SetShown(_tapButton, true);
  _displayCoroutine.Start(DisplayAsync(pGoldToAdd));
}

Routine VkGoldScreen::DisplayAsync(int pGoldToAdd) {
  // Real time, so the delay still passes while game time is stopped.
  co_await WaitForSecondsRealtime(_displayDelay);
  if (AudioSource* s = _barSfx.Get()) {
    s->SetLoop(true);
    s->Play();
  }
  const int newTotal = Purse();
  // Each coin takes one step up to the step limit. With steps of 0.1 s and a limit of 20, 7 gold
  // take 0.7 s and 500 gold take 2 s.
  const double duration = static_cast<double>(_stepDuration) * std::min(_maxSteps, pGoldToAdd);
  double t = 0;
  double stepTimer = _stepDuration;
  int shown = 0;
  for (;;) {
    // Time alone does not end the count: the label must have shown the total as well. With 50 in
    // the purse and nothing to add, the duration is 0, but one step still has to pass to show 50.
    if (t >= duration && shown == newTotal) {
      EndDisplay(true);
      co_return;
    }
    float dt = Time::UnscaledDeltaTime();
    t += dt;
    stepTimer -= dt;
    // A zero duration counts as finished, which avoids dividing by zero. Halfway from 80 to 100,
    // the value is 90.
    double fraction = duration <= 0 ? 1 : std::clamp(t / duration, 0.0, 1.0);
    // The last step lands on the total exactly, whatever its size.
    double value = fraction >= 1 ? newTotal : _previousTotalGold + (newTotal - _previousTotalGold) * fraction;
    if (stepTimer <= 0) {
      // Adding the step, not restarting it, carries the overshoot on: a timer at -0.01 with steps
      // of 0.1 s goes to 0.09, so the steps keep their pace.
      stepTimer += _stepDuration;
      shown = fraction >= 1 ? newTotal : static_cast<int>(value);
      UpdateTotalGold(shown, true);
      // Uses the shown value, so the chest appears when the visible count reaches the price.
      CheckChest(shown);
      UpdateBarLabel(shown);
    }
    UpdateBar(value);
    co_await NextFrame();
  }
}

// Ending early loses no gold, because BeginDisplay already put it in the purse. Only the display
// jumps to the total.
void VkGoldScreen::EndDisplay(bool pAnimate) {
  _previousTotalGold = Purse();
  if (AudioSource* s = _barSfx.Get()) s->SetLoop(false);
  if (VkGameSave* save = VkGameSave::Instance()) save->Save(true);
  _displayCoroutine.Stop();
  UpdateState(pAnimate);
}

void VkGoldScreen::Skip() {
  if (IsCounting()) EndDisplay(true);
}

void VkGoldScreen::UpdateState(bool pAnimate) {
  SetShown(_tapButton, false);
  int purse = Purse();
  UpdateTotalGold(purse, pAnimate);
  CheckChest(purse);
  UpdateBarLabel(purse);
  UpdateBar(purse);
}

void VkGoldScreen::UpdateTotalGold(int pValue, bool pAnimate) {
  if (auto* l = _currentGoldLabel.Get()) l->UpdateText(VkGoldValueLabel::Text(pValue), pAnimate);
}

void VkGoldScreen::UpdateBar(double pGold) {
  // The lower bound of 1 guards against a price of zero. At a price of 100, 40 gold fill 0.4 of
  // the bar.
  if (Image* i = _chestProgression.Get()) i->FillAmount = static_cast<float>(pGold / std::max(1, ChestCost()));
}

void VkGoldScreen::UpdateBarLabel(int pGold) {
  if (Label* l = _chestProgressionLabel.Get()) l->SetText(VkFormat::Format(CHEST_PROGRESSION_TEXT, pGold, ChestCost()));
}

void VkGoldScreen::CheckChest(int pGold) {
  // The flag makes the offer and its sound happen once, until opening or leaving a chest clears
  // it.
  if (_isChestAvailable || pGold < ChestCost()) return;
  _isChestAvailable = true;
  SetShown(_openChestButton, true);
  if (AudioSource* s = _chestSfx.Get()) s->Play();
}

void VkGoldScreen::OpenChest() {
  if (_chestGO) return;
  // A chest bought during the count-up: the count-up ends first, so nothing shows a purse the
  // chest has already spent, and a purse below the price buys nothing.
  if (IsCounting()) EndDisplay(false);
  if (Purse() < ChestCost()) {
    // Clearing the flag lets CheckChest offer the chest again once the purse covers the price.
    _isChestAvailable = false;
    SetShown(_openChestButton, false);
    return;
  }
  SetHitTesting(false);
  GameObject* made = _chestScreenPrefab ? Instantiate(*_chestScreenPrefab) : nullptr;
  VkChestScreen* chest = made ? made->GetComponentInChildren<VkChestScreen>(true) : nullptr;
  if (!chest) {
    Log::Error("VkGoldScreen: no chest screen template");
    if (made) Destroy(made);
    // Without this the screen would stay on display and take no more input.
    SetHitTesting(true);
    return;
  }
  _chestGO = Ref<GameObject>(made);
  chest->Show([self = Ref<VkGoldScreen>(this)] {
    if (VkGoldScreen* s = self.Get()) s->GetBackFromChest();
  });
}

void VkGoldScreen::GetBackFromChest() {
  SetShown(_openChestButton, false);
  // Cleared before UpdateState, whose CheckChest then decides afresh: with 150 left at a price of
  // 100, the button comes straight back.
  _isChestAvailable = false;
  SetHitTesting(true);
  if (GameObject* g = _chestGO.Get()) Destroy(g);
  _chestGO.Reset();
  UpdateState(false);
}

void VkGoldScreen::WatchAd() {
  if (_isWaitingForReward || _hasWatchedAd) return;
  SetHitTesting(false);
  if (VkNavigableButton* b = _watchAdButton.Get()) b->SetInteractable(false);
  VkIAdService* ads = VkServiceManager::Instance()->AdService();
  if (!ads) {
    // Handled like a failed video, so input returns and the button goes.
    HandleRewardGranted(false, 0);
    return;
  }
  // The flag and the handler are set before the video starts, so a report that arrives during the
  // call is not missed.
  _isWaitingForReward = true;
  ads->OnRewardGranted.Add(this, &VkGoldScreen::HandleRewardGranted);
  // A video that never reports counts as failed after a while, so the screen comes back.
  _rewardTimeoutCoroutine.Start(RewardTimeoutAsync());
  ads->ShowRewardedVideoAd();
  Analytics::AdStart(AnalyticsAdType::Rewarded, AdClient::Get().Network());
}

Routine VkGoldScreen::RewardTimeoutAsync() {
  co_await WaitForSecondsRealtime(_rewardTimeout);
  if (_isWaitingForReward) {
    Log::Warning("VkGoldScreen: the rewarded video never reported; no bonus");
    HandleRewardGranted(false, 0);
  }
}

// Also called when no video is pending, from Continue and OnDestroy.
void VkGoldScreen::StopWaitingForReward() {
  _isWaitingForReward = false;
  if (VkIAdService* ads = VkServiceManager::Instance()->AdService())
    ads->OnRewardGranted.Remove(this, &VkGoldScreen::HandleRewardGranted);
  _rewardTimeoutCoroutine.Stop();
}

void VkGoldScreen::HandleRewardGranted(bool pSuccess, int pAmount) {
  // One answer per video: a late or repeated report gives nothing more.
  if (_hasWatchedAd) return;
  StopWaitingForReward();
  SetHitTesting(true);
  _hasWatchedAd = true;
  SetShown(_watchAdButton, false);
  // A failed video still uses up the offer, but adds no gold.
  if (!pSuccess || pAmount <= 0) return;
  if (VkValueLocalizedInt* l = _goldWonLabel.Get()) l->SetValue(pAmount);
  SetShown(_tapButton, true);
  // The bonus runs a new count-up from the current purse: 120 with a bonus of 50 counts from 120
  // to 170.
  _previousTotalGold = Purse();
  BeginDisplay(pAmount);
}

void VkGoldScreen::Continue() {
  if (_hasContinued) return;
  _hasContinued = true;
  // Only a video that was offered and not taken is reported as skipped. Marking it watched
  // afterwards makes a later report count for nothing.
  if (!_hasWatchedAd) Analytics::AdSkip(AnalyticsAdType::Rewarded, AdClient::Get().Network());
  _hasWatchedAd = true;
  StopWaitingForReward();
  SetHitTesting(false);
  // Called through a copy, so the function stays alive even if the callback destroys this screen.
  if (std::function<void()> callback = _continueCallback) callback();
}

VK_REGISTER_TYPE(VkGoldValueLabel);
VK_REGISTER_TYPE(VkGoldReadout);
VK_REGISTER_TYPE(VkGoldScreen);
