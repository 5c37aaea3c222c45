#pragma once
// The on-screen panel of a scene file that failed to reload: the loader's message (file, line and column,
// object path, field) over the top of the running game, until a reload succeeds. Its objects are the
// scene's own, so a headless run (and a test) reads the message from it too.
#include <string>

#include "platform/scene/object.h"

namespace engine {

class Engine;
class GameObject;
class UIText;

class ReloadPanel {
 public:
  // Shows `message` (creating the panel when there is none).
  void Show(Engine& engine, const std::string& message);
  // Takes the panel down at once.
  void Hide();
  bool shown() const { return static_cast<bool>(root_); }
  // The text shown ("" when hidden).
  std::string text() const;

  static constexpr const char* kObjectName = "ReloadProblem";
  // Lines of at most `width` characters, broken after ": " or a space where possible.
  static std::string Wrap(const std::string& message, size_t width);

 private:
  Ref<GameObject> root_;
  Ref<UIText> text_;
};

}  // namespace engine
