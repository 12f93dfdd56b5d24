#pragma once
#include <string>
#include <vector>

namespace MorvinEngine {

// Sends one e-mail with optional attachments through an authenticated SMTP submission server.
// The connection is upgraded to TLS (STARTTLS) before the login; the server's certificate chain and
// host name are checked. One blocking call; the password is never logged nor copied by this class.
class MnEmailSender {
 public:
  struct Settings {
    std::string Host;  // the submission server; must be set before sending
    int Port = 587;
    std::string CaFile;  // extra trusted certificates (PEM); empty: the system's
    long ConnectTimeoutSeconds = 10;
    long TimeoutSeconds = 60;  // the whole exchange
  };

  MnEmailSender() = default;

  // True when the server accepted the message, false on any failure (written to the log).
  static bool SendEmail(const std::string& pFrom, const std::string& pPassword, const std::vector<std::string>& pTo,
                        const std::string& pSubject, const std::string& pBody,
                        const std::vector<std::string>& pAttachements);

  static void SetSettings(const Settings& pSettings);
  static const Settings& GetSettings();
  static void SetSmtpHost(const std::string& pHost);
};

}  // namespace MorvinEngine
