#include "shell/developer_button.h"

#include "platform/scene/registry.h"

VILLAGE_COMPONENT(DeveloperButton, fields) {
  fields.Field("overlay", &DeveloperButton::overlay).Field("action", &DeveloperButton::action);
}

void DeveloperButton::OnPointerClick(engine::PointerEventData&) {
  if (DeveloperOverlay* owner = overlay.get()) owner->Run(action);
}
