/*
 * Keeps each object's local pose and its place in the hierarchy, and derives world poses from them
 * by walking up the parents. Changes to pose or parent take a fresh number from one shared
 * counter, and the matrix caches compare these numbers instead of being told to refresh. World
 * setters convert through the parent's pose into local values, so children follow without being
 * written to. Parentless transforms are listed by the scene, so linking and unlinking goes through
 * either the parent's child list or the scene's roots.
 */
#include "platform/scene/transform.h"

#include <algorithm>

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace engine {

const std::shared_ptr<LifeToken>& LifeTokenOf(const Transform& transform) {
  return transform.gameObject().lifeToken();
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

namespace {
// Shared by all transforms, so a later change anywhere has a higher number than every earlier one.
// With a child at 7 and its parent at 5, moving the parent gives it 8 and the child's world stamp
// becomes 8; separate counters could leave the parent's change hidden below 7.
uint64_t lastChangeStamp = 0;
}

void Transform::Touch() {
  changeStamp_ = ++lastChangeStamp;
}

uint64_t Transform::WorldChangeStamp() const {
  uint64_t stamp = changeStamp_;
  for (const Transform* t = parent_; t; t = t->parent_) stamp = std::max(stamp, t->changeStamp_);
  return stamp;
}

void Transform::DetachFromParent() {
  Touch();
  gameObject_.scene().NoteHierarchyChange();
  if (parent_) {
    // Tear-down takes the last child first: found at once from the back.
    auto& siblings = parent_->children_;
    auto found = std::find(siblings.rbegin(), siblings.rend(), this);
    // A reverse iterator's base() points one past its element, hence the step forward first: for B
    // in [A, B, C], found.base() is C and next(found).base() is B.
    if (found != siblings.rend()) siblings.erase(std::next(found).base());
    parent_ = nullptr;
  } else {
    gameObject_.scene().RemoveRoot(*this);
  }
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // IsChildOf counts the transform itself, so this also refuses making it its own parent.
  if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
  // Read before detaching, because these go through the old parent.
  Vector3 worldPosition = position();
  Quaternion worldRotation = rotation();
  Vector3 worldScale = lossyScale();
  DetachFromParent();
  parent_ = newParent;
  Touch();
  gameObject_.scene().NoteHierarchyChange();
  if (parent_)
    parent_->children_.push_back(this);
  else
    gameObject_.scene().AddRoot(*this);
  if (worldPositionStays) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3(1);
    // Divided per axis: world scale 6 under a parent scale of 2 gives local 3. An axis where the
    // parent's scale is 0 keeps the world value, avoiding a division by zero.
    localScale_ = Vector3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                          parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                          parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z);
    // The scale was written directly, and both setters may have returned early without a new
    // stamp.
    Touch();
  }
  gameObject_.RefreshActive();
}

int Transform::GetSiblingIndex() const {
  const auto& siblings = parent_ ? parent_->children_ : gameObject_.scene().roots();
  auto found = std::find(siblings.begin(), siblings.end(), this);
  // 0 means either first or not found.
  return found == siblings.end() ? 0 : static_cast<int>(found - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  gameObject_.scene().NoteHierarchyChange();
  std::erase(siblings, this);
  // Clamped after the removal, so the index counts positions among the other siblings: moving A to
  // 2 in [A, B, C] gives [B, C, A], and the 3 passed by SetAsLastSibling also becomes 2.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(parent_->childCount());
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// Walks one name per level; an empty path returns this transform. The first child with a matching
// name is taken without backtracking, so with two children "A", "A/B" searches just the first.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* child : current->children_)
      if (child->gameObject_.name == name) {
        next = child;
        break;
      }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Transform*>(current);
}

glm::mat4 Transform::localToWorldMatrix() const {
  // Worked out again only once this transform or one above it has changed.
  const uint64_t stamp = WorldChangeStamp();
  if (stamp != worldMatrixStamp_) {
    // Applied right to left: scale, then rotation, then translation, then the parent's matrix.
    glm::mat4 local = glm::translate(glm::mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1), localScale_);
    worldMatrix_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    worldMatrixStamp_ = stamp;
  }
  return worldMatrix_;
}

glm::mat4 Transform::worldToLocalMatrix() const {
  const uint64_t stamp = WorldChangeStamp();
  if (stamp != inverseWorldMatrixStamp_) {
    inverseWorldMatrix_ = glm::inverse(localToWorldMatrix());
    inverseWorldMatrixStamp_ = stamp;
  }
  return inverseWorldMatrix_;
}

Vector3 Transform::position() const {
  return parent_ ? Vector3(parent_->localToWorldMatrix() * glm::vec4(localPosition_, 1)) : localPosition_;
}

Quaternion Transform::rotation() const {
  return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

Vector3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

// Setting the pose a transform already has changes nothing, so its change stamp stays (what was worked
// out from the pose, such as a collider's placement, stays valid).
void Transform::SetPosition(const Vector3& value) {
  // Children store local values, so the world point is taken into the parent's space before
  // comparing.
  const Vector3 local = parent_ ? Vector3(parent_->worldToLocalMatrix() * glm::vec4(value, 1)) : value;
  if (local == localPosition_) return;
  localPosition_ = local;
  Touch();
}

void Transform::SetRotation(const Quaternion& value) {
  if (!parent_ && value == localRotation_) return;  // normalising again could move it by a rounding step
  const Quaternion local =
      parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * value) : glm::normalize(value);
  if (local == localRotation_) return;
  localRotation_ = local;
  Touch();
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
  Vector3 direction = worldPoint - position();
  // A squared length, so points nearer than about 1e-6 units give no usable direction and the
  // rotation stays.
  if (math::SqrMagnitude(direction) < 1e-12f) return;
  SetRotation(math::LookRotation(direction, worldUp));
}

void Transform::Rotate(const Vector3& eulerDegrees) {
  // Multiplying on the right turns about the transform's own axes, not the parent's.
  localRotation_ = glm::normalize(localRotation_ * math::Euler(eulerDegrees));
  Touch();
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
  return Vector3(localToWorldMatrix() * glm::vec4(local, 1));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  return Vector3(worldToLocalMatrix() * glm::vec4(world, 1));
}

}  // namespace engine
