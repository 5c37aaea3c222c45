/*
 * Checks how a scene is turned into a draw list: mesh instances per shape, sprites, particles,
 * world text and batches of UI vertices. A test sets up objects through the fixture's helpers,
 * changes the components it got back by reference, then calls Build and inspects the returned
 * list. No window is opened, so the checks rest on the list's numbers and not on pixels.
 */
#include <gtest/gtest.h>

#include "backend/render/frame_builder.h"
#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/particles/particle_system.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_label.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/screen.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/ui_transform.h"

namespace backend {
namespace {

using engine::Vector2;
using engine::Vector3;

// Holds one engine with a camera ten units up and ten back that looks at the origin, plus the
// builder under test. The helpers return references into the scene, so a component can still be
// changed between two builds.
class FrameBuilderTest : public ::testing::Test {
 protected:
  // The resolution is set through a static call and not on this engine, so it is set again for
  // each test.
  void SetUp() override {
    engine::Screen::SetResolution(540, 960);
    auto& cameraObject = engine.scene().CreateGameObject("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform().SetPosition({0, 10, -10});
    cameraObject.transform().LookAt(Vector3(0));
    camera = &cameraObject.AddComponent<engine::Camera>();
  }
  engine::MeshRenderer& Mesh(const std::string& mesh, Vector3 position = Vector3(0)) {
    auto& object = engine.scene().CreateGameObject(mesh);
    object.transform().SetPosition(position);
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    renderer.mesh = mesh;
    return renderer;
  }
  engine::Canvas& Canvas(int sortingOrder = 0) {
    auto& object = engine.scene().CreateGameObject("Canvas");
    auto& canvas = object.AddComponent<engine::Canvas>();
    canvas.sortingOrder = sortingOrder;
    return canvas;
  }
  // The element is made a child of the canvas and gets its UITransform before the component T,
  // which is returned for further changes.
  template <class T>
  T& UiElement(engine::Canvas& canvas, Vector2 size, Vector2 position = Vector2(0)) {
    auto& object = engine.scene().CreateGameObject("Element", &canvas.transform());
    auto& rect = object.AddComponent<engine::UITransform>();
    rect.sizeDelta = size;
    rect.anchoredPosition = position;
    return object.AddComponent<T>();
  }
  // Runs one engine frame before building, so changes made by the test go through an update first.
  // The list is new each time, but the scene and the builder carry over from one call to the next.
  DrawList Build() {
    engine.RunFrames(1);
    DrawList list;
    builder.Build(engine, list);
    return list;
  }
  size_t Count(const DrawList& list, MeshShape shape) const { return list.meshes[size_t(shape)].size(); }
  // Measures one quad, which is six vertices forming two triangles. firstVertex must be the start
  // of a quad with all six present: 0 for the first, 6 for the second.
  static float Width(const DrawList& list, int firstVertex) {
    float x0 = list.ui[firstVertex].position.x, x1 = x0;
    for (int i = firstVertex; i < firstVertex + 6; ++i) {
      x0 = std::min(x0, list.ui[i].position.x);
      x1 = std::max(x1, list.ui[i].position.x);
    }
    return x1 - x0;
  }

  engine::Engine engine;
  engine::Camera* camera = nullptr;
  // Uses the shared default atlas, so glyphs added by one test may already be there in the next.
  FrameBuilder builder{FontAtlas::Default()};
};

TEST_F(FrameBuilderTest, OnlyEnabledRenderersOnActiveObjectsAreDrawn) {
  Mesh("box");
  // Each case has its own shape, so a nonzero count tells at once which kind of hiding was
  // ignored.
  Mesh("sphere").SetEnabled(false);
  Mesh("cylinder").gameObject().SetActive(false);
  DrawList list = Build();
  EXPECT_EQ(Count(list, MeshShape::Box), 1u);
  EXPECT_EQ(Count(list, MeshShape::Sphere), 0u);
  EXPECT_EQ(Count(list, MeshShape::Cylinder), 0u);
  EXPECT_TRUE(list.hasCamera);
  EXPECT_EQ(list.clearColor, camera->backgroundColor);
}

TEST_F(FrameBuilderTest, MaterialColourAndTransformReachTheInstance) {
  auto& box = Mesh("box", {1, 2, 3});
  box.material.SetColor({0.2f, 0.4f, 0.6f, 1});
  DrawList list = Build();
  const MeshInstance& instance = list.meshes[size_t(MeshShape::Box)][0];
  EXPECT_EQ(instance.color, box.material.GetColor());
  // GLM matrices are stored by column, so model[3] is the translation.
  EXPECT_EQ(Vector3(instance.model[3]), Vector3(1, 2, 3));
}

TEST_F(FrameBuilderTest, ModelsExpandIntoTintedPartsAndUnknownNamesFallBackToABox) {
  auto& house = Mesh("house");
  house.material.SetColor({0.5f, 0.5f, 0.5f, 1});
  DrawList list = Build();
  const auto* parts = FindModel("house");
  ASSERT_NE(parts, nullptr);
  // One instance for each part, summed over all shapes.
  EXPECT_EQ(list.meshInstanceCount(), parts->size());
  // The body is tinted by the renderer's colour, the roof keeps its own.
  EXPECT_EQ(list.meshes[size_t(MeshShape::Box)][0].color, (engine::Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_EQ(list.meshes[size_t(MeshShape::Pyramid)][0].color, (*parts)[1].color);

  // Capturing starts before the build that meets the unknown name, or its warning would be missed.
  engine::LogCapture log;
  Mesh("spaceship");
  Mesh("spaceship");
  list = Build();
  EXPECT_EQ(log.Count("unknown model \"spaceship\""), 1) << "warned once";
  // The house is still in the scene, so its parts are counted again, plus one instance for each
  // spaceship.
  EXPECT_EQ(list.meshInstanceCount(), parts->size() + 2);
}

TEST_F(FrameBuilderTest, FlatShapesCastNoShadow) {
  Mesh("plane");
  // Set explicitly so that the comparison does not lean on the default.
  Mesh("box").castShadows = true;
  DrawList list = Build();
  EXPECT_FALSE(list.meshes[size_t(MeshShape::Plane)][0].castsShadow);
  EXPECT_TRUE(list.meshes[size_t(MeshShape::Box)][0].castsShadow);
}

TEST_F(FrameBuilderTest, FillRingCarriesTheMaterialsFillAmount) {
  auto& object = engine.scene().CreateGameObject("TaskCircle");
  auto& ring = object.AddComponent<engine::SpriteRenderer>();
  ring.material.shader = "FillRing";
  ring.material.SetFloat(engine::Material::kFillAmount, 0.3f);
  ring.size = {2, 2};
  DrawList list = Build();
  ASSERT_EQ(list.sprites.size(), 1u);
  EXPECT_TRUE(list.sprites[0].fillRing);
  EXPECT_FLOAT_EQ(list.sprites[0].fillAmount, 0.3f);
}

TEST_F(FrameBuilderTest, SpritesAreSortedBackToFront) {
  // The depths are given out of order. Along the view direction, z = 6, 2 and -2 lie about 18.4,
  // 15.6 and 12.7 units from the camera, so they must come out in that order.
  for (float z : {-2.0f, 6.0f, 2.0f}) {
    auto& object = engine.scene().CreateGameObject("Sprite");
    object.transform().SetPosition({0, 0, z});
    object.AddComponent<engine::SpriteRenderer>().size = {1, 1};
  }
  DrawList list = Build();
  ASSERT_EQ(list.sprites.size(), 3u);
  EXPECT_GT(list.sprites[0].viewDepth, list.sprites[1].viewDepth);
  EXPECT_GT(list.sprites[1].viewDepth, list.sprites[2].viewDepth);
}

TEST_F(FrameBuilderTest, EveryLiveParticleBecomesACameraFacingInstance) {
  auto& object = engine.scene().CreateGameObject("Burst");
  auto& effect = object.AddComponent<engine::ParticleSystem>();
  effect.emission.SetBurst(0, engine::ParticleBurst{0, 9, 1, 0.1f});
  // Long enough that none of the nine particles dies in the frame Build runs.
  effect.main.startLifetime = 5;
  effect.Play();
  DrawList list = Build();
  ASSERT_EQ(list.particles.size(), 1u);
  EXPECT_EQ(list.particles[0].particles.size(), 9u);
  EXPECT_EQ(list.particles[0].sprite, effect.look.sprite.name);
}

TEST_F(FrameBuilderTest, LabelGlyphsFaceTheCamera) {
  auto& object = engine.scene().CreateGameObject("Price");
  object.transform().SetPosition({1, 2, 0});
  auto& label = object.AddComponent<engine::TextLabel>();
  label.text = "8/10";
  DrawList list = Build();
  // Four characters with two triangles each give 24 vertices.
  ASSERT_EQ(list.worldText.size(), 4u * 6);
  // A zero dot product means the vertex lies in the plane through the label's position that is
  // perpendicular to the view direction.
  for (const TextVertex& vertex : list.worldText)
    EXPECT_NEAR(glm::dot(vertex.position - Vector3(1, 2, 0), list.cameraForward), 0, 1e-4);
  label.text = "";
  EXPECT_TRUE(Build().worldText.empty());
}

TEST_F(FrameBuilderTest, HorizontalFillDrawsOnlyItsShareOfTheImage) {
  auto& canvas = Canvas();
  auto& image = UiElement<engine::Image>(canvas, {200, 50});
  image.type = engine::ImageType::Filled;
  image.fillMethod = engine::FillMethod::Horizontal;
  struct Case {
    float amount;
    float width;
  };
  for (Case c : {Case{1, 200}, Case{0.25f, 50}, Case{0.5f, 100}}) {
    // The width is the amount times 200, so 0.25 leaves 50. An amount of 0, tested after the loop,
    // must give no vertices at all, not a quad without width.
    image.SetFillAmount(c.amount);
    DrawList list = Build();
    ASSERT_EQ(list.ui.size(), 6u);
    EXPECT_NEAR(Width(list, 0), c.width, 1e-3) << c.amount;
  }
  image.SetFillAmount(0);
  EXPECT_TRUE(Build().ui.empty());
}

TEST_F(FrameBuilderTest, HiddenOrTransparentImagesAreSkipped) {
  auto& canvas = Canvas();
  // Only this image may be drawn. The others are ruled out by a disabled component, zero alpha and
  // an inactive object, and one slipping through would add a batch or six vertices.
  auto& shown = UiElement<engine::Image>(canvas, {10, 10});
  UiElement<engine::Image>(canvas, {10, 10}).SetEnabled(false);
  UiElement<engine::Image>(canvas, {10, 10}).color.a = 0;
  UiElement<engine::Image>(canvas, {10, 10}).gameObject().SetActive(false);
  shown.sprite = engine::Sprite("icons/Coin");
  DrawList list = Build();
  ASSERT_EQ(list.uiBatches.size(), 1u);
  EXPECT_EQ(list.uiBatches[0].texture, "icons/Coin");
  EXPECT_EQ(list.uiBatches[0].vertexCount, 6);
}

TEST_F(FrameBuilderTest, CanvasesDrawInSortingOrder) {
  // The top canvas is created first, so drawing in order of creation would fail the test.
  // Different textures keep the two images in separate batches.
  auto& top = Canvas(1000);
  auto& bottom = Canvas(0);
  UiElement<engine::Image>(top, {10, 10}).sprite = engine::Sprite("cursor/Hand");
  UiElement<engine::Image>(bottom, {10, 10}).sprite = engine::Sprite("icons/Coin");
  DrawList list = Build();
  ASSERT_EQ(list.uiBatches.size(), 2u);
  EXPECT_EQ(list.uiBatches[0].texture, "icons/Coin");
  EXPECT_EQ(list.uiBatches[1].texture, "cursor/Hand");
}

TEST_F(FrameBuilderTest, TextShrinksToFitItsRectangle) {
  auto& canvas = Canvas();
  auto& text = UiElement<engine::UIText>(canvas, {100, 60});
  text.text = "1234567890";
  text.fontSize = 40;
  DrawList list = Build();
  ASSERT_FALSE(list.ui.empty());
  // Starts beyond any real position, so the first vertex replaces both bounds.
  float x0 = 1e9f, x1 = -1e9f;
  for (const UiVertex& v : list.ui) {
    x0 = std::min(x0, v.position.x);
    x1 = std::max(x1, v.position.x);
  }
  // Glyph boxes carry a little padding beyond the advances; unshrunk the line would be ~280 wide.
  EXPECT_LT(x1 - x0, 112);
  // The lower bound catches text that shrinks too far: fitting 280 into 100 takes a scale of about
  // 0.36, not less.
  EXPECT_GT(x1 - x0, 80);
}

TEST_F(FrameBuilderTest, SliderWithoutAFillElementDrawsItsOwnBar) {
  auto& canvas = Canvas();
  auto& slider = UiElement<engine::Slider>(canvas, {400, 40});
  slider.SetValue(0.5f);
  DrawList list = Build();
  ASSERT_EQ(list.ui.size(), 12u);  // background, then fill
  // The fill is inset on both sides by 0.12 of the height: 40 gives 4.8, so at half value it is
  // (400 - 9.6) * 0.5 = 195.2 wide.
  float inset = 40 * 0.12f;
  EXPECT_NEAR(Width(list, 0), 400, 1e-3);
  EXPECT_NEAR(Width(list, 6), (400 - 2 * inset) * 0.5f, 1e-3);
}

}  // namespace
}  // namespace backend
