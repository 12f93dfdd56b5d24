/*
 * Checks which round readouts are visible and what the mode and wins readouts display. Visibility
 * and text are settled when a readout is created or first activated, from the shared round
 * options, the round's provider and the seats. The tests therefore set that state first, make the
 * readout, and change the state afterwards to show that nothing follows. A table of ten readouts
 * runs through every combination of option value and provider listed in the test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Harness.h"
#include "LanguageFixture.h"
#include "game/core/flow/VkGameManager.h"
#include "game/menus/screens/VkReadouts.h"
#include "game/versus/VkMultiHelper.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"

namespace {

// Stands in for the source of the round's options. Only the answer about special options differs
// between tests; voting is off and the two actions do nothing.
class Provider : public VkIRoundOptionsProvider {
 public:
  explicit Provider(bool pShowSpecial) : _showSpecial(pShowSpecial) {}
  bool NeedVote() const override { return false; }
  bool ShowSpecialOptions() const override { return _showSpecial; }
  void SetOptions() override {}
  void Rematch() override {}

 private:
  bool _showSpecial;
};

// One row of the table: how to add the component, which option it reads, and whether it also needs
// a provider that shows special options. The option is a pointer to member, so the same row can be
// used on whatever options object the round has.
struct Readout {
  const char* name;
  std::function<Component*(GameObject*)> add;
  E_Option VkMultiPlayerOptions::*option;
  bool special;
};

// Packs the component type into a function, so readouts of different types fit into one array and
// can be created in a loop.
template <typename T> Readout Of(const char* pName, E_Option VkMultiPlayerOptions::*pOption, bool pSpecial = false) {
  return {pName, [](GameObject* g) { return g->AddComponent<T>(); }, pOption, pSpecial};
}

// The last two rows are the special ones: their option being on is not enough to show them.
const Readout kReadouts[] = {
    Of<VkSpeedUpReadout>("speed up", &VkMultiPlayerOptions::SpeedUp),
    Of<VkJetpackReadout>("jetpack", &VkMultiPlayerOptions::Jetpack),
    Of<VkTrampolineReadout>("trampoline", &VkMultiPlayerOptions::AutoJump),
    Of<VkInvisibleReadout>("invisible", &VkMultiPlayerOptions::Invisible),
    Of<VkShortRangeReadout>("short range", &VkMultiPlayerOptions::ShortRange),
    Of<VkLowGravityReadout>("low gravity", &VkMultiPlayerOptions::LowGravity),
    Of<VkFastBulletReadout>("fast bullet", &VkMultiPlayerOptions::FastBullet),
    Of<VkShootBehindReadout>("shoot behind", &VkMultiPlayerOptions::ShootBehind),
    Of<VkGhostReadout>("ghost", &VkMultiPlayerOptions::Ghost, true),
    Of<VkHandicapReadout>("handicap", &VkMultiPlayerOptions::Handicap, true),
};

class ReadoutsTest : public ::testing::Test {
 protected:
  // A readout made now, on its own object, for the round options as they stand.
  GameObject* Make(const Readout& pReadout) {
    GameObject* g = GameObject::Create(pReadout.name);
    // The options must stand before this call, because the readout decides here whether it stays
    // active; the caller checks it without running a frame.
    pReadout.add(g);
    return g;
  }
  Harness h;
};

TEST_F(ReadoutsTest, EachOptionReadoutShowsOnlyWhileItsOptionIsInForce) {
  struct Case {
    E_Option value;
    const char* provider;  // "custom", "cup" or "none"
    bool shown, specialShown;
  };
  // Random counts as in force, just like On. The special readouts part from the others where the
  // option is on but the provider is "cup" or missing, where they stay hidden.
  const Case cases[] = {
      {E_Option::Off, "custom", false, false},  {E_Option::On, "custom", true, true},
      {E_Option::On, "cup", true, false},       {E_Option::On, "none", true, false},
      {E_Option::Random, "custom", true, true},
  };
  for (const Case& c : cases) {
    // No provider at all is a case of its own: the readouts must cope with null and treat special
    // options as not shown.
    if (std::string(c.provider) == "none") VkMultiHelper::RoundProvider.reset();
    else VkMultiHelper::RoundProvider = std::make_shared<Provider>(std::string(c.provider) == "custom");
    for (const Readout& r : kReadouts) {
      // Every other option the other way, so a readout that reads the wrong one shows it.
      const E_Option others = c.value == E_Option::Off ? E_Option::On : E_Option::Off;
      // This loop also writes the tested option, so its real value has to be set afterwards.
      for (const Readout& o : kReadouts) VkMultiHelper::RoundOptions().*o.option = others;
      VkMultiHelper::RoundOptions().*r.option = c.value;
      EXPECT_EQ(Make(r)->ActiveSelf(), r.special ? c.specialShown : c.shown)
          << r.name << ", option " << static_cast<int>(c.value) << ", " << c.provider << " provider";
    }
  }
}

TEST_F(ReadoutsTest, AHiddenReadoutStaysHiddenForTheRound) {
  VkMultiHelper::RoundProvider = std::make_shared<Provider>(true);
  GameObject* g = Make(kReadouts[0]);
  // Turned on only after the readout was made. One that looked at the option again would appear
  // within the next two frames.
  VkMultiHelper::RoundOptions().SpeedUp = E_Option::On;
  h.Step(2);
  EXPECT_FALSE(g->ActiveSelf());
  // Switched on by hand from outside; the readout does not hide itself again in the following
  // frame.
  g->SetActive(true);
  h.Step();
  EXPECT_TRUE(g->ActiveSelf()) << "decided once, at creation";
}

TEST_F(ReadoutsTest, ModeIconAndWinsAsTheyWereWhenTheRoundWasMade) {
  auto& loc = *MorvinEngine::UI::MnLocalization::Instance();
  loc.LoadLanguage(vktest::Lang("English", {{"WINS", "Wins: {0}"}}));
  Resources::SetContentRoot(VK_CONTENT_DIR);
  auto mode = Resources::Load<VkMultiplayerData>("data/modes/bomb.json");
  ASSERT_NE(mode, nullptr);
  VkMultiHelper::RoundOptions().GameMode = mode;
  // Only slot 2 has wins, so reading a wrong slot would give 0 instead of 3.
  VkMultiHelper::CumulVictories() = {0, 0, 3, 0};
  // Seats 0, 2 and 4 held; seat 1 and 3 free.
  auto& seats = VkGameManager::Instance()->PlayerData;
  seats.assign(4, VkPlayerData{});
  // A seat counts as held when it has a costume. Of the four entries only indices 0 and 2 get one.
  seats[0].CostumeData = seats[2].CostumeData = std::make_shared<VkCostumeData>();

  GameObject* icon = GameObject::Create("Mode");
  icon->AddComponent<Image>();
  icon->AddComponent<VkGameModeReadout>();
  EXPECT_EQ(icon->GetComponent<Image>()->Sprite, mode->Icon());

  // Builds a wins readout while its object is inactive, so the template and the player index are
  // set before activation makes the readout compute its text. Added to an active object, it could
  // run with the default values.
  auto wins = [](const std::string& pTemplate, int pPlayer) {
    GameObject* g = GameObject::Create("Wins");
    Label* l = g->AddComponent<Label>();
    g->SetActive(false);
    auto* r = g->AddComponent<VkMultiCumulVictoriesReadout>();
    r->_textTemplate = pTemplate;
    r->_playerIndex = pPlayer;
    g->SetActive(true);
    return l;
  };
  // "WINS" is a key of the language table and is translated first, giving "Wins: 3". "{0} won" is
  // no key and serves as the template itself.
  Label* localized = wins("WINS", 2);
  Label* plain = wins("{0} won", 2);
  EXPECT_EQ(localized->Text, "Wins: 3");
  EXPECT_EQ(plain->Text, "3 won");
  // A held seat without wins shows a zero; only a free seat hides its label.
  EXPECT_EQ(wins("{0}", 0)->Text, "0");

  VkMultiHelper::CumulVictories()[2] = 4;  // a match won during this round's scene
  h.Step();
  EXPECT_EQ(localized->Text, "Wins: 3");

  Label* free = wins("{0}", 1);
  EXPECT_FALSE(free->GetGameObject()->ActiveSelf()) << "a seat nobody holds shows no wins";

  // Started just before the bad index, so the one warning counted can only come from this readout.
  LogCapture log;
  EXPECT_EQ(wins("{0}", 4)->Text, "");
  EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "a slot outside 0 to 3 is reported";
  seats.assign(4, VkPlayerData{});
}

}  // namespace
