#pragma once
// Characters speak through labels that type their text one character at a time, with a speech
// blip per step: a speech bubble tapped to complete and then to go on, a speech label that a
// cinematic's animation drives, and a timeline dialogue that hides itself a while after its last
// character. A custom timeline track shows a scene's dialogues at its clips.
#include <span>
#include <string>
#include <vector>

#include "engine/design/MnCoroutine.h"
#include "engine/ui/MnLocalization.h"
#include "platform/core/Event.h"
#include "platform/timeline/Playable.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"

// What the three typewriters share: the typing of already translated text. Rich-text tags come
// whole, in one step; at most one step is typed per frame, `_step` real seconds apart.
class VkTypewriter : public Component {
 public:
  float _step = 1;
  Ref<Label> _speetchLabel;
  std::string _fullText;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Step", &VkTypewriter::_step, {0, 10});
    f.Field("SpeetchLabel", &VkTypewriter::_speetchLabel);
  }

  // Starts typing the text, replacing any text being typed; nothing while the object is off.
  void DisplayText(const std::string& pText);
  bool IsTyping() const { return _typing.IsRunning(); }

  // Where the step that starts at pIndex ends (one past its last character): a whole "<...>" tag,
  // else one character. A "<" that no ">" closes is a plain character.
  static size_t StepEnd(const std::string& pText, size_t pIndex);

 protected:
  virtual void BeforeTyping() {}
  // What follows the last character, in the typing routine.
  virtual Routine AfterTyping();
  void ShowFullText();
  MorvinEngine::Design::MnCoroutine _typing{this};

 private:
  Routine TypeAsync();
};

class VkSpeechBubble : public VkTypewriter, public IPointerDownHandler {
 public:
  Ref<Image> _waitForInputImage;  // optional: blinks once the text is complete
  float _waitFrequency = 1;

  template <typename F> static void Describe(F& f) {
    VkTypewriter::Describe(f);
    f.Field("WaitForInputImage", &VkSpeechBubble::_waitForInputImage);
    f.Field("WaitFrequency", &VkSpeechBubble::_waitFrequency, {0.01, 10});
  }

  // A tap once the text is complete.
  Event<> OnSkip;

  // A tap: completes the text being typed, else goes on.
  void OnPress();
  void OnPointerDown(PointerEventData& e) override;
  bool IsMarkerBlinking() const { return _marker.IsRunning(); }

 protected:
  void BeforeTyping() override;
  Routine AfterTyping() override;

 private:
  void ShowMarker(bool pShow);
  void StartMarker();
  Routine MarkerAsync();
  MorvinEngine::Design::MnCoroutine _marker{this};
};

class VkDialogueSpeech : public VkTypewriter {
 public:
  template <typename F> static void Describe(F& f) { VkTypewriter::Describe(f); }
};

class VkTimelineDialogue : public VkTypewriter {
 public:
  float _timeToWait = 2;

  template <typename F> static void Describe(F& f) {
    VkTypewriter::Describe(f);
    f.Field("TimeToWait", &VkTimelineDialogue::_timeToWait, {0, 60});
  }

 protected:
  Routine AfterTyping() override;
};

// Speaks its keys in order, one per call of the cinematic's animation; the last key through its
// own speech.
class VkCinematicDialogue : public Component {
 public:
  std::vector<std::string> _keys;
  Ref<VkDialogueSpeech> _speech;
  Ref<VkDialogueSpeech> _lastSpeech;
  int _dialogueIndex = 0;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Keys", &VkCinematicDialogue::_keys, &MorvinEngine::UI::MnLocalization::CheckKeys);
    f.Field("Speech", &VkCinematicDialogue::_speech);
    f.Field("LastSpeech", &VkCinematicDialogue::_lastSpeech);
  }

  void PlayNextDialogue();
};

struct VkDialogue {
  std::string _key;
  Ref<VkTimelineDialogue> _dialogue;

  template <typename F> static void Describe(F& f) {
    f.Field("Key", &VkDialogue::_key, &MorvinEngine::UI::MnLocalization::CheckKey);
    f.Field("Dialogue", &VkDialogue::_dialogue);
  }
  // Switches the dialogue on and types the key's text.
  void Show() const;
};

class VkDialogueDirector : public Component {
 public:
  std::vector<VkDialogue> _dialogues;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Dialogues", &VkDialogueDirector::_dialogues);
  }
  void Show(int pIndex);
};

// The dialogue track: a clip's behaviour names a dialogue of a director; the track's mixer shows
// it each time its clip becomes fully weighted.
class VkDialoguePlayableBehaviour : public PlayableBehaviour {
 public:
  int _dialogueIndex = 0;
  Ref<VkDialogueDirector> DialogueDirector;
  bool HasStartedDialogue = false;

  template <typename F> static void Describe(F& f) {
    f.Field("DialogueIndex", &VkDialoguePlayableBehaviour::_dialogueIndex, {0, 1000});
    f.Field("DialogueDirector", &VkDialoguePlayableBehaviour::DialogueDirector);
  }
  int DialogueIndex() const { return _dialogueIndex; }
};

class VkDialoguePlayableMixerBehaviour : public PlayableMixerBehaviour {
 public:
  void ProcessMixer(std::span<const MixerInput> pInputs, const PlayableFrame& pFrame) override;
};

// Marks a dialogue popup of a scene; it has no behaviour.
class VkDialogPopup : public Component {};
