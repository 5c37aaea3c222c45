/*
 * Registers the marker component, which has no fields to expose.
 */
#include "shell/meat.h"

#include "platform/scene/registry.h"

VILLAGE_COMPONENT(Meat, fields) {}
