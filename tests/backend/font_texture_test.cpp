/*
 * Checks that a glyph rasterised after the font texture was made still shows up on screen. One
 * text element is drawn empty, then with a new character, then with a question mark, and the
 * framebuffer is read back after each. The order matters: the empty frames come first so that the
 * texture exists before the new glyph is asked for.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "backend/render/font_atlas.h"
#include "backend/render/screenshot.h"
#include "backend/window_fixture.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/ui_transform.h"

namespace backend {
namespace {

// Counts RGBA pixels whose worst colour channel differs by more than 48; alpha is ignored. A pixel
// off by 40 in all three channels does not count, one off by 49 in a single channel does. The
// vector b must be at least as long as a.
size_t ClearlyDifferentPixels(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
  size_t count = 0;
  for (size_t i = 0; i + 3 < a.size(); i += 4) {
    int worst = 0;
    for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(a[i + c]) - int(b[i + c])));
    if (worst > 48) ++count;
  }
  return count;
}

// A glyph first asked for while the window is already drawing reaches the GPU texture.
TEST(FontTextureTest, GlyphAddedWhileRunningIsDrawn) {
  engine::Engine engine;
  auto window = testing::OpenHiddenWindow(engine);
  if (!window) GTEST_SKIP() << "no GL window here";
  auto& cameraObject = engine.scene().CreateGameObject("Main Camera");
  cameraObject.tag = "MainCamera";
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  // White text on black makes a covered pixel differ by far more than the threshold of 48.
  camera.backgroundColor = engine::Color::Black();
  auto& canvasObject = engine.scene().CreateGameObject("Canvas");
  auto& canvas = canvasObject.AddComponent<engine::Canvas>();
  auto& textObject = engine.scene().CreateGameObject("Text", &canvas.transform());
  textObject.AddComponent<engine::UITransform>().sizeDelta = {400, 300};
  auto& text = textObject.AddComponent<engine::UIText>();
  text.fontSize = 240;
  text.color = engine::Color::White();
  text.text = "";
  window->RunFixedFrames(2);
  window->Draw();
  std::vector<unsigned char> empty = ReadFramebuffer(window->pixelWidth(), window->pixelHeight());

  // 鬱 is used nowhere else, so the atlas only rasterises it now, after the texture was made.
  const FontAtlas& font = FontAtlas::Default();
  uint64_t revision = font.revision();
  text.text = "鬱";
  window->RunFixedFrames(1);
  window->Draw();
  std::vector<unsigned char> drawn = ReadFramebuffer(window->pixelWidth(), window->pixelHeight());
  // Proves that the glyph was rasterised during these frames and was not already in the atlas, so
  // the pixel count below really tests the update of the texture.
  EXPECT_GT(font.revision(), revision);
  size_t ink = ClearlyDifferentPixels(empty, drawn);
  EXPECT_GT(ink, 2000u) << "the new glyph is missing from the texture";

  // A replacement box would be a different picture.
  text.text = "?";
  window->RunFixedFrames(1);
  window->Draw();
  std::vector<unsigned char> question = ReadFramebuffer(window->pixelWidth(), window->pixelHeight());
  EXPECT_GT(ClearlyDifferentPixels(question, drawn), 1000u);
}

}  // namespace
}  // namespace backend
