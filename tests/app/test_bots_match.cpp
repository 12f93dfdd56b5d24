// A whole match of bots in the game's executable, headless from the command line: every seat a
// bot, every screen that waits for a tap tapped through to the outro menu, then the run ends by
// itself; the same seed plays the same match.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "GameRun.h"
#include "TempFiles.h"

namespace {

struct Match {
  std::string log;     // without timestamps, the data folder named DATA
  std::string rounds;  // the lines of the rounds' outcomes
};

// Runs one match per seed, all at once, each on a data folder of its own.
std::vector<Match> PlayMatches(const std::vector<int>& pSeeds) {
  vktest::TempDir temp;
  std::vector<std::unique_ptr<vktest::GameRun>> runs;
  for (size_t i = 0; i < pSeeds.size(); ++i) {
    std::string data = (temp.path / ("data" + std::to_string(i))).string();
    runs.push_back(std::make_unique<vktest::GameRun>(
        std::vector<std::string>{"--headless", "--scene", "VersusDev", "--bots", "4", "--victories", "1", "--seed",
                                 std::to_string(pSeeds[i]), "--data-dir", data},
        std::map<std::string, std::string>{}, temp.path / ("run" + std::to_string(i) + ".log")));
  }
  std::vector<Match> matches;
  for (size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i]->Wait(), 0) << runs[i]->Output();
    std::string data = (temp.path / ("data" + std::to_string(i))).string();
    Match m;
    std::istringstream lines(runs[i]->Output());
    for (std::string line; std::getline(lines, line);) {
      line = std::regex_replace(line, std::regex(R"(^\[[0-9:.]+\] )"), "");
      for (size_t at; (at = line.find(data)) != std::string::npos;) line.replace(at, data.size(), "DATA");
      m.log += line + "\n";
      if (line.find("VersusDev: round ") != std::string::npos) m.rounds += line + "\n";
    }
    matches.push_back(m);
  }
  return matches;
}

}  // namespace

TEST(BotsMatch, ASeedPlaysTheSameMatchToItsOutroTwice) {
  std::vector<Match> m = PlayMatches({11, 11, 12});
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].log, m[1].log);
  // The log holds the match itself: another seed plays another one.
  EXPECT_FALSE(m[0].rounds.empty());
  EXPECT_NE(m[0].rounds, m[2].rounds);
  // From the first round's start through the results, the gold and the outro menu, to the end.
  size_t at = 0;
  for (const char* step :
       {"tap on VersusLogic/MultiIntroScreen/Panel/Box/Start", "VersusDev: round 1 of",
        "tap on OutroScreen/Replay/Safe/Skip", "/FinalResults/Box/Continue", "/GoldScreen/Safe/Box/Continue",
        "/OutroMenu/Box/Quit", "Scene loaded: Menu", "VersusDev: the match is over", "Stopped after"}) {
    size_t next = m[0].log.find(step, at);
    ASSERT_NE(next, std::string::npos) << "no \"" << step << "\" after what came before:\n" << m[0].log;
    at = next;
  }
  EXPECT_EQ(m[0].log.find("[error]"), std::string::npos) << m[0].log;
}
