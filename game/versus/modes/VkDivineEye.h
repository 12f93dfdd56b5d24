#pragma once
// The great eye over the divine-eye arena, and the lasers it strikes shooters with.
#include <optional>
#include <vector>

#include "engine/design/MnCoroutine.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Routine.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"

class VkPlayer;

// Two lids that slide apart to open the eye and together to close it; the tint changes once a
// move is complete.
class VkDivineEye : public Component {
 public:
  float _openCloseDuration = 0.5f;
  float _openedY = 0.5f;
  float _closedY = 0;  // the lower lid mirrors the upper one below zero
  Ref<GameObject> _topEye;
  Ref<GameObject> _bottomEye;
  Color _openedColor = Color::White();
  Color _closedColor = Color::White();
  std::vector<Ref<SpriteRenderer>> _sprites;
  Ref<AudioSource> _openSfx;
  Ref<AudioSource> _closeSfx;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("OpenCloseDuration", &VkDivineEye::_openCloseDuration, {0, 60});
    f.Field("OpenedY", &VkDivineEye::_openedY);
    f.Field("ClosedY", &VkDivineEye::_closedY);
    f.Field("TopEye", &VkDivineEye::_topEye);
    f.Field("BottomEye", &VkDivineEye::_bottomEye);
    f.Field("OpenedColor", &VkDivineEye::_openedColor);
    f.Field("ClosedColor", &VkDivineEye::_closedColor);
    f.Field("Sprites", &VkDivineEye::_sprites);
    f.Field("OpenSfx", &VkDivineEye::_openSfx);
    f.Field("CloseSfx", &VkDivineEye::_closeSfx);
  }

  void SetColor(Color pColor);
  // Closed, in the closed tint.
  void Init();
  Routine OpenEyeAsync();
  Routine CloseEyeAsync();
  // Runs a move on the eye itself, so that it can be stopped where it is.
  void Move(Routine pMove);
  void StopMoving();
  bool IsMoving() const { return _move.IsRunning(); }
  // Height of the upper lid.
  float LidY() const;

 private:
  Routine MoveLids(AudioSource* pSfx, float pFromY, float pToY, Color pEndColor);
  void PlaceLids(float pY);

  MorvinEngine::Design::MnCoroutine _move{this};
};

// The ray from the eye to one fighter: it holds on the fighter a moment, then thins out.
class VkDivineEyeLaser : public Component {
 public:
  Ref<LineRenderer> _lineRenderer;
  float _stayDuration = 0.3f;
  float _shrinkDuration = 0.3f;
  float _rayWidth = 0.2f;
  Ref<AudioSource> _sfx;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("LineRenderer", &VkDivineEyeLaser::_lineRenderer);
    f.Field("StayDuration", &VkDivineEyeLaser::_stayDuration, {0, 60});
    f.Field("ShrinkDuration", &VkDivineEyeLaser::_shrinkDuration, {0, 60});
    f.Field("RayWidth", &VkDivineEyeLaser::_rayWidth, {0, 10});
    f.Field("Sfx", &VkDivineEyeLaser::_sfx);
  }

  void Init(VkPlayer* pPlayer);
  void Shoot();
  VkPlayer* Target() const { return _target.Get(); }

 private:
  Routine ShootAsync();

  Ref<VkPlayer> _target;
  MorvinEngine::Design::MnCoroutine _rayCoroutine{this};
};
