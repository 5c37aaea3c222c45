#pragma once
// Base of everything in a scene that can be destroyed, and the weak handle Ref<T> that reads as null
// once its target is destroyed ("a reference to a destroyed object counts as absent").
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object;

// Shared between an object and every handle to it; cleared when the object is destroyed.
struct LifeToken {
  Object* object = nullptr;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Engine-wide id, never reused within a process.
  uint64_t GetInstanceID() const { return instanceId_; }
  const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }
  // True once Destroy was called (the object still lives until the end of the frame).
  bool destroyRequested() const { return destroyRequested_; }

 protected:
  friend class Scene;
  void MarkDestroyRequested() { destroyRequested_ = true; }
  void Kill() { token_->object = nullptr; }

 private:
  uint64_t instanceId_;
  std::shared_ptr<LifeToken> token_;
  bool destroyRequested_ = false;
};

// Weak handle. T is an Object (GameObject, a Component) or a Transform (alive with its GameObject).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : ptr_(other.rawUnchecked()), token_(other.token()) {}

  T* get() const { return token_ && token_->object ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

  void Reset(T* target = nullptr);
  const std::shared_ptr<LifeToken>& token() const { return token_; }
  T* rawUnchecked() const { return ptr_; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> token_;
};

// Token lookup; Transform overloads it (its life is its GameObject's).
inline const std::shared_ptr<LifeToken>& LifeTokenOf(const Object& object) {
  return object.lifeToken();
}

template <class T>
void Ref<T>::Reset(T* target) {
  ptr_ = target;
  if (target)
    token_ = LifeTokenOf(*target);
  else
    token_.reset();
}

}  // namespace engine
