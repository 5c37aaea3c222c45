/*
 * Builds a small canvas with a wrapped message in the engine's scene, updates it and removes it.
 * The first Show creates the objects, and later ones only replace the text while both weak handles
 * are alive. If the scene destroyed the objects in between, the handles read as null and Show
 * builds them anew.
 */
#include "platform/scene/reload/reload_panel.h"

#include "platform/loop/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/ui_transform.h"

namespace engine {
namespace {

constexpr size_t kLineWidth = 44;

UITransform& Stretch(GameObject& object, Vector2 anchorMin, Vector2 anchorMax, Vector2 inset) {
  auto& rect = object.AddComponent<UITransform>();
  rect.anchorMin = anchorMin;
  rect.anchorMax = anchorMax;
  // The inset counts on both sides, so an inset of 8 gives a sizeDelta of -16.
  rect.sizeDelta = Vector2(-2 * inset.x, -2 * inset.y);
  return rect;
}

}  // namespace

std::string ReloadPanel::Wrap(const std::string& message, size_t width) {
  std::string out;
  size_t at = 0;
  // More than `width` characters remain here and `next` is at most at + width + 1, so `at` can't
  // pass the end and the unsigned subtraction can't wrap around.
  while (message.size() - at > width) {
    // Break after the last ": " of the line, else at its last space, else in the middle of a word.
    size_t end = message.rfind(": ", at + width - 1);
    size_t next = 0;
    // rfind searches back to the start of the message, so a match at or before `at` is refused;
    // accepting it would stop the loop from advancing.
    if (end != std::string::npos && end > at) {
      next = end + 2;
      // The colon stays on the line and the space is dropped: "a: bcdef" at width 5 becomes "a:"
      // and "bcdef".
      end += 1;
    } else if (end = message.rfind(' ', at + width); end != std::string::npos && end > at) {
      // The space may sit just past the full width: "ab cd ef" at width 5 breaks at index 5 into
      // "ab cd" and "ef".
      next = end + 1;
    } else {
      end = next = at + width;
    }
    out += message.substr(at, end - at) + "\n";
    at = next;
  }
  return out + message.substr(at);
}

void ReloadPanel::Show(Engine& engine, const std::string& message) {
  // Only the message is wrapped; the heading goes in front as it is.
  const std::string wrapped =
      "The scene could not be reloaded; the last good one runs on.\n\n" + Wrap(message, kLineWidth);
  if (root_ && text_) {
    text_->SetText(wrapped);
    return;
  }
  Engine::CurrentScope current(engine);
  GameObject& root = engine.scene().CreateGameObject(kObjectName);
  auto& canvas = root.AddComponent<Canvas>();
  canvas.sortingOrder = 1000;  // over every canvas of the game
  auto& scaler = root.AddComponent<CanvasScaler>();
  scaler.uiScaleMode = ScaleMode::ScaleWithScreenSize;
  scaler.referenceResolution = Vector2(540, 960);
  GameObject& panel = engine.scene().CreateGameObject("Panel", &root.transform());
  Stretch(panel, {0, 0.76f}, {1, 1}, {8, 8});
  auto& background = panel.AddComponent<Image>();
  background.color = Color{0.35f, 0.05f, 0.05f, 0.88f};
  background.raycastTarget = false;
  GameObject& messageObject = engine.scene().CreateGameObject("Message", &panel.transform());
  Stretch(messageObject, {0, 0}, {1, 1}, {12, 12});
  auto& text = messageObject.AddComponent<UIText>();
  text.fontSize = 17;
  text.alignment = TextAlignment::UpperLeft;
  text.color = Color::White();
  text.raycastTarget = false;
  text.SetText(wrapped);
  root_ = Ref<GameObject>(&root);
  text_ = Ref<UIText>(&text);
}

void ReloadPanel::Hide() {
  // The scene comes from the root itself, so Hide needs no engine and does nothing to the scene if
  // the root is already gone.
  if (root_) root_->scene().DestroyImmediate(*root_);
  root_ = {};
  text_ = {};
}

std::string ReloadPanel::text() const {
  // This is the displayed text, with heading and line breaks, not the message passed to Show.
  return text_ ? text_->text : "";
}

}  // namespace engine
