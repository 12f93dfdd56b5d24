#pragma once
#include <string>

// The device's language, numbered as the localization tables expect.
enum class SystemLanguage {
  Afrikaans = 0,
  Arabic,
  Basque,
  Belarusian,
  Bulgarian,
  Catalan,
  Chinese,
  Czech,
  Danish,
  Dutch,
  English,
  Estonian,
  Faroese,
  Finnish,
  French,
  German,
  Greek,
  Hebrew,
  Hungarian,
  Icelandic,
  Indonesian,
  Italian,
  Japanese,
  Korean,
  Latvian,
  Lithuanian,
  Norwegian,
  Polish,
  Portuguese,
  Romanian,
  Russian,
  SerboCroatian,
  Slovak,
  Slovenian,
  Spanish,
  Swedish,
  Thai,
  Turkish,
  Ukrainian,
  Vietnamese,
  ChineseSimplified,
  ChineseTraditional,
  Unknown
};

// The platforms the game knows; a filter lists some of them.
enum class PlatformId { Linux, Windows, MacOS, Android, IOS, Unknown };

class Device {
 public:
  // Nothing to do on the desktop.
  static void Vibrate() {}
  // Hex digest of /etc/machine-id (or the host name) and the user name: the same on every run.
  static const std::string& UniqueIdentifier();
  // ISO 639 code of the first preferred locale ("fr"), "en" when unknown.
  static const std::string& SystemLanguageCode();
  static SystemLanguage GetSystemLanguage();
  static SystemLanguage LanguageFromCode(const std::string& iso639);
  // For tests: overrides the reported language code ("" goes back to the system's).
  static void SetSystemLanguageCode(const std::string& code);
  // SDL's name of the platform ("Linux").
  static std::string PlatformName();
  static PlatformId Platform();
  static bool IsMobilePlatform() { return false; }
  // The engine's start-up splash: there is none on the desktop.
  static bool SplashFinished() { return true; }
  // Opens an http or https address in the browser; anything else is refused and logged.
  // Headless it only logs. Returns whether the address was handed to the system: false too when
  // the desktop has nothing to open it with.
  static bool OpenURL(const std::string& url);
  // Whether the desktop has the opener that OpenURL hands addresses to (xdg-open on the PATH).
  static bool HasUrlHandler();
  // The last address OpenURL accepted (tests).
  static const std::string& LastOpenedURL();
};
