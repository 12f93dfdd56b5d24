/*
 * Runs the round intro from the loading screen to the start of play. Show fills the texts through
 * the subclass's DisplayInfo and switches the screen on while game inputs are off. The
 * level-loaded event then starts ShowAsync, which brings in the panel and finally opens the
 * raycaster for the start button. That button leads to LaunchGame, which hides the screen and runs
 * the hide handlers.
 */
#include "game/menus/screens/VkIntroScreen.h"

#include "engine/ui/MnLocalization.h"
#include "game/core/flow/VkGameManager.h"
#include "game/levels/VkEndlessLevelData.h"
#include "game/versus/VkMultiHelper.h"
#include "platform/core/Reflect.h"

using MorvinEngine::UI::MnLocalization;

namespace {
void SetText(const Ref<Label>& pLabel, const std::string& pKey) {
  if (Label* l = pLabel.Get()) l->SetText(MnLocalization::Instance()->Translate(pKey));
}
}  // namespace

// ---------------------------------------------------------------- base

void VkIntroScreenBase::Awake() {
  if (VkLoadingScreenManager* m = VkLoadingScreenManager::Instance()) {
    m->OnLevelLoaded.Add(this, &VkIntroScreenBase::HandleLevelLoaded);
    _loadingScreen = Ref<VkLoadingScreenManager>(m);
  }
  if (Button* b = _startButton.Get()) b->OnClick.Add(this, &VkIntroScreenBase::LaunchGame);
  SetHitTesting(false);
  if (Animator* a = _panelAnimator.Get()) a->GetGameObject()->SetActive(false);
}

void VkIntroScreenBase::OnDestroy() { StopListening(); }

// Runs on the level-loaded event and again on destroy. Resetting the reference makes the second
// call do nothing.
void VkIntroScreenBase::StopListening() {
  if (VkLoadingScreenManager* m = _loadingScreen.Get())
    m->OnLevelLoaded.Remove(this, &VkIntroScreenBase::HandleLevelLoaded);
  _loadingScreen.Reset();
}

void VkIntroScreenBase::AddOnHide(std::function<void()> pHandler) {
  if (!pHandler) return;
  if (!_onHide) {
    _onHide = std::move(pHandler);
    return;
  }
  // Each addition wraps the chain so far: adding A, B and C gives ((A, B), C), which still runs A,
  // B, C. Neither part can be empty, because both were checked above.
  _onHide = [first = std::move(_onHide), second = std::move(pHandler)] {
    first();
    second();
  };
}

void VkIntroScreenBase::Show() {
  VkGameManager* gm = VkGameManager::Instance();
  gm->IsInGame = false;
  gm->EnableInputs(false);
  DisplayInfo();
  GetGameObject()->SetActive(true);
}

void VkIntroScreenBase::LaunchGame() {
  SetHitTesting(false);
  GetGameObject()->SetActive(false);
  // A copy: a handler may set new ones for the next showing.
  std::function<void()> onHide = _onHide;
  // The handlers stay stored after the call, so they run again at the next launch unless SetOnHide
  // replaces them.
  if (onHide) onHide();
}

void VkIntroScreenBase::HandleLevelLoaded() {
  // Unsubscribing first makes this a one-time event: a later level load does not bring the panel
  // in again.
  StopListening();
  StartRoutine(ShowAsync());
}

Routine VkIntroScreenBase::ShowAsync() {
  GameObject* panel = _panelAnimator ? _panelAnimator->GetGameObject() : nullptr;
  Ref<GameObject> panelRef(panel);
  if (panel) panel->SetActive(false);
  // The wait is in real time. The panel may be destroyed meanwhile, so it is looked up again
  // through its reference afterwards.
  co_await WaitForSecondsRealtime(_panelShowDelay);
  if (GameObject* p = panelRef.Get()) p->SetActive(true);
  if (AudioSource* s = _sfx.Get()) s->Play();
  if (Animator* a = _panelAnimator.Get()) a->SetTrigger(TRIGGER_SHOW);
  // Last, so that the start button cannot be clicked before the panel is there.
  SetHitTesting(true);
}

void VkIntroScreenBase::SetHitTesting(bool pValue) {
  if (GraphicRaycaster* r = _graphicRaycaster.Get()) r->SetEnabled(pValue);
}

// ---------------------------------------------------------------- versus

void VkMultiIntroScreen::DisplayInfo() {
  if (const VkMultiplayerDataPtr& mode = VkMultiHelper::RoundOptions().GameMode) {
    SetText(_gameModeLabel, mode->KeyName());
    SetText(_gameModeDesription, mode->KeyDescription());
  }
  // Without a parent the flag stays false, but FitAsync also ends at once in that case and never
  // waits for it.
  if (!_parent) return;
  for (auto& g : _gameObjectsToActivate)
    if (GameObject* o = g.Get()) o->SetActive(true);
  _hasDisplayedInfo = true;
}

void VkMultiIntroScreen::Start() { StartRoutine(FitAsync()); }

// The panel takes the height of its laid-out text block once that block has grown to a real size.
Routine VkMultiIntroScreen::FitAsync() {
  if (!_parent || !_fitRect) co_return;
  // A height under 100 counts as not laid out yet. Once the block measures 240 with a _diff of 40,
  // the parent becomes 280 high. The rect is checked again after each frame because it can go away
  // during the wait.
  while (!_hasDisplayedInfo || _fitRect->SizeDelta.y < 100) {
    co_await NextFrame();
    if (!_fitRect) co_return;
  }
  if (RectTransform* p = _parent.Get()) p->SizeDelta.y = _fitRect->SizeDelta.y + _diff;
}

// ---------------------------------------------------------------- story levels

void VkCoopIntroScreen::DisplayInfo() {
  if (const std::shared_ptr<VkEndlessLevelData>& level = VkGameManager::Instance()->EndlessLevelData) {
    SetText(_gameModeLabel, level->NameKey());
    SetText(_gameModeDesription, level->DescriptionKey());
  }
}

VK_REGISTER_TYPE(VkMultiIntroScreen);
VK_REGISTER_TYPE(VkCoopIntroScreen);
