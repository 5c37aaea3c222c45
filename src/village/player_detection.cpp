/*
 * Forwards each contact callback from a chunk trigger to TryUnlock on the chunk found at the
 * collider's object or above it.
 */
#include "village/player_detection.h"

#include "platform/log/log.h"
#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"
#include "village/tags.h"
#include "world/chunk.h"

VILLAGE_COMPONENT(PlayerDetection, fields) {}

void PlayerDetection::OnTriggerStay(engine::Collider& other) {
  if (!other.CompareTag(Tags::kChunkTrigger)) return;
  Chunk* chunk = other.gameObject().GetComponentInParent<Chunk>();
  if (!chunk) {
    // An authoring error: this hook ends here and nothing else changes.
    if (reportedTriggers_.insert(other.gameObject().GetInstanceID()).second)
      engine::Log::Error("PlayerDetection on " + gameObject().path() + ": " + other.gameObject().path() +
                         " is tagged ChunkTrigger but has no Chunk");
    return;
  }
  // No timer or slot stands in between, so the rate of calls follows the physics step.
  chunk->TryUnlock();
}
