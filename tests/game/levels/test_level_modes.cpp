// The level game modes in a real story level, headless on real physics: what each slot does and
// returns, with the modes' shipped templates; the slots the level logic calls, and when.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "TempContent.h"
#include "game/levels/VkCat.h"
#include "game/levels/VkChicken.h"
#include "game/levels/VkDodgeballGameMode.h"
#include "game/levels/VkFiringGameModes.h"
#include "game/levels/VkGameModeData.h"
#include "game/levels/VkLevelGameModes.h"
#include "game/levels/VkRandomGameMode.h"
#include "platform/render/LineRenderer.h"

namespace {

// A game mode that writes down every slot the level logic calls, and the order of the wave
// changes; its first pattern hands the arena two extra things to wait for.
class RecordingGameMode : public Component, public VkIGameMode {
 public:
  static inline std::vector<std::string> Calls;
  int extra = 0;

  void Init(VkEndlessGameLogic* pGameLogic, DataAsset* pData, int pNbPlayers) override {
    Calls.push_back("Init " + std::to_string(pNbPlayers) + (pData ? " data" : ""));
    (void)pGameLogic;
  }
  void StartGameMode(VkEndlessGameLogic* pGameLogic) override {
    Calls.push_back("Start");
    if (pGameLogic) pGameLogic->OnDifficultyChanged.Add(this, &RecordingGameMode::OnChanged);
  }
  void PreNextPattern(VkEndlessGameLogic*, std::vector<VkEnemyData>& rpEnemyData) override {
    Calls.push_back("Pre " + std::to_string(rpEnemyData.size()));
  }
  int PostNextPattern(VkEndlessGameLogic*) override {
    Calls.push_back("Post");
    return std::exchange(extra, 0);
  }
  void ChangeDifficulty(int pNewDifficulty) override { Calls.push_back("Change " + std::to_string(pNewDifficulty)); }
  void StopGameMode() override { Calls.push_back("Stop"); }
  void OnChanged() { Calls.push_back("Changed"); }
};
VK_REGISTER_TYPE(RecordingGameMode);

struct LevelModes : vktest::LevelFixture {
  std::shared_ptr<VkEndlessLevelData> asset;
  std::shared_ptr<Template> recording;

  static VkGameModeData Entry(const std::string& pTemplate, std::shared_ptr<DataAsset> pData = nullptr) {
    VkGameModeData d;
    d._prefab = Resources::Load<Template>(pTemplate);
    d._data = std::move(pData);
    EXPECT_TRUE(d._prefab) << pTemplate;
    return d;
  }
  VkGameModeData Recording() {
    if (!recording) {
      LoadContext ctx;
      GameObject* root = Content::BuildDormant(
          Json::parse(R"({"name": "Recording", "components": [{"type": "RecordingGameMode"}]})"), ctx);
      recording = std::make_shared<Template>(root, "test/recording_mode.json");
    }
    VkGameModeData d;
    d._prefab = recording;
    return d;
  }
  static std::shared_ptr<VkSpecialEnemySpawnData> Food(std::vector<std::vector<int>> pSteps) {
    auto data = std::make_shared<VkSpecialEnemySpawnData>();
    for (auto& odds : pSteps) data->_enemyFood.emplace_back(odds);
    return data;
  }
  static std::shared_ptr<VkDurationSpawnData> Durations(std::vector<int> pSeconds) {
    auto data = std::make_shared<VkDurationSpawnData>();
    data->_durations = std::move(pSeconds);
    return data;
  }

  // The first level's waves and scene with these modes, played up to the start of play, the
  // fighter out of harm's way unless a test says otherwise.
  bool Play(std::vector<VkGameModeData> pModes, bool pInvincible = true) {
    auto base = LevelAsset(1);
    asset = std::make_shared<VkEndlessLevelData>();
    asset->_nameKey = base->_nameKey;
    asset->_scene = base->_scene;
    asset->_level = base->_level;
    asset->_enemyTypes = base->_enemyTypes;
    asset->_starValues = base->_starValues;
    asset->_gameModeData = std::move(pModes);
    LaunchLevel(asset, 1);
    if (!ToFight()) return false;
    if (pInvincible) Fighter()->SetIsInvincible(true);
    return true;
  }
  template <typename T> T* ModeAt(size_t pIndex) const {
    const auto& modes = Level()->GameModes();
    return pIndex < modes.size() ? dynamic_cast<T*>(modes[pIndex]) : nullptr;
  }
  // A mode of the template made in the level but left out of its list, so that only the test
  // calls its slots.
  template <typename T> T* Loose(const std::string& pTemplate) {
    auto made = Resources::Load<Template>(pTemplate);
    EXPECT_TRUE(made) << pTemplate;
    return made ? dynamic_cast<T*>(VkFindGameMode(Instantiate(*made))) : nullptr;
  }
  // Kills every enemy in the arena with a hit of the fighter, until the next wave step is
  // handed to the modes.
  bool NextWave() {
    int changes = 0, frames = 0;
    Level()->OnDifficultyChanged.Add(Level(), [&] { ++changes; });
    bool changed = StepUntil(
        [&] {
          if (++frames % 10 == 0)
            for (VkEnemy* e : ActiveEnemies()) e->Touch(Fighter(), 1, true, E_DeathType::Bullet, std::string());
          return changes > 0;
        },
        60);
    Level()->OnDifficultyChanged.RemoveTarget(Level());
    return changed;
  }
};

}  // namespace

// The level logic calls every slot of its modes in order: Init once with the fighter count,
// Start at the end of the countdown, Pre and Post around each pattern (Post's count joins the
// arena's), Change at each wave change after the difficulty event, Stop at the end.
TEST_F(LevelModes, TheLogicCallsEverySlotInTurnAndWaitsForWhatPostAdds) {
  RecordingGameMode::Calls.clear();
  ASSERT_TRUE(Play({Recording()}, false));
  auto& calls = RecordingGameMode::Calls;
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[0], "Init 1");
  EXPECT_EQ(calls[1], "Start");
  auto* mode = ModeAt<RecordingGameMode>(0);
  ASSERT_TRUE(mode);
  mode->extra = 2;
  ASSERT_TRUE(StepUntil([&] { return std::count(calls.begin(), calls.end(), "Post") >= 1; }, 10));
  EXPECT_EQ(calls[2].rfind("Pre ", 0), 0u);
  EXPECT_EQ(calls[3], "Post");
  int waiting = Level()->EnemiesInArena();
  EXPECT_GE(waiting, 3) << "a pattern and the two extra";
  VkChicken::OnChickenExplode.Invoke();
  VkChicken::OnChickenExplode.Invoke();
  EXPECT_EQ(Level()->EnemiesInArena(), waiting - 2);
  Fighter()->SetIsInvincible(true);
  ASSERT_TRUE(NextWave());
  auto changed = std::find(calls.begin(), calls.end(), "Changed");
  ASSERT_NE(changed, calls.end());
  EXPECT_EQ(*(changed + 1), "Change 1") << "after the difficulty event";
  for (size_t i = 2; i + 1 < calls.size(); ++i) {
    if (calls[i].rfind("Pre ", 0) == 0) { EXPECT_EQ(calls[i + 1], "Post") << i; }
  }
  Fighter()->SetIsInvincible(false);
  Kill(0);
  ASSERT_TRUE(StepUntil([] { return Level()->IsFinished(); }, 20));
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Stop"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Init 1"), 1);
}

// Chickens: a drawn count capped by the mode, in different lanes, each added to the arena; they
// burst on the ground, or on the fighter they hurt.
TEST_F(LevelModes, ChickensFallInDifferentLanesCappedAndBurstOnTheGroundOrTheFighter) {
  ASSERT_TRUE(Play({}));
  struct Case {
    const char* name;
    int countMax;
    std::vector<int> odds;
    int expected;
  };
  const Case cases[] = {{"capped", 2, {0, 0, 0, 0, 0, 1}, 2}, {"two a pattern", 7, {0, 0, 1}, 2}, {"never", 7, {1}, 0}};
  int bursts = 0;
  VkChicken::OnChickenExplode.Add(Level(), [&] { ++bursts; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* mode = Loose<VkChickenGameMode>("templates/levels/modes/chicken.json");
    ASSERT_TRUE(mode);
    mode->_chickenCountMax = c.countMax;
    auto food = Food({{1}, c.odds});
    mode->Init(Level(), food.get(), 1);
    EXPECT_EQ(mode->PostNextPattern(Level()), 0) << "step 0 draws none";
    mode->ChangeDifficulty(7);  // past the last entry: the last one
    bursts = 0;
    EXPECT_EQ(mode->PostNextPattern(Level()), c.expected);
    std::vector<VkChicken*> chickens;
    mode->GetGameObject()->GetComponentsInChildren<VkChicken>(chickens, false);
    ASSERT_EQ(static_cast<int>(chickens.size()), c.expected);
    std::set<float> lanes;
    for (VkChicken* ch : chickens) lanes.insert(ch->GetTransform().Position().x);
    EXPECT_EQ(static_cast<int>(lanes.size()), c.expected) << "one lane each";
    ASSERT_TRUE(StepUntil([&] { return bursts == c.expected; }, 5));
  }
  // Under one, the fighter is hurt.
  auto* mode = Loose<VkChickenGameMode>("templates/levels/modes/chicken.json");
  auto food = Food({{0, 1}});
  mode->Init(Level(), food.get(), 1);
  for (VkEnemy* e : ActiveEnemies()) e->Kill(nullptr, false);
  ASSERT_TRUE(StepUntil([&] { return Fighter()->CanBeTouched(); }, 3));
  Fighter()->SetIsInvincible(false);
  std::vector<E_DeathType> hits;
  Fighter()->OnBeTouched.Add(Level(), [&](VkPlayer*, int, int, E_DeathType pType) { hits.push_back(pType); });
  ASSERT_EQ(mode->PostNextPattern(Level()), 1);
  std::vector<VkChicken*> chickens;
  mode->GetGameObject()->GetComponentsInChildren<VkChicken>(chickens, false);
  ASSERT_EQ(chickens.size(), 1u);
  // Nothing else in the arena to meet it first.
  ASSERT_TRUE(StepUntil(
      [&] {
        for (VkEnemy* e : ActiveEnemies()) e->Kill(nullptr, false);
        Fighter()->GetTransform().SetPosition(Vec3(chickens[0]->GetTransform().Position().x, 0.5f, 0));
        return !chickens[0]->GetGameObject()->ActiveSelf();
      },
      5));
  EXPECT_NE(std::find(hits.begin(), hits.end(), E_DeathType::Chicken), hits.end());
}

// With no ground under it a chicken still bursts, so its wave can end.
TEST_F(LevelModes, AChickenWithNoGroundUnderItStillBurstsAndLeavesTheArena) {
  ASSERT_TRUE(Play({}));
  auto* mode = Loose<VkChickenGameMode>("templates/levels/modes/chicken.json");
  auto food = Food({{0, 1}});
  mode->Init(Level(), food.get(), 1);
  for (int i = 0; i < SceneManager::SceneCount(); ++i)
    for (GameObject* root : SceneManager::GetSceneAt(i)->Roots())
      if (GameObject* ground = root->FindChild("Ground")) ground->SetActive(false);
  Fighter()->GetTransform().SetPosition(Vec3(0, 30, 0));
  Fighter()->GetComponent<Rigidbody2D>()->SetGravityScale(0);
  int bursts = 0;
  VkChicken::OnChickenExplode.Add(mode, [&] { ++bursts; });
  ASSERT_EQ(mode->PostNextPattern(Level()), 1);
  EXPECT_TRUE(StepUntil([&] { return bursts == 1; }, 10));
}

// Cats: a drawn number of a pattern's entries become cats, never the whole pattern; they keep
// their delay and side, walk, and join the wave after it; one shot leaves a blast credited to
// its killer, one that leaves none.
TEST_F(LevelModes, CatsReplaceAllButOneEnemyOfAPatternAndExplodeOnlyWhenShot) {
  ASSERT_TRUE(Play({}));
  auto* mode = Loose<VkCatGameMode>("templates/levels/modes/cat.json");
  ASSERT_TRUE(mode);
  auto food = Food({{0, 0, 0, 0, 0, 0, 0, 0, 0, 1}});
  mode->Init(Level(), food.get(), 1);
  std::vector<VkEnemyData> one{{0, false, E_StartPosition::Left, E_EnemyType::CqcSmall}};
  mode->PreNextPattern(Level(), one);
  EXPECT_EQ(one.size(), 1u);
  EXPECT_TRUE(mode->CatsToSpawn().empty());
  std::vector<VkEnemyData> four{{0, false, E_StartPosition::Left, E_EnemyType::CqcSmall},
                                {1, true, E_StartPosition::Right, E_EnemyType::Shooter},
                                {2, true, E_StartPosition::Left, E_EnemyType::CqcLong},
                                {3, false, E_StartPosition::Right, E_EnemyType::Vertical}};
  mode->PreNextPattern(Level(), four);
  ASSERT_EQ(four.size(), 1u);
  ASSERT_EQ(mode->CatsToSpawn().size(), 3u);
  std::set<float> delays{four[0].Delay};
  for (const VkEnemyData& cat : mode->CatsToSpawn()) {
    EXPECT_EQ(cat.EnemyType, E_EnemyType::Cat);
    EXPECT_FALSE(cat.IsFlying);
    delays.insert(cat.Delay);
  }
  EXPECT_EQ(delays.size(), 4u) << "each keeps its own entry's delay";
  size_t waiting = Level()->Wave().size();
  ASSERT_EQ(mode->PostNextPattern(Level()), 3);
  ASSERT_EQ(Level()->Wave().size(), waiting + 3);
  std::vector<VkEnemy*> cats;
  for (size_t i = waiting; i < Level()->Wave().size(); ++i) cats.push_back(Level()->Wave()[i].Get());
  for (VkEnemy* cat : cats) EXPECT_TRUE(cat->IsACat);
  std::vector<VkCatExplosion*> blasts;
  auto active = [&] {
    blasts.clear();
    mode->GetGameObject()->GetComponentsInChildren<VkCatExplosion>(blasts, false);
    return blasts.size();
  };
  cats[0]->Kill(nullptr, false);
  EXPECT_EQ(active(), 0u) << "one that left does not explode";
  Vec3 at = cats[1]->GetTransform().Position();
  cats[1]->Kill(Fighter(), true);
  ASSERT_EQ(active(), 1u);
  EXPECT_EQ(blasts[0]->GetTransform().Position().x, at.x);
  EXPECT_EQ(blasts[0]->Character(), Fighter());
  // Back from the pool for new lives, each cat shot leaves one blast again.
  for (VkEnemy* cat : cats) cat->GetGameObject()->SetActive(false);
  std::vector<VkEnemyData> again{{0, false, E_StartPosition::Left, E_EnemyType::CqcSmall},
                                 {1, false, E_StartPosition::Right, E_EnemyType::CqcSmall}};
  mode->PreNextPattern(Level(), again);
  ASSERT_EQ(mode->PostNextPattern(Level()), 1);
  VkEnemy* reborn = Level()->Wave().back().Get();
  ASSERT_TRUE(reborn && reborn->IsACat);
  reborn->Kill(Fighter(), true);
  EXPECT_EQ(active(), 2u);
}

// The bomb: glued at the start of play; knocked off and left loose it counts down and blows
// the fighter up, ending the level; a level that ends first stops it for good.
TEST_F(LevelModes, TheBombEndsTheLevelAtZeroUnlessTheLevelEndsFirst) {
  for (bool endsFirst : {false, true}) {
    SCOPED_TRACE(endsFirst ? "the level ends first" : "the bomb goes off");
    ASSERT_TRUE(Play({Entry("templates/levels/modes/bomb.json")}, false));
    auto* mode = ModeAt<VkBombGameMode>(0);
    ASSERT_TRUE(mode && mode->Bomb());
    VkBomb* bomb = mode->Bomb();
    mode->BombTimer = 3;
    bomb->StartBomb(3);
    EXPECT_TRUE(bomb->IsGlue());
    Fighter()->Touch(nullptr, 1, false, E_DeathType::Bullet, std::string());
    EXPECT_FALSE(bomb->IsGlue());
    Fighter()->SetIsInvincible(true);
    if (endsFirst) {
      Fighter()->SetIsInvincible(false);
      Kill(0);
    }
    // Landed, it is left where it lies, the fighter standing still out of the enemies' reach
    // until it is due.
    h.StepSeconds(1);
    Fighter()->GetTransform().SetPosition(Vec3(bomb->Root()->GetTransform().Position().x < 0 ? 4.5f : -4.5f, 0.5f, 0));
    Fighter()->SetSpeedFactor(0);
    h.StepSeconds(1.5);
    Fighter()->SetIsInvincible(false);
    h.StepSeconds(1.5);
    EXPECT_EQ(Fighter()->State(), E_CharacterState::Dead);
    EXPECT_EQ(Fighter()->DeathType(), endsFirst ? E_DeathType::God : E_DeathType::Bomb);
    EXPECT_EQ(bomb->IsDiffused(), true);
    EXPECT_EQ(bomb->Root()->ActiveSelf(), endsFirst) << "gone with its blast";
    if (!endsFirst) { EXPECT_EQ(bomb->Counter(), 0); }
    ASSERT_TRUE(StepUntil([] { return Level()->IsFinished(); }, 20));
    TearDown();
    SetUp();
  }
}

// The blob: launched at the first pattern of play and of each wave, from the launch points in
// turn, living its wave step's time; one still in play at a wave change pops.
TEST_F(LevelModes, OneBlobAWaveFromEachLaunchPointInTurn) {
  ASSERT_TRUE(Play({}));
  auto* mode = Loose<VkBlobGameMode>("templates/levels/modes/blob.json");
  ASSERT_TRUE(mode);
  mode->_startPositions.resize(3);
  mode->_durations = {6, 8};
  mode->Init(Level(), nullptr, 1);
  VkBlob* blob = mode->_blob.Get();
  std::vector<VkEnemyData> pattern;
  mode->PreNextPattern(Level(), pattern);
  EXPECT_FALSE(blob->Enabled()) << "nothing before play starts";
  mode->StartGameMode(Level());
  std::vector<int> from;
  std::vector<float> lives;
  for (int wave = 0; wave < 4; ++wave) {
    from.push_back(mode->CurrentStartPosition());
    mode->PreNextPattern(Level(), pattern);
    EXPECT_TRUE(blob->Enabled()) << wave;
    lives.push_back(blob->Duration());
    mode->PreNextPattern(Level(), pattern);
    EXPECT_EQ(mode->PostNextPattern(Level()), 0);
    mode->ChangeDifficulty(wave + 1);
    EXPECT_FALSE(blob->Enabled()) << "popped at the wave change";
  }
  EXPECT_EQ(from, (std::vector<int>{0, 1, 2, 0}));
  EXPECT_EQ(lives, (std::vector<float>{6, 8, 8, 8}));
  mode->PreNextPattern(Level(), pattern);
  mode->StopGameMode();
  EXPECT_FALSE(blob->Enabled());
}

// The rocket: one at the start of play and one at each wave change with none on its way, its
// countdown by wave step; a wave change while one flies does not double it; at the end of the
// level a rocket on its way flies off without bursting.
TEST_F(LevelModes, ARocketAWaveNeverTwoAndGoneWhenTheLevelEnds) {
  ASSERT_TRUE(Play({}));
  auto* mode = Loose<VkRocketGameMode>("templates/levels/modes/rocket.json");
  ASSERT_TRUE(mode);
  mode->_preShotDelay = 0.2f;
  mode->_rocketShotDelay = 0.2f;
  VkRocket* rocket = mode->_rocket.Get();
  rocket->_normalSpeed = 0;
  int bursts = 0;
  rocket->OnExplode.Add(mode, [&] { ++bursts; });
  auto durations = Durations({5, 4});
  mode->Init(Level(), durations.get(), 1);
  EXPECT_FALSE(mode->RocketOnItsWay());
  mode->StartGameMode(Level());
  ASSERT_TRUE(StepUntil([&] { return mode->RocketOnItsWay(); }, 1));
  SpriteRenderer* mark = mode->_targetRenderer.Get();
  EXPECT_EQ(mark->GetTransform().Parent(), &Fighter()->GetTransform());
  EXPECT_EQ(mark->Color(), gm->GetPlayerColor(0));
  EXPECT_EQ(rocket->Target(), Fighter());
  EXPECT_EQ(rocket->Duration(), 5);
  ASSERT_TRUE(StepUntil([&] { return rocket->IsDangerous(); }, 3));
  float left = rocket->TimeLeft();
  mode->ChangeDifficulty(1);
  h.StepSeconds(0.5);
  EXPECT_LT(rocket->TimeLeft(), left) << "the same rocket, counting on";
  EXPECT_EQ(rocket->Duration(), 5);
  ASSERT_TRUE(StepUntil([&] { return bursts == 1; }, 6));
  EXPECT_FALSE(mode->RocketOnItsWay());
  mode->ChangeDifficulty(1);
  ASSERT_TRUE(StepUntil([&] { return rocket->IsDangerous(); }, 3));
  EXPECT_EQ(rocket->Duration(), 4);
  mode->StopGameMode();
  EXPECT_FALSE(mode->RocketOnItsWay());
  EXPECT_EQ(rocket->TargetObject(), mode->_leavePosition.Get());
  h.StepSeconds(rocket->_deactivationDelay + 0.1);
  EXPECT_FALSE(rocket->IsSteering());
  EXPECT_EQ(bursts, 1);
  mode->ChangeDifficulty(2);
  h.StepSeconds(1);
  EXPECT_FALSE(mode->RocketOnItsWay()) << "none after the end";
}

// The cannons take turns, left first: the marker shows for the last seconds of a turn, the shot
// comes the shot delay after it; the turn follows the wave step, the last entry serving later
// steps; a turn of no length still fires.
TEST_F(LevelModes, TheCannonsTakeTurnsMarkingTheLastSecondsThenFiring) {
  ASSERT_TRUE(Play({}));
  struct Case {
    const char* name;
    std::vector<int> durations;
    int step;
    float targetDuration;
    float markedAfter;  // seconds into the turn
    float shotAfter;
  };
  // A turn of no length, which content forbids, still fires without a division by zero.
  const Case cases[] = {{"a turn of 6, marked for 2", {6}, 0, 2, 4, 6},
                        {"marked from the start", {3}, 0, 6, 0, 6},
                        {"past the last step", {5, 4, 2}, 4, 1, 1, 2},
                        {"a turn of no length", {0}, 0, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* mode = Loose<VkCannonGameMode>("templates/levels/modes/cannon.json");
    ASSERT_TRUE(mode);
    auto durations = Durations(c.durations);
    mode->_targetDuration = c.targetDuration;
    mode->_shotDelay = 0.3f;
    mode->Init(Level(), durations.get(), 1);
    mode->ChangeDifficulty(c.step);
    VkCannon* left = mode->_leftCannon.Get();
    VkCannon* right = mode->_rightCannon.Get();
    int shots = 0;
    left->CannonBall->OnExplode.Add(mode, [&] { ++shots; });
    double start = Time::UnscaledTime();
    mode->StartGameMode(Level());
    EXPECT_FALSE(mode->IsLeftNext()) << "the left one goes first";
    ASSERT_TRUE(StepUntil([&] { return left->Target()->GetGameObject()->ActiveSelf(); }, 8));
    EXPECT_NEAR(Time::UnscaledTime() - start, c.markedAfter, 0.1);
    EXPECT_TRUE(std::isfinite(left->Angle()));
    ASSERT_TRUE(StepUntil([&] { return left->CannonBall->IsReady(); }, 8));
    EXPECT_NEAR(Time::UnscaledTime() - start, c.shotAfter + mode->_shotDelay, 0.1);
    if (c.markedAfter > 0) { EXPECT_FALSE(right->Target()->GetGameObject()->ActiveSelf()); }
    EXPECT_TRUE(mode->IsLeftNext()) << "then the right one";
    if (c.shotAfter > 0) {
      EXPECT_TRUE(StepUntil([&] { return shots == 1; }, 4));
    }
    mode->StopGameMode();
    Destroy(mode->GetGameObject());
    h.Step();
  }
}

// The level ending while a cannon aims: it still fires once, then no turn follows; while it only
// turns: both go back to rest and nothing is fired.
TEST_F(LevelModes, AnAimingCannonStillFiresWhenTheLevelEndsATurningOneDoesNot) {
  ASSERT_TRUE(Play({}));
  for (bool aiming : {true, false}) {
    SCOPED_TRACE(aiming ? "aiming" : "turning");
    auto* mode = Loose<VkCannonGameMode>("templates/levels/modes/cannon.json");
    auto durations = Durations({4});
    mode->_targetDuration = 2;
    mode->Init(Level(), durations.get(), 1);
    VkCannon* left = mode->_leftCannon.Get();
    int fired = 0;
    left->CannonBall->OnExplode.Add(mode, [&] { ++fired; });
    mode->StartGameMode(Level());
    h.StepSeconds(aiming ? 3 : 1);
    EXPECT_EQ(mode->CanBeDeactivated(), !aiming);
    mode->StopGameMode();
    h.StepSeconds(6);
    EXPECT_EQ(fired, aiming ? 1 : 0);
    EXPECT_FALSE(mode->_rightCannon->CannonBall->IsReady()) << "no turn after it";
    EXPECT_FALSE(left->Target()->GetGameObject()->ActiveSelf());
    EXPECT_NEAR(left->Angle(), std::fmod(mode->_rotationMin + 360, 360.0f), 0.01) << "back to rest";
    Destroy(mode->GetGameObject());
    h.Step();
  }
}

// The dodgeball cannons: from the two ends to the middle first, firing level; the left one's
// height and the balls' vertical directions mirrored on the right; a wave change takes them
// back to the middle at once, warning lines gone, and on at the new step's pace.
TEST_F(LevelModes, DodgeballCannonsMirrorEachOtherAndGoBackToTheMiddleAtEachWave) {
  ASSERT_TRUE(Play({}));
  auto* mode = Loose<VkDodgeballGameMode>("templates/levels/modes/dodgeball.json");
  ASSERT_TRUE(mode);
  mode->_shootFrequencies = {1, 0.5f};
  mode->Init(Level(), nullptr, 1);
  auto leftY = [&] { return mode->_leftCannon->GetTransform().LocalPosition().y; };
  auto rightY = [&] { return mode->_rightCannon->GetTransform().LocalPosition().y; };
  const std::vector<float>& ys = mode->_yPositions;
  EXPECT_FLOAT_EQ(leftY(), ys[0]);
  EXPECT_FLOAT_EQ(rightY(), ys[2]);
  std::vector<VkEnemyData> pattern;
  mode->PreNextPattern(Level(), pattern);
  EXPECT_FALSE(mode->IsGoingBack());
  std::vector<std::pair<int, int>> fired;  // (direction, vertical direction)
  std::vector<int> heights;
  auto flying = [&] {
    std::vector<VkDodgeball*> balls;
    mode->GetGameObject()->GetComponentsInChildren<VkDodgeball>(balls, false);
    return balls;
  };
  while (heights.size() < 3) {
    ASSERT_TRUE(StepUntil([&] { return flying().size() == 2; }, 5));
    auto at = std::find(ys.begin(), ys.end(), leftY());
    ASSERT_NE(at, ys.end());
    int c = static_cast<int>(at - ys.begin());
    heights.push_back(c);
    EXPECT_FLOAT_EQ(rightY(), ys[static_cast<size_t>(2 - c)]);
    for (VkDodgeball* b : flying())
      EXPECT_EQ(b->VerticalDirection(), b->Direction() > 0 ? c - 1 : 1 - c) << "height " << c;
    ASSERT_TRUE(StepUntil([&] { return flying().empty(); }, 4));
  }
  EXPECT_EQ(heights, (std::vector<int>{1, 2, 1}));
  // Mid-warning.
  ASSERT_TRUE(StepUntil([&] { return mode->_alterRenders[0]->Enabled(); }, 4));
  mode->ChangeDifficulty(3);
  EXPECT_FALSE(mode->_alterRenders[0]->Enabled());
  EXPECT_FALSE(mode->_alterRenders[1]->Enabled());
  EXPECT_FLOAT_EQ(mode->CurrentShootFreq(), 0.5f) << "the last entry";
  h.StepSeconds(mode->_goBackDuration + 0.1);
  EXPECT_FLOAT_EQ(leftY(), ys[1]);
  EXPECT_FLOAT_EQ(rightY(), ys[1]);
  EXPECT_EQ(mode->CurrentPosition(), 2) << "one step up: they were stepping down";
  EXPECT_TRUE(flying().empty());
  mode->PreNextPattern(Level(), pattern);
  ASSERT_TRUE(StepUntil([&] { return flying().size() == 2; }, 4));
  EXPECT_FLOAT_EQ(leftY(), ys[2]);
  mode->StopGameMode();
}

// Random: one candidate at a time, a different one at each wave change; the others still get
// every wave step, and only the current one the patterns.
TEST_F(LevelModes, RandomRunsOneCandidateAtATimeADifferentOneEachWave) {
  LoadContext ctx;
  GameObject* root = Content::BuildDormant(Json::parse(R"({"name": "Random", "components": [{"type": "VkRandomGameMode",
        "GameModeData": [{"Prefab": "templates/levels/modes/blob.json"}]}]})"),
                                           ctx);
  auto random = std::make_shared<Template>(root, "test/random.json");
  root->GetComponent<VkRandomGameMode>()->_gameModeData = {Recording(), Recording(), Recording()};
  ASSERT_TRUE(Play({VkGameModeData{random, nullptr}}));
  RecordingGameMode::Calls.clear();
  auto* running = ModeAt<VkRandomGameMode>(0);
  ASSERT_TRUE(running);
  ASSERT_EQ(running->Count(), 3);
  std::vector<int> current{running->CurrentIndex()};
  for (int wave = 0; wave < 5; ++wave) {
    ASSERT_TRUE(NextWave()) << wave;
    current.push_back(running->CurrentIndex());
  }
  for (size_t i = 1; i < current.size(); ++i) EXPECT_NE(current[i], current[i - 1]) << i;
  auto& calls = RecordingGameMode::Calls;
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Change 1"), 3) << "every candidate";
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Start"), 5);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Stop"), 5);
  auto pre = std::count_if(calls.begin(), calls.end(), [](const std::string& s) { return s.rfind("Pre ", 0) == 0; });
  EXPECT_EQ(pre, std::count(calls.begin(), calls.end(), "Post")) << "the current one only, around each pattern";
}

// Shooting cats scars the screen; the cat after the last allowed one kills the fighter and the
// end scars follow one by one. A cat that leaves, or an ordinary enemy shot, changes nothing.
TEST_F(LevelModes, EachCatShotLeavesAScarAndOneTooManyKillsTheFighter) {
  ASSERT_TRUE(Play({Entry("templates/levels/modes/dont_kill_the_cats.json")}, false));
  auto* mode = ModeAt<VkDontKillTheCatsDudeGameMode>(0);
  ASSERT_TRUE(mode);
  auto* cats = Loose<VkCatGameMode>("templates/levels/modes/cat.json");
  auto food = Food({{0, 0, 0, 1}});
  cats->Init(Level(), food.get(), 1);
  auto shown = [&](const std::vector<Ref<GameObject>>& pScars) {
    int n = 0;
    for (const auto& s : pScars) n += s->ActiveSelf();
    return n;
  };
  auto spawnCats = [&] {
    std::vector<VkEnemyData> pattern(4, VkEnemyData{0, false, E_StartPosition::Left, E_EnemyType::CqcSmall});
    cats->PreNextPattern(Level(), pattern);
    cats->PostNextPattern(Level());
    std::vector<VkEnemy*> made;
    for (const auto& e : Level()->Wave())
      if (e && e->IsACat) made.push_back(e.Get());
    return made;
  };
  std::vector<VkEnemy*> some = spawnCats();
  ASSERT_EQ(some.size(), 3u);
  some[0]->Kill(nullptr, false);
  EXPECT_EQ(shown(mode->Scars), 0) << "a cat that left";
  some[1]->Kill(Fighter(), true);
  EXPECT_EQ(shown(mode->Scars), 1);
  EXPECT_TRUE(mode->Scars[0]->ActiveSelf());
  some[2]->Kill(Fighter(), true);
  EXPECT_EQ(shown(mode->Scars), 2);
  ASSERT_TRUE(StepUntil([] { return !ActiveEnemies().empty(); }, 5));
  for (VkEnemy* e : ActiveEnemies())
    if (!e->IsACat) {
      e->Kill(Fighter(), true);
      break;
    }
  EXPECT_EQ(shown(mode->Scars), 2) << "not a cat";
  std::vector<VkEnemy*> more = spawnCats();
  ASSERT_GE(more.size(), 2u);
  more[more.size() - 1]->Kill(Fighter(), true);
  EXPECT_EQ(shown(mode->Scars), 3);
  EXPECT_EQ(Fighter()->State(), E_CharacterState::Alive);
  more[more.size() - 2]->Kill(Fighter(), true);
  EXPECT_EQ(Fighter()->State(), E_CharacterState::Dead);
  EXPECT_EQ(Fighter()->DeathType(), E_DeathType::Cat);
  EXPECT_EQ(mode->CatsKilled(), 4);
  EXPECT_EQ(shown(mode->EndScars), 1) << "one by one";
  h.StepSeconds(mode->_scarFrequency * static_cast<float>(mode->EndScars.size()) + 0.1);
  EXPECT_EQ(shown(mode->EndScars), static_cast<int>(mode->EndScars.size()));
}

// Bad content of the modes is a fault of its file and field, loaded without a crash.
TEST(LevelModeContent, BadModeContentIsReportedWithItsField) {
  Harness h;
  vktest::TempContent content;
  content.Write("chickens.json", R"({"type": "VkSpecialEnemySpawnData", "EnemyFood": [{"Odds": [1]}]})");
  content.Write("durations.json", R"({"type": "VkDurationSpawnData", "Durations": [5]})");
  content.Write("pool.json", R"({"name": "P"})");
  content.Write(
      "rocket_mode.json",
      R"({"name": "R", "components": [{"type": "VkRocketGameMode", "Rocket": "", "StartPosition": "", "LeavePosition": ""}]})");
  struct Case {
    const char* what;
    const char* file;
    const char* text;
    const char* field;
  };
  const Case cases[] = {
      {"data of the wrong kind", "level.json",
       R"({"type": "VkEndlessLevelData", "NameKey": "L", "GameModeData": [{"Prefab": "rocket_mode.json", "Data": "chickens.json"}]})",
       "GameModeData[0]"},
      {"no durations", "d.json", R"({"type": "VkDurationSpawnData", "Durations": []})", "Durations"},
      {"a turn of no length", "d.json", R"({"type": "VkDurationSpawnData", "Durations": [4, 0]})", "Durations"},
      {"negative odds", "f.json", R"({"type": "VkSpecialEnemySpawnData", "EnemyFood": [{"Odds": [2, -1]}]})", "Odds"},
      {"a blob with no life", "blob.json",
       R"({"name": "B", "components": [{"type": "VkBlobGameMode", "Blob": "", "Durations": [], "StartPositions": []}]})",
       "Durations"},
      {"two heights", "dodge.json",
       R"({"name": "D", "components": [{"type": "VkDodgeballGameMode", "DodgeballPool": "", "LeftCannon": "", "RightCannon": "",
          "YPositions": [1, 2], "LegsHeights": [1, 2]}]})",
       "YPositions"},
      {"no candidate", "random.json",
       R"({"name": "R", "components": [{"type": "VkRandomGameMode", "GameModeData": []}]})", "GameModeData"},
      {"a candidate with no mode", "random.json",
       R"({"name": "R", "components": [{"type": "VkRandomGameMode", "GameModeData": [{"Prefab": "pool.json"}]}]})",
       "GameModeData[0]"},
      {"fewer scars than cats", "cats.json",
       R"({"name": "C", "components": [{"type": "VkDontKillTheCatsDudeGameMode", "CatMax": 3, "Scars": [""]}]})",
       "Scars"},
      {"a negative cat count", "cats.json",
       R"({"name": "C", "components": [{"type": "VkChickenGameMode", "ChickenPool": "", "ChickenCountMax": -2}]})",
       "ChickenCountMax"},
  };
  for (const Case& c : cases) {
    Resources::Clear();
    content.Write(c.file, c.text);
    LogCapture log;
    LoadContext ctx;
    if (std::string(c.text).find("\"type\": \"Vk") < 3) Resources::LoadDataAsset(c.file, &ctx);
    else Resources::LoadAny(typeid(Template), c.file, &ctx);
    EXPECT_GE(ctx.errors, 1) << c.what;
    EXPECT_TRUE(log.Contains(std::string(c.file)) && log.Contains(c.field)) << c.what;
  }
}

// Every story level with its modes, played by the seeded automatic player to its end: no stall
// and no error or warning line (the fixture's own words aside).
TEST_F(LevelModes, EveryLevelPlaysToItsEndWithItsModes) {
  for (int level = 1; level <= 10; ++level) {
    SCOPED_TRACE(level);
    Random::Seed(300 + static_cast<uint32_t>(level));
    LogCapture log;
    ASSERT_TRUE(PlayToFight(level));
    EXPECT_FALSE(Level()->GameModes().empty());
    EXPECT_TRUE(AutoPlay(45)) << "never reached its outro";
    for (const auto& m : log.messages)
      if (m.level != LogLevel::Info && m.text.find("no language is loaded") == std::string::npos)
        ADD_FAILURE() << m.text;
    TearDown();
    SetUp();
  }
}
