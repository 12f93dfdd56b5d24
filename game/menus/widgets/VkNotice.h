#pragma once
// A short modal notice for taps whose result the player cannot otherwise see: a web page the
// system cannot open, a replay shared to a folder. Made from the settings' notice template and
// gone once closed.
#include <string>

class VkNotificationPanel;

class VkNotice {
 public:
  // Shows the translated title and message; the message's {0} is pArgument. None without a template.
  static VkNotificationPanel* Show(const std::string& pTitleKey, const std::string& pMessageKey,
                                   const std::string& pArgument = {});
  // Opens the address; when the system cannot, a notice gives it to the player instead.
  static bool OpenWebPage(const std::string& pUrl);
};
