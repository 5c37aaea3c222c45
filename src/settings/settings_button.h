#pragma once
// A button of the settings panel (the gear included): a click runs its action on the panel.
#include "platform/scene/component.h"
#include "platform/ui/pointer_event.h"
#include "settings/settings_panel.h"

class SettingsButton : public engine::Component, public engine::IPointerClickHandler {
 public:
  // Authored
  engine::Ref<SettingsPanel> settingsPanel;
  SettingsAction action = SettingsAction::Close;

  void OnPointerClick(engine::PointerEventData& eventData) override;
};
