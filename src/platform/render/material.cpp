/*
 * Named floats sit in a short list searched from the front by exact name, so a duplicate name is
 * shadowed by its first entry. Reads and writes go through the same lookup, and the shader can add
 * one implied name to those listed.
 */
#include "platform/render/material.h"

namespace engine {

void MaterialFloat::Describe(RecordFields<MaterialFloat>& fields) {
  fields.Field("name", &MaterialFloat::name).Field("value", &MaterialFloat::value);
}

void Material::Describe(RecordFields<Material>& fields) {
  fields.Field("shader", &Material::shader)
      .Field("color", &Material::color)
      .Field("floats", &Material::floats);
}

// The pointer goes into the vector's storage, so it must not be kept across anything that grows or
// reorders the list.
MaterialFloat* Material::FindFloat(const std::string& name) {
  for (auto& property : floats)
    if (property.name == name) return &property;
  return nullptr;
}

const MaterialFloat* Material::FindFloat(const std::string& name) const {
  for (const auto& property : floats)
    if (property.name == name) return &property;
  return nullptr;
}

bool Material::ShaderDeclares(const std::string& name) const {
  return shader == "FillRing" && name == kFillAmount;
}

bool Material::HasKnownShader() const {
  return shader == "Standard" || shader == "Unlit" || shader == "FillRing";
}

bool Material::HasProperty(const std::string& name) const {
  return FindFloat(name) || ShaderDeclares(name);
}

float Material::GetFloat(const std::string& name) const {
  const MaterialFloat* property = FindFloat(name);
  return property ? property->value : 0.0f;
}

void Material::SetFloat(const std::string& name, float value) {
  if (MaterialFloat* property = FindFloat(name)) {
    property->value = value;
    return;
  }
  // An implied property gets its entry on first write. On a "FillRing" material with no floats,
  // HasProperty is already true while GetFloat reads 0; setting 0.5 then appends the entry.
  if (ShaderDeclares(name)) floats.push_back({name, value});
}

}  // namespace engine
