// A cup of cat mania then chicken rain, bots only, through the real round controller: both modes
// bring their own sound pools, and each round plays every sound it asks for.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../RoundFixture.h"
#include "game/core/audio/VkSfxManager.h"
#include "game/menus/data/VkCupData.h"
#include "game/versus/modes/VkVersusCatManiaMode.h"
#include "platform/audio/AudioSource.h"

namespace {

using MorvinEngine::Design::MnPool;
using PoolOf = Ref<MnPool> VkSfxManager::*;

struct CupSounds : vktest::RoundFixture {
  // Plays the running round to its replay; counts the frames on which a sound of that pool played.
  int PlayListening(PoolOf pPool) {
    // Adds one for each source found playing at each check, so two sounds at once add two. A
    // failed start or a round that never reaches its outro gives -1, which fails the callers' test
    // for more than 0 just as silence does.
    int heard = 0;
    if (!StartRound()) return -1;
    bool ended = StepUntil(
        [&] {
          // Looked up again at each check, and allowed to be null, as is the pool: a moment
          // without either simply adds nothing.
          VkSfxManager* sfx = VkSfxManager::Instance();
          MnPool* pool = sfx ? (sfx->*pPool).Get() : nullptr;
          for (int i = 0; pool && pool->Get<AudioSource>(i); ++i) heard += pool->Get<AudioSource>(i)->IsPlaying();
          return OutroShown();
        },
        240);
    return ended ? heard : -1;
  }
  // Goes by the wording of the log, so changing either message would leave this at zero without a
  // failure. The second text is matched exactly as written, with no space.
  static int RefusedPlays(const LogCapture& pLog) {
    int refused = 0;
    for (const auto& m : pLog.messages)
      refused += m.text.find("no free sound") != std::string::npos ||
                 m.text.find("VkSfxManageralready exist") != std::string::npos;
    return refused;
  }
};

TEST_F(CupSounds, CatManiaThenChickenRainPlayEverySoundTheyAskFor) {
  auto cup = std::make_shared<VkCupData>();
  cup->SetSaveKey("CUPTEST");
  for (const char* mode : {"data/modes/cat_mania.json", "data/modes/chicken_rain.json"}) {
    VkCupRoundData round;
    round.GameMode = Resources::Load<VkMultiplayerData>(mode);
    ASSERT_TRUE(round.GameMode) << mode;
    cup->MutableRounds().push_back(round);
  }
  // A fixed seed makes the bots' rounds repeatable.
  Random::Seed(2024);
  Slots(4);
  std::vector<VkMultiplayerDataPtr> modes{cup->GetData(0).GameMode, cup->GetData(1).GameMode};
  VkMultiHelper::Init(modes);
  VkMultiHelper::Reset();
  VkMultiHelper::MatchSettings().BotsDifficulty = E_BotsDifficulty::Hard;
  VkMultiHelper::Launch(E_MatchType::Cup);
  // The provider must be in place before LaunchMulti, so that the rounds follow the cup built
  // above, in its order.
  VkMultiHelper::RoundProvider = std::make_shared<VkCupOptionsProvider>(cup);
  gm->SetMenuState(E_MenuState::Cup);
  gm->LaunchMulti(logicPrefab);

  // One capture spans both rounds, so the last count of refusals covers the cats' round as well.
  LogCapture log;
  EXPECT_GT(PlayListening(&VkSfxManager::CatSfx), 0) << "the cats cry";
  ASSERT_EQ(VkMultiHelper::RoundOptions().GameMode, cup->GetData(0).GameMode);
  EXPECT_EQ(RefusedPlays(log), 0);
  // A fatal failure inside a helper only leaves the helper. This wrapper stops the test too,
  // rather than listening to a second round that was never reached.
  ASSERT_NO_FATAL_FAILURE(PassResults());

  EXPECT_GT(PlayListening(&VkSfxManager::ChickenSfx), 0) << "the chickens cluck";
  ASSERT_EQ(VkMultiHelper::RoundOptions().GameMode, cup->GetData(1).GameMode);
  EXPECT_EQ(RefusedPlays(log), 0);
  EXPECT_EQ(vktest::FindLive<VkVersusCatManiaMode>(), nullptr) << "the cat mania left with its arena";
}

}  // namespace
