/*
 * Drops pooled products near a pen once it is unlocked. Update runs the timer and asks Waiting
 * whether there is room; Produce places a copy and remembers it in dropped_, the list that Waiting
 * counts from.
 */
#include "world/pen_production.h"

#include <algorithm>

#include "platform/log/log.h"
#include "platform/loop/random.h"
#include "platform/loop/time.h"
#include "platform/scene/field_checks.h"
#include "platform/scene/registry.h"
#include "resources/object_pool.h"
#include "world/purchase_animal.h"

void PenProduction::Start() {
  if (!pen) pen.Reset(gameObject().GetComponent<PurchaseAnimal>());
  if (!product) engine::Log::Error("PenProduction on " + gameObject().path() + ": product is not set");
}

void PenProduction::Update() {
  // Time does not build up while the pen is locked, so the first product comes a full interval
  // after the purchase.
  if (!pen || !pen->IsUnlocked() || !product) return;
  elapsed_ += engine::Time::deltaTime();
  if (elapsed_ < intervalSeconds) return;
  // The timer restarts even when the place is full, so a freed spot is filled at the end of the
  // running interval, not at once.
  elapsed_ = 0;
  if (Waiting() < maxWaiting) Produce();
}

int PenProduction::Waiting() const {
  const engine::Vector3 at = dropPoint ? dropPoint->position() : transform().position();
  // Pooled copies are shared with other spawners of the same template: only those still lying here
  // count as this pen's.
  const float near = spread * 1.5f + 0.5f;
  return static_cast<int>(std::count_if(dropped_.begin(), dropped_.end(), [&](const auto& item) {
    return item && item->activeInHierarchy() &&
           engine::math::Distance(item->transform().position(), at) <= near;
  }));
}

void PenProduction::Produce() {
  // Gone or inactive entries leave the list before the new one joins it, so a collected copy that
  // comes back from the pool is not counted twice.
  std::erase_if(dropped_, [](const auto& item) { return !item || !item->activeInHierarchy(); });
  const engine::Vector3 at = dropPoint ? dropPoint->position() : transform().position();
  const engine::Vector3 place(at.x + engine::Random::Range(-spread, spread), at.y,
                              at.z + engine::Random::Range(-spread, spread));
  engine::GameObject& item = ObjectPool::instance().GetGameObject(*product, place, transform().rotation());
  dropped_.emplace_back(&item);
}

VILLAGE_COMPONENT(PenProduction, fields) {
  fields.Field("pen", &PenProduction::pen)
      .Field("product", &PenProduction::product, engine::fieldchecks::Required())
      .Field("dropPoint", &PenProduction::dropPoint)
      .Field("intervalSeconds", &PenProduction::intervalSeconds, engine::fieldchecks::AtLeast(0.1f))
      .Field("maxWaiting", &PenProduction::maxWaiting)
      .Field("spread", &PenProduction::spread);
}
