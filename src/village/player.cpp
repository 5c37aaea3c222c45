/*
 * Turns joystick input into walking, climbing and falling, and trigger contacts into smashes, task
 * fills, house strikes and payments. Update moves the character and then advances the strike
 * timer, while the contact callbacks start everything else. A strike passes through three places:
 * the timer arms isAttack, contact with a house spends it and remembers the house, and the
 * PlayHitParticle animation event deals the damage. Payments share a single slot that a routine
 * frees after a pause. init supplies a joystick where none was authored, and without one the
 * player does not move.
 */
#include "village/player.h"

#include "platform/device/vibrator.h"
#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/loop/time.h"
#include "platform/nav/navigation_system.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene.h"
#include "platform/tween/tweens.h"
#include "resources/data_manager.h"
#include "resources/object_pool.h"
#include "shell/full_screen_input_handler.h"
#include "shell/level.h"
#include "village/disruption_object.h"
#include "village/sub_task.h"
#include "village/tags.h"
#include "village/upgrade_board.h"
#include "world/chunk.h"
#include "world/craft_task.h"
#include "world/house.h"
#include "world/purchase_animal.h"

VILLAGE_COMPONENT(Player, fields) {
  fields.Field("groundCheckOffsetY", &Player::groundCheckOffsetY)
      .Field("groundCheckDistance", &Player::groundCheckDistance)
      .Field("groundCheckRadius", &Player::groundCheckRadius)
      .Field("groundLayers", &Player::groundLayers)
      .Field("wallLayers", &Player::wallLayers)
      .Field("offsetY", &Player::offsetY)
      .Field("distance", &Player::distance)
      .Field("moveSpeed", &Player::moveSpeed)
      .Field("power", &Player::power)
      .Field("joystick", &Player::joystick)
      .Field("characterController", &Player::characterController)
      .Field("playerAnimator", &Player::playerAnimator)
      .Field("_repeatSpan", &Player::_repeatSpan)
      .Field("hitPs", &Player::hitPs)
      .Field("isMovie", &Player::isMovie)
      .Field("climeValue", &Player::climeValue)
      .Field("drag", &Player::drag)
      .Field("moveSensitivity", &Player::moveSensitivity)
      .Field("isMove", &Player::isMove);
}

namespace {
// The component of type T on the collider's object or an ancestor.
template <class T>
T* OnOrAbove(engine::Collider& collider) {
  return collider.gameObject().GetComponentInParent<T>();
}
}  // namespace

void Player::init(Level* lv, Tovax::FullScreenInputHandler* ih) {
  level.Reset(lv);
  inputHandler.Reset(ih);
  if (ih) beforePointer = ih->NormalizedScreenPosition();
  // A player instanced from a level template cannot reference the scene's joystick: it takes the one
  // the input handler feeds, or else the scene's.
  if (!joystick && ih && ih->receiver) joystick.Reset(ih->receiver->GetComponent<engine::Joystick>());
  if (!joystick) joystick.Reset(gameObject().scene().FindObjectOfType<engine::Joystick>());
  // The crowd spends its best avoidance on the agents around the player. (Looked up, not created:
  // the scene's agents and surface have made it if the level navigates.)
  if (auto* navigation = engine::Engine::Current().FindSystem<engine::NavigationSystem>())
    navigation->SetDetailFocus(&transform());
}

void Player::AuthoringError(const std::string& problem) const {
  engine::Log::Error("Player on " + gameObject().path() + ": " + problem);
}

void Player::VibrateWeak() {
  Tovax::HyperCasual::Vibrator::Instance().VibrateWeak();
}

void Player::PlayAttack() {
  if (PlayerAnimation* driver = playerAnimator.get()) driver->PlayAttackAnimation();
}

void Player::StopAttack() {
  if (PlayerAnimation* driver = playerAnimator.get()) driver->StopAttackAnimation();
}

// ---- movement

void Player::Update() {
  MovePlayer();
  RunStrikeTimer();
}

bool Player::ReadyToMove() {
  if (joystick && characterController && playerAnimator) return true;
  // Asked every frame, so the flag keeps the log to one message per player.
  if (!reportedMissingParts_)
    AuthoringError("joystick, characterController and playerAnimator must be set; the player stands still");
  reportedMissingParts_ = true;
  return false;
}

void Player::MovePlayer() {
  if (!ReadyToMove()) return;
  const float h = joystick->Horizontal();
  const float v = joystick->Vertical();
  // Flipping both axes is a half turn seen from above, so left and right still match each other.
  const engine::Vector3 direction = isMovie ? engine::Vector3(-h, 0, -v) : engine::Vector3(h, 0, v);
  const float step = engine::Time::deltaTime() * moveSpeed;

  // The wall is tested before the ground, so pushing against a wall while standing at its foot
  // starts a climb instead of a walk.
  if (CheckWallStatus(offsetY, distance, direction)) {
    // Forward input climbs, backward input goes down, sideways stays sideways.
    const engine::Vector3 climb(direction.x * step, direction.z * step, 0);
    characterController->Move(climb);
    playerAnimator->ManageAnimations(climb);
    // climeFlag permits one hop over the top edge, and foward asks for one hoge call on the next
    // ground reached.
    climeFlag = true;
    foward = true;
  } else if (CheckGroundStatus()) {
    const engine::Vector3 walk(direction.x * step, 0, direction.z * step);
    characterController->Move(walk);
    playerAnimator->ManageAnimations(walk);
    // Tested again because Move has just changed the position; the answer is handed on to
    // StepOverTheEdge to spare it another cast.
    const bool grounded = CheckGroundStatus();
    if (grounded && foward) {
      playerAnimator->hoge(walk);
      foward = false;
    }
    // Only the model turned since: the ground below is what was just found.
    StepOverTheEdge(direction, step, grounded);
    return;
  } else {
    // Without wall or ground the character drops one unit a frame, whatever the frame time.
    characterController->Move({direction.x * step, -1, direction.z * step});
    // The animator gets the sideways part only, without the drop.
    playerAnimator->ManageAnimations({direction.x * step, 0, direction.z * step});
    return;
  }
  // Only the climbing branch arrives here, as the other two have returned.
  StepOverTheEdge(direction, step);
}

// Lifts a climber over the top of a wall. It acts only when the last climb left climeFlag set and
// neither ground nor wall is found any more, which is the moment the wall ends. A caller that has
// just tested the ground passes the result; otherwise it is tested here.
void Player::StepOverTheEdge(const engine::Vector3& direction, float step, std::optional<bool> grounded) {
  if ((grounded ? *grounded : CheckGroundStatus()) || CheckWallStatus(offsetY, distance, direction) ||
      !climeFlag)
    return;
  const engine::Vector3 forward = transform().forward();
  // The hop goes equally far up and forward: a step of 0.1 with climeValue 10 gives one unit each
  // way. Forward is where this transform faces, not where the stick points.
  const float k = step * climeValue;
  characterController->Move({forward.x * k, k, forward.z * k});
  // One hop per climb; without this the character would be lifted again on later frames in the
  // air.
  climeFlag = false;
}

bool Player::CheckGroundStatus() const {
  // The sphere starts groundCheckOffsetY above the position and travels that much plus
  // groundCheckDistance. With 0.5 and 0.2 it travels 0.7, so its centre ends 0.2 below the
  // position and its underside a further radius lower.
  const engine::Vector3 origin = transform().position() + engine::Vector3(0, groundCheckOffsetY, 0);
  return engine::PhysicsWorld::Current()
      .SphereCast(origin, groundCheckRadius, {0, -1, 0}, groundCheckOffsetY + groundCheckDistance,
                  groundLayers)
      .has_value();
}

bool Player::CheckWallStatus(float fromHeight, float reach, const engine::Vector3& direction) const {
  // A zero vector has no direction to cast along. It also means that a climber who releases the
  // stick finds no wall and, with no ground near, falls.
  if (engine::math::SqrMagnitude(direction) == 0) return false;
  const engine::Vector3 origin = transform().position() + engine::Vector3(0, fromHeight, 0);
  // The ray starts on the character's axis, so the radius is added to make reach count from its
  // surface.
  const float length = characterController->radius + reach;
  return engine::PhysicsWorld::Current()
      .Raycast(origin, engine::math::Normalized(direction), length, wallLayers)
      .has_value();
}

void Player::RunStrikeTimer() {
  _timeElapsed += engine::Time::deltaTime();
  if (_timeElapsed >= _repeatSpan) {
    _timeElapsed = 0;
    // Stays set until a house contact spends it, so strikes do not add up: three spans away from
    // houses still arm just one.
    isAttack = true;
  }
}

// ---- contacts

void Player::OnTriggerEnter(engine::Collider& other) {
  if (other.CompareTag(Tags::kDisruptionObject)) {
    const engine::Transform& obstacle = other.transform();
    // An inactive first child marks an obstacle that is already smashed, so there is nothing to
    // swing at.
    if (obstacle.childCount() == 0 || !obstacle.GetChild(0)->gameObject().activeSelf()) {
      StopAttack();
      return;
    }
    DisruptionObject* disruption = other.gameObject().GetComponent<DisruptionObject>();
    if (!disruption) {
      AuthoringError(other.gameObject().path() + " is tagged DisruptionObject but has no DisruptionObject");
      return;
    }
    PlayAttack();
    // The routine runs on the player; DestroyObject itself ignores the touch if the obstacle is
    // still disabled.
    StartRoutine(disruption->DestroyObject());
  }
  if (other.CompareTag(Tags::kTaskTrigger)) {
    SubTask* task = OnOrAbove<SubTask>(other);
    if (!task) {
      AuthoringError(other.gameObject().path() + " is tagged TaskTrigger but has no SubTask");
      return;
    }
    task->ScaleCircle(kTaskContactScale);
  }
}

void Player::OnTriggerStay(engine::Collider& other) {
  if (other.CompareTag(Tags::kTaskTrigger)) {
    SubTask* task = OnOrAbove<SubTask>(other);
    if (!task) {
      AuthoringError(other.gameObject().path() + " is tagged TaskTrigger but has no SubTask");
      return;
    }
    // Every stay call adds one step of fill, so the gauge grows only while contact lasts.
    task->TryTask();
    VibrateWeak();
    PlayAttack();
  }
  if (other.CompareTag(Tags::kHouseTrigger)) {
    VibrateWeak();
    if (isAttack) {
      House* house = OnOrAbove<House>(other);
      if (!house) {
        AuthoringError(other.gameObject().path() + " is tagged HouseTrigger but has no House");
        return;
      }
      PlayAttack();
      // No damage is dealt here. The house is kept for PlayHitParticle, which strikes when the
      // animation reaches its event.
      currentAttackHouse.Reset(house);
      isAttack = false;
    }
  }
  // Only price boards take the payment slot: a house or task trigger overlapping a board would
  // otherwise hold the slot for itself and pay nothing.
  if (!paySlotTaken_ && (other.CompareTag(Tags::kChunkTrigger) || other.CompareTag(Tags::kCraftTrigger))) {
    const engine::Ref<engine::Collider> contact(&other);
    // Taken before the routine starts, so later contacts, with this board or another, are turned
    // away until TriggerAction frees the slot.
    paySlotTaken_ = true;
    StartRoutine(TriggerAction([this, contact] {
      if (engine::Collider* collider = contact.get()) PayInto(*collider);
    }));
  }
}

void Player::OnTriggerExit(engine::Collider& other) {
  if (other.CompareTag(Tags::kTaskTrigger)) {
    if (SubTask* task = OnOrAbove<SubTask>(other)) task->ScaleCircle(kTaskRestScale);
    StopAttack();
  }
  if (other.CompareTag(Tags::kHouseTrigger)) {
    StopAttack();
    // Forgotten on leaving, so a swing that is still playing finds no house when its hit event
    // comes.
    currentAttackHouse.Reset();
  }
  if (other.CompareTag(Tags::kChunkTrigger)) StopAttack();
  if (other.CompareTag(Tags::kDisruptionObject)) StopAttack();
}

// ---- payments

engine::Routine Player::TriggerAction(std::function<void()> onAction) {
  // Paying comes before the wait: the first contact pays at once, and the pause only spaces out
  // the payments that follow.
  if (onAction) onAction();
  co_await engine::WaitForSeconds(kPaySlotSeconds);
  paySlotTaken_ = false;
}

void Player::PayInto(engine::Collider& other) {
  if (other.CompareTag(Tags::kChunkTrigger)) PayIntoChunk(other);
  if (other.CompareTag(Tags::kCraftTrigger)) PayIntoCraft(other);
}

void Player::PayIntoChunk(engine::Collider& other) {
  Chunk* chunk = OnOrAbove<Chunk>(other);
  if (!chunk) {
    PayIntoCoinBoard(other);
    return;
  }
  chunk->TryUnlock();
  // True means that nothing was paid, so the swing stops; false leads on to the flying coin.
  if (chunk->TryUseResources()) {
    StopAttack();
    return;
  }
  StartRoutine(CoPlayCoinParticles(chunk->GetModelPos(), chunk->GetResources()));
  VibrateWeak();
  PlayAttack();
}

// Animal pens and upgrade boards take carried coins through a "ChunkTrigger" as chunks do.
void Player::PayIntoCoinBoard(engine::Collider& other) {
  engine::Transform* target = nullptr;
  bool noCoins = true;
  if (PurchaseAnimal* pen = OnOrAbove<PurchaseAnimal>(other)) {
    // An unlocked pen takes no more coins, and leaving here keeps the payment calls from running
    // on it.
    if (pen->IsUnlocked()) return;
    pen->TryUnlock();
    target = pen->GetModelPos();
    noCoins = pen->TryUseResources();
  } else if (UpgradeBoard* board = OnOrAbove<UpgradeBoard>(other)) {
    if (board->IsMaxed()) return;
    board->TryUnlock();
    target = board->GetModelPos();
    noCoins = board->TryUseResources();
  } else {
    AuthoringError(other.gameObject().path() +
                   " is tagged ChunkTrigger but has no Chunk, PurchaseAnimal or UpgradeBoard");
    return;
  }
  if (noCoins) {
    StopAttack();
    return;
  }
  // Without a DataManager the coin is null; the payment stands, and CoPlayCoinParticles ends at
  // once without an icon.
  engine::GameObject* coin =
      DataManager::instance ? DataManager::instance->GetCropGameObjectFromCropType(CropType::Coin) : nullptr;
  StartRoutine(CoPlayCoinParticles(target, coin));
  VibrateWeak();
  PlayAttack();
}

void Player::PayIntoCraft(engine::Collider& other) {
  CraftTask* craft = OnOrAbove<CraftTask>(other);
  if (!craft) {
    AuthoringError(other.gameObject().path() + " is tagged CraftTrigger but has no CraftTask");
    return;
  }
  craft->TryUnlock();
  // The payment is tried first, and the lock is read only if that call returned false.
  if (craft->TryUseResources() || craft->GetLock()) {
    StopAttack();
    return;
  }
  VibrateWeak();
  PlayAttack();
}

engine::Routine Player::CoPlayCoinParticles(engine::Ref<engine::Transform> end,
                                            engine::Ref<engine::GameObject> obj) {
  if (!end || !obj) co_return;
  const engine::Ref<engine::GameObject> icon(
      &ObjectPool::instance().GetGameObject(*obj, transform().position(), transform().rotation()));
  // Pooled icons are reused and an earlier flight left this one at kIconScale, so the scale is
  // reset before the tween.
  icon->transform().SetLocalScale(engine::Vector3(1));
  engine::Tweens::Scale(icon->transform(), kIconScale, kIconSeconds);
  engine::Tweens::Move(icon->transform(), end->position(), kIconSeconds);
  // Handles are tested on each pass because icon or target may be destroyed during the wait. The
  // loop counts on a released icon being inactive; otherwise the next pass would release it again.
  while (icon && end && icon->activeSelf()) {
    if (engine::math::Distance(end->position(), icon->transform().position()) < kIconArrived)
      ObjectPool::instance().ReleaseGameObject(*icon);
    co_await engine::NextFrame();
  }
}

// ---- strikes

void Player::PlayHitParticle() {
  if (engine::ParticleSystem* burst = hitPs.get()) burst->Play();
  House* house = currentAttackHouse.get();
  // The house may have been left or brought to zero since the swing began; then the burst still
  // plays, but the attack stops.
  if (house && house->GetCurrentHp() != 0)
    house->TryAttackHouse(power);
  else
    StopAttack();
}

bool Player::OnAnimationEvent(const std::string& function) {
  // False reports an event that is not handled here.
  if (function != "PlayHitParticle") return false;
  PlayHitParticle();
  return true;
}
