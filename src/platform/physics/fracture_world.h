#pragma once
// Simulates burst fragments as Bullet rigid boxes in a dynamics world of their own, with gravity and
// ground contact. The ground is borrowed from the physics world when a burst happens: the static
// solid colliders around the burst are mirrored as fixed bodies (where they are at that moment) for
// as long as fragments fly, or until their collider leaves the physics world. Fragments neither block nor
// trigger anything in the physics world.
//
// Each fixed step: advance the simulation, place every fragment's object where its body is, age it,
// shrink it while it fades and destroy its object once its lifetime is over. In a run nobody watches
// (Engine::watched) fragments do not fly: they stay where they were cut and still go on the same step.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/loop/engine_system.h"
#include "platform/physics/fracture_options.h"
#include "platform/scene/object.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionShape;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btRigidBody;
class btSequentialImpulseConstraintSolver;

namespace engine {

class Collider;
class Fragment;
class GameObject;
struct Bounds;

class FractureWorld : public EngineSystem {
 public:
  FractureWorld();
  ~FractureWorld() override;

  static FractureWorld& Current();

  void OnFixedStep(float fixedDeltaTime) override;
  int order() const override { return -90; }

  // Hides `body` and flings fragments cut from its bounds; returns the new fragments.
  std::vector<Fragment*> Burst(GameObject& body, const FractureOptions& options = {});

  size_t flyingCount() const { return flying_.size(); }
  size_t groundCount() const { return ground_.size(); }
  // Takes a fragment out of the simulation (its object was deactivated or destroyed).
  void Release(Fragment& fragment);

 private:
  struct Flying;
  struct Ground;
  void BorrowGround(const Bounds& area, const GameObject& body);
  void DropLeftGround();
  void LetRestingSleep(float fixedDeltaTime);
  void Hide(GameObject& body, const FractureOptions& options);
  Fragment& Spawn(const GameObject& body, const Bounds& cell, const Vector3& burstCenter, const Color& color,
                  const FractureOptions& options);

  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::vector<std::unique_ptr<Flying>> flying_;
  std::vector<std::unique_ptr<Ground>> ground_;
};

// The running engine's fracture effect.
class Fracture {
 public:
  static std::vector<Fragment*> Burst(GameObject& body, const FractureOptions& options = {});
};

}  // namespace engine
