#include <ctime>
#include <string>

#include "../core/SaveFixture.h"
#include "game/core/saves/VkGameSave.h"
#include "game/services/VkRateUsPanel.h"

namespace {

// A local time, hours and days counted from noon of a fixed day.
std::time_t Local(int pDay, int pHour, int pMinute = 0) {
  std::tm t{};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 5;
  t.tm_mday = pDay;
  t.tm_hour = pHour;
  t.tm_min = pMinute;
  t.tm_isdst = -1;
  return std::mktime(&t);
}

class RateUsRuleTest : public DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    save = Spawn<VkGameSave>("Progress");
    now = Local(15, 12, 30);
    VkRateUsPanel::Now = [this] { return now; };
  }
  void TearDown() override {
    VkRateUsPanel::Now = nullptr;
    DataDirTest::TearDown();
  }
  void StoreDate(int pYear, int pMonth, int pDay, int pHour) {
    save->SetInt("YYYY", pYear);
    save->SetInt("MMMM", pMonth);
    save->SetInt("DDDD", pDay);
    save->SetInt("HHHH", pHour);
  }
  VkGameSave* save = nullptr;
  std::time_t now = 0;
};

}  // namespace

TEST_F(RateUsRuleTest, ShowsAfterEnoughOpeningsOrWholeDaysAndNeverOnceAnswered) {
  struct Case {
    const char* what;
    bool allowed;
    int sessions;
    int day, hour;  // of the reference date, in June 2026
    bool shows;
  } cases[] = {
      {"six openings today", true, 6, 15, 12, false},
      {"the seventh opening", true, 7, 15, 12, true},
      {"three whole days since the reference hour", true, 0, 12, 12, true},
      {"half an hour short of three days", true, 0, 12, 13, false},
      {"a reference in the future", true, 0, 20, 9, false},
      {"answered rate or no", false, 50, 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    save->SetCanShowRateUs(c.allowed);
    save->SetSessions(c.sessions);
    StoreDate(2026, 6, c.day, c.hour);
    EXPECT_EQ(VkRateUsPanel::ShouldShowRateUs(), c.shows);
  }
}

// With no date stored, the first check makes the current hour the reference: only the count can
// show the panel that day.
TEST_F(RateUsRuleTest, AMissingDateStartsCountingFromTheCurrentHour) {
  EXPECT_FALSE(VkRateUsPanel::ShouldShowRateUs());
  EXPECT_EQ(save->GetInt("DDDD", 0), 15);
  EXPECT_EQ(save->GetInt("HHHH", -1), 12);
  now = Local(18, 11, 59);
  EXPECT_FALSE(VkRateUsPanel::ShouldShowRateUs());
  now = Local(18, 12, 0);
  EXPECT_TRUE(VkRateUsPanel::ShouldShowRateUs());
}

// A stored date that is no date is not normalised into some other day: it is replaced by now.
TEST_F(RateUsRuleTest, AStoredDateThatIsNoDateCountsFromNowWithAWarning) {
  struct Bad {
    int year, month, day, hour;
  };
  for (Bad b : {Bad{2026, 13, 1, 0}, Bad{2026, 2, 30, 0}, Bad{2026, 6, 1, 24}, Bad{-5, 1, 1, 0}, Bad{2026, 0, 0, -3}}) {
    SCOPED_TRACE(std::to_string(b.month) + "/" + std::to_string(b.day));
    StoreDate(b.year, b.month, b.day, b.hour);
    LogCapture log;
    EXPECT_FALSE(VkRateUsPanel::ShouldShowRateUs());
    EXPECT_TRUE(log.Contains("is no date"));
    EXPECT_EQ(VkRateUsPanel::ReferenceDate(), Local(15, 12)) << "the current hour, stored";
  }
}
