#pragma once
// Math types of the engine layer: Y up, +Z forward, angles in degrees at the API.
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
  static Color White() { return {1, 1, 1, 1}; }
  static Color Black() { return {0, 0, 0, 1}; }
  static Color Clear() { return {0, 0, 0, 0}; }
  static Color Lerp(const Color& from, const Color& to, float t);
};

namespace math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

inline Vector3 Forward() {
  return {0, 0, 1};
}
inline Vector3 Up() {
  return {0, 1, 0};
}
inline Vector3 Right() {
  return {1, 0, 0};
}

// Rotation from euler angles in degrees, applied Z, then X, then Y.
Quaternion Euler(const Vector3& degrees);
Quaternion Euler(float x, float y, float z);
// Euler angles in degrees (each in [0, 360)) of a rotation, inverse of Euler().
Vector3 EulerAngles(const Quaternion& rotation);
// Rotation whose forward is `direction` with the given up; identity for a zero direction.
Quaternion LookRotation(const Vector3& direction, const Vector3& up = Up());
Quaternion AngleAxis(float degrees, const Vector3& axis);
// Rotates `from` toward `to` by at most `maxDegrees`.
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
float Angle(const Quaternion& a, const Quaternion& b);

float Distance(const Vector3& a, const Vector3& b);
float Magnitude(const Vector3& v);
float SqrMagnitude(const Vector3& v);
Vector3 Normalized(const Vector3& v);  // zero stays zero
Vector3 ClampMagnitude(const Vector3& v, float maxLength);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
float MoveTowards(float current, float target, float maxDelta);
float Lerp(float a, float b, float t);  // t clamped to [0, 1]
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float value);
float Clamp(float value, float min, float max);
float Clamp01(float value);
int RoundToInt(float value);  // halves go to the even integer; saturates beyond int
float Repeat(float t, float length);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

std::string ToString(const Vector3& v);

}  // namespace math
}  // namespace engine
