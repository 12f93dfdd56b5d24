#pragma once
#include <string>
#include <vector>

#include "platform/core/Event.h"

// The overlay's own words, in the player's language: the game sets them before it opens a screen
// (English until then).
struct ServiceTexts {
  std::string Achievements = "Achievements";
  std::string Leaderboards = "Leaderboards";
  std::string Unlocked = "unlocked";
  std::string NoAchievement = "No achievement yet";
  std::string NoScore = "No score yet";
  std::string Advertisement = "Bonus video";
  std::string AdPlaying = "A short video plays here.";
  std::string Reward = "Reward: {0}";  // {0}: the amount
  std::string Close = "Tap anywhere to close";
};

// The services' own full-screen overlay: the achievements list, a leaderboard, or an advertising
// placeholder. The model is plain text; it is drawn over the frame when a renderer draws, with a
// close mark and the close hint, and a click, a touch or Escape closes it unless it is timed (an ad
// closes itself).
class ServiceScreen {
 public:
  static ServiceScreen& Get();
  static void SetTexts(ServiceTexts pTexts);
  static const ServiceTexts& Texts();

  void Open(std::string pTitle, std::vector<std::string> pLines, bool pTimed = false);
  void Close();
  bool IsOpen() const { return _open; }
  bool IsTimed() const { return _timed; }
  const std::string& Title() const { return _title; }
  const std::vector<std::string>& Lines() const { return _lines; }
  // Title and lines, one per line (headless runs log it).
  std::string TextDump() const;
  // A timed screen's bar, 0 to 1.
  void SetProgress(float pProgress) { _progress = pProgress; }
  float Progress() const { return _progress; }

  Event<> OnClosed;

 private:
  void Attach();
  void Draw();
  std::string _title;
  std::vector<std::string> _lines;
  bool _open = false, _timed = false, _attached = false;
  float _progress = 0;
};
