#pragma once
// Position, rotation and scale of a GameObject within its parent, and the object hierarchy.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/object.h"

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : gameObject_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return gameObject_; }

  // Hierarchy
  Transform* parent() const { return parent_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  // Moves this transform under `newParent` (null: a scene root), keeping its world pose when asked.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  bool IsChildOf(const Transform& ancestor) const;  // true for itself too
  Transform* root();
  // Descendant by a path of names separated by '/', relative to this transform.
  Transform* Find(std::string_view path) const;

  // Local pose
  const Vector3& localPosition() const { return localPosition_; }
  const Quaternion& localRotation() const { return localRotation_; }
  const Vector3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vector3& value) {
    if (value == localPosition_) return;
    localPosition_ = value;
    Touch();
  }
  void SetLocalRotation(const Quaternion& value) {
    if (value == localRotation_) return;  // normalising again could move it by a rounding step
    const Quaternion normalized = glm::normalize(value);
    if (normalized == localRotation_) return;
    localRotation_ = normalized;
    Touch();
  }
  void SetLocalScale(const Vector3& value) {
    if (value == localScale_) return;
    localScale_ = value;
    Touch();
  }
  Vector3 localEulerAngles() const { return math::EulerAngles(localRotation_); }
  void SetLocalEulerAngles(const Vector3& degrees) {
    localRotation_ = math::Euler(degrees);
    Touch();
  }

  // World pose
  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 lossyScale() const;
  void SetPosition(const Vector3& value);
  void SetRotation(const Quaternion& value);
  Vector3 eulerAngles() const { return math::EulerAngles(rotation()); }
  void SetEulerAngles(const Vector3& degrees) { SetRotation(math::Euler(degrees)); }
  void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

  Vector3 forward() const { return rotation() * math::Forward(); }
  Vector3 right() const { return rotation() * math::Right(); }
  Vector3 up() const { return rotation() * math::Up(); }
  void SetForward(const Vector3& direction) { SetRotation(math::LookRotation(direction)); }

  // Turns the forward axis toward a world point.
  void LookAt(const Vector3& worldPoint, const Vector3& worldUp = math::Up());
  void LookAt(const Transform& target, const Vector3& worldUp = math::Up()) {
    LookAt(target.position(), worldUp);
  }
  void Translate(const Vector3& worldDelta) { SetPosition(position() + worldDelta); }
  void Rotate(const Vector3& eulerDegrees);  // in local space

  // Grows whenever this transform's local pose or parent changes (a stamp from one engine-wide
  // counter); the largest stamp up the chain tells whether the world pose may have changed since.
  uint64_t changeStamp() const { return changeStamp_; }
  uint64_t WorldChangeStamp() const;

  glm::mat4 localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const;
  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(const Vector3& world) const { return glm::inverse(rotation()) * world; }

 private:
  friend class GameObject;
  friend class Scene;
  void DetachFromParent();
  void Touch();

  GameObject& gameObject_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_{0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1};
  uint64_t changeStamp_ = 0;
  // The world matrix as last worked out, and the chain's change stamp it was worked out at.
  mutable glm::mat4 worldMatrix_{1};
  mutable uint64_t worldMatrixStamp_ = UINT64_MAX;
  // Its inverse, worked out when first asked for at that stamp.
  mutable glm::mat4 inverseWorldMatrix_{1};
  mutable uint64_t inverseWorldMatrixStamp_ = UINT64_MAX;
};

const std::shared_ptr<LifeToken>& LifeTokenOf(const Transform& transform);

}  // namespace engine
