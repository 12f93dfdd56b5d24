/*
 * Keeps sign-in state, achievements and leaderboard scores in two maps and saves them as one JSON
 * text. Authenticate calls Activate, which fills the achievements from the settings and then lets
 * Load lay the file's values over them. The report methods change the maps and call Write, which
 * builds the whole text and queues it on the writer thread. Small step counts only set _held, and
 * FlushWhenDue, Flush or Reset writes them later. Outcomes come back through TakeWritten on the
 * caller's thread, so the maps and flags need no lock as long as one thread calls the client.
 */
#include "platform/services/GameServices.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/device/AtomicFile.h"
#include "platform/device/DataPath.h"
#include "platform/services/ServiceScreen.h"

namespace {
// Writes the process client's held steps once they are due, at the end of a frame.
class HeldStepsWriter final : public EngineSystem {
 public:
  void EndFrame() override { GameServices::Get().FlushWhenDue(); }
};
}  // namespace

GameServices& GameServices::Get() {
  static GameServices& s = *new GameServices();  // never freed: nothing is written at exit, only at the reset
  static const WorldReset::On reset([] {
    // Reset comes before Clear, so subscribers still hear of a failure in the last queued write.
    Get().Reset();
    Get().OnWriteFailed.Clear();
  });
  static HeldStepsWriter writer;
  // The static initialiser runs once however often Get is called, so the system is added a single
  // time; the comma expression only gives it a value to hold.
  static const bool added = (Engine::AddSystem(&writer), true);
  (void)added;
  return s;
}

void GameServices::Reset() {
  // Only where they were meant to go: the data folder may have moved on before the reset.
  if (_held && CurrentPath() == _heldPath) Write();
  // The outcome is taken before the flags are cleared; taken later, an old failure would set
  // _writeFailed again on the emptied client.
  WaitForWrites();
  _held = false;
  _settings = {};
  _activated = _signedIn = _forceFail = _writeFailed = _keepFile = false;
  _userName.clear();
  _achievements.clear();
  _boards.clear();
}

GameServices::GameServices(std::string pDataDir) : _dir(std::move(pDataDir)) {}

std::string GameServices::FilePath() const { return ServiceFolder(_dir) + "/" + kFileName; }

// The result refers to _path, so the next call overwrites it; IncrementAchievement copies it into
// _heldPath for that reason.
const std::string& GameServices::CurrentPath() {
  // FilePath's value, written over the last one: the same folder again allocates nothing.
  const std::string& folder = _dir.empty() ? DataPath::Get() : _dir;
  _path.assign(folder).append("/").append(kFileName);
  return _path;
}

void GameServices::Activate() {
  if (_activated) return;
  _activated = true;
  // Before play: the first write starts no thread, and the buffers of a write have their room.
  _writer.Start(kTextRoom);
  _text.reserve(kTextRoom);
  _path.reserve(256);
  _tempPath.reserve(256);
  // Settings come before Load: they give each record its name and total, and Load then sets only
  // percent, steps and the unlocked flag on the same record.
  _settings = ServiceSettings::Load(_dir);
  for (auto& d : _settings.Achievements) {
    auto& a = Achievement(d.Id);
    a.Name = d.Name;
    a.TotalSteps = d.Steps;
  }
  Load();
}

// A failed sign-in also signs out whoever was signed in and clears the name. The callback runs
// last, when the new state is in place, so it can already send reports.
void GameServices::Authenticate(const std::function<void(bool)>& pDone) {
  Activate();
  bool ok = !_forceFail && !_settings.SignInFails;
  _signedIn = ok;
  _userName = ok ? _settings.ProfileName : std::string();
  if (!ok) Log::Info("game services: sign-in failed");
  if (pDone) pDone(ok);
}

// Finds the record or makes it. An empty Id marks one that the map has just created, and the id
// serves as its name until the settings give another. The reference stays valid while other
// records are added, since map nodes do not move.
AchievementRecord& GameServices::Achievement(const std::string& pId) {
  auto& a = _achievements[pId];
  if (a.Id.empty()) {
    a.Id = pId;
    if (a.Name.empty()) a.Name = pId;
  }
  return a;
}

bool GameServices::ReportProgress(const std::string& pAchievementId, double pPercent) {
  // NaN and infinities are dropped here, before the clamp; NaN would pass both the clamp and the
  // comparison below.
  if (!_signedIn || pAchievementId.empty() || !std::isfinite(pPercent)) return false;
  auto& a = Achievement(pAchievementId);
  double p = std::clamp(pPercent, 0.0, 100.0);
  // A report that brings nothing new is accepted without a write: with 40 stored, 30 returns true
  // and changes nothing, while 150 is clamped to 100 and unlocks.
  if (p <= a.Percent) return true;
  a.Percent = std::max(a.Percent, p);
  if (a.Percent >= 100) a.Unlocked = true;
  Write();
  return true;
}

// Adds the steps and derives the percentage from the total: 7 steps plus 5 of 20 gives 12 and 60
// per cent. A higher percentage set earlier by ReportProgress stays. Without a total only the
// count grows.
bool GameServices::IncrementAchievement(const std::string& pAchievementId, int pSteps) {
  if (!_signedIn || pAchievementId.empty() || pSteps <= 0) return false;
  auto& a = Achievement(pAchievementId);
  bool wasUnlocked = a.Unlocked;
  // The sum is made in 64 bits and capped, so a count near the int limit stays there instead of
  // overflowing.
  a.Steps = static_cast<int>(std::min<int64_t>(int64_t{a.Steps} + pSteps, INT32_MAX));
  if (a.TotalSteps > 0) {
    a.Percent = std::max(a.Percent, std::min(100.0, 100.0 * a.Steps / a.TotalSteps));
    if (a.Steps >= a.TotalSteps) a.Unlocked = true;
  }
  // Only the call that unlocks writes at once, and its text carries the steps held so far too.
  if (a.Unlocked && !wasUnlocked) {
    Write();
  } else if (!_held) {
    // The time is set by the first held step and not moved by later ones, so a steady stream of
    // steps cannot put the write off for ever.
    _held = true;
    _heldSince = Time::UnscaledTime();
    _heldPath = CurrentPath();
  }
  return true;
}

bool GameServices::Flush() {
  bool ok = !_held || Write();
  // Read after Write, so that a write just queued counts, and before the wait, which clears it. A
  // failure from an earlier write, with nothing queued now, does not make Flush return false.
  bool queued = _writesOut;
  WaitForWrites();
  return ok && !(queued && _writeFailed);
}

void GameServices::WaitForWrites() {
  if (!_writesOut) return;
  _writer.Wait();
  TakeWritten();
}

void GameServices::FlushWhenDue() {
  TakeWritten();
  // Steps held since second 100 are queued in the first frame at or after second 130.
  if (_held && Time::UnscaledTime() - _heldSince >= kHoldSeconds) Write();
}

// Takes what the writer thread has finished since the last call, if anything. _writesOut stays set
// until the writer is idle, so a later Flush still waits for a write in progress. The flag is
// updated before the event, so a subscriber that asks LastWriteFailed gets the new answer.
void GameServices::TakeWritten() {
  if (!_writer.Take(_written)) return;
  if (_written.Idle) _writesOut = false;
  _writeFailed = _written.LastFailed;
  if (_written.Failures > 0) {
    Log::Warning("game services: records not saved: " + _written.Error);
    OnWriteFailed.Invoke(_written.Error);
  }
}

bool GameServices::ReportScore(const std::string& pLeaderboardId, int64_t pScore) {
  if (!_signedIn || pLeaderboardId.empty()) return false;
  auto& board = _boards[pLeaderboardId];
  // Looked up with find because operator[] would create a score of 0, and a first score of -5
  // would then lose to it.
  auto it = board.find(_userName);
  if (it != board.end() && it->second >= pScore) return true;
  board[_userName] = pScore;
  Write();
  return true;
}

std::vector<AchievementRecord> GameServices::Achievements() const {
  std::vector<AchievementRecord> out;
  for (auto& [id, a] : _achievements) out.push_back(a);
  return out;
}

// The pointer leads into the map: it sees later changes to the record and is valid until Reset
// clears the records.
const AchievementRecord* GameServices::FindAchievement(const std::string& pId) const {
  auto it = _achievements.find(pId);
  return it == _achievements.end() ? nullptr : &it->second;
}

std::vector<LeaderboardEntry> GameServices::Scores(const std::string& pLeaderboardId, bool pOnlyMine, int pMax) const {
  std::vector<LeaderboardEntry> out;
  auto it = _boards.find(pLeaderboardId);
  if (it == _boards.end()) return out;
  // The map gives players in name order, and the stable sort keeps that order among equal scores.
  for (auto& [name, score] : it->second) out.push_back({name, score, 0});
  std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.Score > b.Score; });
  // Equal scores share a rank and the next one skips: 90, 80, 80, 70 get 1, 2, 2, 4.
  for (size_t i = 0; i < out.size(); ++i)
    out[i].Rank = i > 0 && out[i].Score == out[i - 1].Score ? out[i - 1].Rank : static_cast<int>(i) + 1;
  // Filtered after ranking, so the profile's own entry keeps its place among all players. A
  // negative pMax means no limit.
  if (pOnlyMine) std::erase_if(out, [&](auto& e) { return e.PlayerName != _userName; });
  if (pMax >= 0 && out.size() > static_cast<size_t>(pMax)) out.resize(pMax);
  return out;
}

std::vector<std::string> GameServices::Leaderboards() const {
  std::vector<std::string> out;
  for (auto& [id, b] : _boards) out.push_back(id);
  return out;
}

// Shows one line per record: the unlocked text, the steps when there is a total, or else the
// percentage. The cast cuts the fraction, so 99.9 shows as 99% and not as a finished 100%.
bool GameServices::ShowAchievementsUI() {
  if (!_signedIn) return false;
  std::vector<std::string> lines;
  for (auto& [id, a] : _achievements) {
    char buf[64];
    if (a.Unlocked) std::snprintf(buf, sizeof buf, "%s", ServiceScreen::Texts().Unlocked.c_str());
    else if (a.TotalSteps > 0) std::snprintf(buf, sizeof buf, "%d / %d", a.Steps, a.TotalSteps);
    else std::snprintf(buf, sizeof buf, "%d%%", static_cast<int>(a.Percent));
    lines.push_back(a.Name + ": " + buf);
  }
  if (lines.empty()) lines.push_back(ServiceScreen::Texts().NoAchievement);
  ServiceScreen::Get().Open(ServiceScreen::Texts().Achievements, std::move(lines));
  return true;
}

// With an empty id each board's name heads its indented entries, so the "no score" line appears
// only when there is no board; with an id it appears when that board has no entries.
bool GameServices::ShowLeaderboardUI(const std::string& pLeaderboardId) {
  if (!_signedIn) return false;
  std::vector<std::string> lines;
  std::vector<std::string> boards = pLeaderboardId.empty() ? Leaderboards() : std::vector{pLeaderboardId};
  for (auto& id : boards) {
    if (pLeaderboardId.empty()) lines.push_back(id);
    for (auto& e : Scores(id, false, 10))
      lines.push_back((pLeaderboardId.empty() ? "  " : "") + std::to_string(e.Rank) + ". " + e.PlayerName + "  " +
                      std::to_string(e.Score));
  }
  if (lines.empty()) lines.push_back(ServiceScreen::Texts().NoScore);
  ServiceScreen::Get().Open(pLeaderboardId.empty() ? ServiceScreen::Texts().Leaderboards : pLeaderboardId,
                            std::move(lines));
  return true;
}

namespace {
// The value of a record's field when it has the right type; a field of another type is noted.
bool ReadNumber(const nlohmann::json& pRecord, const char* pKey, double& pOut, bool& pPartial) {
  auto it = pRecord.find(pKey);
  if (it == pRecord.end()) return false;
  // A missing field returns false without touching pPartial, so an older or shorter record does
  // not cause the file to be set aside.
  if (!it->is_number() || !std::isfinite(it->get<double>())) return pPartial = true, false;
  pOut = it->get<double>();
  return true;
}
bool ReadInteger(const nlohmann::json& pValue, int64_t& pOut) {
  // Unsigned is tested first because the library also counts unsigned values as integers; above
  // the int64 range they are capped instead of wrapping to negative. A number with a fraction
  // part, even 3.0, is refused.
  if (pValue.is_number_unsigned()) pOut = static_cast<int64_t>(std::min<uint64_t>(pValue.get<uint64_t>(), INT64_MAX));
  else if (pValue.is_number_integer()) pOut = pValue.get<int64_t>();
  else return false;
  return true;
}

// The length of the well-formed UTF-8 sequence that starts pText, 0 when there is none.
size_t Utf8Length(std::string_view pText) {
  // pText must not be empty, since its first byte is read unchecked.
  auto c = static_cast<unsigned char>(pText[0]);
  if (c < 0x80) return 1;
  size_t length = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
  if (length == 0 || pText.size() < length) return 0;
  // Keeps the payload bits of the lead byte: E2 82 AC has length 3, the mask is 0x0F, and the bits
  // join to 0x20AC.
  uint32_t code = c & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    auto k = static_cast<unsigned char>(pText[i]);
    if ((k & 0xC0) != 0x80) return 0;
    code = code << 6 | (k & 0x3F);
  }
  // Smallest code each length may hold. C0 80 decodes to 0, under 0x80, so this overlong form is
  // refused, as are surrogates and codes past 0x10FFFF.
  static constexpr uint32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}
}  // namespace

// A JSON string: quotes, backslashes and control characters escaped, bytes that are not UTF-8
// replaced by U+FFFD (as nlohmann::json's error_handler_t::replace does).
void GameServices::AppendJsonString(std::string& pOut, std::string_view pText) {
  static constexpr char kHex[] = "0123456789abcdef";
  pOut += '"';
  while (!pText.empty()) {
    auto c = static_cast<unsigned char>(pText[0]);
    size_t length = Utf8Length(pText);
    if (length == 0) {
      pOut += "\xEF\xBF\xBD";
      // Only one byte is skipped, so text after a bad byte survives: FF 41 becomes U+FFFD and then
      // A.
      length = 1;
    } else if (c == '"' || c == '\\') {
      pOut += '\\';
      pOut += static_cast<char>(c);
    } else if (c < 0x20) {
      switch (c) {
        case '\b': pOut += "\\b"; break;
        case '\f': pOut += "\\f"; break;
        case '\n': pOut += "\\n"; break;
        case '\r': pOut += "\\r"; break;
        case '\t': pOut += "\\t"; break;
        default:
          pOut += "\\u00";
          pOut += kHex[c >> 4];
          pOut += kHex[c & 15];
      }
    } else {
      pOut.append(pText.data(), length);
    }
    pText.remove_prefix(length);
  }
  pOut += '"';
}

void GameServices::AppendJsonInteger(std::string& pOut, int64_t pValue) {
  // The longest value, the lowest int64, takes 20 characters.
  char buf[24];
  auto end = std::to_chars(buf, buf + sizeof buf, pValue).ptr;
  pOut.append(buf, end);
}

// The shortest form that reads back the same; a whole number keeps a ".0", as json's dump writes it.
void GameServices::AppendJsonNumber(std::string& pOut, double pValue) {
  char buf[32];
  auto end = std::to_chars(buf, buf + sizeof buf, pValue).ptr;
  pOut.append(buf, end);
  // 50 becomes 50.0, while 33.3 and 1e+20 already show that they are not integers and stay as they
  // are.
  if (std::find_if(buf, end, [](char c) { return c == '.' || c == 'e' || c == 'n' || c == 'i'; }) == end) pOut += ".0";
}

// Reads every record that can be read. A file that cannot be read, or only in part, is kept
// aside before anything is written over it; one that cannot be kept is not written this run.
void GameServices::Load() {
  std::string path = FilePath(), text;
  AtomicFile::RemoveLeftover(AtomicFile::TempPath(path));
  _keepFile = false;
  if (!AtomicFile::Read(path, text)) {
    if (errno == ENOENT) return;  // none yet
    KeepAside(path, std::string("cannot be read: ") + std::strerror(errno));
    return;
  }
  // The last argument turns exceptions off: broken text gives a discarded value, tested below.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    KeepAside(path, "is not a record file");
    return;
  }
  bool partial = false;
  if (auto it = j.find("achievements"); it != j.end() && it->is_object()) {
    for (auto& [id, v] : it->items()) {
      if (!v.is_object()) {
        partial = true;
        continue;
      }
      // The record may already exist from the settings; an id that they do not list gets a new one
      // named after itself.
      auto& a = Achievement(id);
      if (double p = 0; ReadNumber(v, "percent", p, partial)) a.Percent = std::clamp(p, 0.0, 100.0);
      if (auto s = v.find("steps"); s != v.end()) {
        int64_t n = 0;
        if (ReadInteger(*s, n)) a.Steps = static_cast<int>(std::clamp<int64_t>(n, 0, INT32_MAX));
        else partial = true;
      }
      if (auto u = v.find("unlocked"); u != v.end()) {
        if (u->is_boolean()) a.Unlocked = u->get<bool>();
        else partial = true;
      }
    }
  } else if (it != j.end()) {
    partial = true;
  }
  if (auto it = j.find("leaderboards"); it != j.end() && it->is_object()) {
    for (auto& [id, players] : it->items()) {
      if (!players.is_object()) {
        partial = true;
        continue;
      }
      for (auto& [name, score] : players.items()) {
        int64_t n = 0;
        if (ReadInteger(score, n)) _boards[id][name] = n;
        else partial = true;
      }
    }
  } else if (it != j.end()) {
    partial = true;
  }
  // What could be read goes back under the file's own name at once, for the next start.
  if (partial && KeepAside(path, "holds values that cannot be read; what could be read is kept")) Write();
}

bool GameServices::KeepAside(const std::string& pPath, const std::string& pWhy) {
  std::string keptAs, error;
  if (AtomicFile::KeepAside(pPath, ".bad", &keptAs, &error)) {
    Log::Warning("game services: " + pPath + " " + pWhy + "; the file is kept as " + keptAs);
    return true;
  }
  Log::Error("game services: " + pPath + " " + pWhy + ", and cannot be kept aside (" + error +
             "); the records are not written this run");
  // From here until Load or Reset clears the flag, Write refuses and reports the failure, while
  // the records go on changing in memory.
  _keepFile = true;
  return false;
}

bool GameServices::Write() {
  // Cleared even if the write is then refused, so FlushWhenDue does not retry and warn in every
  // frame.
  _held = false;
  if (_keepFile) {
    _writeFailed = true;
    std::string why = FilePath() + " could not be read nor kept aside; it is not written over";
    Log::Warning("game services: records not saved: " + why);
    OnWriteFailed.Invoke(why);
    return false;
  }
  // Written by hand into buffers kept between writes, so that the writes held back during play
  // allocate nothing: the same text nlohmann::json::dump(1) gives, keys in order.
  _text.clear();
  _text += "{\n \"achievements\": {";
  bool first = true;
  for (auto& [id, a] : _achievements) {
    // Records without progress, such as those Activate makes from the settings, are left out; the
    // settings bring them back at the next start.
    if (a.Percent <= 0 && a.Steps == 0 && !a.Unlocked) continue;
    _text += first ? "\n  " : ",\n  ";
    first = false;
    AppendJsonString(_text, id);
    _text += ": {\n   \"percent\": ";
    AppendJsonNumber(_text, a.Percent);
    _text += ",\n   \"steps\": ";
    AppendJsonInteger(_text, a.Steps);
    _text += a.Unlocked ? ",\n   \"unlocked\": true\n  }" : ",\n   \"unlocked\": false\n  }";
  }
  // With no record written the brace closes on the same line, giving {}, as the library's dump
  // does.
  _text += first ? "}" : "\n }";
  _text += ",\n \"leaderboards\": {";
  first = true;
  for (auto& [id, players] : _boards) {
    if (players.empty()) continue;
    _text += first ? "\n  " : ",\n  ";
    first = false;
    AppendJsonString(_text, id);
    _text += ": {";
    bool firstPlayer = true;
    for (auto& [name, score] : players) {
      _text += firstPlayer ? "\n   " : ",\n   ";
      firstPlayer = false;
      AppendJsonString(_text, name);
      _text += ": ";
      AppendJsonInteger(_text, score);
    }
    _text += "\n  }";
  }
  _text += first ? "}" : "\n }";
  _text += ",\n \"version\": 1\n}";
  const std::string& path = CurrentPath();
  _tempPath.assign(path).append(".tmp");  // AtomicFile::TempPath
  // Earlier outcomes are taken first, since this can clear _writesOut; the line after Queue then
  // sets it for the new write. True means queued, not yet on disk.
  TakeWritten();
  _writer.Queue(path, _tempPath, _text);
  _writesOut = true;
  return true;
}
