#pragma once
// The game's localized labels, on the library's label family.
#include <string>

#include "engine/ui/MnLocalizedLabels.h"
#include "platform/core/Reflect.h"

// The controller button a label stands for.
enum class E_Input { A = 0, B = 1, X = 2, Left = 3, Right = 4, Up = 5, Down = 6 };
VK_ENUM_NAMES(E_Input, {"A", E_Input::A}, {"B", E_Input::B}, {"X", E_Input::X}, {"Left", E_Input::Left},
              {"Right", E_Input::Right}, {"Up", E_Input::Up}, {"Down", E_Input::Down})

enum class E_InputPlayer {
  AllControllers = -3,
  AllUnassigned = -2,
  AllAssigned = -1,
  PlayerOne = 0,
  PlayerTwo = 1,
  PlayerThree = 2,
  PlayerFour = 3
};
VK_ENUM_NAMES(E_InputPlayer, {"AllControllers", E_InputPlayer::AllControllers},
              {"AllUnassigned", E_InputPlayer::AllUnassigned}, {"AllAssigned", E_InputPlayer::AllAssigned},
              {"PlayerOne", E_InputPlayer::PlayerOne}, {"PlayerTwo", E_InputPlayer::PlayerTwo},
              {"PlayerThree", E_InputPlayer::PlayerThree}, {"PlayerFour", E_InputPlayer::PlayerFour})

// A canvas label that formats an int into its translation.
class VkValueLocalizedInt : public MorvinEngine::UI::MnLocalizedMeshString<int> {};
// A canvas label that formats a text into its translation.
class VkValueLocalizedString : public MorvinEngine::UI::MnLocalizedMeshString<std::string> {};
// A plain label: translation, separator, value.
class VkItemLocalizedString : public MorvinEngine::UI::MnLocalizedString<std::string> {};

// A label for a controller button. It renders at its start and again each time it is enabled
// after that.
class VkInputLocalizedString : public MorvinEngine::UI::MnLocalizedMeshString<std::string> {
 public:
  template <typename F> static void Describe(F& f) {
    MnLocalizedMeshString<std::string>::Describe(f);
    f.Field("Input", &VkInputLocalizedString::_input);
    f.Field("PlayerInputType", &VkInputLocalizedString::_playerInputType);
  }

  void Start() override;
  void OnEnable() override;

  E_Input Input() const { return _input; }
  E_InputPlayer PlayerInputType() const { return _playerInputType; }
  void SetPlayerInputType(E_InputPlayer pValue) { _playerInputType = pValue; }
  bool HasStarted() const { return _hasStarted; }

  void Refresh() { UpdateText(); }
  void UpdateValue() {}

 private:
  E_Input _input = E_Input::A;
  E_InputPlayer _playerInputType = E_InputPlayer::AllControllers;
  bool _hasStarted = false;
};
