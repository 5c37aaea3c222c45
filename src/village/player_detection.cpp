#include "village/player_detection.h"

#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"
#include "village/tags.h"
#include "world/chunk.h"

VILLAGE_COMPONENT(PlayerDetection, fields) {}

void PlayerDetection::OnTriggerStay(engine::Collider& other) {
  if (!other.CompareTag(Tags::kChunkTrigger)) return;
  if (Chunk* chunk = other.gameObject().GetComponentInParent<Chunk>()) chunk->TryUnlock();
}
