#pragma once
// The anchor of every level scene: walls, ceiling, props, song, reference points and camera.
// When it is created it hands itself to the game manager, which starts the stored game logic.
#include <vector>

#include "game/core/flow/VkSignificantPositions.h"
#include "game/characters/look/VkCamera.h"
#include "game/levels/VkAnimatedProp.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"

class VkEntryPoint : public Component {
 public:
  std::vector<Ref<VkAnimatedProp>> _animatedProps;
  Ref<AudioSource> _song;
  std::vector<float> _songEntryPoints;  // start times in seconds
  Ref<Collider2D> _leftWall;
  Ref<Collider2D> _rightWall;
  std::vector<Ref<GameObject>> _props;
  Ref<VkSignificantPositions> _significantPositions;
  Ref<VkCamera> _camera;
  Ref<Collider2D> _ceilingCollider;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("AnimatedProps", &VkEntryPoint::_animatedProps);
    f.Field("Song", &VkEntryPoint::_song);
    f.Field("SongEntryPoints", &VkEntryPoint::_songEntryPoints, {0, 3600});
    f.Field("LeftWall", &VkEntryPoint::_leftWall);
    f.Field("RightWall", &VkEntryPoint::_rightWall);
    f.Field("Props", &VkEntryPoint::_props);
    f.Field("SignificantPositions", &VkEntryPoint::_significantPositions);
    f.Field("Camera", &VkEntryPoint::_camera);
    f.Field("CeilingCollider", &VkEntryPoint::_ceilingCollider);
  }

  void Awake() override;
  // Every animated prop of the level begins to move.
  void StartAnimatedProps() const;

  const std::vector<Ref<VkAnimatedProp>>& AnimatedProps() const { return _animatedProps; }
  AudioSource* Song() const { return _song.Get(); }
  const std::vector<float>& SongEntryPoints() const { return _songEntryPoints; }
  Collider2D* LeftWall() const { return _leftWall.Get(); }
  Collider2D* RightWall() const { return _rightWall.Get(); }
  const std::vector<Ref<GameObject>>& Props() const { return _props; }
  VkSignificantPositions* SignificantPosition() const { return _significantPositions.Get(); }
  VkCamera* Camera() const { return _camera.Get(); }
  Collider2D* CeilingCollider() const { return _ceilingCollider.Get(); }
};
