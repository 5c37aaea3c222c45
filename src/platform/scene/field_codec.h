#pragma once
// How authored field values are read from and written to JSON: numbers, texts, vectors, colours,
// enumerations, lists, records with a Describe(), and references to objects or their components.
//
// References are written in scene files as a path from the file's root ("Stage/Area1/House"), as
// "#id" of an object that declares "id", or as {"asset": "templates/coin.json"} for a packaged
// template. While copying (Instantiate) they travel as {"$object": instance id}.
#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace engine {

class GameObject;
class Transform;
class Component;

using Json = nlohmann::json;

// A field value that does not fit its field.
class FieldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Resolves references while fields are read, and names objects while they are written.
class ReferenceContext {
 public:
  virtual ~ReferenceContext() = default;
  // Null value → null object. Throws FieldError when the reference resolves to nothing.
  virtual GameObject* Resolve(const Json& value) = 0;
  virtual Json Write(const GameObject* object) = 0;
};

template <class R>
class RecordFields;

// The mark of an authored reference that must be set (fieldchecks::Required()): a file that leaves it unset,
// null or pointing at nothing stops loading, named by file, object path and field.
struct RequiredField {};

template <class T, class Enable = void>
struct FieldCodec;

namespace detail {
[[noreturn]] void ThrowExpected(const char* what, const Json& got);
GameObject* ObjectOf(Transform* transform);
GameObject* ObjectOf(Component* component);
Transform* TransformOf(GameObject* object);
const std::vector<std::unique_ptr<Component>>& ComponentsOf(GameObject* object);
template <class C>
C* ComponentOn(GameObject* object) {
  for (const auto& component : ComponentsOf(object))
    if (auto* match = component->template As<C>()) return match;
  return nullptr;
}
}  // namespace detail

template <>
struct FieldCodec<bool> {
  static void Read(const Json& j, bool& out, ReferenceContext&) {
    if (!j.is_boolean()) detail::ThrowExpected("true or false", j);
    out = j.get<bool>();
  }
  static Json Write(const bool& v, ReferenceContext&) { return v; }
};

namespace detail {
// A JSON number as integral type I: whole (3 and 3.0 alike) and within I's range, else FieldError.
template <class I>
I ReadWhole(const Json& j) {
  using Limits = std::numeric_limits<I>;
  auto refuse = [] {
    throw FieldError("must be a whole number from " + std::to_string(+Limits::min()) + " to " +
                     std::to_string(+Limits::max()));
  };
  if (j.is_number_unsigned()) {
    auto value = j.get<unsigned long long>();
    if (!std::in_range<I>(value)) refuse();
    return static_cast<I>(value);
  }
  if (j.is_number_integer()) {
    auto value = j.get<long long>();
    if (!std::in_range<I>(value)) refuse();
    return static_cast<I>(value);
  }
  double value = j.get<double>();
  // 2^63 and 2^64 are exact in a double; whole values below them convert without loss.
  if (!std::isfinite(value) || std::trunc(value) != value || value < -0x1p63 || value >= 0x1p64) refuse();
  if (value < 0) {
    auto whole = static_cast<long long>(value);
    if (!std::in_range<I>(whole)) refuse();
    return static_cast<I>(whole);
  }
  auto whole = static_cast<unsigned long long>(value);
  if (!std::in_range<I>(whole)) refuse();
  return static_cast<I>(whole);
}

// A JSON number as floating type F, refused when it lies beyond F's range (1e300 for a float would
// become infinity).
template <class F>
F ReadReal(const Json& j) {
  if (!j.is_number()) ThrowExpected("a number", j);
  double value = j.get<double>();
  if (!std::isfinite(value) || std::abs(value) > static_cast<double>(std::numeric_limits<F>::max())) {
    const std::string limit = sizeof(F) == sizeof(float) ? "3.4e38" : "1.8e308";
    throw FieldError("must be a number from -" + limit + " to " + limit);
  }
  return static_cast<F>(value);
}
}  // namespace detail

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static void Read(const Json& j, T& out, ReferenceContext&) {
    if (!j.is_number()) detail::ThrowExpected("a number", j);
    if constexpr (std::is_integral_v<T>)
      out = detail::ReadWhole<T>(j);
    else
      out = detail::ReadReal<T>(j);
  }
  static Json Write(const T& v, ReferenceContext&) { return v; }
};

// Enumerations are authored as their integer values. Only the underlying type's range is known here;
// fields whose enumerators are fewer declare an EnumBetween check, or EnumOneOf when the values have
// gaps (field_checks.h).
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static void Read(const Json& j, T& out, ReferenceContext&) {
    if (!j.is_number()) detail::ThrowExpected("an integer (enumeration value)", j);
    out = static_cast<T>(detail::ReadWhole<std::underlying_type_t<T>>(j));
  }
  static Json Write(const T& v, ReferenceContext&) { return static_cast<long long>(v); }
};

template <>
struct FieldCodec<std::string> {
  static void Read(const Json& j, std::string& out, ReferenceContext&) {
    if (!j.is_string()) detail::ThrowExpected("a text", j);
    out = j.get<std::string>();
  }
  static Json Write(const std::string& v, ReferenceContext&) { return v; }
};

namespace detail {
template <int N, class V>
void ReadFloats(const Json& j, V& out, const char* what) {
  if (!j.is_array() || j.size() != N) ThrowExpected(what, j);
  for (int i = 0; i < N; ++i) {
    if (!j[i].is_number()) ThrowExpected(what, j);
    try {
      out[i] = ReadReal<float>(j[i]);
    } catch (const FieldError& error) {
      throw FieldError("[" + std::to_string(i) + "]: " + error.what());
    }
  }
}
}  // namespace detail

template <>
struct FieldCodec<Vector2> {
  static void Read(const Json& j, Vector2& out, ReferenceContext&) {
    detail::ReadFloats<2>(j, out, "[x, y]");
  }
  static Json Write(const Vector2& v, ReferenceContext&) { return Json::array({v.x, v.y}); }
};
template <>
struct FieldCodec<Vector3> {
  static void Read(const Json& j, Vector3& out, ReferenceContext&) {
    detail::ReadFloats<3>(j, out, "[x, y, z]");
  }
  static Json Write(const Vector3& v, ReferenceContext&) { return Json::array({v.x, v.y, v.z}); }
};
template <>
struct FieldCodec<Vector4> {
  static void Read(const Json& j, Vector4& out, ReferenceContext&) {
    detail::ReadFloats<4>(j, out, "[x, y, z, w]");
  }
  static Json Write(const Vector4& v, ReferenceContext&) { return Json::array({v.x, v.y, v.z, v.w}); }
};
// Rotations are authored as euler angles in degrees, or as a quaternion [x, y, z, w].
template <>
struct FieldCodec<Quaternion> {
  static void Read(const Json& j, Quaternion& out, ReferenceContext&) {
    if (j.is_array() && j.size() == 4) {
      Vector4 q;
      detail::ReadFloats<4>(j, q, "[x, y, z, w]");
      out = glm::normalize(Quaternion(q.w, q.x, q.y, q.z));
      return;
    }
    Vector3 euler;
    detail::ReadFloats<3>(j, euler, "euler angles [x, y, z] or a quaternion [x, y, z, w]");
    out = math::Euler(euler);
  }
  static Json Write(const Quaternion& q, ReferenceContext&) { return Json::array({q.x, q.y, q.z, q.w}); }
};
// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
  static void Read(const Json& j, Color& out, ReferenceContext&);
  static Json Write(const Color& c, ReferenceContext&) { return Json::array({c.r, c.g, c.b, c.a}); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void Read(const Json& j, std::vector<T>& out, ReferenceContext& context) {
    if (!j.is_array()) detail::ThrowExpected("a list", j);
    out.clear();
    out.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      try {
        FieldCodec<T>::Read(j[i], out[i], context);
      } catch (const FieldError& error) {
        throw FieldError("[" + std::to_string(i) + "]: " + error.what());
      }
    }
  }
  static Json Write(const std::vector<T>& v, ReferenceContext& context) {
    Json list = Json::array();
    for (const T& item : v) list.push_back(FieldCodec<T>::Write(item, context));
    return list;
  }
};

// A record type with `static void Describe(RecordFields<R>&)`.
template <class R>
struct FieldCodec<R, std::void_t<decltype(R::Describe(std::declval<RecordFields<R>&>()))>> {
  static void Read(const Json& j, R& out, ReferenceContext& context);
  static Json Write(const R& v, ReferenceContext& context);
};

// References: Ref<GameObject>, Ref<Transform> or Ref<SomeComponent>.
template <class T>
struct FieldCodec<Ref<T>> {
  static void Read(const Json& j, Ref<T>& out, ReferenceContext& context) {
    GameObject* object = context.Resolve(j);
    if (!object) {
      out.Reset();
      return;
    }
    if constexpr (std::is_same_v<T, GameObject>) {
      out.Reset(object);
    } else if constexpr (std::is_same_v<T, Transform>) {
      out.Reset(detail::TransformOf(object));
    } else {
      T* component = detail::ComponentOn<T>(object);
      if (!component) throw FieldError("the referenced object has no component of the field's type");
      out.Reset(component);
    }
  }
  static Json Write(const Ref<T>& v, ReferenceContext& context) {
    T* target = v.get();
    if (!target) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>)
      return context.Write(target);
    else
      return context.Write(detail::ObjectOf(target));
  }
};

// Fields of a record or component: name, reader and writer.
template <class R>
class RecordFields {
 public:
  struct Field {
    std::string name;
    std::function<void(R&, const Json&, ReferenceContext&)> read;
    std::function<Json(const R&, ReferenceContext&)> write;
    // Required fields only: whether the loaded value is set.
    std::function<bool(const R&)> isSet;
  };

  // `member` may belong to R or to one of its bases.
  template <class V, class B>
  RecordFields& Field(std::string name, V B::*member) {
    static_assert(std::is_base_of_v<B, R>, "the field must belong to the record or a base of it");
    fields_.push_back(
        {std::move(name),
         [member](R& record, const Json& j, ReferenceContext& c) {
           FieldCodec<V>::Read(j, record.*member, c);
         },
         [member](const R& record, ReferenceContext& c) { return FieldCodec<V>::Write(record.*member, c); },
         nullptr});
    return *this;
  }
  // A reference that must be set once the file is loaded.
  template <class V, class B>
  RecordFields& Field(std::string name, V B::*member, RequiredField) {
    Field(std::move(name), member);
    fields_.back().isSet = [member](const R& record) { return static_cast<bool>(record.*member); };
    return *this;
  }
  // The same, refusing values that `check` rejects: it throws FieldError("must be ...").
  template <class V, class B, class Check>
  RecordFields& Field(std::string name, V B::*member, Check check) {
    static_assert(std::is_base_of_v<B, R>, "the field must belong to the record or a base of it");
    fields_.push_back(
        {std::move(name),
         [member, check](R& record, const Json& j, ReferenceContext& c) {
           V value = record.*member;
           FieldCodec<V>::Read(j, value, c);
           check(value);
           record.*member = std::move(value);
         },
         [member](const R& record, ReferenceContext& c) { return FieldCodec<V>::Write(record.*member, c); },
         nullptr});
    return *this;
  }
  const std::vector<struct Field>& fields() const { return fields_; }
  const struct Field* Find(std::string_view name) const {
    for (const auto& field : fields_)
      if (field.name == name) return &field;
    return nullptr;
  }

 private:
  std::vector<struct Field> fields_;
};

template <class R>
const RecordFields<R>& RecordFieldsOf() {
  static const RecordFields<R> fields = [] {
    RecordFields<R> described;
    R::Describe(described);
    return described;
  }();
  return fields;
}

template <class R>
void FieldCodec<R, std::void_t<decltype(R::Describe(std::declval<RecordFields<R>&>()))>>::Read(
    const Json& j, R& out, ReferenceContext& context) {
  if (!j.is_object()) detail::ThrowExpected("an object", j);
  const auto& fields = RecordFieldsOf<R>();
  for (auto it = j.begin(); it != j.end(); ++it) {
    const auto* field = fields.Find(it.key());
    if (!field) throw FieldError("unknown field \"" + it.key() + "\"");
    try {
      field->read(out, it.value(), context);
    } catch (const FieldError& error) {
      throw FieldError(it.key() + ": " + error.what());
    }
  }
}

template <class R>
Json FieldCodec<R, std::void_t<decltype(R::Describe(std::declval<RecordFields<R>&>()))>>::Write(
    const R& v, ReferenceContext& context) {
  Json object = Json::object();
  for (const auto& field : RecordFieldsOf<R>().fields()) object[field.name] = field.write(v, context);
  return object;
}

}  // namespace engine
