/*
 * Awake settles the password and fills the word with as many blanks. Raycast then turns each new
 * press into one digit through Press, which drops the oldest character, appends the digit and
 * compares the word with the password. The word therefore keeps the password's length and holds
 * the latest presses.
 */
#include "shell/hidden_command.h"

#include <cmath>

#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_loader.h"
#include "platform/ui/screen.h"

namespace Tovax {

VILLAGE_COMPONENT_NAMED(HiddenCommand, "HiddenCommand", fields) {
  fields.Field("camera", &HiddenCommand::camera)
      .Field("password", &HiddenCommand::password)
      .Field("passwordSetting", &HiddenCommand::passwordSetting);
}

namespace {
// No sequence of presses spells blanks, so an unset password can never match.
const std::string kUnmatchablePassword(9, ' ');

// An empty text passes this test, so the caller checks for it separately.
bool IsDigitWord(const std::string& text) {
  for (char c : text)
    if (c < '1' || c > '9') return false;
  return true;
}
}  // namespace

void HiddenCommand::Awake() {
  BaseRaycaster::Awake();
  // A password set in the scene wins; the setting file is read only when there is none.
  if (password.empty() && !passwordSetting.empty()) ReadPasswordSetting();
  if (password.empty()) password = kUnmatchablePassword;
  // With an unset password the word starts equal to it, but the comparison runs only after a digit
  // has been appended, so it still cannot match.
  word_ = std::string(password.size(), ' ');
}

void HiddenCommand::ReadPasswordSetting() {
  const std::string file = engine::Resources::PathOf(passwordSetting);
  if (!engine::Resources::Exists(passwordSetting)) {
    engine::Log::Warning("HiddenCommand on " + gameObject().path() + ": no password setting " + file +
                         "; the command stays off");
    return;
  }
  const engine::Json setting = engine::Resources::LoadJson(passwordSetting);
  if (setting.is_null()) return;  // the loader has named the file and the fault
  const auto found = setting.find("password");
  if (!setting.is_object() || found == setting.end() || !found->is_string() ||
      !IsDigitWord(found->get<std::string>()) || found->get<std::string>().empty()) {
    engine::Log::Error(file + ": password: expected a text of the digits 1 to 9; the command stays off");
    return;
  }
  password = found->get<std::string>();
}

void HiddenCommand::Raycast(engine::PointerEventData& eventData, std::vector<engine::RaycastResult>&) {
  // Only the change from released to pressed counts, so a held pointer gives one digit however
  // many frames it lasts.
  if (!down_ && eventData.pressed) Press(eventData.position);
  down_ = eventData.pressed;
}

// Regions are counted from the lower left; a point left of or below the screen is in no region.
void HiddenCommand::Press(const engine::Vector2& position) {
  // On a 900 × 1200 screen the point (650, 500) gives column floor(2.17) = 2 and row floor(1.25) =
  // 1, so the digit is 1 + 2 + 3 = 6.
  const int col = static_cast<int>(std::floor(position.x * kGridSize / engine::Screen::width()));
  const int row = static_cast<int>(std::floor(position.y * kGridSize / engine::Screen::height()));
  // A point exactly on the right or top edge gives 3 and is dropped; the word stays unchanged.
  if (col < 0 || col >= kGridSize || row < 0 || row >= kGridSize) return;
  if (!word_.empty()) word_.erase(0, 1);
  word_.push_back(static_cast<char>('1' + col + kGridSize * row));
  if (word_ == password && onMatch) onMatch();
}

}  // namespace Tovax
