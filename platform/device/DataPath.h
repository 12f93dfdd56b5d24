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
}  // namespace DataPath
