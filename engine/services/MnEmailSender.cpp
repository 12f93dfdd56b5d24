/*
 * Sends a plain-text mail with optional attachments over SMTP through libcurl, which is loaded at
 * run time. SendEmail copies the shared settings under a mutex, checks the input, loads the
 * library, opens the attachments, builds the MIME message and headers, and then performs the
 * transfer, blocking the caller until it ends. Whatever goes wrong in the checks or the transfer
 * is logged through Fail and returned as false. An Attempt owns the handles and files, so an early
 * return releases what was opened so far.
 */
#include "engine/services/MnEmailSender.h"

#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdio>
#include <ctime>
#include <mutex>
#include <type_traits>

#include "platform/core/Log.h"

namespace MorvinEngine {

namespace {

// A static inside a function is built on first use, so the settings exist even for a caller that
// runs during static initialization.
MnEmailSender::Settings& CurrentSettings() {
  static MnEmailSender::Settings s;
  return s;
}
std::mutex& SettingsMutex() {
  static std::mutex m;
  return m;
}

// Returns false so that a check can log and leave in one statement.
bool Fail(const std::string& pWhy) {
  Log::Error("e-mail not sent: " + pWhy);
  return false;
}

// A plain address: one '@' with text on both sides, nothing that could end a header or an SMTP command.
bool IsValidAddress(const std::string& pAddress) {
  // Accepts a@b and refuses @b, a@ and a@b@c.
  size_t at = pAddress.find('@');
  if (at == std::string::npos || at == 0 || at + 1 >= pAddress.size() ||
      pAddress.find('@', at + 1) != std::string::npos)
    return false;
  for (unsigned char c : pAddress) {
    // Drops spaces, line breaks and other controls; the address is later placed between angle
    // brackets in headers and commands.
    if (c <= 0x20 || c == 0x7f) return false;
    switch (c) {
      case '<':
      case '>':
      case '(':
      case ')':
      case ',':
      case ';':
      case ':':
      case '"':
      case '[':
      case ']':
      case '\\': return false;
      default: break;
    }
  }
  return true;
}

// The host is pasted into the URL, where a slash, colon or at sign would change which part is read
// as the host. IPv6 literals are refused for the same reason.
bool IsValidHost(const std::string& pHost) {
  if (pHost.empty()) return false;
  for (unsigned char c : pHost)
    if (!(std::isalnum(c) || c == '.' || c == '-' || c == '_')) return false;
  return true;
}

// A line break in the subject would start a new header line; a tab is allowed.
bool HasControl(const std::string& pText) {
  for (unsigned char c : pText)
    if ((c < 0x20 && c != '\t') || c == 0x7f) return true;
  return false;
}

// Three bytes become four characters of six bits each, and a rest of one or two bytes is padded
// with equals signs: Man gives TWFu, Ma gives TWE= and M gives TQ==. Empty input gives empty
// output.
std::string Base64(const std::string& pIn) {
  static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  for (; i + 2 < pIn.size(); i += 3) {
    // The casts to unsigned char keep bytes from 0x80 up from turning negative and spilling into
    // the other bits.
    unsigned v = (unsigned char)pIn[i] << 16 | (unsigned char)pIn[i + 1] << 8 | (unsigned char)pIn[i + 2];
    out += k[v >> 18];
    out += k[(v >> 12) & 63];
    out += k[(v >> 6) & 63];
    out += k[v & 63];
  }
  if (i + 1 == pIn.size()) {
    unsigned v = (unsigned char)pIn[i] << 16;
    out += k[v >> 18];
    out += k[(v >> 12) & 63];
    out += "==";
  } else if (i + 2 == pIn.size()) {
    unsigned v = (unsigned char)pIn[i] << 16 | (unsigned char)pIn[i + 1] << 8;
    out += k[v >> 18];
    out += k[(v >> 12) & 63];
    out += k[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

// Non-ASCII subjects are sent as an encoded word.
std::string EncodeSubject(const std::string& pSubject) {
  for (unsigned char c : pSubject)
    if (c >= 0x80) return "=?UTF-8?B?" + Base64(pSubject) + "?=";
  return pSubject;
}

std::string DateHeader() {
  // The names are spelled out here because mail dates need English ones whatever the locale; the
  // order follows tm_wday, where Sunday is 0, and tm_mon, where January is 0.
  static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  // UTC, to match the fixed +0000 in the text.
  gmtime_r(&now, &tm);
  char buf[64];
  std::snprintf(buf, sizeof buf, "Date: %s, %02d %s %04d %02d:%02d:%02d +0000", days[tm.tm_wday], tm.tm_mday,
                months[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

// The attachment's name without folders, with nothing that could break its MIME header.
std::string AttachmentName(const std::string& pPath) {
  // For shots/a"b.png the name is a_b.png, and a path ending in a slash falls back to the default
  // name.
  size_t slash = pPath.find_last_of('/');
  std::string name = slash == std::string::npos ? pPath : pPath.substr(slash + 1);
  for (char& c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\\' || c == 0x7f) c = '_';
  return name.empty() ? "attachment" : name;
}

size_t ReadFile(char* pBuffer, size_t pSize, size_t pCount, void* pFile) {
  return std::fread(pBuffer, pSize, pCount, static_cast<FILE*>(pFile));
}
// Lets libcurl rewind an attachment when it has to send the data again.
int SeekFile(void* pFile, curl_off_t pOffset, int pOrigin) {
  return fseeko(static_cast<FILE*>(pFile), pOffset, pOrigin) == 0 ? CURL_SEEKFUNC_OK : CURL_SEEKFUNC_FAIL;
}

// libcurl is loaded when the first mail is sent rather than with the game, which seldom sends one.
struct Curl {
  // The pointer types are taken from the curl header, so calls through them are checked against
  // the real signatures.
  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_perform) easy_perform = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
  decltype(&curl_mime_init) mime_init = nullptr;
  decltype(&curl_mime_addpart) mime_addpart = nullptr;
  decltype(&curl_mime_data) mime_data = nullptr;
  decltype(&curl_mime_data_cb) mime_data_cb = nullptr;
  decltype(&curl_mime_filename) mime_filename = nullptr;
  decltype(&curl_mime_type) mime_type = nullptr;
  decltype(&curl_mime_encoder) mime_encoder = nullptr;
  decltype(&curl_mime_free) mime_free = nullptr;
  decltype(&curl_slist_append) slist_append = nullptr;
  decltype(&curl_slist_free_all) slist_free_all = nullptr;
};

const Curl* LoadCurl() {
  // The static initializer runs once even with several threads. Its result is kept, so a failed
  // load is not tried again until the program restarts.
  static const Curl* loaded = []() -> const Curl* {
    void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      Log::Error(std::string("e-mail: libcurl cannot be loaded: ") + dlerror());
      return nullptr;
    }
    // Static, because the returned pointer outlives this function. The library is not closed for
    // the same reason: the pointers lead into it.
    static Curl c;
    // Reports whether the symbol exists, and the chain below stops at the first one that does not.
    auto Get = [lib](auto& pFunction, const char* pName) {
      pFunction = reinterpret_cast<std::remove_reference_t<decltype(pFunction)>>(dlsym(lib, pName));
      return pFunction != nullptr;
    };
    bool found = Get(c.global_init, "curl_global_init") &&
                 Get(c.easy_init, "curl_easy_init") &&
                 Get(c.easy_setopt, "curl_easy_setopt") &&
                 Get(c.easy_perform, "curl_easy_perform") &&
                 Get(c.easy_cleanup, "curl_easy_cleanup") &&
                 Get(c.easy_strerror, "curl_easy_strerror") &&
                 Get(c.mime_init, "curl_mime_init") &&
                 Get(c.mime_addpart, "curl_mime_addpart") &&
                 Get(c.mime_data, "curl_mime_data") &&
                 Get(c.mime_data_cb, "curl_mime_data_cb") &&
                 Get(c.mime_filename, "curl_mime_filename") &&
                 Get(c.mime_type, "curl_mime_type") &&
                 Get(c.mime_encoder, "curl_mime_encoder") &&
                 Get(c.mime_free, "curl_mime_free") &&
                 Get(c.slist_append, "curl_slist_append") &&
                 Get(c.slist_free_all, "curl_slist_free_all");
    if (!found) {
      Log::Error("e-mail: libcurl lacks a function the sender calls");
      return nullptr;
    }
    // Must run before any other libcurl call; inside the initializer it runs a single time.
    c.global_init(CURL_GLOBAL_DEFAULT);
    return &c;
  }();
  return loaded;
}

// Everything one attempt holds, released in one place.
struct Attempt {
  explicit Attempt(const Curl& pApi) : api(pApi) {}
  const Curl& api;
  CURL* curl = nullptr;
  curl_mime* mime = nullptr;
  curl_slist* recipients = nullptr;
  curl_slist* headers = nullptr;
  std::vector<FILE*> files;
  // The transfer handle goes first, since it still refers to the MIME tree and the lists; the
  // files go last, since the MIME parts read from them. Members still null are fine: libcurl's
  // free functions ignore null.
  ~Attempt() {
    if (curl) {
      api.easy_setopt(curl, CURLOPT_PASSWORD, "");
      api.easy_cleanup(curl);
    }
    api.mime_free(mime);
    api.slist_free_all(recipients);
    api.slist_free_all(headers);
    for (FILE* f : files) std::fclose(f);
  }
};

}  // namespace

// Stores the values unchecked; SendEmail validates the host and port when a mail is sent.
void MnEmailSender::SetSettings(const Settings& pSettings) {
  std::lock_guard lock(SettingsMutex());
  CurrentSettings() = pSettings;
}
const MnEmailSender::Settings& MnEmailSender::GetSettings() { return CurrentSettings(); }
void MnEmailSender::SetSmtpHost(const std::string& pHost) {
  std::lock_guard lock(SettingsMutex());
  CurrentSettings().Host = pHost;
}

bool MnEmailSender::SendEmail(const std::string& pFrom, const std::string& pPassword,
                              const std::vector<std::string>& pTo, const std::string& pSubject,
                              const std::string& pBody, const std::vector<std::string>& pAttachements) {
  Settings settings;
  {
    // The lock covers only the copy, so a slow transfer does not hold up SetSettings, and a change
    // made meanwhile applies to the next mail.
    std::lock_guard lock(SettingsMutex());
    settings = CurrentSettings();
  }
  if (!IsValidHost(settings.Host)) return Fail("no valid SMTP host is configured");
  if (settings.Port <= 0 || settings.Port > 65535) return Fail("invalid SMTP port");
  if (!IsValidAddress(pFrom)) return Fail("invalid sender address");
  if (pTo.empty()) return Fail("no recipient");
  for (auto& to : pTo)
    if (!IsValidAddress(to)) return Fail("invalid recipient address");
  if (HasControl(pSubject)) return Fail("the subject holds control characters");

  const Curl* api = LoadCurl();
  if (!api) return Fail("the mail client cannot be loaded");
  Attempt a(*api);
  for (auto& path : pAttachements) {
    // Opened before any connection is made, so an unreadable attachment fails the mail before
    // anything is sent.
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return Fail("cannot open the attachment " + path);
    a.files.push_back(f);
  }

  a.curl = api->easy_init();
  if (!a.curl) return Fail("cannot start the mail client");
  char error[CURL_ERROR_SIZE] = {0};
  std::string url = "smtp://" + settings.Host + ":" + std::to_string(settings.Port);
  std::string mailFrom = "<" + pFrom + ">";

  a.mime = api->mime_init(a.curl);
  curl_mimepart* body = api->mime_addpart(a.mime);
  api->mime_data(body, pBody.data(), pBody.size());
  api->mime_type(body, "text/plain; charset=utf-8");
  // Keeps lines short and the content 7-bit, whatever the body holds.
  api->mime_encoder(body, "quoted-printable");
  for (size_t i = 0; i < pAttachements.size(); ++i) {
    FILE* f = a.files[i];
    // -1 tells libcurl that the length is unknown, which stands when seeking to the end fails.
    curl_off_t size = -1;
    if (fseeko(f, 0, SEEK_END) == 0) size = ftello(f);
    // Measuring left the position at the end, and reading from there would give an empty
    // attachment.
    fseeko(f, 0, SEEK_SET);
    curl_mimepart* part = api->mime_addpart(a.mime);
    // No free callback is given, because the Attempt closes the file.
    api->mime_data_cb(part, size, ReadFile, SeekFile, nullptr, f);
    api->mime_filename(part, AttachmentName(pAttachements[i]).c_str());
    api->mime_type(part, "application/octet-stream");
    api->mime_encoder(part, "base64");
  }

  std::string toHeader = "To: ";
  for (size_t i = 0; i < pTo.size(); ++i) {
    // This list decides who receives the mail, while the To header is what readers see; both are
    // built from pTo, so recipients see each other's addresses.
    a.recipients = api->slist_append(a.recipients, ("<" + pTo[i] + ">").c_str());
    toHeader += (i ? ", <" : "<") + pTo[i] + ">";
  }
  a.headers = api->slist_append(a.headers, ("From: <" + pFrom + ">").c_str());
  a.headers = api->slist_append(a.headers, toHeader.c_str());
  a.headers = api->slist_append(a.headers, ("Subject: " + EncodeSubject(pSubject)).c_str());
  a.headers = api->slist_append(a.headers, DateHeader().c_str());

  api->easy_setopt(a.curl, CURLOPT_URL, url.c_str());
  api->easy_setopt(a.curl, CURLOPT_PROTOCOLS_STR, "smtp");
  // The connection starts in plain SMTP and must be upgraded to TLS; if the server does not offer
  // that, the transfer fails before the login is sent.
  api->easy_setopt(a.curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
  api->easy_setopt(a.curl, CURLOPT_SSL_VERIFYPEER, 1L);
  // 2 makes libcurl require that the certificate names the host.
  api->easy_setopt(a.curl, CURLOPT_SSL_VERIFYHOST, 2L);
  // Without a file libcurl keeps its default certificate store.
  if (!settings.CaFile.empty()) api->easy_setopt(a.curl, CURLOPT_CAINFO, settings.CaFile.c_str());
  api->easy_setopt(a.curl, CURLOPT_USERNAME, pFrom.c_str());
  api->easy_setopt(a.curl, CURLOPT_PASSWORD, pPassword.c_str());
  api->easy_setopt(a.curl, CURLOPT_MAIL_FROM, mailFrom.c_str());
  // libcurl copies string options but not the lists or the MIME tree, so these must live until the
  // transfer is over.
  api->easy_setopt(a.curl, CURLOPT_MAIL_RCPT, a.recipients);
  api->easy_setopt(a.curl, CURLOPT_HTTPHEADER, a.headers);
  api->easy_setopt(a.curl, CURLOPT_MIMEPOST, a.mime);
  api->easy_setopt(a.curl, CURLOPT_CONNECTTIMEOUT, settings.ConnectTimeoutSeconds);
  api->easy_setopt(a.curl, CURLOPT_TIMEOUT, settings.TimeoutSeconds);
  // Keeps libcurl from using signals for its timeouts, which matters in a program with several
  // threads.
  api->easy_setopt(a.curl, CURLOPT_NOSIGNAL, 1L);
  api->easy_setopt(a.curl, CURLOPT_ERRORBUFFER, error);

  CURLcode rc = api->easy_perform(a.curl);
  if (rc != CURLE_OK) {
    std::string why = api->easy_strerror(rc);
    // The buffer may hold details of this very failure, which the general text for the code lacks.
    if (error[0]) why += std::string(" (") + error + ")";
    return Fail(why);
  }
  return true;
}

}  // namespace MorvinEngine
