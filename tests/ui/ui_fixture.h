#pragma once
// A screen canvas on a 1080 × 1920 screen, scaled from a 1080 × 1920 reference, with a graphic
// ray-casting module and helpers to add elements under it.
#include "platform/loop/engine.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/graphic_raycaster.h"
#include "platform/ui/image.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui_transform.h"

namespace engine::testing {

struct UiScene {
  Engine engine;
  Canvas* canvas = nullptr;
  CanvasScaler* scaler = nullptr;

  explicit UiScene(int width = 1080, int height = 1920) {
    Screen::SetResolution(width, height);
    GameObject& root = engine.scene().CreateGameObject("Canvas");
    scaler = &root.AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
    scaler->matchWidthOrHeight = 1;
    canvas = &root.AddComponent<Canvas>();
    root.AddComponent<GraphicRaycaster>();
  }

  // A child element with a rectangle, placed at `position` from the anchor `anchor`.
  UITransform& Element(const std::string& name, Vector2 anchor, Vector2 position, Vector2 size,
                       Transform* parent = nullptr) {
    GameObject& object = engine.scene().CreateGameObject(name, parent ? parent : &canvas->transform());
    UITransform& rect = object.AddComponent<UITransform>();
    rect.anchorMin = rect.anchorMax = anchor;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    rect.ApplyLayout();
    return rect;
  }
  Image& ImageElement(const std::string& name, Vector2 anchor, Vector2 position, Vector2 size) {
    return Element(name, anchor, position, size).gameObject().AddComponent<Image>();
  }
};

}  // namespace engine::testing
