/*
 * Types dialogue text into labels and decides what happens once it is complete. The typing routine
 * calls BeforeTyping and AfterTyping around its loop; the bubble uses them for its blinking
 * marker, the timeline dialogue to hide itself. Text is translated by the cinematic dialogue or by
 * a director's entry before it reaches DisplayText. The timeline mixer goes through the director's
 * Show, so events and clips share one path.
 */
#include "game/tutorials/cinematics/VkDialogue.h"

#include "game/core/audio/VkMusicManager.h"
#include "platform/core/Methods.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"

using MorvinEngine::UI::MnLocalization;

// ---------------------------------------------------------------- typing

size_t VkTypewriter::StepEnd(const std::string& pText, size_t pIndex) {
  // For "a<b>c" the successive ends are 1, 4 and 5: the tag from 1 to 3 is taken whole, so the
  // label is never given half a tag. An index past the text gives its size, which keeps the substr
  // in TypeAsync in range.
  if (pIndex >= pText.size()) return pText.size();
  if (pText[pIndex] == '<') {
    size_t close = pText.find('>', pIndex + 1);
    if (close != std::string::npos) return close + 1;
  }
  return pIndex + 1;
}

void VkTypewriter::DisplayText(const std::string& pText) {
  // Stored before the routine starts, because both TypeAsync and ShowFullText read it.
  _fullText = pText;
  _typing.Start(TypeAsync());
}

void VkTypewriter::ShowFullText() {
  if (Label* l = _speetchLabel.Get()) l->SetText(_fullText);
}

Routine VkTypewriter::AfterTyping() { co_return; }

Routine VkTypewriter::TypeAsync() {
  BeforeTyping();
  Label* label = _speetchLabel.Get();
  if (label) label->SetText("");
  // The loop keeps an index into the text across frames, so it works on its own copy and a later
  // change of _fullText cannot shift it.
  const std::string text = _fullText;
  size_t i = 0;
  float timer = 0;
  while (i < text.size()) {
    if (timer <= 0) {
      if (VkMusicManager* m = VkMusicManager::Instance()) m->PlayUISpeech();
      // The timer restarts in full, without carrying over any overrun: with a step of 1 and frames
      // of 0.4 s, steps come 1.2 s apart. It began at 0, so the first step is typed at once.
      timer = _step;
      i = StepEnd(text, i);
      // Fetched again at each step, since the label may have gone while the routine waited.
      if ((label = _speetchLabel.Get())) label->SetText(text.substr(0, i));
    } else {
      timer -= Time::UnscaledDeltaTime();
      co_await NextFrame();
    }
  }
  // Awaited here, so typing counts as running until the hook is done too; for a timeline dialogue
  // that includes its closing wait.
  co_await AfterTyping();
}

// ---------------------------------------------------------------- speech bubble

void VkSpeechBubble::ShowMarker(bool pShow) {
  if (Image* i = _waitForInputImage.Get()) i->GetGameObject()->SetActive(pShow);
}

void VkSpeechBubble::BeforeTyping() {
  if (_waitForInputImage) ShowMarker(false);
}

Routine VkSpeechBubble::AfterTyping() {
  if (_waitForInputImage) StartMarker();
  co_return;
}

void VkSpeechBubble::StartMarker() { _marker.Start(MarkerAsync()); }

Routine VkSpeechBubble::MarkerAsync() {
  ShowMarker(true);
  float t = _waitFrequency;
  while (true) {
    if (t <= 0) {
      if (Image* i = _waitForInputImage.Get()) ShowMarker(!i->GetGameObject()->ActiveSelf());
      // The marker stays on for one whole period before its first toggle: at 1 it is on for about
      // a second, then off for about a second, in real time.
      t = _waitFrequency;
    }
    t -= Time::UnscaledDeltaTime();
    co_await NextFrame();
  }
}

void VkSpeechBubble::OnPointerDown(PointerEventData&) { OnPress(); }

void VkSpeechBubble::OnPress() {
  if (_typing.IsRunning()) {
    // Stopping the routine also skips its AfterTyping, so the marker has to be started here
    // instead.
    _typing.Stop();
    ShowFullText();
    if (_waitForInputImage && !IsMarkerBlinking()) StartMarker();
    return;
  }
  if (_waitForInputImage) ShowMarker(false);
  _marker.Stop();
  // Invoked last, so a listener that types the next text starts with the marker hidden and its
  // blinking stopped.
  OnSkip.Invoke();
}

// ---------------------------------------------------------------- timeline dialogue

Routine VkTimelineDialogue::AfterTyping() {
  // This wait runs on scaled time, unlike the typing before it.
  co_await WaitForSeconds(_timeToWait);
  GetGameObject()->SetActive(false);
}

// ---------------------------------------------------------------- cinematic dialogue

void VkCinematicDialogue::PlayNextDialogue() {
  if (_dialogueIndex < 0 || static_cast<size_t>(_dialogueIndex) >= _keys.size()) {
    Log::Warning("VkCinematicDialogue on " + GetGameObject()->Path() + ": no key left to speak");
    return;
  }
  // With three keys, indices 0 and 1 go to _speech and 2 to _lastSpeech; a single key goes
  // straight to _lastSpeech.
  bool last = static_cast<size_t>(_dialogueIndex) + 1 == _keys.size();
  VkDialogueSpeech* speech = last ? _lastSpeech.Get() : _speech.Get();
  if (speech) speech->DisplayText(MnLocalization::Instance()->Translate(_keys[_dialogueIndex]));
  // Advances even when the speech is missing, so later events still get their own keys.
  ++_dialogueIndex;
}

void VkDialogue::Show() const {
  VkTimelineDialogue* d = _dialogue.Get();
  if (!d) return;
  // The object must be on before DisplayText, which types nothing while it is off; a finished
  // dialogue has switched itself off.
  d->GetGameObject()->SetActive(true);
  d->DisplayText(MnLocalization::Instance()->Translate(_key));
}

void VkDialogueDirector::Show(int pIndex) {
  if (pIndex < 0 || static_cast<size_t>(pIndex) >= _dialogues.size()) {
    Log::Warning("VkDialogueDirector on " + GetGameObject()->Path() + ": no dialogue " + std::to_string(pIndex));
    return;
  }
  _dialogues[pIndex].Show();
}

void VkDialoguePlayableMixerBehaviour::ProcessMixer(std::span<const MixerInput> pInputs, const PlayableFrame&) {
  for (const MixerInput& input : pInputs) {
    auto* b = dynamic_cast<VkDialoguePlayableBehaviour*>(input.behaviour);
    if (!b) continue;
    if (input.weight != 1) {
      // Anything short of full weight re-arms the clip: weights of 0.5, 1, 1, 0.5, 1 show the
      // dialogue twice, at the first 1 and at the last.
      b->HasStartedDialogue = false;
    } else if (VkDialogueDirector* d = b->DialogueDirector.Get(); d && !b->HasStartedDialogue) {
      d->Show(b->DialogueIndex());
      // Set only after a director was found, so a clip without one tries again on the next frame.
      b->HasStartedDialogue = true;
    }
  }
}

VK_REGISTER_TYPE(VkSpeechBubble);
VK_REGISTER_METHOD(VkSpeechBubble, OnPress);
VK_REGISTER_TYPE(VkDialogueSpeech);
VK_REGISTER_TYPE(VkTimelineDialogue);
VK_REGISTER_TYPE(VkCinematicDialogue);
VK_REGISTER_METHOD(VkCinematicDialogue, PlayNextDialogue);
VK_REGISTER_TYPE(VkDialogueDirector);
VK_REGISTER_METHOD(VkDialogueDirector, Show);
VK_REGISTER_TYPE(VkDialogPopup);
VK_REGISTER_PLAYABLE(VkDialoguePlayableBehaviour);
VK_REGISTER_PLAYABLE(VkDialoguePlayableMixerBehaviour);
