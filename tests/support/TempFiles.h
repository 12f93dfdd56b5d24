#pragma once
// A throw-away folder, and limits of the test process that make file operations fail as a full
// disk or an exhausted process would; each lasts for the guard's life.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace vktest {

// A new empty folder under /tmp, removed with everything in it.
struct TempDir {
  TempDir() {
    std::string tmpl = "/tmp/vk-test-XXXXXX";
    if (mkdtemp(tmpl.data())) path = tmpl;
    EXPECT_FALSE(path.empty()) << "no temporary folder";
  }
  ~TempDir() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

// Files cannot grow past pBytes: writes fail as on a full disk (the signal is ignored).
struct FileSizeLimit {
  explicit FileSizeLimit(rlim_t pBytes) {
    getrlimit(RLIMIT_FSIZE, &old);
    previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lim = old;
    lim.rlim_cur = pBytes;
    setrlimit(RLIMIT_FSIZE, &lim);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
  }
  rlimit old{};
  void (*previous)(int) = nullptr;
};

// No file can be opened: the process is at its limit of open files.
struct NoFreeFile {
  NoFreeFile() {
    getrlimit(RLIMIT_NOFILE, &old);
    int lowest = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ::close(lowest);
    rlimit lim = old;
    lim.rlim_cur = static_cast<rlim_t>(lowest);
    setrlimit(RLIMIT_NOFILE, &lim);
  }
  ~NoFreeFile() { setrlimit(RLIMIT_NOFILE, &old); }
  rlimit old{};
};

}  // namespace vktest
