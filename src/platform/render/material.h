#pragma once
// The look of one renderer: a shader name, a main colour and named float properties ("_FillAmount").
// Every renderer owns its own material, so changing it never affects another object.
//
// Float properties exist only when the material declares them (authored in "floats", or implied by
// its shader): SetFloat on an undeclared name changes nothing and GetFloat of it reads 0.
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/field_codec.h"

namespace engine {

struct MaterialFloat {
  std::string name;
  float value = 0;
  static void Describe(RecordFields<MaterialFloat>& fields);
};

class Material {
 public:
  // "Standard" (lit), "Unlit", or "FillRing" (a flat ring gauge drawn up to "_FillAmount").
  std::string shader = "Standard";
  Color color = Color::White();
  std::vector<MaterialFloat> floats;

  static constexpr const char* kFillAmount = "_FillAmount";

  const Color& GetColor() const { return color; }
  void SetColor(const Color& value) { color = value; }

  // Whether the renderer has the shader this material names; another name is drawn as "Standard".
  bool HasKnownShader() const;
  bool HasProperty(const std::string& name) const;
  float GetFloat(const std::string& name) const;
  void SetFloat(const std::string& name, float value);

  static void Describe(RecordFields<Material>& fields);

 private:
  MaterialFloat* FindFloat(const std::string& name);
  const MaterialFloat* FindFloat(const std::string& name) const;
  bool ShaderDeclares(const std::string& name) const;
};

}  // namespace engine
