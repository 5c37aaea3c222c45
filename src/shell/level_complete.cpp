/*
 * Show and Hide share one helper that switches the image component. Because Start hides the
 * picture, a missing image is already reported when the component starts.
 */
#include "shell/level_complete.h"

#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"

namespace Tovax::HyperCasual {

VILLAGE_COMPONENT_NAMED(LevelComplete, "LevelComplete", fields) {
  fields.Field("image", &LevelComplete::image);
}

namespace {
// The owner is passed in only to name its path in the error.
void SetImageShown(const engine::Ref<engine::Image>& image, const engine::GameObject& owner, bool shown) {
  if (engine::Image* picture = image.get())
    picture->SetEnabled(shown);
  else
    engine::Log::Error("LevelComplete on " + owner.path() + ": image is not set");
}
}  // namespace

void LevelComplete::Show() {
  SetImageShown(image, gameObject(), true);
}
void LevelComplete::Hide() {
  SetImageShown(image, gameObject(), false);
}

}  // namespace Tovax::HyperCasual
