#pragma once
// The game's versions, oldest first, each with the change-log entries the news panel pages through.
#include <string>
#include <vector>

#include "platform/core/Resources.h"

struct VkGameVersionChangeLog {
  std::string _title;  // localization keys
  std::string _message;
  template <typename F> static void Describe(F& f) {
    f.Field("Title", &VkGameVersionChangeLog::_title);
    f.Field("Message", &VkGameVersionChangeLog::_message);
  }
  const std::string& Title() const { return _title; }
  const std::string& Message() const { return _message; }
};

struct VkGameVersion {
  std::string _version;  // as stored in the progress save
  int _versionNumber = 0;
  std::vector<VkGameVersionChangeLog> _logs;
  template <typename F> static void Describe(F& f) {
    f.Field("Version", &VkGameVersion::_version);
    f.Field("VersionNumber", &VkGameVersion::_versionNumber, {0, 1000000});
    f.Field("Logs", &VkGameVersion::_logs);
  }
  const std::string& Version() const { return _version; }
  int VersionNumber() const { return _versionNumber; }
  const std::vector<VkGameVersionChangeLog>& Logs() const { return _logs; }
};

class VkGameVersionData : public DataAsset {
 public:
  std::vector<VkGameVersion> _versions;
  template <typename F> static void Describe(F& f) {
    DataAsset::Describe(f);
    f.Field("Versions", &VkGameVersionData::_versions);
  }
  const std::vector<VkGameVersion>& Versions() const { return _versions; }
  // Empty and 0 for an empty list, which is reported when the asset loads.
  std::string NewestVersion() const { return _versions.empty() ? std::string() : _versions.back().Version(); }
  int NewestVersionNumber() const { return _versions.empty() ? 0 : _versions.back().VersionNumber(); }
  void OnLoaded() override;
};
