/*
 * Shows the closing menu of a level or match and acts on its two buttons. The raycaster's enabled
 * state doubles as the guard: ShowPanel turns it on, and the first accepted press turns it off, so
 * later presses are ignored until the panel is shown again. A versus retry resets the match and
 * then either opens the vote or launches the stored game logic; LaunchNextRound makes a similar
 * choice between two rounds.
 */
#include "game/menus/screens/VkOutroMenus.h"

#include "game/core/audio/VkMusicManager.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/flow/VkLoadingScreenManager.h"
#include "game/menus/data/VkClashdomeData.h"
#include "game/menus/screens/VkIntroScreen.h"
#include "game/menus/screens/VkVotePanel.h"
#include "game/versus/VkMultiHelper.h"
#include "game/versus/VkRoundOptionsProviders.h"
#include "game/menus/screens/VkScreenInput.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

void VkOutroMenuBase::Start() { SetUp(); }

// The first frame's set-up; a ShowPanel in the frame the menu is made runs it first.
void VkOutroMenuBase::SetUp() {
  // Set-up ends by hiding the menu, so it must run only once: a Start that came after ShowPanel
  // would otherwise hide the panel just shown.
  if (_isSetUp) return;
  _isSetUp = true;
  SetHitTesting(false);
  if (VkNavigableButton* b = _retryButton.Get()) b->OnClick.Add(this, [this] { Retry(); });
  if (VkNavigableButton* b = _quitButton.Get()) b->OnClick.Add(this, &VkOutroMenuBase::Quit);
  GetGameObject()->SetActive(false);
}

void VkOutroMenuBase::SetHitTesting(bool pValue) { VkSetHitTesting(_graphicRaycaster, this, pValue); }

// Reads false when no raycaster is found, and then neither Quit nor the retry overrides do
// anything.
bool VkOutroMenuBase::IsInputOn() const {
  GraphicRaycaster* r = VkPanelRaycaster(_graphicRaycaster, this);
  return r && r->Enabled();
}

void VkOutroMenuBase::ShowPanel() {
  SetUp();
  GetGameObject()->SetActive(true);
  if (AudioSource* s = _panelAppearSfx.Get()) s->Play();
  if (Animator* a = _panelAnimator.Get()) a->SetTrigger(VkIntroScreenBase::TRIGGER_SHOW);
  SetHitTesting(true);
}

// Only closes the input. Overrides must test IsInputOn before calling this, since it reads false
// afterwards.
void VkOutroMenuBase::Retry() { SetHitTesting(false); }

void VkOutroMenuBase::Quit() {
  if (!IsInputOn()) return;
  SetHitTesting(false);
  VkGameManager::Instance()->GoBackToMenu();
}

void VkCoopOutroMenu::Retry() {
  if (!IsInputOn()) return;
  VkOutroMenuBase::Retry();
  VkGameManager::Instance()->Retry();
}

void VkMultiOutroMenu::Retry() {
  if (!IsInputOn()) return;
  VkOutroMenuBase::Retry();
  VkMultiHelper::Rematch();
  // The music may still be paused from the match that ended.
  if (VkMusicManager* m = VkMusicManager::Instance()) m->UnPause();
  if (auto* vote = dynamic_cast<VkBattleRoundOptionsProvider*>(VkMultiHelper::RoundProvider.get())) {
    // A clashdome without a first mode votes before its first round, as at the first launch.
    if ((!vote->Data() || vote->Data()->FirstGameModeToLaunch < 0) && OpenVote(_votePrefab, this)) return;
    // Reached when the first mode is fixed, for instance 0 or 2, and also when a vote was wanted
    // but could not be opened.
    vote->SetFirstMatch();
  }
  VkGameManager* gm = VkGameManager::Instance();
  gm->LaunchMulti(gm->GameLogicPrefab);
}

// A false result tells the caller to launch the round itself, so a missing prefab or loading
// screen does not stop the match.
bool VkMultiOutroMenu::OpenVote(const std::shared_ptr<Template>& pVotePrefab, VkIDeactivable* pDeactivable) {
  VkLoadingScreenManager* loading = VkLoadingScreenManager::Instance();
  if (!pVotePrefab || !loading) {
    Log::Warning("VkMultiOutroMenu: no vote screen; the round is drawn by the provider");
    return false;
  }
  loading->InstantiateVotePrefab<VkVotePanel>(pVotePrefab, pDeactivable);
  return true;
}

// Hides the object in _menuGO, which need not be the one this component sits on.
void VkMultiOutroMenu::Deactivate() {
  if (GameObject* g = _menuGO.Get()) g->SetActive(false);
}

void VkMultiOutroMenu::LaunchNextRound(const std::shared_ptr<Template>& pVotePrefab, VkIDeactivable* pDeactivable) {
  // The vote opens only if a provider exists, asks for one, and the vote screen can be made;
  // failing any of these, the round launches directly.
  if (VkMultiHelper::RoundProvider && VkMultiHelper::RoundProvider->NeedVote() && OpenVote(pVotePrefab, pDeactivable))
    return;
  VkGameManager* gm = VkGameManager::Instance();
  gm->LaunchMulti(gm->GameLogicPrefab);
}

VK_REGISTER_TYPE(VkMultiOutroMenu);
VK_REGISTER_TYPE(VkCoopOutroMenu);
