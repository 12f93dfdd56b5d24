/*
 * Looks up and creates folders and builds file listings on std::filesystem. The filtered listings
 * run through Walk, which takes the sorted files of a folder from List, drops those the Filter
 * predicate refuses, has MnPath convert the rest and hands each one to a callback. The callback
 * pushes one name and one path together, so equal indexes in the caller's two vectors belong
 * together as long as both start at the same length. Neither vector is cleared first, so several
 * calls can build one list.
 */
#include "engine/io/MnDirectory.h"

#include <algorithm>
#include <filesystem>
#include <functional>

#include "platform/device/DataPath.h"

namespace fs = std::filesystem;

namespace MorvinEngine::IO {

std::string MnDirectory::GetDataPath() { return DataPath::Get(); }

std::string MnDirectory::GetCurrentDirectory() { return fs::current_path().string(); }

// The error_code overload turns a failed query into false instead of an exception.
bool MnDirectory::Exists(const std::string& pPath) {
  std::error_code ec;
  return fs::is_directory(pPath, ec);
}

namespace {
// With directories false this returns everything that is not a folder, including entries whose
// type cannot be read. The iterator is built without an error code, so a missing or unreadable
// folder throws.
std::vector<std::string> List(const std::string& path, bool directories) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(path)) {
    std::error_code ec;
    bool isDir = e.is_directory(ec);
    if (isDir == directories) out.push_back(e.path().string());
  }
  // The iteration order is unspecified, so sorting makes listings repeatable. It compares bytes,
  // which puts "B.png" before "a.png".
  std::sort(out.begin(), out.end());
  return out;
}

struct Entry {
  std::string name;  // "a (.png)"
  std::string path;  // of the asked type
};

void Walk(const std::string& root, E_PathType type, bool recursive, const std::function<bool(const std::string&)>& keep,
          const std::function<void(const Entry&, const std::string& ext)>& add) {
  for (const auto& file : List(root, false)) {
    fs::path p(file);
    std::string ext = p.extension().string();
    // The ".meta" test comes before keep, so even an Include list naming ".meta" never returns
    // such files.
    if (ext == ".meta" || !keep(ext)) continue;
    // For "Assets/Resources/ui/a.png" asked as Resource, the name is "a (.png)" and the path
    // "ui/a". The extension goes to add separately because a resource path has lost it.
    add(Entry{p.stem().string() + " (" + ext + ")", MnPath::GetPath(file, type)}, ext);
  }
  if (recursive)
    for (const auto& dir : List(root, true)) Walk(dir, type, recursive, keep, add);
}

// The predicate holds exts by reference, so the list must outlive it. Matching is exact and
// includes the dot: ".png" matches, while "png" and ".PNG" do not.
std::function<bool(const std::string&)> Filter(E_FilterType filter, const std::vector<std::string>& exts) {
  return [filter, &exts](const std::string& ext) {
    bool listed = std::find(exts.begin(), exts.end(), ext) != exts.end();
    switch (filter) {
      case E_FilterType::Include: return listed;
      case E_FilterType::Exclude: return !listed;
      case E_FilterType::None: break;
    }
    return true;
  };
}

// S is built from a single string in braces, which lets one body serve both std::string and
// MnTextRecord.
template <typename S> void Append(const std::string& root, E_PathType type, E_FilterType filter,
                                  const std::vector<std::string>& exts, bool recursive, std::vector<S>& names,
                                  std::vector<S>& paths) {
  Walk(root, type, recursive, Filter(filter, exts), [&](const Entry& e, const std::string&) {
    names.push_back(S{e.name});
    paths.push_back(S{e.path});
  });
}
// Lives at namespace scope because Filter keeps a reference to it.
const std::vector<std::string> kNoExtensions;
}  // namespace

std::vector<std::string> MnDirectory::GetFiles(const std::string& pPath) { return List(pPath, false); }
std::vector<std::string> MnDirectory::GetDirectories(const std::string& pPath) { return List(pPath, true); }
// Missing parents are created too, and a folder that already exists is no error.
void MnDirectory::CreateDirectory(const std::string& pPath) { fs::create_directories(pPath); }

void MnDirectory::GetFiles(const std::string& pRoot, E_PathType pPathType, bool pIsRecursive,
                           std::vector<std::string>& rpFileNames, std::vector<std::string>& rpFullPaths) {
  Append(pRoot, pPathType, E_FilterType::None, kNoExtensions, pIsRecursive, rpFileNames, rpFullPaths);
}

void MnDirectory::GetFiles(const std::string& pRoot, E_PathType pPathType, bool pIsRecursive,
                           std::vector<MnTextRecord>& rpFileNames, std::vector<MnTextRecord>& rpFullPaths) {
  // Menus of resources show the path below the first folder.
  Walk(pRoot, pPathType, pIsRecursive, Filter(E_FilterType::None, kNoExtensions),
       [&](const Entry& e, const std::string& ext) {
         std::string name = e.name;
         if (pPathType == E_PathType::Resource) {
           size_t slash = e.path.find('/');
           // A resource path "ui/icons/a" with ".png" becomes "icons/a (.png)"; without a slash,
           // "a" becomes "a (.png)".
           name = (slash == std::string::npos ? e.path : e.path.substr(slash + 1)) + " (" + ext + ")";
         }
         rpFileNames.push_back(MnTextRecord{name});
         rpFullPaths.push_back(MnTextRecord{e.path});
       });
}

void MnDirectory::GetFilesWithExtension(const std::string& pRoot, E_PathType pPathType,
                                        const std::vector<std::string>& pExtensions, bool pIsRecursive,
                                        std::vector<std::string>& rpFileNames, std::vector<std::string>& rpFullPaths) {
  // Include with an empty list keeps nothing.
  Append(pRoot, pPathType, E_FilterType::Include, pExtensions, pIsRecursive, rpFileNames, rpFullPaths);
}
void MnDirectory::GetFilesWithExtension(const std::string& pRoot, E_PathType pPathType,
                                        const std::vector<std::string>& pExtensions, bool pIsRecursive,
                                        std::vector<MnTextRecord>& rpFileNames,
                                        std::vector<MnTextRecord>& rpFullPaths) {
  // Resource entries keep the short "a (.png)" name here, unlike in the MnTextRecord overload of
  // GetFiles.
  Append(pRoot, pPathType, E_FilterType::Include, pExtensions, pIsRecursive, rpFileNames, rpFullPaths);
}
void MnDirectory::GetFilesWithoutExtension(const std::string& pRoot, E_PathType pPathType,
                                           const std::vector<std::string>& pExtensions, bool pIsRecursive,
                                           std::vector<std::string>& rpFileNames,
                                           std::vector<std::string>& rpFullPaths) {
  // Exclude with an empty list keeps all but the ".meta" files.
  Append(pRoot, pPathType, E_FilterType::Exclude, pExtensions, pIsRecursive, rpFileNames, rpFullPaths);
}
void MnDirectory::GetFilesWithoutExtension(const std::string& pRoot, E_PathType pPathType,
                                           const std::vector<std::string>& pExtensions, bool pIsRecursive,
                                           std::vector<MnTextRecord>& rpFileNames,
                                           std::vector<MnTextRecord>& rpFullPaths) {
  Append(pRoot, pPathType, E_FilterType::Exclude, pExtensions, pIsRecursive, rpFileNames, rpFullPaths);
}

}  // namespace MorvinEngine::IO
