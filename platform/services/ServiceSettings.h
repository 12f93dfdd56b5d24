#pragma once
#include <string>
#include <vector>

// Settings of the local platform services, read from "services.json" in the data directory
// (the tester edits it; the game never writes it). A missing file gives the defaults; a bad one is
// logged and the defaults stand for what cannot be read.
//
// {"profileName": "Player", "signInFails": false, "adsAvailable": true, "adLoadSeconds": 0.5,
//  "adExpirySeconds": 3600, "adShowSeconds": 3, "adNetwork": "local", "privacyUrl": "https://...",
//  "achievements": [{"id": "...", "name": "...", "steps": 10}]}
struct ServiceSettings {
  struct AchievementDef {
    std::string Id;
    std::string Name;
    int Steps = 0;  // > 0: an incremental achievement completed after this many steps
  };

  std::string ProfileName = "Player";
  bool SignInFails = false;
  bool AdsAvailable = true;
  float AdLoadSeconds = 0.5f;
  float AdExpirySeconds = 3600;
  float AdShowSeconds = 3;
  std::string AdNetwork = "local";
  std::string PrivacyUrl;
  std::vector<AchievementDef> Achievements;

  static constexpr const char* kFileName = "services.json";
  // pDataDir empty: the data directory.
  static ServiceSettings Load(const std::string& pDataDir = {});
};

// The data directory, or the given folder when not empty.
std::string ServiceFolder(const std::string& pDataDir);
