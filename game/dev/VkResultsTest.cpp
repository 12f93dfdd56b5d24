/*
 * Builds a fresh set of result panels for each language, feeds the static VkMultiHelper made-up
 * scores, and shows one panel at a time for a fixed real-time step. Start prepares the singletons
 * and four player slots, then starts PlayAsync, which calls Match before each of the two kinds of
 * result. The panels read what the helper holds, so the scores and ranks must be in place before a
 * Show. The final results reuse the championship match left by the points screen.
 */
#include "game/dev/VkResultsTest.h"

#include "engine/ui/MnLocalization.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/saves/VkGameOptions.h"
#include "game/core/saves/VkGameSave.h"
#include "game/core/settings/VkSettings.h"
#include "game/menus/screens/VkChests.h"
#include "game/menus/screens/VkFinalResults.h"
#include "game/menus/screens/VkGoldScreen.h"
#include "game/menus/screens/VkOutroMenus.h"
#include "game/menus/screens/VkResultPanels.h"
#include "game/versus/VkMultiHelper.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Canvas.h"

void VkResultsTest::Start() {
  // Only missing singletons are made, so the scene also runs after others. VkGameManager has no
  // prefab here and must already exist, since it is used just below.
  if (!VkSettings::Instance() && SettingsPrefab) Instantiate(*SettingsPrefab);
  if (!VkGameSave::Instance() && SavePrefab) Instantiate(*SavePrefab);
  if (!VkGameOptions::Instance() && OptionsPrefab) Instantiate(*OptionsPrefab);
  if (MusicPrefab) Instantiate(*MusicPrefab);
  VkGameManager* gm = VkGameManager::Instance();
  gm->PlayerData.resize(4);
  gm->WeaponData.resize(4);
  gm->SetPlayerColorIndex(0);
  // Slot 0 is the human and slots 1 to 3 are bots. A slot beyond the end of Costumes gets a null
  // costume.
  for (size_t i = 0; i < 4; ++i) {
    gm->PlayerData[i].CostumeData = i < Costumes.size() ? Costumes[i] : nullptr;
    gm->PlayerData[i].IsBot = i > 0;
  }
  StartRoutine(PlayAsync());
}

// Starts a two-round custom match, won at 5 victories in a championship and at 3 otherwise. The
// same two values go to the round options and to the match settings, so both must be changed
// together.
void VkResultsTest::Match(bool pChampionship) {
  VkMultiHelper::Reset();
  VkMultiPlayerOptions& round = VkMultiHelper::RoundOptions();
  round.IsChampionship = pChampionship;
  round.NbVictories = pChampionship ? 5 : 3;
  VkMultiHelper::MatchSettings().IsChampionship = round.IsChampionship;
  VkMultiHelper::MatchSettings().NbVictories = round.NbVictories;
  VkMultiHelper::Launch(E_MatchType::Custom);
  VkMultiHelper::SetRounds(2);
}

Routine VkResultsTest::PlayAsync() {
  // The language is loaded before the prefabs are instantiated, so the new screens come up in it.
  // A null entry keeps the language already loaded.
  for (const std::shared_ptr<MorvinEngine::MnLanguageData>& language : Languages) {
    if (language) MorvinEngine::UI::MnLocalization::Instance()->LoadLanguage(language);
    GameObject* canvas = GameObject::Create("ResultsCanvas");
    auto* c = canvas->AddComponent<Canvas>();
    c->SortOrder = 60;
    canvas->AddComponent<GraphicRaycaster>();
    GameObject* results = ResultsPrefab ? Instantiate(*ResultsPrefab) : nullptr;
    // Without a results object the whole routine ends, not just this language's pass.
    if (!results) co_return;
    results->GetTransform().SetParent(&canvas->GetTransform(), false);
    // The panels are held as Ref and asked for again with Get() after each wait, so that no raw
    // panel pointer is kept across a suspension.
    Ref<VkIntermediateResultPanel> round(results->GetComponentInChildren<VkIntermediateResultPanel>(true));
    Ref<VkPointsResultPanel> points(results->GetComponentInChildren<VkPointsResultPanel>(true));
    Ref<VkMultiResultPanel> final(results->GetComponentInChildren<VkMultiResultPanel>(true));
    Ref<VkMultiOutroMenu> menu(results->GetComponentInChildren<VkMultiOutroMenu>(true));
    co_await NextFrame();

    Match(false);
    // Slot 1 gets one victory and slot 3 gets two, one short of the 3 that Match(false) sets.
    // Slots 0 and 2 get none. The ranks are computed after the increments because they derive from
    // them.
    VkMultiHelper::IncrementVictories(1);
    VkMultiHelper::IncrementVictories(3);
    VkMultiHelper::IncrementVictories(3);
    VkMultiHelper::SetRanksBasedOnVictories();
    if (VkIntermediateResultPanel* p = round.Get()) p->Show(VkRoundOutcome{1, {}, 4}, 7);
    co_await WaitForSecondsRealtime(StepSeconds);
    if (VkIntermediateResultPanel* p = round.Get()) p->GetGameObject()->SetActive(false);

    Match(true);
    // These totals put the slots in the order 1, 3, 0, 2, with 6, 5, 4 and 2 points. The outcome
    // passed to Show below begins with 0 and ends with 1, so the round's order differs from the
    // standing.
    const int before[] = {4, 6, 2, 5};
    for (int i = 0; i < 4; ++i) VkMultiHelper::IncrementPoints(i, before[i]);
    VkMultiHelper::SetRanksBasedOnPoints();
    if (VkPointsResultPanel* p = points.Get())
      p->Show(VkRoundOutcome{0, {{0, 31}, {2, 29}, {3, 12}, {1, 11.8f}}, 4}, 7);
    co_await WaitForSecondsRealtime(StepSeconds);
    if (VkPointsResultPanel* p = points.Get()) p->GetGameObject()->SetActive(false);

    VkMultiHelper::SetAwards();
    // The final panel borrows the skin transforms of the round panel, which is inactive by now but
    // still exists. It gets an empty list if that panel is missing.
    if (VkMultiResultPanel* f = final.Get()) {
      VkIntermediateResultPanel* p = round.Get();
      f->Show(p ? p->_playerSkinTransforms : std::vector<Ref<RectTransform>>{}, 7);
    }
    // Skip is called halfway, so both the running and the skipped state can be seen: with
    // StepSeconds at 3, that is 1.5 seconds of each.
    co_await WaitForSecondsRealtime(StepSeconds * 0.5f);
    if (VkMultiResultPanel* f = final.Get()) f->Skip();
    co_await WaitForSecondsRealtime(StepSeconds * 0.5f);
    if (VkMultiResultPanel* f = final.Get()) f->GetGameObject()->SetActive(false);

    // Set before the gold screen is made, so each language starts from the same 93 coins whatever
    // the previous pass left.
    if (VkGameSave* save = VkGameSave::Instance()) save->SetCoins(93);
    Ref<VkGoldScreen> gold;
    if (GoldPrefab)
      if (GameObject* g = Instantiate(*GoldPrefab)) gold = Ref<VkGoldScreen>(g->GetComponent<VkGoldScreen>());
    if (VkGoldScreen* g = gold.Get()) g->Show(nullptr, 12);
    co_await WaitForSecondsRealtime(StepSeconds);
    if (VkGoldScreen* g = gold.Get()) g->OpenChest();
    co_await WaitForSecondsRealtime(StepSeconds * 0.5f);
    // The chest is reached through the gold screen, which was told to open it half a step earlier.
    // If a link of the chain is missing, the press is skipped and the timing stays the same.
    if (VkGoldScreen* g = gold.Get())
      if (GameObject* chest = g->ChestScreen())
        if (auto* screen = chest->GetComponent<VkChestScreen>())
          if (VkChest* ch = screen->_chest.Get()) ch->Down();
    co_await WaitForSecondsRealtime(StepSeconds);
    // The gold screen was never parented to the canvas, so it needs its own Destroy. The results
    // panels go with the canvas further down.
    if (VkGoldScreen* g = gold.Get()) Destroy(g->GetGameObject());

    if (VkMultiOutroMenu* m = menu.Get()) m->ShowPanel();
    co_await WaitForSecondsRealtime(StepSeconds);
    Destroy(canvas);
    // Leaves a frame between removing this canvas and building the next language's.
    co_await NextFrame();
  }
}

VK_REGISTER_TYPE(VkResultsTest);
