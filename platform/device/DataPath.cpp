/*
 * Settles on one data folder per process and guards it with an advisory file lock. The path and a
 * flag for whether it has been decided sit in function-local statics: Set stores a path, Get falls
 * back to SDL's preference folder, and Reset returns to the undecided state. Lock works on
 * whatever Get returns at that moment, so the folder has to be chosen first, and choosing another
 * one later needs a new Lock call to move the lock.
 */
#include "platform/device/DataPath.h"

#include <SDL.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"

namespace {
std::string& Current() {
  static std::string dir;
  return dir;
}
bool& IsSet() {
  static bool set = false;
  return set;
}
// The lock this process holds: its file, open until the process ends.
struct HeldLock {
  int fd = -1;
  std::string path;
};
HeldLock& Held() {
  static HeldLock held;
  return held;
}
}  // namespace

namespace DataPath {

void Set(std::string dir) {
  std::error_code ec;
  if (!dir.empty()) std::filesystem::create_directories(dir, ec);
  if (ec) Log::Warning("data directory " + dir + " cannot be created: " + ec.message());
  Current() = std::move(dir);
  IsSet() = true;
}

const std::string& Get() {
  if (!IsSet()) {
    // Marked before the lookup, so a failed lookup is not repeated: later calls return the empty
    // path until Set or Reset.
    IsSet() = true;
    if (char* pref = SDL_GetPrefPath("vkarena", "vkarena")) {
      std::string dir = pref;
      SDL_free(pref);
      while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
      Current() = std::move(dir);
    } else {
      Log::Warning(std::string("no preference folder, files go to the working directory: ") + SDL_GetError());
    }
  }
  return Current();
}

void Reset() {
  Current().clear();
  IsSet() = false;
}

bool Lock(std::string* pError) {
  const std::string& dir = Get();
  std::string path = (dir.empty() ? std::string(".") : dir) + "/" + kLockName;
  auto fail = [&](const std::string& pWhy) {
    if (pError) *pError = pWhy;
    return false;
  };
  HeldLock& held = Held();
  if (held.fd >= 0 && held.path == path) return true;
  int fd;
  // No O_TRUNC here, because until the lock is won the contents belong to its holder. O_CLOEXEC
  // keeps a program started with exec from inheriting the descriptor, and with it the lock.
  // O_NOFOLLOW makes the open fail when the name is a symbolic link.
  do fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return fail("the data folder " + dir + " cannot be locked: " + path + ": " + std::strerror(errno));
  int r;
  do r = ::flock(fd, LOCK_EX | LOCK_NB);
  while (r != 0 && errno == EINTR);
  if (r != 0) {
    // Saved now, since pread and close may overwrite errno before it is examined.
    int err = errno;
    char pid[32] = {};
    ssize_t n = ::pread(fd, pid, sizeof pid - 1, 0);
    ::close(fd);
    std::string holder = n > 0 ? std::string(pid, static_cast<size_t>(n)) : std::string();
    while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
    if (err != EWOULDBLOCK) return fail("the data folder " + dir + " cannot be locked: " + std::strerror(err));
    return fail("the data folder " + dir + " is in use by another copy of the game" +
                (holder.empty() ? std::string() : " (process " + holder + ")") +
                "; close it first, or give this one another --data-dir");
  }
  // Who holds it, for the message of a second copy.
  std::string me = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, me.data(), me.size(), 0) < 0)
    Log::Warning("the lock " + path + " does not say who holds it: " + std::strerror(errno));
  // The new lock is already won at this point; a failure further up returns with the old one still
  // held.
  if (held.fd >= 0) ::close(held.fd);  // the folder changed: the old one is free again
  held = {fd, path};
  return true;
}

}  // namespace DataPath
