#include "game/characters/look/VkCanvasWithCamera.h"

#include "game/core/flow/VkGameManager.h"
#include "platform/core/Reflect.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

// Our canvases draw right after their camera in one plane: the sorting layer and the plane
// distance have nothing to set, only the order among canvases.
void VkCanvasWithCamera::Start() {
  Canvas* canvas = GetComponent<Canvas>();
  if (!canvas) return;
  ::Camera* camera = VkGameManager::Instance()->UICamera.Get();
  if (!camera) return;
  canvas->RenderMode = RenderMode::ScreenSpaceCamera;
  canvas->WorldCamera = Ref<::Camera>(camera);
  canvas->SortOrder = _orderInLayer;
}

VK_REGISTER_TYPE(VkCanvasWithCamera);
