#pragma once
// Moving scenery of the arenas and the star of a story level's result. None of it touches play.
#include <optional>
#include <vector>

#include "engine/animation/MnPulseUI.h"
#include "engine/design/MnCoroutine.h"
#include "engine/ui/MnAnimatedTexts.h"
#include "game/levels/VkAnimatedProp.h"
#include "game/levels/VkRotatingObject.h"
#include "platform/anim/AnimationClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Graphic.h"

// Rocks between +Angle and -Angle degrees at Speed degrees per second.
class VkRotatingProp : public VkAnimatedProp {
 public:
  float Speed = 2;
  float Angle = 8;
  int StartDirection = 1;

  template <typename F> static void Describe(F& f) {
    VkAnimatedProp::Describe(f);
    f.Field("Speed", &VkRotatingProp::Speed, {0, 100});
    f.Field("Angle", &VkRotatingProp::Angle, {-360, 360});
    f.Field("StartDirection", &VkRotatingProp::StartDirection, {-1, 1});
  }

  void StartLevel() override;

 private:
  Routine SwingAsync();
};

// Walks along its x axis while its animation says so and jumps back to its start after a
// distance, whichever way it faces.
class VkMovingProp : public VkAnimatedProp {
 public:
  float Speed = 1;
  float DistanceBeforeLoop = 0;

  template <typename F> static void Describe(F& f) {
    VkAnimatedProp::Describe(f);
    f.Field("Speed", &VkMovingProp::Speed, {-100, 100});
    f.Field("DistanceBeforeLoop", &VkMovingProp::DistanceBeforeLoop, {0, 100});
  }

  void StartLevel() override;
  void Walk();
  void Stop() { _direction = 0; }
  int WalkDirection() const { return _direction; }
  float Distance() const { return _distance; }

 private:
  Routine WalkAsync();

  int _direction = 0;
  Vec3 _originalPosition{};
  float _distance = 0;
};

class VkBubble : public Component {
 public:
  void Awake() override;
  void Play();

 private:
  Ref<ParticleSystem> _particles;
  Ref<AudioSource> _sfx;
};

class VkIncubator : public VkAnimatedProp {
 public:
  static const int IDLE;
  static const int WALK;

  Ref<::Animator> _character;
  std::vector<Ref<MorvinEngine::UI::MnPulseUI>> _cables;
  Ref<AudioSource> _chargeSfx;
  Ref<AudioSource> _engineSfx;
  float _chargeDuration = 1;
  float _pitchMin = 1;
  float _pitchMax = 1;
  std::vector<Ref<VkBubble>> _bubbles;

  template <typename F> static void Describe(F& f) {
    VkAnimatedProp::Describe(f);
    f.Field("Character", &VkIncubator::_character);
    f.Field("Cables", &VkIncubator::_cables);
    f.Field("ChargeSfx", &VkIncubator::_chargeSfx);
    f.Field("EngineSfx", &VkIncubator::_engineSfx);
    f.Field("ChargeDuration", &VkIncubator::_chargeDuration, {0, 60});
    f.Field("PitchMin", &VkIncubator::_pitchMin, {0.1, 4});
    f.Field("PitchMax", &VkIncubator::_pitchMax, {0.1, 4});
    f.Field("Bubbles", &VkIncubator::_bubbles);
  }

  void PlayCharacterAnimation();
  void PlayCharacterIdle();
  void StartCables();
  void StopCables();
  // A charge that comes while one runs starts over: the earlier one would stop the sounds early.
  void Charge();
  void PlayBubbles(int pIndex);

 private:
  Routine ChargeAsync();

  MorvinEngine::Design::MnCoroutine _chargeRoutine{this};
};

// Scrolls along x from _from to _to and starts over, from wherever it was placed.
class VkTanslatingProp : public Component {
 public:
  float _from = 0;
  float _to = 0;
  float _duration = 1;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("From", &VkTanslatingProp::_from);
    f.Field("To", &VkTanslatingProp::_to);
    f.Field("Duration", &VkTanslatingProp::_duration, {0.01, 600});
  }

  void Start() override;

 private:
  Routine ScrollAsync();
  void SetX(float pX);

  Vec3 _position{};
};

// Bobs its transform's height along a curve over [0, 1].
class VkUpDownProp : public Component {
 public:
  Ref<GameObject> _transform;
  float _yMin = 0;
  float _yMax = 1;
  float _duration = 1;
  AnimationCurve _animationCurve;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Transform", &VkUpDownProp::_transform);
    f.Field("YMin", &VkUpDownProp::_yMin);
    f.Field("YMax", &VkUpDownProp::_yMax);
    f.Field("Duration", &VkUpDownProp::_duration, {0.01, 600});
    f.Field("AnimationCurve", &VkUpDownProp::_animationCurve);
  }

  void Update() override;

 private:
  float _time = 0;
};

class VkSpeedwalk : public Component {
 public:
  Ref<AudioSource> _speedWalkSfx;
  std::vector<Ref<AudioSource>> _armSfxs;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("SpeedWalkSfx", &VkSpeedwalk::_speedWalkSfx);
    f.Field("ArmSfxs", &VkSpeedwalk::_armSfxs);
  }

  void PlaySpeedwalk();
  void StopSpeedwalk();
  void PlayArm(int pIndex);
  void StopArm(int pIndex);
};

// One star of a story level's result.
class VkStarDisplay : public Component {
 public:
  Ref<Image> _starImage;
  std::shared_ptr<Sprite> _fullStarSprite;
  Ref<AudioSource> _starSfx;
  Ref<MorvinEngine::UI::MnScaledAnimatedTextMesh> _animatedScale;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("StarImage", &VkStarDisplay::_starImage);
    f.Field("FullStarSprite", &VkStarDisplay::_fullStarSprite);
    f.Field("StarSfx", &VkStarDisplay::_starSfx);
    f.Field("AnimatedScale", &VkStarDisplay::_animatedScale);
  }

  void Show();
};
