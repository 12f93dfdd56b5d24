/*
 * Drives the panel as a small state machine. Show resets the flags, compares the stored version
 * with the newest and either closes at once or starts paging. Each button press goes through
 * Continue to NextVersion, which walks the entries of a version, then the next versions, then the
 * closing message, and at last calls Close. Two indexes keep the place between presses. Close
 * hides the panel, runs the callback and then writes the save if paging had started.
 */
#include "game/core/whatsnew/VkGameVersionPanel.h"

#include "engine/ui/MnLocalization.h"
#include "game/core/saves/VkGameSave.h"
#include "game/core/audio/VkMusicManager.h"
#include "platform/core/Reflect.h"
#include "platform/core/Engine.h"

namespace {
// The flag is static and outlives the panel, so a reset has to clear it explicitly.
const WorldReset::On kReset([] { VkGameVersionPanel::HasBeenSeen = false; });
}  // namespace

using MorvinEngine::UI::MnLocalization;

void VkGameVersionPanel::Awake() {
  if (VkNavigableButton* b = _continueButton.Get()) b->OnClick.Add(this, &VkGameVersionPanel::Continue);
  SetInput(false);
}

void VkGameVersionPanel::OnDestroy() {
  if (VkNavigableButton* b = _continueButton.Get()) b->OnClick.Remove(this, &VkGameVersionPanel::Continue);
}

void VkGameVersionPanel::SetInput(bool pValue) {
  if (GraphicRaycaster* r = _graphicRaycaster.Get()) r->SetEnabled(pValue);
}

// Gives -1 for an unknown version or when no data is set; of equal names the first wins.
int VkGameVersionPanel::GetVersionIndex(const std::string& pVersion) const {
  if (!_gameVersionData) return -1;
  const auto& versions = _gameVersionData->Versions();
  for (size_t i = 0; i < versions.size(); ++i)
    if (versions[i].Version() == pVersion) return static_cast<int>(i);
  return -1;
}

void VkGameVersionPanel::Show(std::function<void()> pCallback, std::shared_ptr<VkGameVersionData> pGameVersionData,
                              bool pIsFirstLaunch) {
  _hasShown = false;
  _needSave = false;
  _isLastMessage = false;
  _isClosed = false;
  _callback = std::move(pCallback);
  SetInput(true);
  _gameVersionData = std::move(pGameVersionData);

  std::string newest = _gameVersionData ? _gameVersionData->NewestVersion() : std::string();
  VkGameSave* save = VkGameSave::Instance();
  // Read before the next line overwrites it: the comparison and the starting index both need the
  // old value.
  std::optional<std::string> stored = save ? save->GameVersion() : std::nullopt;
  if (save) save->SetGameVersion(newest);

  if (stored == newest || pIsFirstLaunch || !_gameVersionData) {
    Close();
    return;
  }
  // A stored version missing from the list gives 0: everything is shown.
  _currentVersionIndex = !stored || stored->empty() ? -1 : GetVersionIndex(*stored) + 1;
  _currentLogIndex = 0;
  _needSave = true;
  NextVersion();
}

void VkGameVersionPanel::Continue() {
  if (_isClosed) return;
  if (VkMusicManager* m = VkMusicManager::Instance()) m->PlayUIButton();
  NextVersion();
}

void VkGameVersionPanel::NextVersion() {
  if (_isLastMessage) {
    Close();
    return;
  }
  const auto& versions = _gameVersionData->Versions();
  // With the first of three versions stored, the walk starts at index 1. A save with no stored
  // version starts at -1, skips the loop and closes below.
  while (_currentVersionIndex >= 0 && _currentVersionIndex < static_cast<int>(versions.size())) {
    const auto& logs = versions[_currentVersionIndex].Logs();
    if (_currentLogIndex < static_cast<int>(logs.size())) {
      SetTexts(logs[_currentLogIndex].Title(), logs[_currentLogIndex].Message());
      ++_currentLogIndex;
      // The show animation and sound belong to the first page; later pages only replace the texts.
      if (!_hasShown) {
        if (Animator* a = _panelAnimator.Get()) {
          a->ResetTrigger(TRIGGER_SHOW);
          a->ResetTrigger(TRIGGER_HIDE);
          a->SetTrigger(TRIGGER_SHOW);
        }
        if (AudioSource* s = _openSfx.Get()) s->Play();
        _hasShown = true;
      }
      // The log index already points at the next entry, where the following press resumes.
      return;
    }
    // A version without entries is passed over within the same call, so no press is spent on it.
    ++_currentVersionIndex;
    _currentLogIndex = 0;
  }
  if (!_hasShown) {
    Close();
    return;
  }
  // The next press finds this flag and closes.
  _isLastMessage = true;
  SetTexts(_lastMessageTitleKey, _lastMessageMessageKey);
}

void VkGameVersionPanel::SetTexts(const std::string& pTitleKey, const std::string& pMessageKey) {
  MnLocalization* loc = MnLocalization::Instance();
  if (Label* l = _titleLabel.Get()) l->SetText(loc->Translate(pTitleKey));
  if (Label* l = _messageLabel.Get()) l->SetText(loc->Translate(pMessageKey));
}

void VkGameVersionPanel::Close() {
  if (_isClosed) return;
  _isClosed = true;
  HasBeenSeen = true;
  if (Animator* a = _panelAnimator.Get()) {
    a->ResetTrigger(TRIGGER_SHOW);
    a->ResetTrigger(TRIGGER_HIDE);
    a->SetTrigger(TRIGGER_HIDE);
  }
  GetGameObject()->SetActive(false);
  SetInput(false);
  // Moved to a local first, so the member is already empty during the call and a callback that
  // calls Show can store a new one.
  std::function<void()> callback = std::move(_callback);
  _callback = nullptr;
  if (callback) callback();
  if (_needSave)
    if (VkGameSave* save = VkGameSave::Instance()) save->Save(true);
}

VK_REGISTER_TYPE(VkGameVersionPanel);
