/*
 * Runs as a chain of events. Start asks for the user, whose event leads to LoadGameSave; that
 * subscribes to the save and opens it. The first result, from a load or a save, is shown and
 * starts SaveAsync, which waits, sets the test values and saves. The result of that write returns
 * through OnSaveEnd, which shows the filled content. The _save reference also marks that the
 * subscriptions are made, and Unsubscribe undoes them.
 */
#include "game/dev/VkGameSaveCreator.h"

#include <climits>

#include "game/core/saves/VkGameSave.h"
#include "game/core/services/VkServiceManager.h"
#include "platform/core/Reflect.h"
#include "platform/device/Device.h"

using MorvinEngine::Game::E_LoadResult;

namespace {
const char* ResultName(E_LoadResult pResult) {
  switch (pResult) {
    case E_LoadResult::Ok: return "Ok";
    case E_LoadResult::Error: return "Error";
    case E_LoadResult::Corrupted: return "Corrupted";
  }
  // Reached only by a value that matches none of the cases.
  return "?";
}
const char* Flag(bool pValue) { return pValue ? "True" : "False"; }
std::string LevelName(int pIndex) { return VkGameSaveCreator::TEST_LEVEL_NAME + std::to_string(pIndex); }
std::string CostumeName(int pIndex) { return VkGameSaveCreator::TEST_COSTUME_NAME + std::to_string(pIndex); }
}  // namespace

void VkGameSaveCreator::Start() {
  VkServiceManager* services = VkServiceManager::Instance();
  // Subscribed before InitUser, so an event raised inside that call is not missed.
  services->OnUserInitialized.Add(this, &VkGameSaveCreator::LoadGameSave);
  _subscribedToUser = true;
  services->InitUser();
}

void VkGameSaveCreator::OnDestroy() { Unsubscribe(); }

// Can run more than once, since the flag and the reference are cleared on the way. The flag also
// keeps it from asking for the service manager when Start never ran.
void VkGameSaveCreator::Unsubscribe() {
  if (_subscribedToUser) VkServiceManager::Instance()->OnUserInitialized.Remove(this, &VkGameSaveCreator::LoadGameSave);
  _subscribedToUser = false;
  if (VkGameSave* save = _save.Get()) {
    save->OnLoaded.Remove(this, &VkGameSaveCreator::OnLoadEnd);
    save->OnSaveFailed.Remove(this, &VkGameSaveCreator::OnSaveFailed);
    save->OnSaveSucceed.Remove(this, &VkGameSaveCreator::OnSaveSucceed);
  }
  _save.Reset();
}

void VkGameSaveCreator::LoadGameSave() {
  if (_save) return;  // a later sign-in does not open the file again
  VkGameSave* save = VkGameSave::Instance();
  // _save stays empty on this path, so a later sign-in tries again.
  if (!save) {
    SetResult("NO GAME SAVE");
    return;
  }
  _save = Ref<VkGameSave>(save);
  // The handlers are attached, and _save is set, before Init: a result raised inside it reaches
  // them, and ShowContent needs the reference.
  save->OnLoaded.Add(this, &VkGameSaveCreator::OnLoadEnd);
  save->OnSaveFailed.Add(this, &VkGameSaveCreator::OnSaveFailed);
  save->OnSaveSucceed.Add(this, &VkGameSaveCreator::OnSaveSucceed);
  save->Init();
}

// Errors and corrupted files go on to filling as well; the result only changes the label.
void VkGameSaveCreator::OnLoadEnd(E_LoadResult pResult) {
  SetResult(ResultName(pResult));
  ShowContent();
  StartFilling();
}

void VkGameSaveCreator::OnSaveEnd(const std::string& pText) {
  SetResult(pText);
  ShowContent();
  // The first write of a missing file comes in place of the load.
  if (!_hasBeenLoaded) StartFilling();
}

void VkGameSaveCreator::SetResult(const std::string& pText) {
  if (Label* l = _loadResultLabel.Get()) l->SetText(pText);
}

void VkGameSaveCreator::ShowContent() {
  if (Label* l = _gameSaveLabel.Get())
    if (VkGameSave* save = _save.Get()) l->SetText(Content(*save));
}

void VkGameSaveCreator::StartFilling() { _coroutine.Start(SaveAsync()); }

Routine VkGameSaveCreator::SaveAsync() {
  // Set before the wait, so that a save result arriving later, including that of the write below,
  // does not start another fill. Without it each write would lead to the next one.
  _hasBeenLoaded = true;
  co_await WaitForSeconds(FILL_DELAY);
  // Looked up after the wait, because the save may have gone in the meantime.
  VkGameSave* save = _save.Get();
  if (!save) co_return;
  save->SetDeviceId(Device::UniqueIdentifier());
  save->SetFirstLaunch(false);
  save->SetDidTutorial(true);
  save->SetHasWatchedEnd(true);
  save->SetCoins(INT_MAX);  // kept as the most gold the file can hold
  save->SetProgression(INT_MAX);
  save->SetGameVersion(TEST_GAME_VERSION);
  save->SetLastPlayedLevel(TEST_LAST_PLAYED_LEVEL);
  for (int i = 0; i < NB_TEST_LEVELS; ++i) {
    // Content reads these same keys, so both must change together. Level 0 uses "SSARENA LEVEL
    // SCORE DATA 0" and the same name after "HS"; costumes carry "CU" at the end instead, as in
    // "DEBUG COSTUME 0CU".
    save->SetInt("SS" + LevelName(i), 3);
    save->SetInt("HS" + LevelName(i), INT_MAX);
  }
  for (int i = 0; i < NB_TEST_COSTUMES; ++i) save->SetBool(CostumeName(i) + "CU", true);
  save->Save(true);
}

// Absent level values read as 0, absent costumes as locked and an absent version as empty text, so
// the line can be built before the fill too.
std::string VkGameSaveCreator::Content(VkGameSave& pSave) {
  std::string s = "DEVICE ID: " + pSave.DeviceId();
  s += std::string(" / FIRST LAUNCH: ") + Flag(pSave.FirstLaunch());
  s += std::string(" / DID TUTORIAL: ") + Flag(pSave.DidTutorial());
  s += std::string(" / HAS WATCHED END: ") + Flag(pSave.HasWatchedEnd());
  s += " / COINS: " + std::to_string(pSave.Coins());
  s += " / PROGRESSION: " + std::to_string(pSave.Progression());
  s += " / GAME VERSION: " + pSave.GameVersion().value_or("");
  s += " / LAST PLAYED LEVEL: " + std::to_string(pSave.LastPlayedLevel());
  for (int i = 0; i < NB_TEST_LEVELS; ++i) {
    std::string name = LevelName(i);
    s += " / " + name + ":  STARS: " + std::to_string(pSave.GetInt("SS" + name, 0)) +
         " ; HIGH SCORE: " + std::to_string(pSave.GetInt("HS" + name, 0));
  }
  for (int i = 0; i < NB_TEST_COSTUMES; ++i)
    s += " / " + CostumeName(i) + " IS UNLOCKED:" + Flag(pSave.GetBool(CostumeName(i) + "CU", false));
  return s;
}

VK_REGISTER_TYPE(VkGameSaveCreator);
