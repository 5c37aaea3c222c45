/*
 * Works out how many pixels one interface unit covers, from a constant or from the ratio of screen
 * to reference size. ComputeScaleFactor answers from its stored result until an input changes,
 * then calls WorkOutScaleFactor.
 */
#include "platform/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/field_checks.h"
#include "platform/scene/registry.h"

namespace engine {

VILLAGE_COMPONENT(CanvasScaler, fields) {
  fields
      .Field("uiScaleMode", &CanvasScaler::uiScaleMode,
             fieldchecks::EnumBetween(ScaleMode::ConstantPixelSize, ScaleMode::ScaleWithScreenSize))
      .Field("referenceResolution", &CanvasScaler::referenceResolution)
      .Field("screenMatchMode", &CanvasScaler::screenMatchMode,
             fieldchecks::EnumBetween(ScreenMatchMode::MatchWidthOrHeight, ScreenMatchMode::Shrink))
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
      .Field("scaleFactor", &CanvasScaler::scaleFactor);
}

float CanvasScaler::ComputeScaleFactor(Vector2 screenSize) const {
  const Inputs inputs{screenSize,      uiScaleMode,        referenceResolution,
                      screenMatchMode, matchWidthOrHeight, scaleFactor};
  // Any new setting that affects the factor must also go into Inputs, or changing it would keep
  // returning the old answer.
  if (!(inputs == lastInputs_)) {
    lastFactor_ = WorkOutScaleFactor(screenSize);
    lastInputs_ = inputs;
  }
  return lastFactor_;
}

float CanvasScaler::WorkOutScaleFactor(Vector2 screenSize) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  // Guards the divisions below against a zero or negative reference size.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  float widthScale = screenSize.x / referenceResolution.x;
  float heightScale = screenSize.y / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
      return std::min(widthScale, heightScale);
    case ScreenMatchMode::Shrink:
      return std::max(widthScale, heightScale);
    case ScreenMatchMode::MatchWidthOrHeight:
      break;
  }
  float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Blending logarithms makes doubling and halving cancel out: a 1600x300 screen over 800x600
  // gives scales 2 and 0.5, logs 1 and -1, so a match of 0.5 yields 1, where a plain average would
  // give 1.25.
  float logWidth = std::log2(widthScale);
  float logHeight = std::log2(heightScale);
  return std::pow(2.0f, logWidth + (logHeight - logWidth) * match);
}

}  // namespace engine
