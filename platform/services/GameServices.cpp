#include "platform/services/GameServices.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/device/AtomicFile.h"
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
    Get().Reset();
    Get().OnWriteFailed.Clear();
  });
  static HeldStepsWriter writer;
  static const bool added = (Engine::AddSystem(&writer), true);
  (void)added;
  return s;
}

void GameServices::Reset() {
  // Only where they were meant to go: the data folder may have moved on before the reset.
  if (_held && FilePath() == _heldPath) Write();
  _held = false;
  _settings = {};
  _activated = _signedIn = _forceFail = _writeFailed = _keepFile = false;
  _userName.clear();
  _achievements.clear();
  _boards.clear();
}

GameServices::GameServices(std::string pDataDir) : _dir(std::move(pDataDir)) {}

std::string GameServices::FilePath() const { return ServiceFolder(_dir) + "/" + kFileName; }

void GameServices::Activate() {
  if (_activated) return;
  _activated = true;
  _settings = ServiceSettings::Load(_dir);
  for (auto& d : _settings.Achievements) {
    auto& a = Achievement(d.Id);
    a.Name = d.Name;
    a.TotalSteps = d.Steps;
  }
  Load();
}

void GameServices::Authenticate(const std::function<void(bool)>& pDone) {
  Activate();
  bool ok = !_forceFail && !_settings.SignInFails;
  _signedIn = ok;
  _userName = ok ? _settings.ProfileName : std::string();
  if (!ok) Log::Info("game services: sign-in failed");
  if (pDone) pDone(ok);
}

AchievementRecord& GameServices::Achievement(const std::string& pId) {
  auto& a = _achievements[pId];
  if (a.Id.empty()) {
    a.Id = pId;
    if (a.Name.empty()) a.Name = pId;
  }
  return a;
}

bool GameServices::ReportProgress(const std::string& pAchievementId, double pPercent) {
  if (!_signedIn || pAchievementId.empty() || !std::isfinite(pPercent)) return false;
  auto& a = Achievement(pAchievementId);
  double p = std::clamp(pPercent, 0.0, 100.0);
  if (p <= a.Percent) return true;
  a.Percent = std::max(a.Percent, p);
  if (a.Percent >= 100) a.Unlocked = true;
  Write();
  return true;
}

bool GameServices::IncrementAchievement(const std::string& pAchievementId, int pSteps) {
  if (!_signedIn || pAchievementId.empty() || pSteps <= 0) return false;
  auto& a = Achievement(pAchievementId);
  bool wasUnlocked = a.Unlocked;
  a.Steps = static_cast<int>(std::min<int64_t>(int64_t{a.Steps} + pSteps, INT32_MAX));
  if (a.TotalSteps > 0) {
    a.Percent = std::max(a.Percent, std::min(100.0, 100.0 * a.Steps / a.TotalSteps));
    if (a.Steps >= a.TotalSteps) a.Unlocked = true;
  }
  if (a.Unlocked && !wasUnlocked) {
    Write();
  } else if (!_held) {
    _held = true;
    _heldSince = Time::UnscaledTime();
    _heldPath = FilePath();
  }
  return true;
}

bool GameServices::Flush() { return !_held || Write(); }

void GameServices::FlushWhenDue() {
  if (_held && Time::UnscaledTime() - _heldSince >= kHoldSeconds) Flush();
}

bool GameServices::ReportScore(const std::string& pLeaderboardId, int64_t pScore) {
  if (!_signedIn || pLeaderboardId.empty()) return false;
  auto& board = _boards[pLeaderboardId];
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

const AchievementRecord* GameServices::FindAchievement(const std::string& pId) const {
  auto it = _achievements.find(pId);
  return it == _achievements.end() ? nullptr : &it->second;
}

std::vector<LeaderboardEntry> GameServices::Scores(const std::string& pLeaderboardId, bool pOnlyMine, int pMax) const {
  std::vector<LeaderboardEntry> out;
  auto it = _boards.find(pLeaderboardId);
  if (it == _boards.end()) return out;
  for (auto& [name, score] : it->second) out.push_back({name, score, 0});
  std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.Score > b.Score; });
  for (size_t i = 0; i < out.size(); ++i)
    out[i].Rank = i > 0 && out[i].Score == out[i - 1].Score ? out[i - 1].Rank : static_cast<int>(i) + 1;
  if (pOnlyMine) std::erase_if(out, [&](auto& e) { return e.PlayerName != _userName; });
  if (pMax >= 0 && out.size() > static_cast<size_t>(pMax)) out.resize(pMax);
  return out;
}

std::vector<std::string> GameServices::Leaderboards() const {
  std::vector<std::string> out;
  for (auto& [id, b] : _boards) out.push_back(id);
  return out;
}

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
  if (!it->is_number() || !std::isfinite(it->get<double>())) return pPartial = true, false;
  pOut = it->get<double>();
  return true;
}
bool ReadInteger(const nlohmann::json& pValue, int64_t& pOut) {
  if (pValue.is_number_unsigned()) pOut = static_cast<int64_t>(std::min<uint64_t>(pValue.get<uint64_t>(), INT64_MAX));
  else if (pValue.is_number_integer()) pOut = pValue.get<int64_t>();
  else return false;
  return true;
}
}  // namespace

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
  _keepFile = true;
  return false;
}

bool GameServices::Write() {
  _held = false;
  if (_keepFile) {
    _writeFailed = true;
    std::string why = FilePath() + " could not be read nor kept aside; it is not written over";
    Log::Warning("game services: records not saved: " + why);
    OnWriteFailed.Invoke(why);
    return false;
  }
  nlohmann::json j;
  j["version"] = 1;
  auto& ach = j["achievements"] = nlohmann::json::object();
  for (auto& [id, a] : _achievements) {
    if (a.Percent <= 0 && a.Steps == 0 && !a.Unlocked) continue;
    ach[id] = {{"percent", a.Percent}, {"steps", a.Steps}, {"unlocked", a.Unlocked}};
  }
  auto& boards = j["leaderboards"] = nlohmann::json::object();
  for (auto& [id, players] : _boards)
    for (auto& [name, score] : players) boards[id][name] = score;
  std::string error;
  _writeFailed =
      !AtomicFile::Write(FilePath(), j.dump(1, ' ', false, nlohmann::json::error_handler_t::replace), &error);
  if (_writeFailed) {
    Log::Warning("game services: records not saved: " + error);
    OnWriteFailed.Invoke(error);
  }
  return !_writeFailed;
}
