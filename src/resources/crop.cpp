/*
 * Animates a crop's visible part with one-second tweens. ScaleUp brings it to full size; ScaleDown
 * starts the particle burst, shrinks the visible part to nothing and destroys the whole crop
 * object when the tween completes.
 */
#include "resources/crop.h"

#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene.h"
#include "platform/tween/tweens.h"

VILLAGE_COMPONENT(Crop, fields) {
  fields.Field("cropRenderer", &Crop::cropRenderer).Field("particle", &Crop::particle);
}

void Crop::ScaleUp() {
  engine::Transform* visible = cropRenderer.get();
  if (!visible) {
    engine::Log::Error("Crop on " + gameObject().path() + ": cropRenderer is not set");
    return;
  }
  engine::Tweens::Scale(*visible, engine::Vector3(1), kScaleSeconds).SetEase(engine::Ease::InBack);
}

void Crop::ScaleDown() {
  if (engine::ParticleSystem* burst = particle.get()) {
    burst->transform().SetParent(nullptr, true);
    burst->main.stopAction = engine::ParticleStopAction::Destroy;
    burst->Play();
  }
  // The callback holds a Ref rather than this, because the crop may be destroyed by other code
  // while the tween runs.
  const engine::Ref<engine::GameObject> self(&gameObject());
  engine::Transform* visible = cropRenderer.get();
  if (!visible) {
    // Without a visible part there is no tween whose completion could remove the crop.
    gameObject().scene().Destroy(gameObject());
    return;
  }
  engine::Tweens::Scale(*visible, engine::Vector3(0), kScaleSeconds)
      .SetEase(engine::Ease::InBack)
      .OnComplete([self] {
        if (engine::GameObject* crop = self.get()) crop->scene().Destroy(*crop);
      });
}
