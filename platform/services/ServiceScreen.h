#pragma once
#include <string>
#include <vector>

#include "platform/core/Event.h"

// The services' own full-screen overlay: the achievements list, a leaderboard, or an advertising
// placeholder. The model is plain text; it is drawn over the frame when a renderer draws, and a
// click, a touch or Escape closes it unless it is timed (an ad closes itself).
class ServiceScreen {
 public:
  static ServiceScreen& Get();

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
