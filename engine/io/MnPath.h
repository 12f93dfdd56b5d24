#pragma once
#include <initializer_list>
#include <span>
#include <string>

namespace MorvinEngine::IO {

// How a listed file's path is given.
enum class E_PathType { File = 0, Asset = 1, Resource = 2 };
// Which files a listing keeps, by extension.
enum class E_FilterType { None = 0, Include = 1, Exclude = 2 };

// Joining paths and converting them to asset and resource paths.
class MnPath {
 public:
  static constexpr const char* PATH_ASSETS = "Assets";
  static constexpr const char* PATH_RESOURCES = "Resources";
  static constexpr int LENGTH_PATH_ASSETS = 7;
  static constexpr int LENGTH_PATH_RESOURCES = 10;
  // The working directory joined with "Assets", taken on first use.
  static const std::string& PATH_ASSETS_FULL();

  // Joins with the platform separator; a rooted later part replaces what came before.
  static std::string Combine(std::span<const std::string> pPaths);
  static std::string Combine(std::initializer_list<std::string> pPaths) {
    return Combine(std::span<const std::string>(pPaths.begin(), pPaths.size()));
  }
  template <typename... P> static std::string Combine(const std::string& pFirst, const P&... pRest) {
    return Combine({pFirst, std::string(pRest)...});
  }
  // Joins with "/" on every platform.
  static std::string AssetsCombine(std::span<const std::string> pPaths);
  static std::string AssetsCombine(std::initializer_list<std::string> pPaths) {
    return AssetsCombine(std::span<const std::string>(pPaths.begin(), pPaths.size()));
  }

  // The path as asked: unchanged, as an asset path or as a resource path; empty for an unknown type.
  static std::string GetPath(const std::string& pPath, E_PathType pPathType);
  // From the first "Assets" on, with "/" separators (the whole path when it has no "Assets").
  static std::string ConvertToAssetPath(const std::string& pPath);
  // After the last "Resources" and its separator, with "/" separators, without extension.
  static std::string ConvertToResourcePath(const std::string& pPath);
  static std::string ToMetroPath(const std::string& pPath);
  // The first free "name (n).ext" beside the file, n from 1.
  static std::string CreateName(const std::string& pFile);
};

}  // namespace MorvinEngine::IO
