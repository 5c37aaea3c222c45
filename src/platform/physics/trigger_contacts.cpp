/*
 * Turns each step's touching pairs into enter, stay and exit calls on the components of both
 * sides. Update merges the new pairs with the previous ones by key, so that heardBegin survives,
 * and a side that heard a begin is owed an end. Ends wait in pendingEnds_ until no hook is
 * running. Hooks may remove colliders and so change contacts_, which is why delivery goes by key
 * and looks each contact up again.
 */
#include "platform/physics/trigger_contacts.h"

#include <algorithm>

#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace engine {

// The order of the arguments does not matter: serials 7 and 3 give low 3 and high 7 either way.
TriggerContacts::Key TriggerContacts::KeyOf(const Collider& a, const Collider& b) {
  return {std::min(a.serial(), b.serial()), std::max(a.serial(), b.serial())};
}

// Needs contacts_ sorted by key. The pointer holds only until contacts_ changes, so it must be
// fetched again after a hook has run.
TriggerContacts::Contact* TriggerContacts::Find(const Key& key) {
  auto found = std::lower_bound(contacts_.begin(), contacts_.end(), key,
                                [](const Contact& c, const Key& k) { return c.key < k; });
  return found != contacts_.end() && found->key == key ? &*found : nullptr;
}

// A collider that left has serial 0, or a new one if it came back, so a match means the same stay
// in the world.
bool TriggerContacts::Current(const Ref<Collider>& collider, uint64_t serial) {
  Collider* c = collider.get();
  return c && c->serial() == serial;
}

bool TriggerContacts::Alive(const Key& key) {
  Contact* contact = Find(key);
  return contact && Current(contact->first, key.low) && Current(contact->second, key.high);
}

// A pair that was detected but not yet announced to either side does not count as touching.
bool TriggerContacts::Touching(const Collider& a, const Collider& b) const {
  Key key = KeyOf(a, b);
  auto found =
      std::find_if(contacts_.begin(), contacts_.end(), [&](const Contact& c) { return c.key == key; });
  return found != contacts_.end() && (found->heardBegin[0] || found->heardBegin[1]);
}

void TriggerContacts::Update(const std::vector<Touch>& touching) {
  std::vector<Contact> next;
  next.reserve(touching.size());
  for (const Touch& touch : touching) {
    bool aFirst = touch.a->serial() < touch.b->serial();
    // The lower serial goes first, so side 0 matches key.low and heardBegin[0], and side 1 the
    // high ones.
    next.push_back({KeyOf(*touch.a, *touch.b), aFirst ? touch.a : touch.b, aFirst ? touch.b : touch.a});
  }
  std::sort(next.begin(), next.end(), [](const Contact& x, const Contact& y) { return x.key < y.key; });
  // A pair listed twice would otherwise make two contacts and get its calls twice.
  next.erase(std::unique(next.begin(), next.end(),
                         [](const Contact& x, const Contact& y) { return x.key == y.key; }),
             next.end());

  // Contacts of the last step that no longer touch have ended; the others carry on.
  std::vector<Contact> ended;
  auto old = contacts_.begin();
  // Both lists are sorted, so one pass is enough: with old keys A, C and new keys B, C, A has
  // ended, B is new and C keeps its flags.
  for (Contact& contact : next) {
    while (old != contacts_.end() && old->key < contact.key) ended.push_back(std::move(*old++));
    if (old != contacts_.end() && old->key == contact.key) {
      contact.heardBegin[0] = old->heardBegin[0];
      contact.heardBegin[1] = old->heardBegin[1];
      ++old;
    }
  }
  while (old != contacts_.end()) ended.push_back(std::move(*old++));
  contacts_ = std::move(next);

  for (const Contact& contact : ended) {
    if (contact.heardBegin[0]) pendingEnds_.push_back({contact.first, contact.key.low, contact.second});
    if (contact.heardBegin[1]) pendingEnds_.push_back({contact.second, contact.key.high, contact.first});
  }
  // Ends go out before this step's begins and stays, with contacts_ already holding the new state.
  FlushEnds();

  // Hooks can erase contacts during the walk, so it runs over copied keys and skips those that are
  // gone.
  std::vector<Key> keys;
  keys.reserve(contacts_.size());
  for (const Contact& contact : contacts_) keys.push_back(contact.key);
  for (const Key& key : keys) {
    Contact* contact = Find(key);
    if (!contact) continue;
    if (!contact->heardBegin[0] && !contact->heardBegin[1])
      DeliverBoth(key, &Component::OnTriggerEnter, true);
    DeliverBoth(key, &Component::OnTriggerStay, false);
  }
}

void TriggerContacts::DeliverBoth(const Key& key, Hook hook, bool begin) {
  for (int side = 0; side < 2; ++side) {
    if (!Alive(key)) return;
    Contact* contact = Find(key);
    // Set before the call, so that if the other collider leaves during this very hook, this side
    // still gets its end. A side not reached yet hears neither.
    if (begin) contact->heardBegin[side] = true;
    Collider& self = side == 0 ? *contact->first : *contact->second;
    Collider& other = side == 0 ? *contact->second : *contact->first;
    DeliverSide(self, other, hook);
  }
}

namespace {

// The components of `object` as weak handles: a hook may add, remove or destroy components (its own
// object included), so delivery walks this copy and never the object's own list.
std::vector<Ref<Component>> Listeners(GameObject& object) {
  std::vector<Ref<Component>> listeners;
  listeners.reserve(object.components().size());
  for (const auto& component : object.components()) listeners.emplace_back(component.get());
  return listeners;
}

}  // namespace

void TriggerContacts::DeliverSide(Collider& self, Collider& other, Hook hook) {
  Ref<Collider> selfRef(&self), otherRef(&other);
  Ref<GameObject> owner(&self.gameObject());
  // While this is above zero, ends are only queued, so an exit never cuts in between the calls to
  // two listeners.
  ++delivering_;
  for (const Ref<Component>& listener : Listeners(self.gameObject())) {
    if (!selfRef || !otherRef || !owner || !owner->activeInHierarchy()) break;
    Component* component = listener.get();
    if (component && !component->destroyRequested()) (component->*hook)(other);
  }
  --delivering_;
  FlushEnds();
}

void TriggerContacts::DeliverEnd(const PendingEnd& end) {
  // The receiver must still be in the same stay, but the other collider need only exist: having
  // left the world may be the reason for this end.
  if (!Current(end.self, end.selfSerial) || !end.other) return;
  Ref<GameObject> owner(&end.self->gameObject());
  ++delivering_;
  for (const Ref<Component>& listener : Listeners(*owner)) {
    if (!Current(end.self, end.selfSerial) || !end.other || !owner || !owner->activeInHierarchy()) break;
    Component* component = listener.get();
    if (component && !component->destroyRequested()) component->OnTriggerExit(*end.other);
  }
  --delivering_;
}

void TriggerContacts::FlushEnds() {
  if (delivering_ > 0) return;
  // Ends delivered here may end further contacts; those join the queue.
  for (size_t i = 0; i < pendingEnds_.size(); ++i) {
    // Copied because a hook can append to the queue and move its storage.
    PendingEnd end = pendingEnds_[i];
    DeliverEnd(end);
  }
  pendingEnds_.clear();
}

// Called once the collider has left the world, hence the separate serial. Contacts are dropped
// before any hook runs, and only the staying side is told.
void TriggerContacts::OnColliderLeaving(Collider& collider, uint64_t serial) {
  std::vector<Contact> leaving;
  std::erase_if(contacts_, [&](const Contact& contact) {
    if (contact.key.low != serial && contact.key.high != serial) return false;
    leaving.push_back(contact);
    return true;
  });
  // A whole scene going down ends its contacts silently.
  if (collider.gameObject().scene().clearing()) return;
  Ref<Collider> gone(&collider);
  for (const Contact& contact : leaving) {
    // If the leaving collider holds the low serial it is side 0, so side 1 stays.
    int staying = contact.key.low == serial ? 1 : 0;
    if (!contact.heardBegin[staying]) continue;
    pendingEnds_.push_back({staying == 0 ? contact.first : contact.second,
                            staying == 0 ? contact.key.low : contact.key.high, gone});
  }
  FlushEnds();
}

}  // namespace engine
