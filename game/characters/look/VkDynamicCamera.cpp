/*
 * Each frame averages the x positions of the active fighters, turns the result into a sideways
 * target and a roll target, and eases the camera's rig toward both. Init chooses the rig, the
 * fighters and the distance that counts as full offset, and Update does nothing before it has run.
 * The rig is the camera's parent, so the camera's own local transform is left alone.
 */
#include "game/characters/look/VkDynamicCamera.h"

#include <algorithm>
#include <cmath>

#include "game/characters/VkPlayer.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/flow/VkSignificantPositions.h"
#include "game/characters/look/VkCamera.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"

void VkDynamicCamera::Init() {
  VkGameManager* gm = VkGameManager::Instance();
  float distanceMax = 0;
  if (VkSignificantPositions* positions = gm->SignificantPositions())
    if (Transform* d = positions->Distance()) distanceMax = d->Position().x;
  Transform* rig = nullptr;
  if (VkCamera* camera = gm->Camera()) rig = camera->GetTransform().Parent();
  std::vector<Transform*> players;
  for (const Ref<VkPlayer>& p : gm->Players())
    if (VkPlayer* player = p.Get()) players.push_back(&player->GetTransform());
  Init(rig, std::move(players), distanceMax);
}

void VkDynamicCamera::Init(Transform* pCameraRig, std::vector<Transform*> pPlayers, float pDistanceMax) {
  _distanceMax = pDistanceMax;
  if (!(_distanceMax > 0))
    Log::Warning("VkDynamicCamera: the level's distance point is not right of the centre; the rig moves fully at once");
  _cameraTransform = Ref<GameObject>(pCameraRig ? pCameraRig->GetGameObject() : nullptr);
  _playerTransforms.clear();
  for (Transform* t : pPlayers)
    if (t) _playerTransforms.emplace_back(t->GetGameObject());
  _initialised = true;
}

void VkDynamicCamera::Update() {
  if (!_initialised) return;
  float sum = 0;
  int count = 0;
  for (const Ref<GameObject>& p : _playerTransforms) {
    GameObject* g = p.Get();
    // Inactive or destroyed fighters do not pull on the average; with none left it is 0 and the
    // rig eases back to the centre.
    if (!g || !g->ActiveInHierarchy()) continue;
    sum += g->GetTransform().Position().x;
    ++count;
  }
  float m = count > 0 ? sum / static_cast<float>(count) : 0;
  float s = m >= 0 ? 1.0f : -1.0f;
  // Without a usable distance any offset counts as the full one.
  float a = _distanceMax > 0 ? std::clamp(std::fabs(m) / _distanceMax, 0.0f, 1.0f) : (m != 0 ? 1.0f : 0.0f);
  // With a distance of 8, an average x of -4 gives s = -1 and a = 0.5, so a maximum of 2 makes the
  // target -1.
  _translationTarget = s * a * _translationXMax;
  _rotationTarget = s * a * _rotationZMax;

  GameObject* rig = _cameraTransform.Get();
  if (!rig) return;
  float dt = Time::DeltaTime();
  Transform& t = rig->GetTransform();
  Vec3 p = t.LocalPosition();
  // The share of the remaining gap closed this frame: speed 5 at 0.02 s closes a tenth. The upper
  // bound keeps a long frame from overshooting the target.
  float k = std::clamp(dt * _translationSpeed, 0.0f, 1.0f);
  p.x += (_translationTarget - p.x) * k;
  t.SetLocalPosition(p);
  float kr = std::clamp(dt * _rotationSpeed, 0.0f, 1.0f);
  _rotationZ += (_rotationTarget - _rotationZ) * kr;
  t.SetLocalRotation(_rotationZ);
}

VK_REGISTER_TYPE(VkDynamicCamera);
