/*
 * Joins paths and rewrites them as text, mostly without touching the disk. GetPath picks the
 * conversion for the listings of MnDirectory, while CreateName asks MnFile and MnDirectory which
 * names are taken.
 */
#include "engine/io/MnPath.h"

#include <algorithm>
#include <filesystem>

#include "engine/io/MnDirectory.h"
#include "engine/io/MnFile.h"
#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace MorvinEngine::IO {

const std::string& MnPath::PATH_ASSETS_FULL() {
  // Computed once, so a later change of working directory does not alter it.
  static const std::string full = Combine(MnDirectory::GetCurrentDirectory(), PATH_ASSETS);
  return full;
}

std::string MnPath::Combine(std::span<const std::string> pPaths) {
  if (pPaths.empty()) return {};
  fs::path p(pPaths[0]);
  for (size_t i = 1; i < pPaths.size(); ++i) p /= pPaths[i];
  return p.string();
}

std::string MnPath::AssetsCombine(std::span<const std::string> pPaths) {
  std::string out;
  for (size_t i = 0; i < pPaths.size(); ++i) {
    // Empty parts still get their separator: "a", "" and "b" give "a//b".
    if (i) out += '/';
    out += pPaths[i];
  }
  return out;
}

std::string MnPath::GetPath(const std::string& pPath, E_PathType pPathType) {
  switch (pPathType) {
    case E_PathType::File: return pPath;
    case E_PathType::Asset: return ConvertToAssetPath(pPath);
    case E_PathType::Resource: return ConvertToResourcePath(pPath);
  }
  return {};
}

namespace {
std::string Slashes(std::string s) {
  std::replace(s.begin(), s.end(), '\\', '/');
  return s;
}
}  // namespace

std::string MnPath::ConvertToAssetPath(const std::string& pPath) {
  size_t at = pPath.find(PATH_ASSETS);
  return Slashes(at == std::string::npos ? pPath : pPath.substr(at));
}

std::string MnPath::ConvertToResourcePath(const std::string& pPath) {
  size_t at = pPath.rfind(PATH_RESOURCES);
  if (at == std::string::npos) {
    Log::Warning("This is not a Resources Path !");
    return pPath;
  }
  // The clamp covers a path ending in "Resources": for "Assets/Resources", 7 + 10 is 17 but the
  // size is 16, and substr would throw. The result is then empty.
  std::string rest = Slashes(pPath.substr(std::min(pPath.size(), at + LENGTH_PATH_RESOURCES)));
  size_t dot = rest.rfind('.');
  size_t slash = rest.rfind('/');
  // A dot counts only after the last slash, so "ui.v2/a" stays whole while "ui/a.png" becomes
  // "ui/a".
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) rest.resize(dot);
  return rest;
}

std::string MnPath::ToMetroPath(const std::string& pPath) {
  std::string s = pPath;
  std::replace(s.begin(), s.end(), '/', '\\');
  return s;
}

std::string MnPath::CreateName(const std::string& pFile) {
  fs::path file(pFile);
  std::string dir = file.parent_path().string();
  std::string stem = file.stem().string();
  std::string ext = file.extension().string();
  for (int n = 1;; ++n) {
    std::string candidate = Combine(dir, stem + " (" + std::to_string(n) + ")" + ext);
    // Folders count as taken too. If "a (1).png" exists, "a.png" gives "a (2).png"; nothing is
    // created, so the name is not reserved.
    if (!MnFile::Exists(candidate) && !MnDirectory::Exists(candidate)) return candidate;
  }
}

}  // namespace MorvinEngine::IO
