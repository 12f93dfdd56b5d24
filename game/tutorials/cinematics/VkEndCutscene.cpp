/*
 * Plays the story's ending. Start sets off the timeline and the display routine side by side; the
 * routine waits, dims the screen, scrolls the credits and calls End. A confirmed Skip reaches the
 * same End, and _canEnd lets only the first arrival through. The credits can be measured and moved
 * only after Awake has cached the label's transform. The display runs on real time, while the skip
 * hint counts scaled seconds.
 */
#include "game/tutorials/cinematics/VkEndCutscene.h"

#include <algorithm>

#include "game/core/flow/VkGameManager.h"
#include "game/core/saves/VkGameSave.h"
#include "game/core/services/VkServiceManager.h"
#include "platform/core/Methods.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/render/Renderer.h"

void VkEndCutscene::Awake() {
  _hint.Init(_skipLabel.Get());
  if (Label* l = _creditsLabel.Get()) {
    _textTransform = Ref<RectTransform>(RectTransform::Of(l->GetGameObject()));
    l->GetGameObject()->SetActive(false);
  }
  if (CanvasGroup* g = _dimScreen.Get()) g->Alpha = 0;
  // Only a player who has watched the end once can skip it.
  VkGameSave* save = VkGameSave::Instance();
  // A missing save counts as an ending not yet watched.
  if (GraphicRaycaster* r = _graphicRaycaster.Get()) r->SetEnabled(save && save->HasWatchedEnd());
  if (Button* b = _skipButton.Get()) b->OnClick.Add(this, &VkEndCutscene::Skip);
}

void VkEndCutscene::Start() {
  if (TimelinePlayer* p = _director.Get()) p->Play();
  _display.Start(DisplayAsync());
}

float VkEndCutscene::CreditsHeight() const {
  RectTransform* canvas = _canvasTransform.Get();
  if (canvas)
    if (Canvas* c = canvas->GetGameObject()->GetComponent<Canvas>())
      c->FitToScreen(Renderer::Width(), Renderer::Height());
  float h = canvas ? canvas->Size().y : 0;
  return h + (_textTransform ? _textTransform->Size().y : 0);
}

void VkEndCutscene::PlaceCredits(float pY) {
  if (RectTransform* t = _textTransform.Get()) t->AnchoredPosition = {0, pY};
}

Routine VkEndCutscene::DisplayAsync() {
  co_await WaitForSecondsRealtime(_timeBeforeCredits);
  // The time left counts down: with a fade of 2 s, 0.5 s left gives an alpha of 0.75. A fade of 0
  // skips the loop, and with it the division.
  for (float t = _fadeDuration; t > 0; t -= Time::UnscaledDeltaTime()) {
    if (CanvasGroup* g = _dimScreen.Get()) g->Alpha = 1 - t / _fadeDuration;
    co_await NextFrame();
  }
  // The loop ends without drawing its last value, so full dimming is set here.
  if (CanvasGroup* g = _dimScreen.Get()) g->Alpha = 1;
  if (Label* l = _creditsLabel.Get()) {
    l->SetText(MorvinEngine::UI::MnLocalization::Instance()->Translate(_credits));
    l->GetGameObject()->SetActive(true);
    // The label takes the height of its text, wrapped to its width.
    if (RectTransform* t = _textTransform.Get()) t->SizeDelta.y = std::max(t->SizeDelta.y, l->PreferredSize().y);
  }
  PlaceCredits(0);
  co_await NextFrame();
  // Measured after the text is set and the label sized, since the label's height is part of the
  // distance.
  float height = CreditsHeight();
  // Credits that cannot move would never end, and a first viewer cannot skip them.
  if (_creditSpeed > 0)
    for (float y = 0; y < height; y += Time::UnscaledDeltaTime() * _creditSpeed) {
      PlaceCredits(y);
      co_await NextFrame();
    }
  // The last step of the loop usually stops short of the full distance; this places the credits
  // exactly there.
  PlaceCredits(height);
  End();
}

void VkEndCutscene::Skip() {
  if (!_hint.Tap(_showSkipDuration)) return;
  // The display routine is left running; should it get to End later, _canEnd turns it away.
  if (TimelinePlayer* p = _director.Get()) p->Stop();
  End();
}

void VkEndCutscene::End() {
  if (!_canEnd) return;
  // Cleared before the calls below, so an End arriving during them does nothing.
  _canEnd = false;
  if (GraphicRaycaster* r = _graphicRaycaster.Get()) r->SetEnabled(false);
  if (auto* music = _backgroundMusic.Get())
    if (auto* faded = music->Faded()) faded->Animate(0.0f, false, nullptr);
  if (VkIAchievements* a = VkServiceManager::Instance()->Achievements())
    a->SetStatValue(E_Achievements::FinishStory, 1);
  if (VkGameSave* save = VkGameSave::Instance()) {
    // The flag goes in before Save so that it is part of what gets saved. A skipped ending passes
    // here as well.
    save->SetHasWatchedEnd(true);
    save->Save(true);
  }
  VkGameManager::Instance()->GoBackToMenu();
}

VK_REGISTER_TYPE(VkEndCutscene);
VK_REGISTER_METHOD(VkEndCutscene, Skip);
VK_REGISTER_METHOD(VkEndCutscene, End);
