#pragma once
// Runs the game's executable as a player or a script would: its own process, a command line, a
// changed environment; its output and exit code are kept.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace vktest {

class GameRun {
 public:
  // Starts the game with pArgs; pEnv sets (or, with an empty value, removes) variables. Headless
  // and silent unless pArgs says otherwise.
  GameRun(std::vector<std::string> pArgs, std::map<std::string, std::string> pEnv, const std::filesystem::path& pOutput)
      : _output(pOutput) {
    pEnv.try_emplace("SDL_VIDEODRIVER", "dummy");
    pEnv.try_emplace("SDL_AUDIODRIVER", "dummy");
    pEnv.try_emplace("ALSOFT_DRIVERS", "null");
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      std::string entry = *e;
      if (!pEnv.count(entry.substr(0, entry.find('=')))) env.push_back(entry);
    }
    for (auto& [name, value] : pEnv)
      if (!value.empty()) env.push_back(name + "=" + value);
    std::vector<std::string> args{VK_GAME_BINARY};
    args.insert(args.end(), pArgs.begin(), pArgs.end());
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    for (auto& e : env) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, _output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (posix_spawn(&_pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) _pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_GT(_pid, 0) << "cannot start " << argv[0];
  }
  ~GameRun() { Kill(); }

  // Waits for the end; the exit code, or -1 when it had to be killed after pSeconds.
  int Wait(double pSeconds = 120) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(pSeconds);
    while (_pid > 0) {
      int status = 0;
      pid_t r = waitpid(_pid, &status, WNOHANG);
      if (r == _pid) {
        _pid = -1;
        _code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        break;
      }
      if (std::chrono::steady_clock::now() > end) {
        Kill();
        ADD_FAILURE() << "the game did not stop within " << pSeconds << " s";
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return _code;
  }
  void Kill() {
    if (_pid <= 0) return;
    ::kill(_pid, SIGKILL);
    waitpid(_pid, nullptr, 0);
    _pid = -1;
  }
  std::string Output() const {
    std::ifstream in(_output);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  std::filesystem::path _output;
  pid_t _pid = -1;
  int _code = -1;
};

}  // namespace vktest
