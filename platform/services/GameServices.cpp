#include "platform/services/GameServices.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/AtomicFile.h"
#include "platform/services/ServiceScreen.h"

GameServices& GameServices::Get() {
  static GameServices s;
  static const WorldReset::On reset([] {
    Get().Reset();
    Get().OnWriteFailed.Clear();
  });
  return s;
}

void GameServices::Reset() {
  _settings = {};
  _activated = _signedIn = _forceFail = _writeFailed = false;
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
  a.Steps = static_cast<int>(std::min<int64_t>(int64_t{a.Steps} + pSteps, INT32_MAX));
  if (a.TotalSteps > 0) {
    a.Percent = std::max(a.Percent, std::min(100.0, 100.0 * a.Steps / a.TotalSteps));
    if (a.Steps >= a.TotalSteps) a.Unlocked = true;
  }
  Write();
  return true;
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
    if (a.Unlocked) std::snprintf(buf, sizeof buf, "unlocked");
    else if (a.TotalSteps > 0) std::snprintf(buf, sizeof buf, "%d / %d", a.Steps, a.TotalSteps);
    else std::snprintf(buf, sizeof buf, "%d%%", static_cast<int>(a.Percent));
    lines.push_back(a.Name + ": " + buf);
  }
  if (lines.empty()) lines.push_back("No achievement yet");
  ServiceScreen::Get().Open("Achievements of " + _userName, std::move(lines));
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
  if (lines.empty()) lines.push_back("No score yet");
  ServiceScreen::Get().Open(pLeaderboardId.empty() ? "Leaderboards" : "Leaderboard " + pLeaderboardId,
                            std::move(lines));
  return true;
}

void GameServices::Load() {
  std::string path = FilePath(), text;
  AtomicFile::RemoveLeftover(AtomicFile::TempPath(path));
  if (!AtomicFile::Read(path, text)) return;  // none yet
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    // Kept aside, not lost, and the services start empty.
    Log::Warning("game services: " + path + " cannot be read; kept as " + path + ".bad");
    std::rename(path.c_str(), (path + ".bad").c_str());
    return;
  }
  try {
    if (auto it = j.find("achievements"); it != j.end() && it->is_object()) {
      for (auto& [id, v] : it->items()) {
        if (!v.is_object()) continue;
        auto& a = Achievement(id);
        double p = v.value("percent", 0.0);
        a.Percent = std::isfinite(p) ? std::clamp(p, 0.0, 100.0) : 0.0;
        a.Steps = std::max(0, v.value("steps", 0));
        a.Unlocked = v.value("unlocked", false);
      }
    }
    if (auto it = j.find("leaderboards"); it != j.end() && it->is_object()) {
      for (auto& [id, players] : it->items()) {
        if (!players.is_object()) continue;
        for (auto& [name, score] : players.items())
          if (score.is_number_integer()) _boards[id][name] = score.get<int64_t>();
      }
    }
  } catch (const std::exception& e) { Log::Warning("game services: " + path + " holds a bad value: " + e.what()); }
}

bool GameServices::Write() {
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
