/*
 * Shares by writing into a folder: Share creates it, writes the text, copies the optional file
 * beside it and then starts the desktop's opener on it. A failed step ends the call with false
 * before the opener is reached. The data directory, the opener switch and the last folder are
 * function statics, which a world reset puts back to their defaults.
 */
#include "platform/services/ShareSheet.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/AtomicFile.h"
#include "platform/services/ServiceSettings.h"

extern char** environ;
namespace fs = std::filesystem;

namespace {
std::string& DataDir() {
  static std::string d;
  return d;
}
bool& OpenFolder() {
  static bool open = true;
  return open;
}
std::string& LastFolder() {
  static std::string f;
  return f;
}
const WorldReset::On kReset([] {
  DataDir().clear();
  OpenFolder() = true;
  LastFolder().clear();
});

// A file name that stays inside the shared folder.
std::string SafeName(const std::string& pPath) {
  // Directories are dropped, so "../a/shot.gif" becomes "shot.gif".
  std::string name = fs::path(pPath).filename().string();
  for (char& c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '_';
  // Names that mean a directory get a prefix, and so does the text's own name: a shared
  // "share.txt" is stored as "shared_share.txt" and does not replace the text just written.
  if (name.empty() || name == "." || name == ".." || name == ShareSheet::kTextName) name = "shared_" + name;
  return name;
}

void StartOpener(const std::string& pFolder) {
  // A fixed program and argument vector; the folder is absolute, so it cannot read as an option.
  std::string program = ShareSheet::kOpener, folder = pFolder;
  char* argv[] = {program.data(), folder.data(), nullptr};
  pid_t pid = -1;
  // posix_spawn returns an error number rather than setting errno, so anything but 0 is a failure.
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
    Log::Warning("share: cannot start " + program);
    return;
  }
  // The child has to be waited for or it stays a zombie; a detached thread does it so that Share
  // returns without waiting for the opener.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}
}  // namespace

void ShareSheet::SetFolder(const std::string& pDataDir) { DataDir() = pDataDir; }
void ShareSheet::SetOpenFolder(bool pOpen) { OpenFolder() = pOpen; }
const std::string& ShareSheet::LastOpenedFolder() { return LastFolder(); }

std::string ShareSheet::SharedFolder() {
  std::error_code ec;
  fs::path p = fs::absolute(fs::path(ServiceFolder(DataDir())) / kFolderName, ec);
  // If the absolute path cannot be made, the folder is used as given.
  return (ec ? fs::path(ServiceFolder(DataDir())) / kFolderName : p).lexically_normal().string();
}

bool ShareSheet::Share(const std::string& pText, const std::string& pFilePath) {
  std::string folder = SharedFolder();
  std::error_code ec;
  fs::create_directories(folder, ec);
  std::string error;
  if (ec || !AtomicFile::Write(folder + "/" + kTextName, pText, &error)) {
    Log::Warning("share: cannot write to " + folder + (error.empty() ? "" : ": " + error));
    return false;
  }
  if (!pFilePath.empty()) {
    // A directory or other non-regular path counts as missing too, and the share still succeeds
    // with the text.
    if (!fs::is_regular_file(pFilePath, ec)) {
      Log::Warning("share: " + pFilePath + " is missing, the text is shared alone");
    } else {
      std::string target = folder + "/" + SafeName(pFilePath);
      if (!AtomicFile::Copy(pFilePath, target, &error)) {
        Log::Warning("share: cannot copy " + pFilePath + " to " + folder + ": " + error);
        // The text is already in the folder at this point, but the last folder stays unchanged and
        // no opener starts.
        return false;
      }
    }
  }
  // Recorded whether or not the opener is allowed to start.
  LastFolder() = folder;
  if (OpenFolder() && !Engine::Options().headless) StartOpener(folder);
  return true;
}
