#pragma once
// The component registry: type names mapped to a factory and the table of authored fields. Scene
// files use it to create components and set their fields; Instantiate uses it to copy them.
//
//   VILLAGE_COMPONENT(Chunk, fields) { fields.Field("price", &Chunk::price); }
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/field_codec.h"

namespace engine {

struct ComponentType {
  struct Field {
    std::string name;
    std::function<void(Component&, const Json&, ReferenceContext&)> read;
    std::function<Json(const Component&, ReferenceContext&)> write;
    // Required fields only: whether the loaded value is set.
    std::function<bool(const Component&)> isSet;
  };
  std::string name;
  std::function<std::unique_ptr<Component>()> create;
  std::vector<Field> fields;

  const Field* FindField(std::string_view fieldName) const;
};

class ComponentRegistry {
 public:
  static ComponentRegistry& Instance();

  template <class T>
  void Register(std::string name, const std::function<void(RecordFields<T>&)>& describe) {
    RecordFields<T> described;
    if (describe) describe(described);
    auto type = std::make_unique<ComponentType>();
    type->name = std::move(name);
    ComponentType* typePointer = type.get();
    type->create = [typePointer] {
      auto component = std::make_unique<T>();
      SetType(*component, typePointer);
      return std::unique_ptr<Component>(std::move(component));
    };
    for (const auto& field : described.fields()) {
      type->fields.push_back({field.name,
                              [read = field.read](Component& c, const Json& j, ReferenceContext& r) {
                                read(static_cast<T&>(c), j, r);
                              },
                              [write = field.write](const Component& c, ReferenceContext& r) {
                                return write(static_cast<const T&>(c), r);
                              },
                              nullptr});
      if (field.isSet)
        type->fields.back().isSet = [isSet = field.isSet](const Component& c) {
          return isSet(static_cast<const T&>(c));
        };
    }
    byType_[std::type_index(typeid(T))] = type.get();
    Add(std::move(type));
  }

  const ComponentType* Find(std::string_view name) const;
  // The registered type of a component class (for components added in code).
  const ComponentType* FindByType(std::type_index type) const;
  // A new component of the named type, or null for an unknown name.
  std::unique_ptr<Component> Create(std::string_view name) const;
  std::vector<std::string> Names() const;

 private:
  static void SetType(Component& component, const ComponentType* type);
  void Add(std::unique_ptr<ComponentType> type);
  std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> types_;
  std::unordered_map<std::type_index, const ComponentType*> byType_;
};

template <class T>
struct ComponentRegistrar {
  ComponentRegistrar(const char* name, void (*describe)(RecordFields<T>&)) {
    ComponentRegistry::Instance().Register<T>(name, describe);
  }
};

}  // namespace engine

#define VILLAGE_COMPONENT_CONCAT2(a, b) a##b
#define VILLAGE_COMPONENT_CONCAT(a, b) VILLAGE_COMPONENT_CONCAT2(a, b)
// Registers component type `Type` under its own name; the block that follows lists its authored fields.
#define VILLAGE_COMPONENT(Type, fields) VILLAGE_COMPONENT_NAMED(Type, #Type, fields)
#define VILLAGE_COMPONENT_NAMED(Type, Name, fields)                                                        \
  static void VILLAGE_COMPONENT_CONCAT(DescribeComponent_, __LINE__)(::engine::RecordFields<Type>&);       \
  static const ::engine::ComponentRegistrar<Type> VILLAGE_COMPONENT_CONCAT(componentRegistrar_, __LINE__)( \
      Name, &VILLAGE_COMPONENT_CONCAT(DescribeComponent_, __LINE__));                                      \
  static void VILLAGE_COMPONENT_CONCAT(DescribeComponent_,                                                 \
                                       __LINE__)([[maybe_unused]] ::engine::RecordFields<Type> & fields)
