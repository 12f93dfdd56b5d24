/*
 * Turns each analytics call into one JSON object appended to a log file, and hands out the
 * configured privacy page address. The event methods build the object, ad events through one
 * shared helper, and end in Append, which opens, writes and closes the file for that single line
 * and returns whether it all worked. The log and the service settings are found through one shared
 * folder string, which a world reset empties.
 */
#include "platform/services/Analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <ctime>
#include <mutex>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/ServiceSettings.h"

namespace {
std::string& Folder() {
  static std::string f;
  return f;
}
const WorldReset::On kReset([] { Folder().clear(); });
std::mutex& WriteMutex() {
  static std::mutex m;
  return m;
}
const char* TypeName(AnalyticsAdType t) {
  switch (t) {
    case AnalyticsAdType::Rewarded: return "rewarded_ad";
    case AnalyticsAdType::Interstitial: return "interstitial";
    case AnalyticsAdType::Banner: return "banner";
    default: return "other";
  }
}
std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  // UTC, as the trailing Z promises: time 0 gives 1970-01-01T00:00:00Z, 20 characters, well within
  // the buffer.
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}
bool Append(const nlohmann::json& pLine) {
  // One line per event: the dump escapes every control character, so a value cannot start a new line.
  std::string text = pLine.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  std::string path = Analytics::LogPath();
  std::lock_guard lock(WriteMutex());
  // O_APPEND places the line at the file's current end. With O_NOFOLLOW the open fails when the
  // log's own name is a symbolic link.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0644);
  bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  // close is evaluated before ok, so the descriptor is released even after a failed write.
  if (fd >= 0) ok = ::close(fd) == 0 && ok;
  if (!ok) Log::Warning("analytics: cannot write to " + path);
  return ok;
}
bool AdEvent(const char* pName, AnalyticsAdType pType, const std::string& pNetwork, const std::string& pPlacement) {
  nlohmann::json line{{"time", Timestamp()}, {"event", pName}, {"type", TypeName(pType)}, {"network", pNetwork}};
  // An event with no placement says nothing of one, rather than naming an empty one.
  if (!pPlacement.empty()) line["placement"] = pPlacement;
  return Append(line);
}
}  // namespace

void Analytics::SetFolder(const std::string& pFolder) { Folder() = pFolder; }
std::string Analytics::LogPath() { return ServiceFolder(Folder()) + "/" + kFileName; }

bool Analytics::AdStart(AnalyticsAdType pType, const std::string& pNetwork, const std::string& pPlacement) {
  return AdEvent("ad_start", pType, pNetwork, pPlacement);
}

bool Analytics::AdSkip(AnalyticsAdType pType, const std::string& pNetwork, const std::string& pPlacement) {
  return AdEvent("ad_skip", pType, pNetwork, pPlacement);
}

bool Analytics::Event(const std::string& pName, const std::vector<std::pair<std::string, std::string>>& pParams) {
  nlohmann::json line{{"time", Timestamp()}, {"event", pName}};
  // Parameters named time or event are dropped, so they cannot replace the fields set above; of
  // two with the same name, the later wins.
  for (auto& [k, v] : pParams)
    if (k != "time" && k != "event") line[k] = v;
  return Append(line);
}

void Analytics::FetchPrivacyUrl(const std::function<void(const std::string&)>& pSuccess,
                                const std::function<void(const std::string&)>& pFailure) {
  std::string url = ServiceSettings::Load(Folder()).PrivacyUrl;
  bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
  if (web) {
    if (pSuccess) pSuccess(url);
  } else if (pFailure) {
    pFailure(url.empty() ? "no privacy page is set" : "the privacy page is not a web address");
  }
}
