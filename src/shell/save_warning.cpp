/*
 * Polls the file saver on the unscaled clock, so the warning keeps up even while game time stands
 * still.
 */
#include "shell/save_warning.h"

#include <filesystem>

#include "platform/loop/time.h"
#include "platform/scene/registry.h"
#include "platform/storage/file_saver.h"
#include "settings/text_table.h"

void SaveWarning::Update() {
  sinceCheck_ += engine::Time::unscaledDeltaTime();
  if (sinceCheck_ < kCheckInterval) return;
  sinceCheck_ = 0;
  Check();
}

void SaveWarning::Check() {
  std::vector<engine::SaveFailure> failures = engine::FileSaver::Default().Failures();
  // Set before the text check, so showing() is right even without a text.
  showing_ = !failures.empty();
  if (!text) return;
  if (!showing_) {
    text->SetText("");
    return;
  }
  // Of several failures only the first is named, without its folder.
  const std::string file = std::filesystem::path(failures.front().path).filename().string();
  text->SetText(TrFormat("save.failed", {{"file", file}}));
}

VILLAGE_COMPONENT(SaveWarning, fields) {
  fields.Field("text", &SaveWarning::text);
}
