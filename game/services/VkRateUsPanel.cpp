/*
 * Decides when to ask for a rating and records the answer. ShouldShowRateUs reads the save's flag,
 * session count and reference date, which is stored as four separate integers in local time. Every
 * button handler ends in Hide, which restarts both waits and saves before the base class closes
 * the panel.
 */
#include "game/services/VkRateUsPanel.h"

#include <cmath>

#include "game/core/saves/VkGameSave.h"
#include "game/core/settings/VkSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/device/Device.h"

namespace {
// A world reset drops a replaced clock, so Clock reads the system time again.
const WorldReset::On kReset([] { VkRateUsPanel::Now = nullptr; });

std::tm LocalTime(std::time_t pWhen) {
  std::tm t{};
  localtime_r(&pWhen, &t);
  return t;
}

bool IsLeap(int pYear) { return (pYear % 4 == 0 && pYear % 100 != 0) || pYear % 400 == 0; }
int DaysIn(int pYear, int pMonth) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return pMonth == 2 && IsLeap(pYear) ? 29 : kDays[pMonth - 1];
}
// The month is checked before DaysIn is called, because DaysIn uses it as an index into a table of
// twelve. For example, 29 February passes for 2024 and 2000 but not for 1900.
bool IsDate(int pYear, int pMonth, int pDay, int pHour) {
  return pYear >= 1970 && pYear <= 9999 && pMonth >= 1 && pMonth <= 12 && pDay >= 1 && pDay <= DaysIn(pYear, pMonth) &&
         pHour >= 0 && pHour <= 23;
}
}  // namespace

std::time_t VkRateUsPanel::Clock() { return Now ? Now() : std::time(nullptr); }

std::time_t VkRateUsPanel::ReferenceDate() {
  VkGameSave* save = VkGameSave::Instance();
  std::time_t now = Clock();
  if (!save) return now;
  std::tm t = LocalTime(now);
  int year = save->GetInt(KEY_YEAR, t.tm_year + 1900), month = save->GetInt(KEY_MONTH, t.tm_mon + 1);
  int day = save->GetInt(KEY_DAY, t.tm_mday), hour = save->GetInt(KEY_HOUR, t.tm_hour);
  if (!IsDate(year, month, day, hour)) {
    Log::Warning("Rate us: the stored date " + std::to_string(year) + "-" + std::to_string(month) + "-" +
                 std::to_string(day) + " " + std::to_string(hour) + "h is no date; counting from now");
    SetReferenceDate(now);
    return ReferenceDate();
  }
  // Only the hour is stored, so minutes and seconds are zero: an answer given at 14:40 counts from
  // 14:00. The offsets of 1900 and 1 undo those added in SetReferenceDate.
  std::tm ref{};
  ref.tm_year = year - 1900;
  ref.tm_mon = month - 1;
  ref.tm_mday = day;
  ref.tm_hour = hour;
  // A negative value lets mktime work out whether daylight saving time applied on that date.
  ref.tm_isdst = -1;
  return std::mktime(&ref);
}

void VkRateUsPanel::SetReferenceDate(std::time_t pWhen) {
  VkGameSave* save = VkGameSave::Instance();
  if (!save) return;
  std::tm t = LocalTime(pWhen);
  save->SetInt(KEY_YEAR, t.tm_year + 1900);
  save->SetInt(KEY_MONTH, t.tm_mon + 1);
  save->SetInt(KEY_DAY, t.tm_mday);
  save->SetInt(KEY_HOUR, t.tm_hour);
}

bool VkRateUsPanel::ShouldShowRateUs() {
  VkGameSave* save = VkGameSave::Instance();
  if (!save || !save->CanShowRateUs()) return false;
  VkSettings* settings = VkSettings::Instance();
  int sessions = settings ? settings->RateUsNbSessions : 7;
  int days = settings ? settings->RateUsDays : 3;
  // Enough sessions are sufficient by themselves; the date is read only when they fall short.
  if (save->Sessions() >= sessions) return true;
  // Truncated toward zero: a reference in the future never counts.
  double elapsed = std::trunc(std::difftime(Clock(), ReferenceDate()) / 86400.0);
  // With a limit of 3 days, 71 hours give 2.96, cut to 2, and the answer is no; 72 hours give 3
  // and the answer is yes.
  return elapsed >= days;
}

void VkRateUsPanel::Awake() {
  if (VkNavigableButton* b = _rateUsButton.Get()) b->OnClick.Add(this, &VkRateUsPanel::Rate);
  if (VkNavigableButton* b = _laterButton.Get()) b->OnClick.Add(this, &VkRateUsPanel::Later);
  if (VkNavigableButton* b = _noButton.Get()) b->OnClick.Add(this, &VkRateUsPanel::No);
}

void VkRateUsPanel::OnDestroy() {
  if (VkNavigableButton* b = _rateUsButton.Get()) b->OnClick.Remove(this, &VkRateUsPanel::Rate);
  if (VkNavigableButton* b = _laterButton.Get()) b->OnClick.Remove(this, &VkRateUsPanel::Later);
  if (VkNavigableButton* b = _noButton.Get()) b->OnClick.Remove(this, &VkRateUsPanel::No);
}

void VkRateUsPanel::ShowPanel(std::function<void()> pCallback) {
  BeginShow(std::move(pCallback));
  GetGameObject()->SetActive(true);
  Appear();
}

void VkRateUsPanel::Rate() {
  // Set before Hide, whose Save writes this flag together with the new date and session count.
  if (VkGameSave* save = VkGameSave::Instance()) save->SetCanShowRateUs(false);
  Device::OpenURL(std::string(ANDROID_RATE_URL) + _applicationId);
  Hide();
}

// Leaves the flag alone, so the question comes back once either wait, restarted by Hide, is over.
void VkRateUsPanel::Later() { Hide(); }

void VkRateUsPanel::No() {
  if (VkGameSave* save = VkGameSave::Instance()) save->SetCanShowRateUs(false);
  Hide();
}

void VkRateUsPanel::Hide() {
  if (VkGameSave* save = VkGameSave::Instance()) {
    // The date and the session count are reset together: if one were left, its condition could
    // still hold and the question would return at once.
    SetReferenceDate(Clock());
    save->SetSessions(0);
    save->Save(true);
  }
  VkModalPanel::Hide();
}

VK_REGISTER_TYPE(VkRateUsPanel);
