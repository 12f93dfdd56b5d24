#pragma once
// Debug drawers: inert in a running game until something switches their object on again.
#include <string>
#include <vector>

#include "engine/utils/MnGui.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace MorvinEngine::Utils {

class MnDebugDrawer : public Component {
 public:
  bool DebugDraw = true;
  bool KeepAlive = true;

  // Switches its object off (kept across scene loads with KeepAlive).
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

  virtual void UpdateDebug() {}
  virtual void DrawGizmosDebug() {}
  virtual void DrawGUIDebug() {}

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("DebugDraw", &MnDebugDrawer::DebugDraw);
    f.Field("KeepAlive", &MnDebugDrawer::KeepAlive);
  }

 private:
  void GizmosPass();
  void GuiPass();
  bool _subscribed = false;
};

// Frame-rate readout: the average over each interval, coloured by how low it is.
class MnFps : public MnDebugDrawer {
 public:
  float UpdateInterval = 0.5f;  // seconds

  void Start() override;
  void UpdateDebug() override;
  void DrawGUIDebug() override;

  const std::string& FpsDisplay() const { return _fpsDisplay; }
  Color DisplayColor() const { return _color; }
  // The readout's colour for an average: red below 10, yellow below 30, green otherwise.
  static Color ColorFor(float pAverage);

  template <typename F> static void Describe(F& f) {
    MnDebugDrawer::Describe(f);
    f.Field("UpdateInterval", &MnFps::UpdateInterval, {0.01, 60});
  }

 private:
  float _accumulatedFps = 0;
  int _frames = 0;
  float _timeleft = 0;
  std::string _fpsDisplay = "0 FPS";
  Color _color = Color::White();
};

// Records a target's world position at a fixed period into one list that every recorder shares.
class MnPathRecorder : public MnDebugDrawer {
 public:
  Ref<GameObject> Target;  // none: the recorder's own object
  float Frequency = 0.1f;  // seconds between points
  float SphereRadius = 0.02f;

  void Start() override;
  void UpdateDebug() override;
  void DrawGizmosDebug() override;

  static const std::vector<Vec3>& Path() { return _path; }

  template <typename F> static void Describe(F& f) {
    MnDebugDrawer::Describe(f);
    f.Field("Target", &MnPathRecorder::Target);
    f.Field("Frequency", &MnPathRecorder::Frequency, {0.01, 60});
    f.Field("SphereRadius", &MnPathRecorder::SphereRadius, {0, 10});
  }

 private:
  float _time = 0;
  static inline std::vector<Vec3> _path;
};

}  // namespace MorvinEngine::Utils
