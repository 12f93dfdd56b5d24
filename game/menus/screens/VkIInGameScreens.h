#pragma once
// The in-game screens as a game logic drives them: the intro's Show with the logic's launch added
// to its OnHide, the pause panel's Launch at the countdown and EndLevel at the end, the outro's
// SaveReplay once the frame recorder is paused and its Show with the gold earned. The match
// framework reaches the menus' screens only through these.
#include <functional>
#include <string>

class VkMultiPlayerLogic;
class VkNavigableButton;

class VkIIntroScreen {
 public:
  virtual ~VkIIntroScreen() = default;
  // Adds a handler after those already held; they run when the intro goes.
  virtual void AddOnHide(std::function<void()> pHandler) = 0;
  virtual void Show() = 0;
};

class VkIPauseScreen {
 public:
  virtual ~VkIPauseScreen() = default;
  // Ready, then Go, at which pCallback runs once; the texts come translated.
  virtual void Launch(std::function<void()> pCallback, const std::string& pReady, const std::string& pGo) = 0;
  virtual void EndLevel() = 0;
  virtual bool IsPaused() const = 0;
  // The logic adds its quit handler to it.
  virtual VkNavigableButton* QuitButton() const = 0;
};

class VkIOutroScreen {
 public:
  virtual ~VkIOutroScreen() = default;
  virtual void SaveReplay() = 0;
  virtual void Show(int pGoldToAdd) = 0;
  // The round controller whose results the versus outro shows next; other outros ignore it.
  virtual void SetMultiplayerLogic(VkMultiPlayerLogic* pValue) = 0;
};
