#pragma once
// The player controller. Every frame it reads the joystick, moves the character mover over the
// ground in world axes (climbing walls that stand in the way and stepping over their top edge) and
// hands the displacement to the animation driver. Through its trigger contacts it fills task circles,
// pays resources into land chunks and craft tasks (one payment per 0.1 s across all contacts),
// strikes houses and smashes disruption objects.
#include <cstdint>
#include <optional>

#include "platform/anim/animation_event_receiver.h"
#include "platform/core/math.h"
#include "platform/input/joystick.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/character_mover.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "shell/level_player.h"
#include "village/player_animation.h"

class Level;
class House;
namespace Tovax {
class FullScreenInputHandler;
}

class Player : public LevelPlayer, public engine::AnimationEventReceiver {
 public:
  // Authored
  float groundCheckOffsetY = 0.3f;
  float groundCheckDistance = 0;
  float groundCheckRadius = 0.2f;
  int groundLayers = 0;
  int wallLayers = 0;
  float offsetY = 0;
  float distance = 0;
  float moveSpeed = 0;
  std::int32_t power = 2;
  engine::Ref<engine::Joystick> joystick;
  engine::Ref<engine::CharacterMover> characterController;
  engine::Ref<PlayerAnimation> playerAnimator;
  float _repeatSpan = 2;
  engine::Ref<engine::ParticleSystem> hitPs;
  bool isMovie = false;
  float climeValue = 0;
  // Authored but not read by steering, which follows the joystick alone.
  engine::Vector3 drag{0};
  float moveSensitivity = 3000;
  bool isMove = false;

  // Run time
  engine::Ref<Tovax::FullScreenInputHandler> inputHandler;
  engine::Vector2 beforePointer{0};
  bool isAttack = false;
  float _timeElapsed = 0;
  engine::Ref<House> currentAttackHouse;
  bool climeFlag = false;
  bool foward = false;

  static constexpr double kPaySlotSeconds = 0.1;
  static constexpr float kTaskContactScale = 2.0f;
  static constexpr float kTaskRestScale = 1.5f;
  static constexpr float kIconSeconds = 0.2f;
  static constexpr float kIconScale = 0.5f;
  static constexpr float kIconArrived = 0.01f;

  // Called by the level right after it becomes current. Without an authored joystick the player
  // steers by the joystick the input handler feeds, or else the scene's first.
  void init(Level* lv, Tovax::FullScreenInputHandler* ih) override;
  // One strike: the attack motion's event at its strike moment.
  void PlayHitParticle();
  bool OnAnimationEvent(const std::string& function) override;
  bool paySlotTaken() const { return paySlotTaken_; }

  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  void MovePlayer();
  // `grounded`: the ground check's answer when the caller has just made it at the same place.
  void StepOverTheEdge(const engine::Vector3& direction, float step,
                       std::optional<bool> grounded = std::nullopt);
  bool CheckGroundStatus() const;
  bool CheckWallStatus(float fromHeight, float reach, const engine::Vector3& direction) const;
  void RunStrikeTimer();
  void PayInto(engine::Collider& other);
  void PayIntoChunk(engine::Collider& other);
  void PayIntoCoinBoard(engine::Collider& other);
  void PayIntoCraft(engine::Collider& other);
  engine::Routine TriggerAction(std::function<void()> onAction);
  engine::Routine CoPlayCoinParticles(engine::Ref<engine::Transform> end,
                                      engine::Ref<engine::GameObject> obj);
  bool ReadyToMove();
  void AuthoringError(const std::string& problem) const;
  void PlayAttack();
  void StopAttack();
  static void VibrateWeak();

  bool paySlotTaken_ = false;
  bool reportedMissingParts_ = false;
};
