/*
 * Tests two developer tools: one fills the save with extreme values, the other browses
 * translations, objects and game modes by keyboard. The save tests let engine time pass and then
 * read the written file back by its raw keys, so they check what reached the disk as well as what
 * the labels show. The validator tests fill the component while its host is inactive, activate it
 * and inject key presses. The final test compares the validator's scene with the list of shipped
 * modes.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <climits>
#include <type_traits>
#include <memory>
#include <string>
#include <vector>

#include "LanguageFixture.h"
#include "../core/SaveFixture.h"
#include "game/core/saves/VkGameSave.h"
#include "game/core/services/VkOfflineServices.h"
#include "game/core/services/VkServiceManager.h"
#include "game/dev/VkGameSaveCreator.h"
#include "game/dev/VkLocalizationValidator.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/ui/RectTransform.h"

using MorvinEngine::MnLocalizationData;
using MorvinEngine::UI::MnLocalization;

namespace {

class SaveCreatorTest : public DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    VkServiceManager* m = VkServiceManager::Instance();
    // The manager is a singleton, so services left by another test are cleared before the offline
    // user and ad service are registered.
    m->Reset();
    m->RegisterUser(std::make_shared<VkDummyUser>());
    m->RegisterAdService(std::make_shared<VkDummyAdService>());
  }
  void TearDown() override {
    VkServiceManager::Instance()->Reset();
    DataDirTest::TearDown();
  }
  // Builds the creator with its two output labels as children. The labels must be set before the
  // first Step, after which the tests read them.
  VkGameSaveCreator* MakeCreator() {
    GameObject* g = GameObject::Create("SaveCreator");
    auto* c = g->AddComponent<VkGameSaveCreator>();
    c->_loadResultLabel = Ref<Label>(GameObject::Create("Result", g)->AddComponent<Label>());
    c->_gameSaveLabel = Ref<Label>(GameObject::Create("Content", g)->AddComponent<Label>());
    return c;
  }
};

// Looks up a key in one table of the save file and gives pMissing when it is absent. A string
// needs a second check, since its entry can exist without holding a string.
template <typename V, typename T> V Value(const T& pTable, const std::string& pKey, V pMissing) {
  const auto* v = pTable.Find(pKey);
  if constexpr (std::is_same_v<V, std::string>) return v && *v ? **v : pMissing;  // strings may be absent
  else return v ? *v : pMissing;
}

TEST_F(SaveCreatorTest, AFreshInstallEndsWithTheFilledSaveAndClampedGold) {
  Spawn<VkGameSave>("GameSave");
  VkGameSaveCreator* c = MakeCreator();
  h.Step();
  // No file: its first write stands for the load and starts the filling.
  EXPECT_EQ(c->_loadResultLabel->Text, "SAVE SUCCEED!");
  EXPECT_TRUE(c->HasBeenLoaded());
  // Together with the first step this stays short of the five-second delay. The further second
  // brings the total to about 5.5, past the filling.
  h.StepSeconds(4.5);
  EXPECT_NE(Value(SaveFile(File("progress")).ints, "PRN", 0), INT_MAX) << "filled only after five seconds";
  h.StepSeconds(1);

  SaveFile f(File("progress"));
  ASSERT_TRUE(f.read);
  EXPECT_EQ(Value(f.strings, "DID", std::string()), Device::UniqueIdentifier());
  // The fallbacks passed here are the opposite of the expected values, so a key missing from the
  // file fails the check.
  EXPECT_FALSE(Value(f.bools, "FL", true));
  EXPECT_TRUE(Value(f.bools, "TUT", false));
  EXPECT_TRUE(Value(f.bools, "WE", false));
  // The file holds coins multiplied by COINS_FACTOR, while the label checked further down shows
  // the plain MAX_COINS.
  EXPECT_EQ(Value(f.ints, "CNS", 0), VkGameSave::MAX_COINS * VkGameSave::COINS_FACTOR) << "gold clamps, never wraps";
  EXPECT_EQ(Value(f.ints, "PRN", 0), INT_MAX);
  EXPECT_EQ(Value(f.strings, "GVN", std::string()), "v5.12.45");
  // Levels 0 and 19 are sampled. The level name follows a two-letter prefix, as in "SSARENA LEVEL
  // SCORE DATA 19".
  for (int i : {0, 19}) {
    std::string level = "ARENA LEVEL SCORE DATA " + std::to_string(i);
    EXPECT_EQ(Value(f.ints, "SS" + level, 0), 3) << i;
    EXPECT_EQ(Value(f.ints, "HS" + level, 0), INT_MAX) << i;
  }
  // Each costume has its own key, made of the test name, the number from 0 to 99 and "CU". An
  // absent key counts as locked, so a single gap lowers the total.
  int unlocked = 0;
  for (int i = 0; i < 100; ++i)
    unlocked += Value(f.bools, VkGameSaveCreator::TEST_COSTUME_NAME + std::to_string(i) + "CU", false);
  EXPECT_EQ(unlocked, 100);

  const std::string& shown = c->_gameSaveLabel->Text;
  // Searching backwards from position 0 can match only at the start, so this is a starts-with
  // test.
  EXPECT_EQ(shown.rfind("DEVICE ID: " + Device::UniqueIdentifier() + " / FIRST LAUNCH: False", 0), 0u) << shown;
  EXPECT_NE(shown.find(" / COINS: " + std::to_string(VkGameSave::MAX_COINS) + " / PROGRESSION: 2147483647"),
            std::string::npos);
  EXPECT_NE(shown.find(" / ARENA LEVEL SCORE DATA 19:  STARS: 3 ; HIGH SCORE: 2147483647"), std::string::npos);
  EXPECT_NE(shown.find(" IS UNLOCKED:True"), std::string::npos);
}

TEST_F(SaveCreatorTest, AnExistingFileShowsItsLoadResultAndIsFilledOnce) {
  {
    // A first run leaves a file with 12 coins and is then ended, so the save spawned below starts
    // from an existing file.
    auto* first = Spawn<VkGameSave>("GameSave");
    first->Init();
    first->SetCoins(12);
    first->Save(false);
    EndRun(first);
  }
  Spawn<VkGameSave>("GameSave");
  VkGameSaveCreator* c = MakeCreator();
  int writes = 0;
  // Subscribed before the first step, so a write during loading would be counted too. The single
  // write expected later is therefore the filling.
  VkGameSave::Instance()->OnSaveSucceed.Add([&] { ++writes; });
  h.Step();
  EXPECT_EQ(c->_loadResultLabel->Text, "Ok");
  EXPECT_NE(c->_gameSaveLabel->Text.find(" / COINS: 12 /"), std::string::npos);
  h.StepSeconds(6);
  EXPECT_EQ(c->_loadResultLabel->Text, "SAVE SUCCEED!");
  EXPECT_EQ(writes, 1);
  VkServiceManager::Instance()->InitUser();  // a later sign-in opens nothing again
  // Six seconds exceed the five-second delay, so a second filling would have shown up by now.
  h.StepSeconds(6);
  EXPECT_EQ(writes, 1);
}

// Sets up two languages on a canvas with an offscreen renderer. French holds only three of the
// keys, so after switching to it the tests can compare just the texts built from those.
struct LocalizationValidatorTest : vktest::CanvasLanguageTest {
  LocalizationValidatorTest()
      : CanvasLanguageTest(vktest::Lang("English", {{"K_a", "A"},
                                                    {"K_b", "B"},
                                                    {"K_c", "C"},
                                                    {"FMT", "Gold: {0}"},
                                                    {"VAL", "ten"},
                                                    {"TIP_3", "third"},
                                                    {"TIP_4", "fourth"},
                                                    {"LONG", "a text far too long to fit in a tiny box"},
                                                    {"MODE_LAST_MAN_STANDING_NAME", "Last"},
                                                    {"MODE_LAST_MAN_STANDING_DESCRIPTION", "Survive"},
                                                    {"MODE_BOMB_NAME", "Bomb"},
                                                    {"MODE_BOMB_DESCRIPTION", "Pass it"}}),
                           vktest::Lang("French", {{"K_a", "Fa"}, {"FMT", "Or : {0}"}, {"VAL", "dix"}})) {
    Renderer::Install();
    Renderer::SetOffscreenSize(640, 360);
    data = std::make_shared<MnLocalizationData>();
    data->SetDefaultLanguage(en);
    // The order fixes the language indices: English is 0 and French is 1.
    data->MutableAllLangs() = {en, fr};
  }
  Label* MakeLabel(GameObject* pParent, const char* pName, Vec2 pSize = {400, 60}) {
    GameObject* g = GameObject::Create(pName, pParent);
    RectTransform::Of(g)->SizeDelta = pSize;
    Label* l = g->AddComponent<Label>();
    l->FontSize = 20;
    return l;
  }
  // Holds the key for one step and releases it for another, so a second call with the same key
  // counts as a new press. Each call therefore advances two steps.
  void Key(KeyCode pKey) {
    Input::InjectKey(pKey, true);
    h.Step();
    Input::InjectKey(pKey, false);
    h.Step();
  }
  std::shared_ptr<MnLocalizationData> data;
};

TEST_F(LocalizationValidatorTest, BrowsesKeysAndLanguagesWrappingAndMarksOverflowingObjects) {
  GameObject* host = GameObject::Create("Validator", canvas);
  // The host stays inactive until the fields are filled, so the component does not start with
  // empty ones.
  host->SetActive(false);
  auto* v = host->AddComponent<VkLocalizationValidator>();
  v->_data = data;
  v->_keys = {"K_a"};
  // The double and trailing spaces are deliberate input: splitting must drop the empty pieces and
  // leave exactly three keys once K_a is put in front.
  v->_keysToParse = "K_b  K_c ";
  v->_currentLangLabel = Ref<Label>(MakeLabel(canvas, "Lang"));
  v->_currentGameObjectLabel = Ref<Label>(MakeLabel(canvas, "Object"));
  v->_keyLabel = Ref<Label>(MakeLabel(canvas, "KeyName"));
  v->_keyLabels = {Ref<Label>(MakeLabel(canvas, "KeyText"))};
  v->_valueLabel = Ref<Label>(MakeLabel(canvas, "Value"));
  // The translation of the value key goes into the placeholder of the label key: "Gold: {0}" with
  // "ten" reads "Gold: ten".
  v->_labelKey = "FMT";
  v->_valueKey = "VAL";
  // The label's position is added to the starting index, so label 0 shows TIP_3 and label 1 shows
  // TIP_4.
  v->_keyTemplate = "TIP_{0}";
  v->_startingIndex = 3;
  v->_labels = {Ref<Label>(MakeLabel(canvas, "Tip0")), Ref<Label>(MakeLabel(canvas, "Tip1"))};
  GameObject* fits = GameObject::Create("Fits", canvas);
  MakeLabel(fits, "Short")->SetText("ok");
  GameObject* overflows = GameObject::Create("Overflows", canvas);
  // The text is far wider than its 40 by 20 box at font size 20, while "ok" has a box of 400 by
  // 60.
  MakeLabel(overflows, "Long", {40, 20})->SetText("a text far too long to fit in a tiny box");
  v->_gameObjects = {Ref<GameObject>(fits), Ref<GameObject>(overflows)};
  host->SetActive(true);
  h.Step(2);

  EXPECT_EQ(v->AllKeys(), (std::vector<std::string>{"K_a", "K_b", "K_c"}));
  EXPECT_EQ(v->_keyLabel->Text, "0 - K_a");
  EXPECT_EQ(v->_keyLabels[0]->Text, "A");
  EXPECT_EQ(v->_valueLabel->Text, "Gold: ten");
  EXPECT_EQ(v->_labels[1]->Text, "fourth");
  EXPECT_TRUE(fits->ActiveSelf());
  EXPECT_FALSE(overflows->ActiveSelf());
  EXPECT_EQ(v->_currentGameObjectLabel->Color.g, 1) << "green: nothing overflows";

  Key(KeyCode::A);
  EXPECT_EQ(v->_keyLabel->Text, "2 - K_c") << "keys wrap backwards";
  // Moving to the next object hides the previous one, so just one of the two is active at a time.
  Key(KeyCode::DownArrow);
  EXPECT_FALSE(fits->ActiveSelf());
  EXPECT_TRUE(overflows->ActiveSelf());
  h.Step();
  EXPECT_EQ(v->_currentGameObjectLabel->Text, "Overflows");
  EXPECT_EQ(v->_currentGameObjectLabel->Color.r, 1);
  EXPECT_EQ(v->_currentGameObjectLabel->Color.g, 0) << "red: a label overflows";

  Key(KeyCode::RightArrow);
  EXPECT_EQ(v->_currentLangLabel->Text, "French");
  EXPECT_EQ(v->_valueLabel->Text, "Or : dix");
  Key(KeyCode::RightArrow);
  EXPECT_EQ(v->CurrentLangIndex(), 0) << "the last language wraps to the first";
  EXPECT_EQ(v->_currentLangLabel->Text, "English");
  Key(KeyCode::U);  // no levels: nothing moves
  EXPECT_EQ(v->CurrentLevelIndex(), 0);
}

TEST_F(LocalizationValidatorTest, ShowsTheShippedVersusModesAndSkipsAnUnreadableOne) {
  Resources::SetContentRoot(VK_CONTENT_DIR);
  LogCapture log;
  GameObject* host = GameObject::Create("Validator", canvas);
  host->SetActive(false);
  auto* v = host->AddComponent<VkLocalizationValidator>();
  v->_data = data;
  // The middle path has no file behind it. It is logged and left out, so the two readable modes
  // become neighbours and one press goes from the first to the other.
  v->_versusData = {"data/modes/last_man_standing.json", "data/modes/no_such_mode.json", "data/modes/bomb.json"};
  v->_versusTitleLabel = Ref<Label>(MakeLabel(canvas, "ModeName"));
  v->_versusDescriptionLabel = Ref<Label>(MakeLabel(canvas, "ModeDescription"));
  host->SetActive(true);
  h.Step(2);

  ASSERT_EQ(v->VersusKeys().size(), 2u);
  EXPECT_TRUE(log.Contains("no_such_mode.json"));
  EXPECT_EQ(v->_versusTitleLabel->Text, "Last");
  EXPECT_EQ(v->_versusDescriptionLabel->Text, "Survive");
  Key(KeyCode::K);
  EXPECT_EQ(v->_versusTitleLabel->Text, "Bomb");
  EXPECT_EQ(v->_versusDescriptionLabel->Text, "Pass it");
  Key(KeyCode::K);
  EXPECT_EQ(v->_versusTitleLabel->Text, "Last") << "the last mode wraps to the first";
}

TEST(LocalizationValidatorScene, ListsEveryShippedVersusMode) {
  Harness h;
  Resources::SetContentRoot(VK_CONTENT_DIR);
  Json scene;
  ASSERT_TRUE(Resources::ReadJson("scenes/dev/localization_validator.json", scene));
  Json listed;
  // The validator must sit on the second object of the scene. If it is not found there, listed
  // stays null and its conversion to a vector throws, which fails the test.
  for (const auto& c : scene["objects"][1]["components"])
    if (c["type"] == "VkLocalizationValidator") listed = c["VersusData"];
  Json modes;
  ASSERT_TRUE(Resources::ReadJson("data/modes/game_modes.json", modes));
  std::vector<std::string> playable;
  // The random entry is left out, as the scene does not list it.
  for (const auto& m : modes["GameModes"])
    if (m != "data/modes/random.json") playable.push_back(m);
  // The fixed count keeps two equally shortened lists from passing, and has to change whenever a
  // mode is added or removed. The comparison after it also checks the order.
  ASSERT_EQ(playable.size(), 13u);
  EXPECT_EQ(listed.get<std::vector<std::string>>(), playable);
}

}  // namespace
