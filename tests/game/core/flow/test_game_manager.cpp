/*
 * Checks what the game manager does with player colours, cup medals, a launched level and low
 * gravity. The fixture writes a tiny game to temporary content, with a menu at build index 0 and a
 * level at index 1, then puts up a loading screen with 0.1 s fades and wakes the settings the
 * manager reads. Launches, retries and returns to the menu run through that loading screen, so the
 * tests step frames until the wanted scene is active and the screen has gone. The manager is a
 * singleton and the fake logic counts in statics, so the fixture clears that state before each
 * test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Harness.h"
#include "TempContent.h"
#include "game/core/flow/VkEntryPoint.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/flow/VkIGameLogic.h"
#include "game/core/flow/VkLoadingScreenManager.h"
#include "game/core/services/VkServiceManager.h"
#include "game/core/settings/VkSettings.h"
#include "platform/core/Reflect.h"
#include "platform/physics/Physics2D.h"

namespace {

// A game logic that notes what the game manager hands it.
class FakeLogic : public Component, public VkIGameLogic {
 public:
  // Static because the logic is built from a template by its type name: the tests hold no pointer
  // to it, and the counts have to outlast the scene it ran in.
  static inline int inits = 0;
  static inline int starts = 0;
  static inline std::vector<std::string> levels;
  void Init(VkEntryPoint* pEntryPoint) override {
    ++inits;
    // The scene is read through the entry point, so the list shows which level was handed over at
    // the moment of Init.
    levels.push_back(pEntryPoint->GetGameObject()->GetScene()->Name());
    // The logic starts itself here, so a start made by the manager as well would show up as starts
    // running ahead of inits.
    StartLevel();
  }
  void StartLevel() override { ++starts; }
};

// Keeps reported achievements in call order, so a comparison covers both which ones came and their
// order. The value passed along is dropped.
class RecordingAchievements : public VkIAchievements {
 public:
  std::vector<E_Achievements> reported;
  bool ShowInMenu() override { return false; }
  void Init() override {}
  void SetStatValue(E_Achievements pAchievement, uint32_t) override { reported.push_back(pAchievement); }
  void IncrementValue(E_Achievements, uint32_t) override {}
  void Show() override {}
};

}  // namespace

// Lets the "type": "FakeLogic" entry of logic.json find this class.
VK_REGISTER_TYPE(FakeLogic);

namespace {

struct GameManagerTest : ::testing::Test {
  Harness h{0.1};
  TempContent content;
  VkGameManager* manager = VkGameManager::Instance();
  VkSettings* settings = nullptr;

  GameManagerTest() {
    // The position in this list is the build index: Menu is 0, which settings->MainMenu names
    // below, and Level is 1, which the tests launch.
    content.Write("build.json", R"({"scenes": ["menu.json", "level.json"]})");
    content.Write("menu.json", R"({"name": "Menu", "objects": []})");
    content.Write("level.json", R"({"name": "Level", "objects": [
      {"name": "Camera", "components": [{"type": "Camera"}, {"type": "VkCamera", "UICamera": "UI#Camera"}]},
      {"name": "UI", "components": [{"type": "Camera"}]},
      {"name": "Points", "components": [{"type": "VkSignificantPositions", "Left": "Points/Left"}],
       "children": [{"name": "Left", "position": [-5, -2, 0]}]},
      {"name": "Entry", "components": [{"type": "VkEntryPoint", "Camera": "Camera#VkCamera",
                                        "SignificantPositions": "Points#VkSignificantPositions"}]}]})");
    content.Write("logic.json", R"({"name": "Logic", "components": [{"type": "FakeLogic"}]})");
    content.Write("loading.json", R"({"name": "LoadingScreen",
      "components": [{"type": "Canvas"}, {"type": "VkLoadingScreenManager", "FadeInDuration": 0.1,
                      "FadeOutDuration": 0.1, "LoadingDurationMin": 0.1, "LoadingScreen": "Screen#Image"}],
      "children": [{"name": "Screen", "components": [{"type": "Image"}]}]})");
    SceneManager::LoadBuildSettings();
    SceneManager::LoadSceneNow(0);
    // The loading screen has to exist before a test launches a level or calls StepUntilScene,
    // which uses its instance without a null check.
    Instantiate(*Resources::Load<Template>("loading.json"));
    // Its fields are set before it wakes up and loads its item database.
    GameObject* holder = GameObject::Create("Settings");
    holder->SetActive(false);
    settings = holder->AddComponent<VkSettings>();
    settings->ItemDatabase = std::make_shared<VkItemDatabase>();
    settings->Gravity = -30;
    settings->LowGravity = -12;
    settings->MainMenu = 0;
    settings->Forces = std::make_shared<VkForcesData>();
    settings->LowGravityForces = std::make_shared<VkForcesData>();
    // Four colours, so the valid indices are 0 to 3. Each differs from white, the answer for an
    // unknown slot or index.
    settings->PlayerColors = {Color{1, 0, 0, 1}, Color{0, 1, 0, 1}, Color{0, 0, 1, 1}, Color{1, 1, 0, 1}};
    FakeLogic::inits = FakeLogic::starts = 0;
    FakeLogic::levels.clear();
    holder->SetActive(true);
    // Cleared only after the settings have woken, because that is when the manager's player slots
    // are filled. Clearing earlier would leave their values in place for the test.
    manager->GameLogicPrefab.reset();
    manager->CupMedals.clear();
    manager->PlayerColorIndexs.clear();
  }
  ~GameManagerTest() override {
    manager->GameLogicPrefab.reset();
    // The service manager outlives the fixture, so an achievements recorder set by one test must
    // not stay in it for the next.
    VkServiceManager::Instance()->Reset();
  }

  // Steps up to 100 frames, 10 s at 0.1 s each, and looks before stepping, so a state already
  // reached costs no frame. Waiting for the canvas to go off as well matters on a retry: "Level"
  // is already the active scene then, and the name alone would match before the reload.
  bool StepUntilScene(const char* pName) {
    for (int i = 0; i < 100; ++i, h.Step()) {
      Scene* s = SceneManager::GetActiveScene();
      if (s && s->Name() == pName && !VkLoadingScreenManager::Instance()->GetCanvas()->Enabled()) return true;
    }
    return false;
  }
};

}  // namespace

TEST_F(GameManagerTest, ColourIndicesGiveSlotZeroTheChoiceAndTheOthersTheLowestRest) {
  struct Case {
    int chosen;
    std::vector<int> expected;
  };
  // With 2 chosen, slot 0 gets 2 and the others take the lowest indices left: 0, 1, 3. The 5 lies
  // outside the table of four colours but is still stored as it is, and the rest get 0, 1, 2.
  for (const Case& c : {Case{3, {3, 0, 1, 2}}, Case{2, {2, 0, 1, 3}}, Case{0, {0, 1, 2, 3}}, Case{5, {5, 0, 1, 2}}}) {
    SCOPED_TRACE(c.chosen);
    manager->SetPlayerColorIndex(c.chosen);
    EXPECT_EQ(manager->PlayerColorIndexs, c.expected);
  }
}

// A colour index read back from the progress save may be out of the table: no read past it.
TEST_F(GameManagerTest, ColoursOfUnknownSlotsOrIndicesAreWhite) {
  manager->SetPlayerColorIndex(2);
  EXPECT_EQ(manager->GetPlayerColor(0), (Color{0, 0, 1, 1}));
  EXPECT_EQ(manager->GetPlayerColor(1), (Color{1, 0, 0, 1}));
  // SetPlayerColorIndex keeps the 9, so the range check has to happen when the colour is looked
  // up.
  manager->SetPlayerColorIndex(9);
  EXPECT_EQ(manager->GetPlayerColor(0), Color::White());
  // Slots run from 0 to 3, so 4 is the first one past the end.
  EXPECT_EQ(manager->GetPlayerColor(4), Color::White());
  EXPECT_EQ(manager->GetDarkPlayerColor(0), Color::White()) << "the dark table is empty";
}

TEST_F(GameManagerTest, CupAchievementsNeedEveryCupAtTheMedal) {
  auto achievements = std::make_shared<RecordingAchievements>();
  VkServiceManager::Instance()->SetAchievements(achievements);
  using A = E_Achievements;
  struct Case {
    std::vector<int> medals;
    std::vector<A> expected;
  };
  // The weakest cup decides: bronze needs at least 1 everywhere, silver 2 and gold 3. {3, 2, 1}
  // has a lowest medal of 1 and earns bronze alone, while the 0 in {3, 0, 3} blocks all three. An
  // empty list earns nothing, although "every cup" would hold for it trivially.
  for (const Case& c : {Case{{3, 2, 1}, {A::CupBronze}}, Case{{3, 3, 3}, {A::CupBronze, A::CupSilver, A::CupGold}},
                        Case{{3, 0, 3}, {}}, Case{{2, 2}, {A::CupBronze, A::CupSilver}}, Case{{}, {}}}) {
    SCOPED_TRACE(testing::PrintToString(c.medals));
    // One recorder serves all the cases, so the reports of the previous one have to go first.
    achievements->reported.clear();
    manager->CupMedals = c.medals;
    manager->CheckMedalsAchievements();
    EXPECT_EQ(achievements->reported, c.expected);
  }
}

// The entry point hands the level over; the stored logic starts on every load of a level and is
// never cleared, so a retry starts it again.
TEST_F(GameManagerTest, EachLevelLoadStartsTheStoredLogicAgain) {
  manager->LaunchTutorialMulti(Resources::Load<Template>("logic.json"), 1);
  ASSERT_TRUE(StepUntilScene("Level"));
  EXPECT_EQ(FakeLogic::inits, 1);
  EXPECT_EQ(FakeLogic::starts, 1) << "the logic's own Init starts it";
  ASSERT_NE(manager->Camera(), nullptr);
  // The level file names this camera by the path "UI#Camera", so the check also covers that the
  // reference was resolved within the loaded scene.
  EXPECT_EQ(manager->UICamera.Get(), SceneManager::GetActiveScene()->Find("UI")->GetComponent<Camera>());
  ASSERT_NE(manager->SignificantPositions(), nullptr);
  EXPECT_EQ(manager->SignificantPositions()->Left()->Position().x, -5);

  // No template is passed this time; a second Init can only come from the logic stored by the
  // launch.
  manager->Retry();
  ASSERT_TRUE(StepUntilScene("Level"));
  EXPECT_EQ(FakeLogic::inits, 2);
  EXPECT_EQ(FakeLogic::levels, (std::vector<std::string>{"Level", "Level"}));
}

TEST_F(GameManagerTest, WithoutAStoredLogicALevelOnlyRecordsItsCameraAndPoints) {
  // Loads directly, without the loading screen, so the entry point has done its work when the call
  // returns and no frames are needed.
  SceneManager::LoadSceneNow(1);
  EXPECT_EQ(FakeLogic::inits, 0);
  EXPECT_NE(manager->Camera(), nullptr);
  EXPECT_NE(manager->SignificantPositions(), nullptr);
}

// Low gravity outlives the return to the menu; only the next level with a logic sets it back.
TEST_F(GameManagerTest, LowGravityStaysUntilTheNextLevelWithALogic) {
  // Switches two things together: the gravity goes from the settings' -30 to -12, and ForcesData
  // starts to return the low-gravity set.
  manager->SetLowGravity();
  EXPECT_EQ(Physics2D::Gravity().y, -12);
  EXPECT_EQ(manager->ForcesData(), settings->LowGravityForces);
  manager->GoBackToMenu();
  ASSERT_TRUE(StepUntilScene("Menu"));
  EXPECT_EQ(Physics2D::Gravity().y, -12);

  manager->LaunchTutorialMulti(Resources::Load<Template>("logic.json"), 1);
  ASSERT_TRUE(StepUntilScene("Level"));
  // Back at the settings' normal -30, without a call that asks for it: starting the level with a
  // logic is enough.
  EXPECT_EQ(Physics2D::Gravity().y, -30);
  EXPECT_EQ(manager->ForcesData(), settings->Forces);
}
