/*
 * Empties a gathered frame for refilling and totals its opaque mesh instances.
 */
#include "backend/render/draw_list.h"

namespace backend {

void DrawList::Clear() {
  hasCamera = false;
  for (auto& list : meshes) list.clear();
  sprites.clear();
  // The batches stay, with their sprite names; only their particles go.
  for (auto& batch : particles) batch.particles.clear();
  worldText.clear();
  ui.clear();
  uiBatches.clear();
  labels.clear();
  standIns.clear();
  fallbacks.clear();
}

size_t DrawList::meshInstanceCount() const {
  size_t count = 0;
  for (const auto& list : meshes) count += list.size();
  return count;
}

}  // namespace backend
