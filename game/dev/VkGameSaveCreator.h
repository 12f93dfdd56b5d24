#pragma once
// Developer tool: loads the progress file, shows it, and five seconds later fills it with a
// finished game (every flag set, top scores, test costumes) and writes it.
#include <optional>
#include <string>

#include "engine/design/MnCoroutine.h"
#include "engine/game/MnGameSaveCodec.h"
#include "platform/ui/Label.h"

class VkGameSave;

class VkGameSaveCreator : public Component {
 public:
  static constexpr int NB_TEST_LEVELS = 20;
  static constexpr int NB_TEST_COSTUMES = 100;
  static constexpr float FILL_DELAY = 5;
  static constexpr const char* TEST_LEVEL_NAME = "ARENA LEVEL SCORE DATA ";
  static constexpr const char* TEST_COSTUME_NAME = "DEBUG COSTUME ";
  static constexpr const char* TEST_GAME_VERSION = "v5.12.45";
  static constexpr int TEST_LAST_PLAYED_LEVEL = 100;

  Ref<Label> _loadResultLabel;
  Ref<Label> _gameSaveLabel;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("LoadResultLabel", &VkGameSaveCreator::_loadResultLabel);
    f.Field("GameSaveLabel", &VkGameSaveCreator::_gameSaveLabel);
  }

  bool HasBeenLoaded() const { return _hasBeenLoaded; }
  // The save's content on one line.
  static std::string Content(VkGameSave& pSave);

  void Start() override;
  void OnDestroy() override;

 private:
  void LoadGameSave();
  void OnLoadEnd(MorvinEngine::Game::E_LoadResult pResult);
  void OnSaveSucceed() { OnSaveEnd("SAVE SUCCEED!"); }
  void OnSaveFailed() { OnSaveEnd("SAVE FAILED"); }
  void OnSaveEnd(const std::string& pText);
  void ShowContent();
  void SetResult(const std::string& pText);
  void StartFilling();
  Routine SaveAsync();
  void Unsubscribe();

  bool _hasBeenLoaded = false;
  bool _subscribedToUser = false;
  Ref<VkGameSave> _save;
  MorvinEngine::Design::MnCoroutine _coroutine{this};
};
