/*
 * Registers the marker components; only Enemy exposes a field, its power.
 */
#include "shell/level_markers.h"

#include "platform/scene/registry.h"

VILLAGE_COMPONENT(Goal, fields) {}
VILLAGE_COMPONENT(Enemy, fields) {
  fields.Field("power", &Enemy::power);
}
VILLAGE_COMPONENT(DeathTrigger, fields) {}
VILLAGE_COMPONENT(DebugKit, fields) {}
