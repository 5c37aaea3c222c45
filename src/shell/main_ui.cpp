/*
 * Registers the user-interface holder with its link to the level-complete picture.
 */
#include "shell/main_ui.h"

#include "platform/scene/registry.h"

VILLAGE_COMPONENT(MainUi, fields) {
  fields.Field("levelComplete", &MainUi::levelComplete);
}
