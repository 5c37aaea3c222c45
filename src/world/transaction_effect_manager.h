#pragma once
// The coin and anger bursts: particles scatter under gravity for a second, then fly one by one to the
// coin icon on screen and vanish there. The anger burst is a pooled copy placed where the world manager
// asks for it.
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/subscription.h"
#include "platform/particles/particle_system.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_transform.h"

class TransactionEffectManager : public engine::Component {
 public:
  std::int32_t coinAmount = 5;  // particles steered per burst
  float moveSpeed = 5;
  float gravity = 3;
  engine::Ref<engine::ParticleSystem> coinParticle;
  engine::Ref<engine::UITransform> coinIcon;
  engine::Ref<engine::Camera> mainCamera;
  engine::Ref<engine::GameObject> angryPrefab;

  void Start() override;

  void PlayCoinParticles(int amount);
  void PlayAngryParticle(engine::Transform* place, int amount);

  // The point on the camera's line of sight through the coin icon at the depth of `effect`.
  engine::Vector3 TargetFor(const engine::ParticleSystem& effect) const;

 private:
  static void Prepare(engine::ParticleSystem& effect, int amount, float gravityModifier);
  engine::Routine Flight(engine::Ref<engine::ParticleSystem> effect, bool followCamera);
  void Steer(engine::ParticleSystem& effect, std::vector<engine::Particle>& buffer,
             const engine::Vector3& target);

  engine::Subscription angerShown_;
};
