/*
 * Looks up component types by name or C++ class, creates components from them, and reads colours
 * from JSON. types_ owns each descriptor while byType_ points at the same one, so a descriptor has
 * to stay in types_ as long as components or byType_ refer to it. Values of the wrong shape end in
 * ThrowExpected, which quotes a shortened form of the value in a FieldError.
 */
#include "platform/scene/registry.h"

#include "platform/log/log.h"
#include "platform/scene/game_object.h"

namespace engine {

const ComponentType::Field* ComponentType::FindField(std::string_view fieldName) const {
  for (const Field& field : fields)
    if (field.name == fieldName) return &field;
  return nullptr;
}

ComponentRegistry& ComponentRegistry::Instance() {
  static ComponentRegistry registry;
  return registry;
}

void ComponentRegistry::SetType(Component& component, const ComponentType* type) {
  component.type_ = type;
}

void ComponentRegistry::Add(std::unique_ptr<ComponentType> type) {
  std::string name = type->name;
  // A repeated name is logged but still goes through: the new descriptor takes the place of the
  // old one.
  if (types_.count(name)) Log::Error("component type registered twice: " + name);
  types_[name] = std::move(type);
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  // The map's std::less<> comparator lets a string_view be looked up without building a
  // std::string.
  auto found = types_.find(name);
  return found == types_.end() ? nullptr : found->second.get();
}

const ComponentType* ComponentRegistry::FindByType(std::type_index type) const {
  auto found = byType_.find(type);
  return found == byType_.end() ? nullptr : found->second;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) const {
  const ComponentType* type = Find(name);
  return type ? type->create() : nullptr;
}

std::vector<std::string> ComponentRegistry::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, type] : types_) names.push_back(name);
  return names;
}

namespace detail {

namespace {
// The start of `value` as JSON text, `limit` characters at most: only what is shown is visited, so a
// huge or deeply nested value costs no more than a small one.
void AppendBrief(const Json& value, std::string& out, size_t limit) {
  // The limit is tested before a piece is added, not after, so the output can run past it;
  // ThrowExpected does the exact cut.
  if (out.size() >= limit) return;
  if (value.is_array() || value.is_object()) {
    out += value.is_array() ? '[' : '{';
    bool first = true;
    for (auto it = value.begin(); it != value.end() && out.size() < limit; ++it) {
      if (!first) out += ',';
      first = false;
      // Cutting at a byte count can split a UTF-8 character. The replace handler substitutes the
      // broken bytes, where the default one would throw.
      if (value.is_object())
        out += Json(it.key().substr(0, limit)).dump(-1, ' ', false, Json::error_handler_t::replace) + ':';
      AppendBrief(it.value(), out, limit);
    }
    out += value.is_array() ? ']' : '}';
  } else if (value.is_string()) {
    out += Json(value.get_ref<const std::string&>().substr(0, limit))
               .dump(-1, ' ', false, Json::error_handler_t::replace);
  } else {
    out += value.dump();
  }
}
}  // namespace

void ThrowExpected(const char* what, const Json& got) {
  constexpr size_t kShown = 60;
  std::string shown;
  // One character more than is shown tells a text that just fits from a longer one: 60 characters
  // appear whole, while 61 or more become the first 57 plus "...".
  AppendBrief(got, shown, kShown + 1);
  if (shown.size() > kShown) shown = shown.substr(0, kShown - 3) + "...";
  throw FieldError(std::string("expected ") + what + ", got " + shown);
}

GameObject* ObjectOf(Transform* transform) {
  return transform ? &transform->gameObject() : nullptr;
}
GameObject* ObjectOf(Component* component) {
  return component ? &component->gameObject() : nullptr;
}
Transform* TransformOf(GameObject* object) {
  return object ? &object->transform() : nullptr;
}
// Unlike the helpers above, this one needs a non-null object, as it has no empty result to return.
const std::vector<std::unique_ptr<Component>>& ComponentsOf(GameObject* object) {
  return object->components();
}

}  // namespace detail

namespace {
float HexPair(const std::string& text, size_t at, const Json& j) {
  auto digit = [&](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    detail::ThrowExpected("a colour \"#rrggbb\" or \"#rrggbbaa\"", j);
  };
  // "ff" gives 15 * 16 + 15 = 255 and so 1.0; "80" gives 128 and so about 0.502.
  return static_cast<float>(digit(text[at]) * 16 + digit(text[at + 1])) / 255.0f;
}
}  // namespace

void FieldCodec<Color>::Read(const Json& j, Color& out, ReferenceContext&) {
  if (j.is_string()) {
    std::string text = j.get<std::string>();
    // Seven characters are '#' and three pairs, nine add an alpha pair. Checking the length first
    // keeps every index below in range.
    if (text.size() != 7 && text.size() != 9)
      detail::ThrowExpected("a colour \"#rrggbb\" or \"#rrggbbaa\"", j);
    if (text[0] != '#') detail::ThrowExpected("a colour \"#rrggbb\" or \"#rrggbbaa\"", j);
    // All pairs are parsed before the assignment, so a bad digit throws with `out` unchanged.
    out = {HexPair(text, 1, j), HexPair(text, 3, j), HexPair(text, 5, j),
           text.size() == 9 ? HexPair(text, 7, j) : 1};
    return;
  }
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) detail::ThrowExpected("a colour [r, g, b(, a)]", j);
  // Alpha keeps its 1 when only three numbers are given. Numbers are taken as they are, without
  // clamping to 0..1.
  float values[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) detail::ThrowExpected("a colour [r, g, b(, a)]", j);
    values[i] = j[i].get<float>();
  }
  out = {values[0], values[1], values[2], values[3]};
}

}  // namespace engine
