#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

enum class AnalyticsAdType { Rewarded, Interstitial, Banner, Other };

// Standard analytics events, appended one JSON line each to "analytics.log" of the data directory,
// and the address of the privacy page (the "privacyUrl" service setting).
class Analytics {
 public:
  static constexpr const char* kFileName = "analytics.log";

  static bool AdStart(AnalyticsAdType pType, const std::string& pNetwork, const std::string& pPlacement = {});
  static bool AdSkip(AnalyticsAdType pType, const std::string& pNetwork, const std::string& pPlacement = {});
  // Any other event, with text parameters.
  static bool Event(const std::string& pName, const std::vector<std::pair<std::string, std::string>>& pParams = {});

  // Calls pSuccess with the privacy page's address, or pFailure with a reason when none is set.
  static void FetchPrivacyUrl(const std::function<void(const std::string&)>& pSuccess,
                              const std::function<void(const std::string&)>& pFailure);

  // Folder of the log and of the settings; empty: the data directory (tests set their own).
  static void SetFolder(const std::string& pFolder);
  static std::string LogPath();
};
