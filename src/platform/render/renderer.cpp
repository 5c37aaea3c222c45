/*
 * Combines the renderer's own switch with its object's hierarchy state.
 */
#include "platform/render/renderer.h"

#include "platform/scene/game_object.h"

namespace engine {

bool Renderer::visible() const {
  return enabled() && gameObject().activeInHierarchy();
}

}  // namespace engine
