#pragma once
// A button of the developer overlay: a click runs its action.
#include "platform/scene/component.h"
#include "platform/ui/pointer_event.h"
#include "shell/developer_overlay.h"

class DeveloperButton : public engine::Component, public engine::IPointerClickHandler {
 public:
  engine::Ref<DeveloperOverlay> overlay;
  DeveloperAction action = DeveloperAction::Close;

  void OnPointerClick(engine::PointerEventData& eventData) override;
};
