/*
 * Fills the text components on one object from the text table. Awake writes once and then
 * subscribes to the settings, whose notices run Refresh again.
 */
#include "settings/localized_text.h"

#include "platform/log/log.h"
#include "platform/render/text_label.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"
#include "platform/ui/ui_text.h"
#include "settings/player_settings.h"
#include "settings/text_table.h"

VILLAGE_COMPONENT(LocalizedText, fields) {
  fields.Field("key", &LocalizedText::key);
}

void LocalizedText::Awake() {
  // A missing key is only logged; Refresh still runs and shows the key itself.
  if (!TextTable::Packaged().Has(key))
    engine::Log::Error("LocalizedText on " + gameObject().path() + ": no text \"" + key +
                       "\" in the text table");
  Refresh();
  if (settingsChanged_) return;
  // The callback holds a Ref and tests it, so a notice that finds the component gone does nothing.
  const engine::Ref<LocalizedText> self(this);
  settingsChanged_ = PlayerSettings::Current().OnChanged.Subscribe([self] {
    if (LocalizedText* text = self.get()) text->Refresh();
  });
}

void LocalizedText::Refresh() {
  const std::string text = Tr(key);
  if (auto* ui = gameObject().GetComponent<engine::UIText>()) ui->SetText(text);
  if (auto* label = gameObject().GetComponent<engine::TextLabel>()) label->SetText(text);
}
