/*
 * Overloads carry vectors, rotations and whole placements between the two libraries component by
 * component, with no change of axes or units.
 */
#pragma once
// Conversions between the engine's glm types and Bullet's.
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "platform/core/math.h"

namespace engine::physics {

inline btVector3 ToBt(const Vector3& v) {
  return btVector3(v.x, v.y, v.z);
}
inline btQuaternion ToBt(const Quaternion& q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
inline btTransform ToBt(const Vector3& position, const Quaternion& rotation) {
  return btTransform(ToBt(rotation), ToBt(position));
}
inline Vector3 ToGlm(const btVector3& v) {
  return Vector3(v.x(), v.y(), v.z());
}
// The glm constructor takes w first while Bullet's takes it last, so the two directions list the
// components differently.
inline Quaternion ToGlm(const btQuaternion& q) {
  return Quaternion(q.w(), q.x(), q.y(), q.z());
}

}  // namespace engine::physics
