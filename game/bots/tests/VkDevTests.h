#pragma once
// Developer scenes outside the game's flow, opened with --scene: the bots' test obstacle, two
// music tests, the clashdome preset test and the divine-eye laser test.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "game/bots/VkBotInterfaces.h"
#include "game/menus/data/VkClashdomeData.h"
#include "game/versus/VkMultiplayerData.h"
#include "game/versus/VkRoundOptionsProviders.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Event.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/Label.h"
#include "platform/ui/Widgets.h"

// The simplest obstacle: placed and drawn, never in anyone's way.
class VkObstacleTest : public Component, public VkIObstacle {
 public:
  Ref<GameObject> _playerTransform;
  float _radius = 0.5f;
  float _playerRadius = 0.5f;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("PlayerTransform", &VkObstacleTest::_playerTransform);
    f.Field("Radius", &VkObstacleTest::_radius, {0, 100});
    f.Field("PlayerRadius", &VkObstacleTest::_playerRadius, {0, 100});
  }

  bool IsActive() const override { return true; }
  Vec2 Position() const override { return GetTransform().Position().XY(); }
  Vec2 LookDirection() const override;
  Vec2 Size() const override { return {_radius, _radius}; }
  float Radius() const override { return _radius; }
  bool Intersects(const VkBot&) const override { return false; }
};

// Plays its audio source from a time when the scene starts.
class VkMusicTest : public Component {
 public:
  float _startTime = 0;
  Ref<AudioSource> _audioSource;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("StartTime", &VkMusicTest::_startTime, {0, 3600});
    f.Field("AudioSource", &VkMusicTest::_audioSource);
  }
  void Start() override;
};

// A frame after the scene starts, hands its song to the music manager from a time.
class VkSongStartTest : public Component {
 public:
  Ref<AudioSource> _song;
  float _startTime = 0;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Song", &VkSongStartTest::_song);
    f.Field("StartTime", &VkSongStartTest::_startTime, {0, 3600});
  }
  void Start() override;

 private:
  Routine StartAsync();
};

// One of the preset test's three modes: its name, and a button that picks it.
class VkPresetUITest : public Component {
 public:
  Event<VkPresetUITest*> OnSelectGameMode;
  Ref<Label> _gameModeLabel;
  Ref<Button> _button;
  std::shared_ptr<VkMultiplayerData> GameMode;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("GameModeLabel", &VkPresetUITest::_gameModeLabel);
    f.Field("Button", &VkPresetUITest::_button);
  }
  void Refresh(std::shared_ptr<VkMultiplayerData> pGameMode);
  // The button: the round's mode becomes this one.
  void Select();
  void Awake() override;
};

// Draws the clashdome's three presets as the vote would, and the modifiers of a picked one.
class VkPresetTest : public Component {
 public:
  std::shared_ptr<VkClashdomeData> _data;
  std::vector<Ref<VkPresetUITest>> _presetUIs;
  Ref<Label> _modifiersLabel;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Required("Data", &VkPresetTest::_data);
    f.Field("PresetUIs", &VkPresetTest::_presetUIs);
    f.Field("ModifiersLabel", &VkPresetTest::_modifiersLabel);
  }
  void Refresh(VkPresetUITest* pUI);
  const std::array<VkMultiplayerDataPtr, 3>& GameModes() const { return _gameModes; }

  void Awake() override;
  void Start() override;

 private:
  std::unique_ptr<VkBattleRoundOptionsProvider> _optionsProvider;
  std::array<VkMultiplayerDataPtr, 3> _gameModes;
};

// The divine eye's laser from this object to a target: a line, or a sprite stretched along it.
class VkLaserTest : public Component {
 public:
  Ref<GameObject> _target;
  bool _useLineRenderer = false;
  Ref<LineRenderer> _lineRenderer;
  Ref<GameObject> _spriteTransform;
  Vec3 _angleToKeep{};  // kept from the editor tool; read by nothing

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Target", &VkLaserTest::_target);
    f.Field("UseLineRenderer", &VkLaserTest::_useLineRenderer);
    f.Field("LineRenderer", &VkLaserTest::_lineRenderer);
    f.Field("SpriteTransform", &VkLaserTest::_spriteTransform);
    f.Field("AngleToKeep", &VkLaserTest::_angleToKeep);
  }
  void LateUpdate() override;
};
