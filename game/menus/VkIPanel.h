#pragma once

// A menu panel. One panel at a time has the focus: its input is on and its back handler is the
// top bar's. Panels hand the focus to each other only through the menu camera's moves.
class VkIPanel {
 public:
  virtual ~VkIPanel() = default;
  // Starts taking input.
  virtual void GainFocus() = 0;
  // Stops taking input.
  virtual void LoseFocus() = 0;
  // Becomes visible and refreshes what it shows.
  virtual void ShowPanel() = 0;
  virtual void HidePanel() = 0;
};
