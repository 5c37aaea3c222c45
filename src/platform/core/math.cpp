/*
 * Stateless helpers for vectors, rotations, colours and scalars; SmoothDamp's velocity lives with
 * the caller and is written back. Larger operations rest on smaller ones: Euler composes AngleAxis
 * turns, RotateTowards sizes its slerp by Angle, and vector lengths go through SqrMagnitude.
 * Degrees become radians right at the glm and trigonometric calls. Several functions handle
 * near-zero lengths or equal ends apart, so that no division by zero follows.
 */
#include "platform/core/math.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace engine {

Color Color::Lerp(const Color& from, const Color& to, float t) {
  t = math::Clamp01(t);
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

namespace math {

Quaternion AngleAxis(float degrees, const Vector3& axis) {
  return glm::angleAxis(degrees * kDeg2Rad, Normalized(axis));
}

Quaternion Euler(const Vector3& degrees) {
  // A turn of zero about an axis is the identity: skipping it gives the same rotation for less (poses
  // mostly turn about one axis).
  Quaternion rotation(1, 0, 0, 0);
  // The rightmost factor acts first, so multiplying in the order Y, X, Z applies Z first;
  // EulerAngles relies on this order.
  if (degrees.y != 0) rotation = AngleAxis(degrees.y, Up());
  if (degrees.x != 0) rotation = rotation * AngleAxis(degrees.x, Right());
  if (degrees.z != 0) rotation = rotation * AngleAxis(degrees.z, Forward());
  return rotation;
}

Quaternion Euler(float x, float y, float z) {
  return Euler(Vector3(x, y, z));
}

namespace {
// fmod keeps the sign, so -90 stays -90 and becomes 270. Values within 0.0005 of a full turn
// become 0, so that rounding noise such as -0.0001 doesn't read as almost 360.
float Wrap360(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0) wrapped += 360.0f;
  if (wrapped >= 359.9995f) wrapped = 0;
  return wrapped;
}
}  // namespace

Vector3 EulerAngles(const Quaternion& q) {
  // Inverse of Y * X * Z: decompose the rotation matrix.
  glm::mat3 m = glm::mat3_cast(q);
  // m[col][row]
  float sinX = -m[2][1];
  // Rounding can push the matrix entry slightly past 1, where asin would return NaN.
  sinX = std::clamp(sinX, -1.0f, 1.0f);
  float x = std::asin(sinX);
  float y, z;
  if (std::abs(sinX) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // With X at 90 or -90 degrees, Y and Z turn about the same line and can't be told apart: Z is
    // set to 0 and Y carries the whole turn.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quaternion LookRotation(const Vector3& direction, const Vector3& up) {
  if (SqrMagnitude(direction) < 1e-12f) return Quaternion(1, 0, 0, 0);
  Vector3 forward = Normalized(direction);
  Vector3 upAxis = up;
  // An up nearly parallel to forward gives a cross product near zero and no usable right axis.
  // World up replaces it, or +Z when forward itself is steep.
  if (std::abs(glm::dot(Normalized(up), forward)) > 0.9999f)
    upAxis = std::abs(forward.y) < 0.9f ? Up() : Forward();
  Vector3 right = Normalized(glm::cross(upAxis, forward));
  Vector3 trueUp = glm::cross(forward, right);
  glm::mat3 basis(right, trueUp, forward);
  return glm::normalize(glm::quat_cast(basis));
}

float Angle(const Quaternion& a, const Quaternion& b) {
  // q and -q are the same rotation, hence the absolute value; the cap keeps acos in its domain.
  // Angles under about 0.16 degrees come out as 0, which makes RotateTowards return its target.
  float d = std::min(std::abs(glm::dot(a, b)), 1.0f);
  return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle <= 0.0f) return to;
  // The fraction of the arc to cover: 90 degrees apart with a limit of 30 gives a third.
  float t = std::min(1.0f, maxDegrees / angle);
  return glm::slerp(from, to, t);
}

float Magnitude(const Vector3& v) {
  return std::sqrt(SqrMagnitude(v));
}
float SqrMagnitude(const Vector3& v) {
  return glm::dot(v, v);
}
float Distance(const Vector3& a, const Vector3& b) {
  return Magnitude(a - b);
}

Vector3 Normalized(const Vector3& v) {
  float length = Magnitude(v);
  return length > 1e-5f ? v / length : Vector3(0);
}

Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
  float length = Magnitude(v);
  return length > maxLength && length > 0 ? v * (maxLength / length) : v;
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
  Vector3 delta = target - current;
  float distance = Magnitude(delta);
  // Returning the target itself avoids overshoot and makes arrival exact, so callers can compare
  // for equality.
  if (distance <= maxDistanceDelta || distance == 0.0f) return target;
  return current + delta / distance * maxDistanceDelta;
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

float Clamp(float value, float min, float max) {
  return std::max(min, std::min(max, value));
}
float Clamp01(float value) {
  return Clamp(value, 0.0f, 1.0f);
}
float LerpUnclamped(float a, float b, float t) {
  return a + (b - a) * t;
}
float Lerp(float a, float b, float t) {
  return LerpUnclamped(a, b, Clamp01(t));
}
float InverseLerp(float a, float b, float value) {
  // Also works with a above b: from 10 to 0, the value 2.5 gives -7.5 / -10 = 0.75.
  return a == b ? 0.0f : Clamp01((value - a) / (b - a));
}
int RoundToInt(float value) {
  // Saturates: a value beyond int (or not a number) must not be converted as it is.
  float rounded = std::nearbyint(value);
  if (!(rounded == rounded)) return 0;
  // The largest int has no exact float, so the test is against 2^31; the smallest int is exact and
  // may be converted, hence the strict comparison below.
  if (rounded >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (rounded < -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(rounded);
}
float Repeat(float t, float length) {
  // floor makes negative input wrap upward: t = -1 with length 4 gives -1 + 4 = 3. The clamp
  // catches rounding just outside the range.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // A polynomial approximation of e^-x, which stays between 0 and 1 for x of zero or more, so
  // large time steps still decay.
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  if ((target - current > 0.0f) == (output > target)) {
    output = target;
    velocity = (output - target) / deltaTime;
  }
  return output;
}

std::string ToString(const Vector3& v) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
  return buffer;
}

}  // namespace math
}  // namespace engine
