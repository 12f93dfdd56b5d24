#pragma once
// The player of a VersusDev match where every seat is a bot: each screen that waits for a tap gets
// one, a finger down and up at the centre of its button, once the button has waited TapDelay real
// seconds. The buttons are named by the end of their object path, in Taps; the one tapped is the
// first listed that a tap at its centre would reach. Each round's outcome is logged, and once the
// match is over and the menu is back, the run ends.
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

class VkMultiPlayerLogic;

class VkVersusDevPilot : public Component {
 public:
  // "Box/Continue": a button object named Continue whose parent is named Box.
  std::vector<std::string> Taps;
  float TapDelay = 1.5f;

  // The button a tap would press now: the first of Taps that a tap at its centre reaches.
  GameObject* Waiting() const;

  void Update() override;

 private:
  void Look();
  void LogRound(VkMultiPlayerLogic* pLogic);

  Ref<GameObject> _waiting;
  float _waited = 0;
  float _sinceLook = 0;
  bool _fingerDown = false;
  Vec2 _tapAt{0, 0};
  Ref<VkMultiPlayerLogic> _logic;
  bool _roundLogged = false;
  int _rounds = 0;
  std::string _scores;  // once the match is decided
};
