/*
 * Declares two components that point at each other: the chest stage starts the reward stage with
 * the medal, and the reward stage closes the chest stage when the player continues. The medal and
 * the exit callback live in the chest stage alone.
 */
#pragma once
// The cup medal screen: a chest held open like a gold chest, whose flash reveals the medal won;
// continue hides the screen and calls the final results back.
#include <functional>
#include <memory>
#include <vector>

#include "game/menus/screens/VkChests.h"

// Declared ahead because the reward stage refers to the chest stage, which is defined below it.
class VkCupScreen;

class VkCupRewardScreen : public Component {
 public:
  Ref<VkFlash> _flash;
  Ref<VkCupScreen> _cupScreen;
  std::vector<Ref<AudioSource>> _openChestSfxs;
  std::vector<std::shared_ptr<::Sprite>> _medalSprites;  // by E_Medal
  Ref<Image> _medalIcon;
  Ref<GraphicRaycaster> _graphicRaycaster;
  Ref<VkNavigableButton> _continueButton;

  // The base describes its fields first. The names given here differ from the member names, so
  // renaming a member leaves them unchanged, while changing a string changes the name the visitor
  // receives.
  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Flash", &VkCupRewardScreen::_flash);
    f.Field("CupScreen", &VkCupRewardScreen::_cupScreen);
    f.Field("OpenChestSfxs", &VkCupRewardScreen::_openChestSfxs);
    f.Field("MedalSprites", &VkCupRewardScreen::_medalSprites);
    f.Field("MedalIcon", &VkCupRewardScreen::_medalIcon);
    f.Field("GraphicRaycaster", &VkCupRewardScreen::_graphicRaycaster);
    f.Field("ContinueButton", &VkCupRewardScreen::_continueButton);
  }

  void Show(E_Medal pMedal);
  void Continue() { Close(); }
  void Close();

  void Awake() override;

 private:
  void HandleFlashEnded();
};

// Its two chest handlers drive it: shown enables input, opened moves on to the reward stage.
class VkCupScreen : public Component, public VkIChestScreen {
 public:
  Ref<GameObject> _panel;
  Ref<VkCupRewardScreen> _rewardScreen;
  Ref<VkChest> _chest;
  Ref<AudioSource> _chestShowSfx;
  Ref<GraphicRaycaster> _graphicRaycaster;
  Ref<VkChestHoldButton> _holdButton;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Panel", &VkCupScreen::_panel);
    f.Field("RewardScreen", &VkCupScreen::_rewardScreen);
    f.Field("Chest", &VkCupScreen::_chest);
    f.Field("ChestShowSfx", &VkCupScreen::_chestShowSfx);
    f.Field("GraphicRaycaster", &VkCupScreen::_graphicRaycaster);
    f.Field("HoldButton", &VkCupScreen::_holdButton);
  }

  E_Medal Medal() const { return _medal; }

  void Show(std::function<void()> pOnExit, E_Medal pMedal);
  void HandleChestShown() override;
  void HandleChestOpened() override;
  // Hides the screen, then runs the exit callback once.
  void Close();

  void Awake() override;

 private:
  // Filled by Show and emptied by Close.
  std::function<void()> _onExit;
  E_Medal _medal = E_Medal::None;
};
