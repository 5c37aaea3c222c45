/*
 * Checks which float properties a material accepts, how mesh names map to primitives, and that
 * copied objects don't share a material. The first two work on plain values, while the last loads
 * a small scene from JSON and instantiates its root.
 */
#include <gtest/gtest.h>

#include "platform/loop/engine.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene_loader.h"

namespace engine {
namespace {

TEST(MaterialTest, FloatPropertiesExistOnlyWhenDeclared) {
  Material plain;
  // Writing an undeclared property is silently ignored: it neither fails nor adds the property.
  plain.SetFloat(Material::kFillAmount, 0.7f);
  EXPECT_FALSE(plain.HasProperty(Material::kFillAmount));
  EXPECT_FLOAT_EQ(plain.GetFloat(Material::kFillAmount), 0) << "an undeclared property reads back 0";

  Material ring;
  // Choosing this shader is enough to declare the fill amount, with no entry in `floats`.
  ring.shader = "FillRing";
  EXPECT_TRUE(ring.HasProperty(Material::kFillAmount));
  ring.SetFloat(Material::kFillAmount, 0.7f);
  EXPECT_FLOAT_EQ(ring.GetFloat(Material::kFillAmount), 0.7f);

  Material authored;
  // An entry in `floats` also declares a property, whatever the shader.
  authored.floats.push_back({"_Glow", 1});
  authored.SetFloat("_Glow", 3);
  EXPECT_FLOAT_EQ(authored.GetFloat("_Glow"), 3);
}

// "box" and "cube" are two names for one mesh, and "house", which names no primitive, is treated
// as a model.
TEST(MaterialTest, PrimitiveNamesAndModels) {
  struct Case {
    const char* name;
    PrimitiveMesh mesh;
  };
  for (Case c : {Case{"box", PrimitiveMesh::Box}, Case{"cube", PrimitiveMesh::Box},
                 Case{"sphere", PrimitiveMesh::Sphere}, Case{"cylinder", PrimitiveMesh::Cylinder},
                 Case{"cone", PrimitiveMesh::Cone}, Case{"plane", PrimitiveMesh::Plane},
                 Case{"quad", PrimitiveMesh::Quad}, Case{"capsule", PrimitiveMesh::Capsule},
                 Case{"house", PrimitiveMesh::Model}})
    EXPECT_EQ(MeshRenderer::PrimitiveFromName(c.name), c.mesh) << c.name;
}

TEST(MaterialTest, EveryCopyOfATemplateHasItsOwnMaterial) {
  Engine engine;
  Json scene = Json::parse(R"({"roots": [{"name": "Tile", "components": [{"type": "SpriteRenderer",
      "sprite": "ui/TaskCircle", "material": {"shader": "FillRing", "color": "#ff8000",
      "floats": [{"name": "_FillAmount", "value": 0.25}]}}]}]})");
  auto roots = SceneLoader::LoadSceneJson(engine, scene, "tile.json");
  ASSERT_EQ(roots.size(), 1u);
  GameObject& copy = engine.scene().Instantiate(*roots[0]);
  auto* original = roots[0]->GetComponent<SpriteRenderer>();
  auto* copied = copy.GetComponent<SpriteRenderer>();
  ASSERT_TRUE(original && copied);
  EXPECT_FLOAT_EQ(copied->material.GetFloat(Material::kFillAmount), 0.25f);
  // The green part of #ff8000 is hex 80, which is 128 of 255.
  EXPECT_NEAR(copied->material.GetColor().g, 128 / 255.0f, 1e-3);
  // Only the copy is changed. The original must keep its 0.25 and its colour, which it would lose
  // if both used one material.
  copied->material.SetFloat(Material::kFillAmount, 1);
  copied->material.SetColor(Color::Black());
  EXPECT_FLOAT_EQ(original->material.GetFloat(Material::kFillAmount), 0.25f);
  EXPECT_NE(original->material.GetColor(), Color::Black());
}

}  // namespace
}  // namespace engine
