/*
 * Small developer components, mostly independent of each other: an obstacle's direction, two ways
 * to start a song, a preset picker and a laser. Only the picker's two types work together. A row's
 * button stores its mode in the round options and raises an event, and the preset test answers by
 * generating modes again and refreshing the rows.
 */
#include "game/bots/tests/VkDevTests.h"

#include <cmath>

#include "game/core/audio/VkMusicManager.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/settings/VkConstants.h"
#include "game/core/settings/VkEnums.h"
#include "game/versus/VkMultiHelper.h"
#include "game/versus/VkPreset.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

// Turns the object's rotation into a unit vector: 0 degrees gives (1, 0) and 90 degrees gives (0,
// 1).
Vec2 VkObstacleTest::LookDirection() const {
  float a = GetTransform().Rotation() * kDeg2Rad;
  return {std::cos(a), std::sin(a)};
}

void VkMusicTest::Start() {
  if (AudioSource* s = _audioSource.Get()) {
    s->SetTime(_startTime);
    s->Play();
  }
}

void VkSongStartTest::Start() { StartRoutine(StartAsync()); }

Routine VkSongStartTest::StartAsync() {
  co_await NextFrame();
  // Without a music manager the source plays directly, and _startTime is not applied.
  VkMusicManager* music = VkMusicManager::Instance();
  if (music && _song) music->PlaySongFrom(_song.Get(), _startTime);
  else if (AudioSource* s = _song.Get()) s->Play();
}

void VkPresetUITest::Awake() {
  if (Button* b = _button.Get()) b->OnClick.Add(this, &VkPresetUITest::Select);
}

void VkPresetUITest::Refresh(std::shared_ptr<VkMultiplayerData> pGameMode) {
  GameMode = std::move(pGameMode);
  if (Label* l = _gameModeLabel.Get()) l->SetText(GameMode ? GameMode->Name() : "-");
}

// The mode is stored before the event is raised, so listeners already find it in the round
// options.
void VkPresetUITest::Select() {
  VkMultiHelper::RoundOptions().GameMode = GameMode;
  OnSelectGameMode.Invoke(this);
}

void VkPresetTest::Awake() {
  VkGameManager::Instance()->PlayerData.assign(VkConstants::NB_PLAYERS, VkPlayerData{});
  _optionsProvider = std::make_unique<VkBattleRoundOptionsProvider>(_data);
  for (auto& ui : _presetUIs)
    if (VkPresetUITest* u = ui.Get()) u->OnSelectGameMode.Add(this, &VkPresetTest::Refresh);
}

// A null row means nothing was picked: the modes are drawn, and the modifiers label is left as it
// is.
void VkPresetTest::Start() { Refresh(nullptr); }

void VkPresetTest::Refresh(VkPresetUITest* pUI) {
  if (!_optionsProvider || !_data) return;
  _gameModes = _optionsProvider->GeneratePresets();
  // Three modes are generated, so a fourth row would get null and show "-".
  for (size_t i = 0; i < _presetUIs.size(); ++i)
    if (VkPresetUITest* u = _presetUIs[i].Get()) u->Refresh(i < _gameModes.size() ? _gameModes[i] : nullptr);
  if (!pUI || !pUI->GameMode) return;
  VkPreset preset = VkPreset::CreatePreset(*_data, pUI->GameMode, _optionsProvider->ModifiersWeight());
  std::string lines;
  // The line break goes before each name but the first, while lines is still empty.
  for (const VkIModifier* m : preset.Modifiers())
    if (m) lines += std::string(lines.empty() ? "" : "\n") + EnumName(m->Type());
  if (Label* l = _modifiersLabel.Get()) l->SetText(lines);
}

void VkLaserTest::LateUpdate() {
  GameObject* target = _target.Get();
  if (!target) return;
  Vec3 from = GetTransform().Position(), to = target->GetTransform().Position();
  // With the flag set but no line renderer assigned, the sprite below is used instead.
  if (_useLineRenderer && _lineRenderer) {
    _lineRenderer->SetPositionCount(2);
    _lineRenderer->SetPosition(0, from);
    _lineRenderer->SetPosition(1, to);
    return;
  }
  GameObject* sprite = _spriteTransform.Get();
  if (!sprite) return;
  // Depth is dropped. A target 3 right and 4 up gives an angle of about 53 degrees, so a rotation
  // of about -37, and a length of 5.
  Vec2 d = (to - from).XY();
  // The up axis toward the target, the sprite (a unit long from its foot) stretched over the distance.
  sprite->GetTransform().SetRotation(std::atan2(d.y, d.x) * kRad2Deg - 90);
  sprite->GetTransform().SetLocalScale(Vec2(1, d.Length()));
}

VK_REGISTER_TYPE(VkObstacleTest);
VK_REGISTER_TYPE(VkMusicTest);
VK_REGISTER_TYPE(VkSongStartTest);
VK_REGISTER_TYPE(VkPresetUITest);
VK_REGISTER_TYPE(VkPresetTest);
VK_REGISTER_TYPE(VkLaserTest);
