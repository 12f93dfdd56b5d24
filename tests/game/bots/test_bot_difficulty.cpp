// One-against-one rounds of last man standing on the shipped arena, fighters and blasters:
// a harder bot must win most of them.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Harness.h"
#include "game/bots/VkBot.h"
#include "game/bots/VkBotLoops.h"
#include "game/bots/VkBotObjectives.h"
#include "game/characters/VkPlayer.h"
#include "game/characters/VkPlayerInput.h"
#include "game/characters/weapons/VkManualShooterController.h"
#include "game/characters/weapons/VkPlayerBullet.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/settings/VkSettings.h"
#include "game/versus/VkMultiHelper.h"
#include "game/versus/VkMultiplayerData.h"
#include "game/versus/VkVersusPlayer.h"
#include "platform/core/Engine.h"

namespace vktest {
namespace {

// Stands in for the round controller that the versus players' routines run on.
class Logic : public Component {};

// A first-time player, scripted: it looks about once a second or less often; then it jumps over a bullet coming
// at it now and then, heads for its nearest bullet on the floor when its hands are empty, shoots
// when the rival is somewhere ahead at about its height, turns toward a rival behind it (not
// always at once) and jumps for no reason now and then.
struct Newcomer {
  VkPlayer* me = nullptr;
  VkPlayer* rival = nullptr;
  VkPlayerInput* input = nullptr;
  std::vector<VkPlayerBullet*> mine, theirs;
  // Seconds until the next look; between looks the newcomer does nothing.
  float wait = 0;

  void Init(VkPlayer* pMe, VkPlayer* pRival) {
    me = pMe, rival = pRival, input = pMe->GetComponent<VkPlayerInput>();
    // The lists are filled once, and with plain pointers: both guns must have their bullets before
    // Init, and the newcomer must not be used after its round's world is reset.
    for (const Ref<VkPlayerBullet>& b : pMe->ShooterInChildren()->PlayerBullets) mine.push_back(b.Get());
    for (const Ref<VkPlayerBullet>& b : pRival->ShooterInChildren()->PlayerBullets) theirs.push_back(b.Get());
    wait = Random::Range(0.7f, 1.2f);
  }
  // Chance(7) passes for draws 0 to 6.
  bool Chance(int pTenths) { return Random::Range(0, 10) < pTenths; }
  void Face(float pX) {
    int side = pX < me->GetTransform().Position().x ? -1 : 1;
    // Pressing the side the fighter already faces would be a dash, so a press is sent only for a
    // real turn.
    if (side != me->Direction()) input->Horizontal(side);
  }
  void Update(float pDeltaTime) {
    // The wait is counted down before the state is tested, so it also runs while the fighter is
    // dead.
    if ((wait -= pDeltaTime) > 0 || me->State() == E_CharacterState::Dead) return;
    wait = Random::Range(0.7f, 1.2f);
    Vec3 at = me->GetTransform().Position(), them = rival->GetTransform().Position();
    // The chance is drawn for each bullet in the box, so two of them give 36 percent for a jump
    // and not 20. The jump uses up the whole look.
    for (VkPlayerBullet* b : theirs)
      if (b->IsActive() && std::fabs(b->GetTransform().Position().x - at.x) < 2.5f &&
          std::fabs(b->GetTransform().Position().y - at.y - 0.4f) < 0.6f && Chance(2)) {
        input->Vertical(1);
        return;
      }
    // With empty hands the look ends here whether or not a bullet was found, so an unarmed
    // newcomer does not go on to shoot, turn to the rival or jump idly.
    if (me->ShooterInChildren()->BulletsInHand() == 0) {
      VkPlayerBullet* nearest = nullptr;
      for (VkPlayerBullet* b : mine)
        if (b->CanBePicked() && (!nearest || std::fabs(b->GetTransform().Position().x - at.x) <
                                                 std::fabs(nearest->GetTransform().Position().x - at.x)))
          nearest = b;
      if (nearest && Chance(6)) Face(nearest->GetTransform().Position().x);
      return;
    }
    // The sign of the product tells the side: with the rival at x 1, the newcomer at 3 and facing
    // left (-1), it is +2, so ahead. The same x gives 0 and counts as not ahead.
    bool ahead = (them.x - at.x) * me->Direction() > 0;
    // A rival ahead but out of range, or a failed draw, falls through to the idle jump. With a
    // rival in range that makes 70 percent shots and 6 percent jumps; with one behind, 40 percent
    // turns and 12 percent jumps.
    if (ahead && std::fabs(them.y - at.y) < 1.2f && std::fabs(them.x - at.x) < 7 && Chance(7)) {
      input->Shoot();
    } else if (!ahead && Chance(4)) {
      Face(them.x);
    } else if (Chance(2)) {
      input->Vertical(1);
    }
  }
};

struct BotDuel : ::testing::Test {
  static constexpr float kFloor = 0.5f;
  // A round still undecided after this time is a draw.
  static constexpr double kRoundSeconds = 60;
  Harness h{1.0 / 60};

  void SetUp() override { Resources::SetContentRoot(VK_CONTENT_DIR); }

  static std::shared_ptr<VkBotData> Data(const std::string& pName) {
    return Resources::Load<VkBotData>("data/bots/" + pName + ".json");
  }

  // A fresh arena with a fighter per slot, a bot when its data is given, else the newcomer;
  // returns the winner's slot, -1 for a draw.
  int PlayRound(uint64_t pSeed, const std::array<std::shared_ptr<VkBotData>, 2>& pData, double* opSeconds = nullptr) {
    // The reset clears what the last round left, and the seed is set before anything new is
    // created, so the draws made while building the arena depend on pSeed as well.
    Engine::ResetWorld();
    Random::Seed(pSeed);
    auto settingsTemplate = Resources::Load<Template>("templates/core/settings.json");
    auto stage = Resources::Load<Template>("templates/arena/stage_1.json");
    auto mode = Resources::Load<VkMultiplayerData>("data/modes/last_man_standing.json");
    EXPECT_TRUE(settingsTemplate && stage && mode);
    // ASSERT cannot be used in a function that returns a value. The failed EXPECT marks the test,
    // and the early return keeps the null assets from being used.
    if (!settingsTemplate || !stage || !mode) return -1;
    VkSettings* settings = Instantiate(*settingsTemplate)->GetComponent<VkSettings>();
    Instantiate(*stage);
    Logic* logic = GameObject::Create("Logic")->AddComponent<Logic>();

    VkGameManager* manager = VkGameManager::Instance();
    manager->SetNormalGravity();
    manager->PlayerData.assign(4, VkPlayerData{});
    manager->WeaponData.assign(4, Resources::Load<VkWeaponData>("data/items/weapons/blaster.json"));
    for (int i = 0; i < 2; ++i) {
      manager->PlayerData[i].CostumeData = std::make_shared<VkCostumeData>();
      // The flag has to be in place before CreatePlayers is called below.
      manager->PlayerData[i].IsBot = pData[i] != nullptr;
    }
    manager->SetSignificantPositions(nullptr);
    EXPECT_EQ(manager->CreatePlayers(2, true, settings->NormalGravityScale, false, false, settings->PlayerPrefab), 2);
    std::array<VkPlayer*, 2> fighters{};
    for (int i = 0; i < 2; ++i) {
      fighters[i] = manager->Players()[i].Get();
      // The fighters start 2.4 apart, mirrored around the middle, so neither slot has a shorter
      // way.
      fighters[i]->GetTransform().SetPosition(Vec3(i == 0 ? -1.2f : 1.2f, kFloor, 0));
    }
    manager->StartLevel();
    std::array<std::shared_ptr<VkVersusPlayer>, 2> versus;
    for (int i = 0; i < 2; ++i) {
      // Different teams are needed before the bots look for a target: a team mate would be
      // skipped.
      fighters[i]->Team = i;
      versus[i] = std::make_shared<VkVersusPlayer>();
      EXPECT_NE(versus[i]->Init(logic, fighters[i], nullptr, nullptr, nullptr, nullptr), nullptr);
      versus[i]->TagGunToKillPlayers();
      VkMultiHelper::RegisterPlayer(fighters[i], versus[i]);
    }
    // Both arrays live for one round only, as they point into its world.
    std::array<VkBot, 2> bots;
    std::array<Newcomer, 2> people;
    for (int i = 0; i < 2; ++i) {
      if (!pData[i]) continue;
      bots[i].Init(fighters[i], fighters[i]->GetComponent<VkPlayerInput>(), pData[i], true);
      // No time passes in this countdown. It is called because it sets the shot distance, here the
      // one for duels, which the match then uses.
      bots[i].BeginCountdown(mode->MaxShotDistanceDuel());
    }
    for (int i = 0; i < 2; ++i) {
      versus[i]->ActivateGun(true);
      if (!pData[i]) {
        people[i].Init(fighters[i], fighters[1 - i]);
        continue;
      }
      // A bot without a target does not shoot and gets none from its timer, so the first pick is
      // made here.
      bots[i].PickTargetEnemyFromAll();
      bots[i].BeginMatch(std::make_shared<VkShootLoop>(), std::make_shared<VkSeekTargetObjective>());
      bots[i].ShouldAvoidPlayers = true;
    }
    double start = Time::UnscaledTime();
    int winner = -1;
    while (Time::UnscaledTime() - start < kRoundSeconds) {
      h.Step();
      for (int i = 0; i < 2; ++i) {
        // Bots and newcomers act after the step, on the positions it produced. They use unscaled
        // time like the round limit, so a change of the time scale cannot put the two out of step.
        if (pData[i]) bots[i].Update(Time::UnscaledDeltaTime());
        else people[i].Update(Time::UnscaledDeltaTime());
      }
      bool dead0 = fighters[0]->State() == E_CharacterState::Dead;
      bool dead1 = fighters[1]->State() == E_CharacterState::Dead;
      if (dead0 || dead1) {
        // Both dead in the same step is a draw; otherwise the slot of the survivor wins, so if
        // only slot 0 is dead the result is 1.
        winner = dead0 == dead1 ? -1 : (dead0 ? 1 : 0);
        break;
      }
    }
    if (opSeconds) *opSeconds = Time::UnscaledTime() - start;
    return winner;
  }
};

TEST_F(BotDuel, HardBeatsEasyMostRoundsOnRealPhysics) {
  auto easy = Data("easy"), hard = Data("hard");
  ASSERT_TRUE(easy && hard);
  int hardWins = 0, easyWins = 0, draws = 0;
  double played = 0;
  for (int round = 0; round < 100; ++round) {
    // Sides swap every round.
    bool hardFirst = round % 2 == 0;
    double seconds = 0;
    // Fixed seeds from 1000 to 1099 play the same set of rounds on each run. In round 3 hard has
    // slot 1: a winner of 1 makes both sides of the comparison below false, hence equal, and
    // counts for hard.
    int winner = PlayRound(1000 + round, hardFirst ? std::array{hard, easy} : std::array{easy, hard}, &seconds);
    played += seconds;
    if (winner < 0) ++draws;
    else if ((winner == 0) == hardFirst) ++hardWins;
    else ++easyWins;
  }
  RecordProperty("HardWins", hardWins);
  RecordProperty("EasyWins", easyWins);
  RecordProperty("Draws", draws);
  std::printf("Hard %d, Easy %d, draws %d over 100 rounds (%.0f s of play)\n", hardWins, easyWins, draws, played);
  // Draws are not taken out of the hundred, so they count against the hard bot.
  EXPECT_GE(hardWins, 70);
}

// Easy is the level of a first-time player: over seeded rounds it loses at least as often as it
// wins against the scripted newcomer.
TEST_F(BotDuel, EasyLosesAsOftenAsItWinsAgainstANewcomer) {
  auto easy = Data("easy");
  ASSERT_TRUE(easy);
  int easyWins = 0, newcomerWins = 0, draws = 0;
  for (int round = 0; round < 40; ++round) {
    bool easyFirst = round % 2 == 0;
    // The empty pointer makes PlayRound put the newcomer in that slot.
    int winner = PlayRound(5000 + round, easyFirst ? std::array{easy, std::shared_ptr<VkBotData>()}
                                                   : std::array{std::shared_ptr<VkBotData>(), easy});
    if (winner < 0) ++draws;
    else if ((winner == 0) == easyFirst) ++easyWins;
    else ++newcomerWins;
  }
  RecordProperty("EasyWins", easyWins);
  RecordProperty("NewcomerWins", newcomerWins);
  std::printf("Easy %d, newcomer %d, draws %d over 40 rounds\n", easyWins, newcomerWins, draws);
  EXPECT_GE(newcomerWins, easyWins);
  // At least 21 of 40 rounds need a winner. Without this, nothing but draws would pass the check
  // above with 0 against 0.
  EXPECT_GT(newcomerWins + easyWins, 20) << "most rounds are decided";
}

}  // namespace
}  // namespace vktest
