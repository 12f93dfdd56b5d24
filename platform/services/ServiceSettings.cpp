/*
 * Loads the local service settings from a JSON file. Load starts from the struct's defaults and
 * overwrites them key by key through Take and TakeSeconds, so a bad value costs its own field and
 * not the rest. Texts then pass through CleanText, which drops control bytes and limits the
 * length.
 */
#include "platform/services/ServiceSettings.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "platform/core/Log.h"
#include "platform/device/DataPath.h"
#include "platform/device/AtomicFile.h"

std::string ServiceFolder(const std::string& pDataDir) { return pDataDir.empty() ? DataPath::Get() : pDataDir; }

namespace {
// Printable text of at most pMax bytes.
std::string CleanText(const std::string& pText, size_t pMax) {
  std::string out;
  for (unsigned char c : pText)
    if (c >= 0x20 && c != 0x7f && out.size() < pMax) out += static_cast<char>(c);
  return out;
}

// A missing key is silent. A failed conversion throws before the assignment, so pOut keeps what it
// held.
template <typename T> void Take(const nlohmann::json& pJson, const char* pKey, T& pOut, const std::string& pFile) {
  auto it = pJson.find(pKey);
  if (it == pJson.end()) return;
  try {
    pOut = it->get<T>();
  } catch (const std::exception&) { Log::Warning(pFile + ": \"" + pKey + "\" has the wrong type, default kept"); }
}

void TakeSeconds(const nlohmann::json& pJson, const char* pKey, float& pOut, const std::string& pFile) {
  // Starts as the current value: after a missing key or a wrong type the default itself goes
  // through the range check and stays. A value of -1 is logged and dropped.
  float v = pOut;
  Take(pJson, pKey, v, pFile);
  if (std::isfinite(v) && v >= 0 && v <= 1e6f) pOut = v;
  else Log::Warning(pFile + ": \"" + pKey + "\" is out of range, default kept");
}
}  // namespace

ServiceSettings ServiceSettings::Load(const std::string& pDataDir) {
  ServiceSettings s;
  std::string file = ServiceFolder(pDataDir) + "/" + kFileName;
  std::string text;
  // A file that cannot be read gives the plain defaults.
  if (!AtomicFile::Read(file, text, 1u << 20)) return s;
  // No callback, no exceptions (a syntax error gives a discarded value, tested next), and comments
  // in the file are accepted.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false, true);
  if (j.is_discarded() || !j.is_object()) {
    Log::Warning(file + ": not a JSON object, default service settings used");
    return s;
  }
  Take(j, "profileName", s.ProfileName, file);
  s.ProfileName = CleanText(s.ProfileName, 64);
  // Tested after the cleaning, so a name made of control bytes alone also falls back.
  if (s.ProfileName.empty()) s.ProfileName = "Player";
  Take(j, "signInFails", s.SignInFails, file);
  Take(j, "adsAvailable", s.AdsAvailable, file);
  TakeSeconds(j, "adLoadSeconds", s.AdLoadSeconds, file);
  TakeSeconds(j, "adExpirySeconds", s.AdExpirySeconds, file);
  TakeSeconds(j, "adShowSeconds", s.AdShowSeconds, file);
  Take(j, "adNetwork", s.AdNetwork, file);
  s.AdNetwork = CleanText(s.AdNetwork, 64);
  Take(j, "privacyUrl", s.PrivacyUrl, file);
  s.PrivacyUrl = CleanText(s.PrivacyUrl, 2048);
  if (auto it = j.find("achievements"); it != j.end() && it->is_array()) {
    for (auto& a : *it) {
      if (!a.is_object() || !a.contains("id") || !a["id"].is_string()) {
        Log::Warning(file + ": an achievement without an id is skipped");
        continue;
      }
      AchievementDef d;
      d.Id = CleanText(a["id"].get<std::string>(), 256);
      // The id stands in as the name until a readable "name" replaces it.
      d.Name = d.Id;
      Take(a, "name", d.Name, file);
      d.Name = CleanText(d.Name, 256);
      Take(a, "steps", d.Steps, file);
      // A negative count becomes 0, which marks an achievement that is not incremental.
      if (d.Steps < 0) d.Steps = 0;
      s.Achievements.push_back(std::move(d));
    }
  }
  return s;
}
