/*
 * Gives debug tools a common frame: the base class subscribes to the gizmo and GUI passes while
 * enabled, and forwards them and Update to virtual methods only while DebugDraw is set. One tool
 * averages the frame rate over an interval and prints it; the other records positions and draws
 * them as a trail.
 */
#include "platform/core/Reflect.h"
#include "engine/utils/MnDebugDrawer.h"

#include <cmath>
#include <cstdio>

#include "platform/core/Time.h"

namespace MorvinEngine::Utils {

void MnDebugDrawer::Start() {
  // The object switches itself off on its first start, so it has to be activated before it draws.
  GetGameObject()->SetActive(false);
  if (KeepAlive) DontDestroyOnLoad(GetGameObject()->GetTransform().Root()->GetGameObject());
}

void MnDebugDrawer::Update() {
  if (DebugDraw) UpdateDebug();
}

void MnDebugDrawer::OnEnable() {
  // The flag pairs each subscription with one removal, so repeated calls do not add the handlers
  // twice.
  if (_subscribed) return;
  _subscribed = true;
  MnGui::OnGizmos().Add(this, &MnDebugDrawer::GizmosPass);
  MnGui::OnGui().Add(this, &MnDebugDrawer::GuiPass);
}

void MnDebugDrawer::OnDisable() {
  if (!_subscribed) return;
  _subscribed = false;
  MnGui::OnGizmos().Remove(this, &MnDebugDrawer::GizmosPass);
  MnGui::OnGui().Remove(this, &MnDebugDrawer::GuiPass);
}

void MnDebugDrawer::GizmosPass() {
  if (DebugDraw) DrawGizmosDebug();
}
void MnDebugDrawer::GuiPass() {
  if (DebugDraw) DrawGUIDebug();
}

// ---------------------------------------------------------------- frame rate

Color MnFps::ColorFor(float pAverage) {
  if (pAverage < 10) return Color(1, 0, 0);
  if (pAverage < 30) return Color(1, 0.92f, 0.016f);
  return Color(0, 1, 0);
}

void MnFps::Start() {
  MnDebugDrawer::Start();
  _timeleft = UpdateInterval;
}

void MnFps::UpdateDebug() {
  float dt = Time::DeltaTime();
  _timeleft -= dt;
  // A stopped clock gives no rate: such frames are left out of the average.
  if (dt > 0) {
    // Multiplying by the time scale gives the real rate: at scale 0.5, a real frame of 0.02
    // seconds has a dt of 0.01, and 0.5 / 0.01 is 50.
    _accumulatedFps += Time::TimeScale() / dt;
    ++_frames;
  }
  if (_timeleft <= 0) {
    // An interval without counted frames keeps the previous text and avoids dividing by zero.
    if (_frames > 0) {
      float average = _accumulatedFps / static_cast<float>(_frames);
      char text[32];
      std::snprintf(text, sizeof text, "%.2f FPS", average);
      _fpsDisplay = text;
      // The colour follows the figure shown, so that "30.00" is never taken for less than 30.
      _color = ColorFor(std::round(average * 100) / 100);
    }
    _accumulatedFps = 0;
    _frames = 0;
    _timeleft = UpdateInterval;
  }
}

void MnFps::DrawGUIDebug() {
  MnGuiStyle style;
  style.TextColor = _color;
  MnGui::Label(Rect{10, 10, 100, 20}, _fpsDisplay, style);
}

// ---------------------------------------------------------------- path

void MnPathRecorder::Start() {
  MnDebugDrawer::Start();
  _path = std::vector<Vec3>();
  if (!Target) Target = Ref<GameObject>(GetGameObject());
}

void MnPathRecorder::UpdateDebug() {
  _time += Time::DeltaTime();
  if (_time > Frequency) {
    // Frequency serves as the seconds between points. Subtracting it keeps the remainder: at 0.5,
    // a time of 0.52 leaves 0.02 for the next point.
    _time -= Frequency;
    if (GameObject* t = Target.Get()) _path.push_back(t->GetTransform().Position());
  }
}

void MnPathRecorder::DrawGizmosDebug() {
  for (size_t i = 0; i < _path.size(); ++i) {
    MnGui::Sphere(_path[i], SphereRadius, Color(1, 0, 0));
    // The last point has no successor, so n points give n - 1 lines.
    if (i + 1 < _path.size()) MnGui::Line(_path[i], _path[i + 1], Color(1, 0, 1));
  }
}

VK_REGISTER_TYPE_AS(MnFps, "MnFps");
VK_REGISTER_TYPE_AS(MnPathRecorder, "MnPathRecorder");

}  // namespace MorvinEngine::Utils
