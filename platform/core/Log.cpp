/*
 * Sends each message to a coloured stderr logger and then to one optional listener. The level is
 * held by the logger alone, so it filters the console. Shared state sits in function statics built
 * on first use, so a call made during static initialisation still finds it ready. The keys of
 * faults told once are a separate store with its own lock.
 */
#include "Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <mutex>
#include <unordered_set>

namespace {
Log::Listener& ListenerSlot() {
  static Log::Listener listener;
  return listener;
}
std::shared_ptr<spdlog::logger>& Logger() {
  // Must run once only: spdlog registers the logger by name and throws if the name is taken.
  static std::shared_ptr<spdlog::logger> logger = [] {
    auto l = spdlog::stderr_color_mt("vk");
    l->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    l->set_level(spdlog::level::info);
    return l;
  }();
  return logger;
}
struct LoggedKeys {
  std::mutex mutex;
  std::unordered_set<std::string> keys;
};
LoggedKeys& Logged() {
  static LoggedKeys k;
  return k;
}
spdlog::level::level_enum ToSpd(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return spdlog::level::debug;
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
  }
  return spdlog::level::info;
}
}  // namespace

namespace Log {
void Write(LogLevel level, std::string_view message) {
  // The message goes in as an argument, not as the format, so braces in it are printed as they
  // are.
  Logger()->log(ToSpd(level), "{}", message);
  if (auto& l = ListenerSlot()) l(level, std::string(message));
}
void Debug(std::string_view m) { Write(LogLevel::Debug, m); }
void Info(std::string_view m) { Write(LogLevel::Info, m); }
void Warning(std::string_view m) { Write(LogLevel::Warning, m); }
void Error(std::string_view m) { Write(LogLevel::Error, m); }
void SetLevel(LogLevel level) { Logger()->set_level(ToSpd(level)); }
// Matches lower case only, and also takes "warn". Unknown text leaves the level as it was.
bool SetLevel(std::string_view name) {
  if (name == "debug") SetLevel(LogLevel::Debug);
  else if (name == "info") SetLevel(LogLevel::Info);
  else if (name == "warning" || name == "warn") SetLevel(LogLevel::Warning);
  else if (name == "error") SetLevel(LogLevel::Error);
  else return false;
  return true;
}
void SetListener(Listener listener) { ListenerSlot() = std::move(listener); }
bool LoggedOnce(const std::string& key) {
  auto& l = Logged();
  std::lock_guard lock(l.mutex);
  // insert reports true for a new key, hence the negation: the first call gives false, later ones
  // true. Marking and testing share one lock, so only one of several threads gets the false.
  return !l.keys.insert(key).second;
}
void ForgetLogged() {
  auto& l = Logged();
  std::lock_guard lock(l.mutex);
  l.keys.clear();
}
}  // namespace Log
