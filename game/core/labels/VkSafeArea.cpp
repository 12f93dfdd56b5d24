/*
 * Fits a panel to a share of its root's size and keeps mirrored elements readable. The panel is
 * sized at Start and again one frame after each screen event, reading the option afresh each time.
 * The two unscaled elements share FaceLikeParent and differ only in what triggers it.
 */
#include "game/core/labels/VkSafeArea.h"

#include <cmath>

#include "game/core/saves/VkGameOptions.h"
#include "platform/core/Methods.h"
#include "platform/core/Reflect.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"

using MorvinEngine::UI::MnScreenManager;

void VkTitleSafePanel::Start() {
  UpdateSize();
  // The held manager doubles as the subscribed flag: a second Start resizes the panel but adds no
  // second handler.
  if (!_screenManager) {
    _screenManager = Ref<MnScreenManager>(MnScreenManager::Instance());
    if (MnScreenManager* m = _screenManager.Get())
      m->OnScreenChanged().Add(this, &VkTitleSafePanel::HandleScreenChanged);
  }
}

// Removal goes through the manager kept by Start, so it reaches the one that was subscribed to.
void VkTitleSafePanel::OnDestroy() {
  if (MnScreenManager* m = _screenManager.Get())
    m->OnScreenChanged().Remove(this, &VkTitleSafePanel::HandleScreenChanged);
  _screenManager.Reset();
}

void VkTitleSafePanel::UpdateSize() {
  RectTransform* root = _root.Get();
  RectTransform* panel = _panel.Get();
  if (!root || !panel) return;
  // A canvas not yet drawn or hit-tested has not taken the screen's size; the root may be a canvas or
  // a rectangle stretched inside one.
  for (GameObject* g = root->GetGameObject(); g; g = g->Parent())
    if (Canvas* canvas = g->GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) {
      canvas->FitToScreen(Renderer::Width(), Renderer::Height());
      break;
    }
  // The default factor of 1 stands when there is no options save; a stored 0.9 turns a 1920x1080
  // root into a 1728x972 panel.
  float size = VkGameOptions::DEFAULT_SCREEN_SIZE;
  if (VkGameOptions* options = VkGameOptions::Instance()) size = options->ScreenSize();
  panel->SizeDelta = root->Size() * size;
}

void VkTitleSafePanel::HandleScreenChanged() {
  // An inactive panel starts no routine and keeps its old size after this event.
  if (GetGameObject()->ActiveInHierarchy()) StartRoutine(UpdateSizeNextFrame());
}

Routine VkTitleSafePanel::UpdateSizeNextFrame() {
  co_await NextFrame();
  UpdateSize();
}

float VkFacingScaleX(float pLocalScaleX, float pWorldScaleX) {
  // Taking the magnitude first makes repeated calls harmless: local 2 under world -0.5 gives -2,
  // and a second pass still gives -2.
  return (pWorldScaleX >= 0 ? 1.0f : -1.0f) * std::fabs(pLocalScaleX);
}

namespace {
void FaceLikeParent(Transform& pTransform, const Ref<GameObject>& pScaled) {
  GameObject* scaled = pScaled.Get();
  if (!scaled) return;
  Vec2 s = pTransform.LocalScale();
  s.x = VkFacingScaleX(s.x, scaled->GetTransform().LossyScale().x);
  pTransform.SetLocalScale(s);
}
}  // namespace

void VkUnscaledElement::UpdateScale() { FaceLikeParent(GetTransform(), ScaledObject); }

void VkUnscaledUI::Update() { FaceLikeParent(GetTransform(), _parent); }

VK_REGISTER_TYPE(VkTitleSafePanel);
VK_REGISTER_TYPE(VkUnscaledElement);
VK_REGISTER_TYPE(VkUnscaledUI);
VK_REGISTER_METHOD(VkUnscaledElement, UpdateScale);
