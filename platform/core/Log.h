#pragma once
#include <functional>
#include <string>
#include <string_view>

// The engine log. Messages go to spdlog; tests can watch them through a listener.
enum class LogLevel { Debug, Info, Warning, Error };

namespace Log {
void Debug(std::string_view message);
void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
void Write(LogLevel level, std::string_view message);
// Sets the level from "debug", "info", "warning" or "error"; false for any other text.
bool SetLevel(std::string_view name);
void SetLevel(LogLevel level);

using Listener = std::function<void(LogLevel, const std::string&)>;
// Every message, whatever the level, also reaches the listener (one at a time; empty removes it).
void SetListener(Listener listener);

// For faults told once: marks the key and says whether it was marked already. The marks go with
// the world reset.
bool LoggedOnce(const std::string& key);
void ForgetLogged();
}  // namespace Log
