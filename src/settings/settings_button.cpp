/*
 * Forwards a click to the linked panel's Run with the authored action; without a panel the click
 * does nothing, and the field's range check spans Open to ShowFps.
 */
#include "settings/settings_button.h"

#include "platform/scene/field_checks.h"
#include "platform/scene/registry.h"

VILLAGE_COMPONENT(SettingsButton, fields) {
  fields.Field("settingsPanel", &SettingsButton::settingsPanel)
      .Field("action", &SettingsButton::action,
             engine::fieldchecks::EnumBetween(SettingsAction::Open, SettingsAction::ShowFps));
}

void SettingsButton::OnPointerClick(engine::PointerEventData&) {
  if (SettingsPanel* owner = settingsPanel.get()) owner->Run(action);
}
