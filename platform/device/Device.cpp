/*
 * Reports the machine's identity, language and platform, and hands web addresses to the desktop.
 * The identifier and the system's language are worked out once and kept in static locals, while
 * the language override, the country and the last address are variables shared within the file.
 * SystemLanguageCode also fills in the country as a side effect, so GetSystemLanguage has to call
 * it before it looks at the country. OpenURL validates an address, remembers it, and then checks
 * for headless mode and for a handler.
 */
#include "platform/device/Device.h"

#include <SDL.h>
#include <nettle/sha2.h>
#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {
// The casts to unsigned char matter: isspace is undefined for negative values, which a plain char
// can hold for non-ASCII bytes.
std::string Trim(std::string s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  return s.substr(i);
}

// A file that cannot be opened gives an empty string, the same as a blank first line.
// UniqueIdentifier takes that as the sign to try its next source.
std::string FirstLine(const char* path) {
  std::ifstream in(path);
  std::string line;
  if (in) std::getline(in, line);
  return Trim(line);
}

// The account the process runs as, from the password database: never from the environment, which
// another shell, sudo or a launcher may set otherwise. For an ordinary login it is what $USER says,
// so identifiers made before stay the same.
std::string UserName() {
  // An account without an entry in the database still gets a stable name, its numeric user id.
  if (passwd* pw = getpwuid(getuid()); pw && pw->pw_name && *pw->pw_name) return pw->pw_name;
  return std::to_string(getuid());
}

std::string g_languageOverride;
std::string g_country;
std::string g_lastUrl;

std::string Lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

const std::string& Device::UniqueIdentifier() {
  static const std::string id = [] {
    std::string machine = FirstLine("/etc/machine-id");
    if (machine.empty()) machine = FirstLine("/var/lib/dbus/machine-id");
    if (machine.empty()) {
      // Zero-filled and passed one byte short, so the name stays terminated even if gethostname
      // fails or cuts it off.
      char host[256] = {};
      gethostname(host, sizeof host - 1);
      machine = host;
    }
    // The identifier depends on this exact layout: changing the separator or the order gives
    // existing installations a different one.
    std::string seed = machine + "/" + UserName();
    sha256_ctx ctx;
    sha256_init(&ctx);
    sha256_update(&ctx, seed.size(), reinterpret_cast<const uint8_t*>(seed.data()));
    uint8_t digest[SHA256_DIGEST_SIZE];
    sha256_digest(&ctx, sizeof digest, digest);
    static const char* hex = "0123456789abcdef";
    std::string out;
    // The first 20 bytes of the digest are used, high half first: the byte 0xA7 becomes "a7".
    for (int i = 0; i < 20; ++i) {  // 40 hex digits
      out += hex[digest[i] >> 4];
      out += hex[digest[i] & 15];
    }
    return out;
  }();
  return id;
}

const std::string& Device::SystemLanguageCode() {
  // Runs on the first call even when an override is set, so the country is known from then on.
  // Language and country are taken from the first locale in the list, and one SDL_free releases
  // the whole list.
  static std::string system = [] {
    std::string code;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
      if (locales[0].language) code = Lower(locales[0].language);
      if (locales[0].country) g_country = locales[0].country;
      SDL_free(locales);
    }
    // The "C" and "POSIX" locales name no language; they are matched in lower case because the
    // code was lowered above.
    if (code.empty() || code == "c" || code == "posix") code = "en";
    return code;
  }();
  return g_languageOverride.empty() ? system : g_languageOverride;
}

void Device::SetSystemLanguageCode(const std::string& code) { g_languageOverride = Lower(code); }

SystemLanguage Device::GetSystemLanguage() {
  SystemLanguage l = LanguageFromCode(SystemLanguageCode());
  // The table maps "zh" to simplified, and the country decides the rest: "zh" with "TW" becomes
  // traditional. An override skips this step, so a test that sets "zh" gets simplified whatever
  // the machine's country is.
  if (l == SystemLanguage::ChineseSimplified && g_languageOverride.empty() &&
      (g_country == "TW" || g_country == "HK" || g_country == "MO"))
    return SystemLanguage::ChineseTraditional;
  return l;
}

SystemLanguage Device::LanguageFromCode(const std::string& iso) {
  static const std::pair<const char*, SystemLanguage> table[] = {
      {"af", SystemLanguage::Afrikaans},
      {"ar", SystemLanguage::Arabic},
      {"eu", SystemLanguage::Basque},
      {"be", SystemLanguage::Belarusian},
      {"bg", SystemLanguage::Bulgarian},
      {"ca", SystemLanguage::Catalan},
      {"zh", SystemLanguage::ChineseSimplified},
      {"cs", SystemLanguage::Czech},
      {"da", SystemLanguage::Danish},
      {"nl", SystemLanguage::Dutch},
      {"en", SystemLanguage::English},
      {"et", SystemLanguage::Estonian},
      {"fo", SystemLanguage::Faroese},
      {"fi", SystemLanguage::Finnish},
      {"fr", SystemLanguage::French},
      {"de", SystemLanguage::German},
      {"el", SystemLanguage::Greek},
      {"he", SystemLanguage::Hebrew},
      {"iw", SystemLanguage::Hebrew},
      {"hu", SystemLanguage::Hungarian},
      {"is", SystemLanguage::Icelandic},
      {"id", SystemLanguage::Indonesian},
      {"in", SystemLanguage::Indonesian},
      {"it", SystemLanguage::Italian},
      {"ja", SystemLanguage::Japanese},
      {"ko", SystemLanguage::Korean},
      {"lv", SystemLanguage::Latvian},
      {"lt", SystemLanguage::Lithuanian},
      {"no", SystemLanguage::Norwegian},
      {"nb", SystemLanguage::Norwegian},
      {"nn", SystemLanguage::Norwegian},
      {"pl", SystemLanguage::Polish},
      {"pt", SystemLanguage::Portuguese},
      {"ro", SystemLanguage::Romanian},
      {"ru", SystemLanguage::Russian},
      {"sh", SystemLanguage::SerboCroatian},
      {"sr", SystemLanguage::SerboCroatian},
      {"hr", SystemLanguage::SerboCroatian},
      {"bs", SystemLanguage::SerboCroatian},
      {"sk", SystemLanguage::Slovak},
      {"sl", SystemLanguage::Slovenian},
      {"es", SystemLanguage::Spanish},
      {"sv", SystemLanguage::Swedish},
      {"th", SystemLanguage::Thai},
      {"tr", SystemLanguage::Turkish},
      {"uk", SystemLanguage::Ukrainian},
      {"vi", SystemLanguage::Vietnamese},
  };
  // Cuts off region and encoding: "pt-BR" and "pt_BR.UTF-8" both become "pt". Without a separator
  // the search gives npos and substr keeps the whole code.
  std::string code = Lower(iso.substr(0, iso.find_first_of("-_.")));
  for (auto& [c, l] : table)
    if (code == c) return l;
  return SystemLanguage::Unknown;
}

std::string Device::PlatformName() { return SDL_GetPlatform(); }

PlatformId Device::Platform() {
  std::string p = PlatformName();
  if (p == "Linux") return PlatformId::Linux;
  if (p == "Windows") return PlatformId::Windows;
  if (p == "Mac OS X") return PlatformId::MacOS;
  if (p == "Android") return PlatformId::Android;
  if (p == "iOS") return PlatformId::IOS;
  return PlatformId::Unknown;
}

bool Device::OpenURL(const std::string& url) {
  std::string lower = Lower(url);
  bool web = (lower.rfind("http://", 0) == 0 && url.size() > 7) || (lower.rfind("https://", 0) == 0 && url.size() > 8);
  // Spaces, control characters and DEL disqualify the address. The unsigned type lets UTF-8 bytes
  // above 127 through; as negative chars they would fail the comparison with 32.
  for (unsigned char c : url) web = web && c > 32 && c != 127;
  if (!web) {
    Log::Warning("Device: refused to open \"" + url + "\": only http and https addresses are opened");
    return false;
  }
  // Stored before the checks below, so LastOpenedURL also reports an address that headless mode or
  // a missing handler kept from opening.
  g_lastUrl = url;
  if (Engine::Options().headless) {
    Log::Info("Device: headless, not opening " + url);
    return true;
  }
  // SDL reports success for a browser it could not start: ask first whether there is one.
  if (!HasUrlHandler()) {
    Log::Warning("Device: cannot open " + url + ": no xdg-open on the PATH");
    return false;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::Warning("Device: cannot open " + url + ": " + SDL_GetError());
    return false;
  }
  return true;
}

bool Device::HasUrlHandler() {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  // Walks the colon-separated entries. For "/bin:/usr/bin" (13 characters) start goes 0, 5, 14,
  // and 14 ends the loop. Empty entries are skipped, so the working directory is not searched on
  // their account.
  for (size_t start = 0; start <= dirs.size();) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    if (!dir.empty() && ::access((dir + "/xdg-open").c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

const std::string& Device::LastOpenedURL() { return g_lastUrl; }
