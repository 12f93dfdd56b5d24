#pragma once
#include <string>

// The persistent data directory: where the saves and every other written file live.
namespace DataPath {
// Uses this folder from now on (the command line's --data-dir, tests); it is created if missing.
void Set(std::string dir);
// The folder set, else the user's preference folder (made on first use).
const std::string& Get();
// Forgets the folder set: the next Get takes the default again (tests).
void Reset();
// Takes the folder for this process, so that a second copy of the game never writes beside it:
// the lock is held until the process ends, however it ends. False when another process holds it
// (pError says so plainly, with its process number when known) or the lock cannot be made.
bool Lock(std::string* pError);
// The lock's file name in the data directory.
constexpr const char* kLockName = "vkarena.lock";
}  // namespace DataPath
