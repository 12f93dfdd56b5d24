#pragma once
// Modes played as a chain of countdowns: each one deals the mode's items to the living fighters,
// counts down while they fight over them, freezes everyone and resolves; after a pause the next
// one starts while more than one fighter lives. By default the resolve fires the arena cannons
// at every fighter who lost the countdown.
#include <optional>
#include <vector>

#include "engine/design/MnCoroutine.h"
#include "engine/ui/MnAnimatedTexts.h"
#include "game/versus/modes/VkMultiplayerCannon.h"
#include "game/versus/modes/VkVersusGameMode.h"
#include "platform/audio/AudioSource.h"

class VkVersusCountdownMode : public VkVersusGameMode {
 public:
  float _duration = 10;      // one countdown
  float _intervalDelay = 2;  // from a resolve to the next deal
  Ref<AudioSource> _countDown;
  float _startingPitch = 1;
  float _pitchToAdd = 0.1f;
  Ref<MorvinEngine::UI::MnScaledAnimatedTextMesh> _animatedText;
  Ref<VkMultiplayerCannon> _leftCannon;
  Ref<VkMultiplayerCannon> _rightCannon;
  float _rotationMin = 0;   // degrees, at rest
  float _rotationMax = 30;  // at the end of a countdown
  float _shotDelay = 0.5f;  // from the "0" to the freeze
  float _shotDuration = 1;  // the balls' flight, and the cannons' turn back

  template <typename F> static void Describe(F& f) {
    VkVersusGameMode::Describe(f);
    f.Field("Duration", &VkVersusCountdownMode::_duration, {0, 600});
    f.Field("IntervalDelay", &VkVersusCountdownMode::_intervalDelay, {0, 60});
    f.Field("CountDown", &VkVersusCountdownMode::_countDown);
    f.Field("StartingPitch", &VkVersusCountdownMode::_startingPitch, {0.1, 4});
    f.Field("PitchToAdd", &VkVersusCountdownMode::_pitchToAdd, {0, 4});
    f.Field("AnimatedText", &VkVersusCountdownMode::_animatedText);
    f.Field("LeftCannon", &VkVersusCountdownMode::_leftCannon);
    f.Field("RightCannon", &VkVersusCountdownMode::_rightCannon);
    f.Field("RotationMin", &VkVersusCountdownMode::_rotationMin, {-360, 360});
    f.Field("RotationMax", &VkVersusCountdownMode::_rotationMax, {-360, 360});
    f.Field("ShotDelay", &VkVersusCountdownMode::_shotDelay, {0, 60});
    f.Field("ShotDuration", &VkVersusCountdownMode::_shotDuration, {0, 60});
  }

  // The cycle, started once by StartLevel; it ends at a deal with one fighter or none left.
  Routine UpdateGameModeAsync();
  bool IsCycleRunning() const { return _cycle.IsRunning(); }
  // How many countdowns have been dealt.
  int Countdowns() const { return _countdowns; }

 protected:
  // In PreInit: the label hidden, the cannons at rest.
  void ResetCountdown();
  void StartCycle();

  // The deal and then the bots' targets.
  virtual void Deal() = 0;
  // Whether the fighter of a slot still has its item holder and lost the countdown.
  virtual bool LostCountdown(int pSlot) const = 0;
  // Empties a surviving fighter's holder at the end of a resolve.
  virtual void ClearHolder(int pSlot) = 0;
  // Worked out at the freeze, before anyone is judged.
  virtual void BeforeResolve() {}

  // What turns and sounds while the clock runs (t falls from 1 to 0), at each tick, and after the "0".
  virtual void BeginCountdown();
  virtual void CountdownProgress(float pT);
  virtual void CountdownTick();
  virtual Routine CountdownOverAsync();
  // The frozen resolve and the pause after it; the default fires the cannons.
  virtual Routine ResolveAsync();

  void FreezeEveryone();
  void HideLabel();
  void RotateCannons(float pRotationZ);
  // A copy of the slots left, kept from deal to deal so that dealing allocates nothing; the
  // caller may change it.
  std::vector<int>& SlotsLeftToDeal();

 private:
  void ShowCount(int pCount);

  MorvinEngine::Design::MnCoroutine _cycle{this};
  std::vector<VkMultiplayerCannonball*> _balls;
  // Copies walked while the originals change; they keep their room from cycle to cycle.
  std::vector<VkMultiplayerCannonball*> _exploding;
  std::vector<int> _resolved;
  std::vector<int> _dealt;
  int _countdowns = 0;
};
