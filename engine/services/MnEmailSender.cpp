#include "engine/services/MnEmailSender.h"

#include <curl/curl.h>

#include <cstdio>
#include <ctime>
#include <mutex>

#include "platform/core/Log.h"

namespace MorvinEngine {

namespace {

MnEmailSender::Settings& CurrentSettings() {
  static MnEmailSender::Settings s;
  return s;
}
std::mutex& SettingsMutex() {
  static std::mutex m;
  return m;
}

bool Fail(const std::string& pWhy) {
  Log::Error("e-mail not sent: " + pWhy);
  return false;
}

// A plain address: one '@' with text on both sides, nothing that could end a header or an SMTP command.
bool IsValidAddress(const std::string& pAddress) {
  size_t at = pAddress.find('@');
  if (at == std::string::npos || at == 0 || at + 1 >= pAddress.size() ||
      pAddress.find('@', at + 1) != std::string::npos)
    return false;
  for (unsigned char c : pAddress) {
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

bool IsValidHost(const std::string& pHost) {
  if (pHost.empty()) return false;
  for (unsigned char c : pHost)
    if (!(std::isalnum(c) || c == '.' || c == '-' || c == '_')) return false;
  return true;
}

bool HasControl(const std::string& pText) {
  for (unsigned char c : pText)
    if ((c < 0x20 && c != '\t') || c == 0x7f) return true;
  return false;
}

std::string Base64(const std::string& pIn) {
  static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  for (; i + 2 < pIn.size(); i += 3) {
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
  static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[64];
  std::snprintf(buf, sizeof buf, "Date: %s, %02d %s %04d %02d:%02d:%02d +0000", days[tm.tm_wday], tm.tm_mday,
                months[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

// The attachment's name without folders, with nothing that could break its MIME header.
std::string AttachmentName(const std::string& pPath) {
  size_t slash = pPath.find_last_of('/');
  std::string name = slash == std::string::npos ? pPath : pPath.substr(slash + 1);
  for (char& c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\\' || c == 0x7f) c = '_';
  return name.empty() ? "attachment" : name;
}

size_t ReadFile(char* pBuffer, size_t pSize, size_t pCount, void* pFile) {
  return std::fread(pBuffer, pSize, pCount, static_cast<FILE*>(pFile));
}
int SeekFile(void* pFile, curl_off_t pOffset, int pOrigin) {
  return fseeko(static_cast<FILE*>(pFile), pOffset, pOrigin) == 0 ? CURL_SEEKFUNC_OK : CURL_SEEKFUNC_FAIL;
}

// Everything one attempt holds, released in one place.
struct Attempt {
  CURL* curl = nullptr;
  curl_mime* mime = nullptr;
  curl_slist* recipients = nullptr;
  curl_slist* headers = nullptr;
  std::vector<FILE*> files;
  ~Attempt() {
    if (curl) {
      curl_easy_setopt(curl, CURLOPT_PASSWORD, "");
      curl_easy_cleanup(curl);
    }
    curl_mime_free(mime);
    curl_slist_free_all(recipients);
    curl_slist_free_all(headers);
    for (FILE* f : files) std::fclose(f);
  }
};

}  // namespace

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
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  Settings settings;
  {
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

  Attempt a;
  for (auto& path : pAttachements) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return Fail("cannot open the attachment " + path);
    a.files.push_back(f);
  }

  a.curl = curl_easy_init();
  if (!a.curl) return Fail("cannot start the mail client");
  char error[CURL_ERROR_SIZE] = {0};
  std::string url = "smtp://" + settings.Host + ":" + std::to_string(settings.Port);
  std::string mailFrom = "<" + pFrom + ">";

  a.mime = curl_mime_init(a.curl);
  curl_mimepart* body = curl_mime_addpart(a.mime);
  curl_mime_data(body, pBody.data(), pBody.size());
  curl_mime_type(body, "text/plain; charset=utf-8");
  curl_mime_encoder(body, "quoted-printable");
  for (size_t i = 0; i < pAttachements.size(); ++i) {
    FILE* f = a.files[i];
    curl_off_t size = -1;
    if (fseeko(f, 0, SEEK_END) == 0) size = ftello(f);
    fseeko(f, 0, SEEK_SET);
    curl_mimepart* part = curl_mime_addpart(a.mime);
    curl_mime_data_cb(part, size, ReadFile, SeekFile, nullptr, f);
    curl_mime_filename(part, AttachmentName(pAttachements[i]).c_str());
    curl_mime_type(part, "application/octet-stream");
    curl_mime_encoder(part, "base64");
  }

  std::string toHeader = "To: ";
  for (size_t i = 0; i < pTo.size(); ++i) {
    a.recipients = curl_slist_append(a.recipients, ("<" + pTo[i] + ">").c_str());
    toHeader += (i ? ", <" : "<") + pTo[i] + ">";
  }
  a.headers = curl_slist_append(a.headers, ("From: <" + pFrom + ">").c_str());
  a.headers = curl_slist_append(a.headers, toHeader.c_str());
  a.headers = curl_slist_append(a.headers, ("Subject: " + EncodeSubject(pSubject)).c_str());
  a.headers = curl_slist_append(a.headers, DateHeader().c_str());

  curl_easy_setopt(a.curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(a.curl, CURLOPT_PROTOCOLS_STR, "smtp");
  curl_easy_setopt(a.curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
  curl_easy_setopt(a.curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(a.curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!settings.CaFile.empty()) curl_easy_setopt(a.curl, CURLOPT_CAINFO, settings.CaFile.c_str());
  curl_easy_setopt(a.curl, CURLOPT_USERNAME, pFrom.c_str());
  curl_easy_setopt(a.curl, CURLOPT_PASSWORD, pPassword.c_str());
  curl_easy_setopt(a.curl, CURLOPT_MAIL_FROM, mailFrom.c_str());
  curl_easy_setopt(a.curl, CURLOPT_MAIL_RCPT, a.recipients);
  curl_easy_setopt(a.curl, CURLOPT_HTTPHEADER, a.headers);
  curl_easy_setopt(a.curl, CURLOPT_MIMEPOST, a.mime);
  curl_easy_setopt(a.curl, CURLOPT_CONNECTTIMEOUT, settings.ConnectTimeoutSeconds);
  curl_easy_setopt(a.curl, CURLOPT_TIMEOUT, settings.TimeoutSeconds);
  curl_easy_setopt(a.curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(a.curl, CURLOPT_ERRORBUFFER, error);

  CURLcode rc = curl_easy_perform(a.curl);
  if (rc != CURLE_OK) {
    std::string why = curl_easy_strerror(rc);
    if (error[0]) why += std::string(" (") + error + ")";
    return Fail(why);
  }
  return true;
}

}  // namespace MorvinEngine
