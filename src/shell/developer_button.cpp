/*
 * Forwards a click to the linked overlay's Run with the authored action; without an overlay the
 * click does nothing, and the field's range check spans AddResources to Close.
 */
#include "shell/developer_button.h"

#include "platform/scene/field_checks.h"
#include "platform/scene/registry.h"

VILLAGE_COMPONENT(DeveloperButton, fields) {
  fields.Field("overlay", &DeveloperButton::overlay)
      .Field("action", &DeveloperButton::action,
             engine::fieldchecks::EnumBetween(DeveloperAction::AddResources, DeveloperAction::Close));
}

void DeveloperButton::OnPointerClick(engine::PointerEventData&) {
  if (DeveloperOverlay* owner = overlay.get()) owner->Run(action);
}
