/*
 * Finds the renderer that the mesh sorting component drives, and registers the three sorting
 * components by name.
 */
#include "engine/graphics/MnSpriteSorting.h"

#include <vector>

namespace MorvinEngine::Graphics {

RendererComponent* MnSpriteMeshRenderer::Target() const {
  for (auto& c : GetGameObject()->Components()) {
    auto* r = dynamic_cast<RendererComponent*>(c.get());
    // Particle systems and trails are renderers too and would match the first cast.
    if (r && !r->IsDestroying() && !dynamic_cast<ParticleSystem*>(r) && !dynamic_cast<TrailRenderer*>(r)) return r;
  }
  return nullptr;
}

VK_REGISTER_TYPE_AS(MnSpriteMeshRenderer, "MnSpriteMeshRenderer");
VK_REGISTER_TYPE_AS(MnSpriteParticles, "MnSpriteParticles");
VK_REGISTER_TYPE_AS(MnSpriteTrailRenderer, "MnSpriteTrailRenderer");

}  // namespace MorvinEngine::Graphics
