#pragma once
// Small markers on a versus level's screens that show what is in force this round: the options and
// modifiers, the game mode, and each player's matches won since the game started. Each decides once,
// when it is created, from the round options already written for the round.
#include <string>

#include "game/core/settings/VkEnums.h"
#include "game/versus/VkMultiPlayerOptions.h"
#include "platform/core/GameObject.h"

// Hides its object at creation unless its round option is in force (not Off). A special option
// shows only when the round's provider shows special options (the custom match).
class VkOptionReadout : public Component {
 public:
  void Awake() override;

 protected:
  VkOptionReadout(E_Option VkMultiPlayerOptions::*pOption, bool pIsSpecial)
      : _option(pOption), _isSpecial(pIsSpecial) {}

 private:
  E_Option VkMultiPlayerOptions::*_option;
  bool _isSpecial;
};

template <E_Option VkMultiPlayerOptions::*TOption, bool TIsSpecial = false> class VkOptionReadoutOf
    : public VkOptionReadout {
 public:
  VkOptionReadoutOf() : VkOptionReadout(TOption, TIsSpecial) {}
};

class VkSpeedUpReadout : public VkOptionReadoutOf<&VkMultiPlayerOptions::SpeedUp> {};
class VkJetpackReadout : public VkOptionReadoutOf<&VkMultiPlayerOptions::Jetpack> {};
class VkTrampolineReadout : public VkOptionReadoutOf<&VkMultiPlayerOptions::AutoJump> {};
class VkInvisibleReadout : public VkOptionReadoutOf<&VkMultiPlayerOptions::Invisible> {};
class VkShortRangeReadout : public VkOptionReadoutOf<&VkMultiPlayerOptions::ShortRange> {};
class VkLowGravityReadout : public VkOptionReadoutOf<&VkMultiPlayerOptions::LowGravity> {};
class VkFastBulletReadout : public VkOptionReadoutOf<&VkMultiPlayerOptions::FastBullet> {};
class VkShootBehindReadout : public VkOptionReadoutOf<&VkMultiPlayerOptions::ShootBehind> {};
class VkGhostReadout : public VkOptionReadoutOf<&VkMultiPlayerOptions::Ghost, true> {};
class VkHandicapReadout : public VkOptionReadoutOf<&VkMultiPlayerOptions::Handicap, true> {};

// Shows the round's game-mode icon in the image on its object.
class VkGameModeReadout : public Component {
 public:
  void Awake() override;
};

// Writes a player's matches won into the label on its object, through a format whose {0} is the
// count. The format may be a localization key. A seat nobody holds hides its readout.
class VkMultiCumulVictoriesReadout : public Component {
 public:
  std::string _textTemplate = "{0}";
  int _playerIndex = 0;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("TextTemplate", &VkMultiCumulVictoriesReadout::_textTemplate);
    f.Field("PlayerIndex", &VkMultiCumulVictoriesReadout::_playerIndex, {0, 3});
  }

  void Awake() override;
};
