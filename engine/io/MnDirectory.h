#pragma once
#include <string>
#include <vector>

#include "engine/io/MnPath.h"

namespace MorvinEngine::IO {

// A text entry of an editor pop-up menu.
struct MnTextRecord {
  std::string text;
  bool operator==(const MnTextRecord&) const = default;
};

// Folders: the data directory, the working directory and listings filtered by extension.
class MnDirectory {
 public:
  // The persistent data directory (platform/device/DataPath), as set at the time of the call.
  static std::string PATH_DATA() { return GetDataPath(); }
  static std::string GetDataPath();
  static std::string GetCurrentDirectory();
  static bool Exists(const std::string& pPath);
  // Files and subfolders directly in a folder, sorted by name.
  static std::vector<std::string> GetFiles(const std::string& pPath);
  static std::vector<std::string> GetDirectories(const std::string& pPath);
  static void CreateDirectory(const std::string& pPath);

  // Listings: append "name (.ext)" and the file's path of the asked type, skipping ".meta" files;
  // with pIsRecursive the subfolders follow, depth first, after a folder's own files.
  static void GetFiles(const std::string& pRoot, E_PathType pPathType, bool pIsRecursive,
                       std::vector<std::string>& rpFileNames, std::vector<std::string>& rpFullPaths);
  static void GetFiles(const std::string& pRoot, E_PathType pPathType, bool pIsRecursive,
                       std::vector<MnTextRecord>& rpFileNames, std::vector<MnTextRecord>& rpFullPaths);
  static void GetFilesWithExtension(const std::string& pRoot, E_PathType pPathType,
                                    const std::vector<std::string>& pExtensions, bool pIsRecursive,
                                    std::vector<std::string>& rpFileNames, std::vector<std::string>& rpFullPaths);
  static void GetFilesWithExtension(const std::string& pRoot, E_PathType pPathType,
                                    const std::vector<std::string>& pExtensions, bool pIsRecursive,
                                    std::vector<MnTextRecord>& rpFileNames, std::vector<MnTextRecord>& rpFullPaths);
  static void GetFilesWithoutExtension(const std::string& pRoot, E_PathType pPathType,
                                       const std::vector<std::string>& pExtensions, bool pIsRecursive,
                                       std::vector<std::string>& rpFileNames, std::vector<std::string>& rpFullPaths);
  static void GetFilesWithoutExtension(const std::string& pRoot, E_PathType pPathType,
                                       const std::vector<std::string>& pExtensions, bool pIsRecursive,
                                       std::vector<MnTextRecord>& rpFileNames, std::vector<MnTextRecord>& rpFullPaths);
};

}  // namespace MorvinEngine::IO
