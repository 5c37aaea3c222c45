#pragma once
// Begin, persist and end of trigger contacts, evaluated once per fixed step from the pairs that touch
// in that step, and delivered to the components of both colliders' GameObjects.
//
// Order within a step: first every contact that ended, then, for every touching pair, its begin (on
// the first step only) and its persist (on every step of the contact, the first one included). Pairs
// are taken in order of the colliders' serials (lower serial first, then the other); within a pair the
// collider that joined the world first hears first, and each object's components hear in their order
// on the object (those present when the hook began; one destroyed meanwhile is skipped, and a hook that
// destroys its own object ends delivery there). Components hear whether enabled or not, as long as their
// object is active.
//
// A contact also ends when either side leaves the world (disabled, deactivated or destroyed): the end
// is delivered at once to the side that stays, because game code switches effects off on it. The side
// that leaves hears nothing more; when the whole scene is cleared nobody hears ends. A side hears an end only
// after it heard the begin, and a hook in progress is not cut short: when a hook ends a contact (say by
// deactivating the other object), the rest of that object's components still hear the same hook, and the end
// follows right after.
#include <cstdint>
#include <vector>

#include "platform/scene/object.h"

namespace engine {

class Collider;
class Component;

class TriggerContacts {
 public:
  struct Touch {
    Collider* a;
    Collider* b;
  };

  // Compares the pairs touching now with the last step's and delivers the hooks.
  void Update(const std::vector<Touch>& touching);
  // Ends the contacts of a collider leaving the world.
  void OnColliderLeaving(Collider& collider, uint64_t serial);
  void Clear() { contacts_.clear(); }

  size_t count() const { return contacts_.size(); }
  bool Touching(const Collider& a, const Collider& b) const;

 private:
  struct Key {
    uint64_t low;
    uint64_t high;
    auto operator<=>(const Key&) const = default;
  };
  struct Contact {
    Key key;
    Ref<Collider> first;  // the lower serial
    Ref<Collider> second;
    bool heardBegin[2] = {false, false};
  };
  struct PendingEnd {
    Ref<Collider> self;
    uint64_t selfSerial;
    Ref<Collider> other;
  };
  using Hook = void (Component::*)(Collider&);

  static Key KeyOf(const Collider& a, const Collider& b);
  Contact* Find(const Key& key);
  static bool Current(const Ref<Collider>& collider, uint64_t serial);
  bool Alive(const Key& key);
  // Delivers a hook to both sides in turn, as long as the contact lasts.
  void DeliverBoth(const Key& key, Hook hook, bool begin);
  // Delivers a hook to every component of one side's object.
  void DeliverSide(Collider& self, Collider& other, Hook hook);
  void DeliverEnd(const PendingEnd& end);
  void FlushEnds();

  std::vector<Contact> contacts_;  // sorted by key
  std::vector<PendingEnd> pendingEnds_;
  int delivering_ = 0;
};

}  // namespace engine
