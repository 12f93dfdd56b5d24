#pragma once
#include <string>

// The local share sheet: the text and a copy of the file go to the "shared" folder of the data
// directory, and the desktop's folder opener is started on that folder (never in headless runs).
class ShareSheet {
 public:
  static constexpr const char* kFolderName = "shared";
  static constexpr const char* kTextName = "share.txt";
  static constexpr const char* kOpener = "/usr/bin/xdg-open";

  // False when nothing could be placed. A missing file shares the text alone.
  static bool Share(const std::string& pText, const std::string& pFilePath = {});
  // Where shared things go; empty: the data directory (tests set their own).
  static void SetFolder(const std::string& pDataDir);
  static std::string SharedFolder();
  // Starts the folder opener only when allowed (off in headless runs whatever this says).
  static void SetOpenFolder(bool pOpen);
  // The folder the opener was last started on (or would have been), for tests.
  static const std::string& LastOpenedFolder();
};
