#pragma once
// Chooses what changes from one round of a match to the next.
class VkIRoundOptionsProvider {
 public:
  virtual ~VkIRoundOptionsProvider() = default;
  // A vote among three presets comes before each next round.
  virtual bool NeedVote() const = 0;
  // The ghost and handicap readouts may show.
  virtual bool ShowSpecialOptions() const = 0;
  // Writes this round's options into the round options.
  virtual void SetOptions() = 0;
  // Restarts the draws for a new match with the same settings.
  virtual void Rematch() = 0;
};
