#pragma once
// The signed-in player, as the platform's game services know them.
#include <string>

#include "platform/core/Event.h"

class VkIUser {
 public:
  virtual ~VkIUser() = default;

  // Raised when a sign-in attempt has ended, successful or not.
  Event<> OnInitialized;
  Event<const std::string&> OnDisplayedNameChanged;

  virtual bool IsSignedIn() = 0;
  virtual bool ShouldDisplayName() = 0;
  virtual std::string DisplayedName() = 0;
  virtual std::string Id() = 0;
  // Starts the services and a first sign-in.
  virtual void Init() = 0;
  // Starts another sign-in attempt.
  virtual void Login() = 0;
};
