/*
 * Keeps a list of enabled figures and turns each into a screen rectangle for a given camera.
 * Figures join the list when enabled and leave it when disabled or destroyed; ActiveRects walks
 * it, asks ScreenRect for each and leaves out those without a rectangle.
 */
#include "platform/ui/body_keep_out.h"

#include <algorithm>

#include "platform/render/camera.h"
#include "platform/scene/field_checks.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"

namespace engine {

VILLAGE_COMPONENT(BodyKeepOut, fields) {
  fields.Field("radius", &BodyKeepOut::radius, fieldchecks::Positive())
      .Field("height", &BodyKeepOut::height, fieldchecks::Positive());
}

namespace {

// Holds plain pointers that own nothing, so a figure must be erased before its memory goes.
std::vector<BodyKeepOut*>& Figures() {
  static std::vector<BodyKeepOut*> figures;
  return figures;
}

}  // namespace

void BodyKeepOut::OnEnable() {
  if (std::find(Figures().begin(), Figures().end(), this) == Figures().end()) Figures().push_back(this);
}

void BodyKeepOut::OnDisable() {
  std::erase(Figures(), this);
}

BodyKeepOut::~BodyKeepOut() {
  std::erase(Figures(), this);
}

std::optional<Rect> BodyKeepOut::ScreenRect(const Camera& camera) const {
  const Vector3 feet = transform().position();
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool first = true;
  // Projects the box's eight corners, offset along the world axes whatever the object's rotation
  // or scale: with the defaults, 0.4 either side of the feet and 0 or 1.8 above.
  for (float dx : {-radius, radius})
    for (float dz : {-radius, radius})
      for (float dy : {0.0f, height}) {
        const Vector3 at = camera.WorldToScreenPoint(feet + Vector3(dx, dy, dz));
        // A single corner at or before the near plane drops the whole rectangle.
        if (at.z <= camera.nearClipPlane) return std::nullopt;
        minX = first ? at.x : std::min(minX, at.x);
        maxX = first ? at.x : std::max(maxX, at.x);
        minY = first ? at.y : std::min(minY, at.y);
        maxY = first ? at.y : std::max(maxY, at.y);
        first = false;
      }
  return Rect(minX, minY, maxX - minX, maxY - minY);
}

std::vector<BodyKeepOut::Shown> BodyKeepOut::ActiveRects(const Camera& camera) {
  std::vector<Shown> shown;
  for (const BodyKeepOut* figure : Figures())
    if (figure->isActiveAndEnabled())
      if (std::optional<Rect> screen = figure->ScreenRect(camera))
        shown.push_back({&figure->gameObject(), *screen});
  return shown;
}

bool BodyKeepOut::Owns(const GameObject& owner, const GameObject& label) {
  return label.transform().IsChildOf(owner.transform());
}

}  // namespace engine
