/*
 * Teaches dragging, visiting a circle and paying at a board, one after the other, with an animated
 * hand and a caption. Each Update begins the lesson if needed, tests whether it is fulfilled, and
 * otherwise points the hand through ShowDrag or ShowAt, hiding it when there is nothing to point
 * at. BeginLesson records the state that progress is measured against, and Advance stores the
 * lesson number, so a later run resumes there.
 */
#include "guidance/first_minute_hand.h"

#include <cmath>
#include <limits>

#include "guidance/player_lookup.h"
#include "platform/loop/engine.h"
#include "platform/loop/time.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/field_checks.h"
#include "platform/scene/instance_list.h"
#include "platform/scene/registry.h"
#include "platform/storage/key_value_store.h"
#include "platform/ui/screen.h"
#include "resources/inventory_manager.h"
#include "settings/text_table.h"
#include "village/fill_circle_task.h"
#include "world/chunk.h"
#include "world/world_manager.h"

VILLAGE_COMPONENT(FirstMinuteHand, fields) {
  fields.Field("hand", &FirstMinuteHand::hand)
      .Field("caption", &FirstMinuteHand::caption)
      .Field("normalHand", &FirstMinuteHand::normalHand)
      .Field("pressedHand", &FirstMinuteHand::pressedHand)
      .Field("dragDistance", &FirstMinuteHand::dragDistance, engine::fieldchecks::Between(0, 100))
      .Field("dragPixels", &FirstMinuteHand::dragPixels, engine::fieldchecks::Between(0, 2000))
      .Field("arrivedDistance", &FirstMinuteHand::arrivedDistance, engine::fieldchecks::Between(0, 100));
}

namespace {

// Lengths of one drag and one tap, in seconds of unscaled time.
constexpr double kDragPeriod = 1.6;
constexpr double kTapPeriod = 1.0;
constexpr float kBelowTarget = 28;  // pixels at 960 high

// Height is left out, so a target above or below the player counts by its ground distance: (0, 5,
// 0) to (3, 0, 4) is 5.
float FlatDistance(engine::Vector3 a, engine::Vector3 b) {
  a.y = b.y = 0;
  return engine::math::Distance(a, b);
}

// The circles and boards are looked for among every instance (a walk of the whole scene each frame
// would cost as much as the village is big): those of the running scene only, as a scene walk finds.
bool InScene(const engine::Component& component, const engine::Scene& scene) {
  return &component.gameObject().scene() == &scene && !component.destroyRequested();
}

}  // namespace

void FirstMinuteHand::Start() {
  const int stored = engine::KeyValueStore::Default().GetInt(kProgressKey, 0);
  // Clamped so that any stored number becomes a valid lesson; with nothing stored it is lesson 0.
  lesson_ = static_cast<Lesson>(std::clamp(stored, 0, static_cast<int>(Lesson::Done)));
  const engine::Ref<FirstMinuteHand> self(this);
  // The event belongs to the class, not to one chunk, so a price change on any chunk counts. It
  // only sets a flag, which Update reads during the board lesson.
  chunkPaid_ = Chunk::OnPriceChanged.Subscribe([self] {
    if (FirstMinuteHand* teacher = self.get()) teacher->paid_ = true;
  });
  Hide();
}

bool FirstMinuteHand::shown() const {
  return hand && hand->gameObject().activeInHierarchy();
}

// Runs on the lesson's first Update that finds a player. Clearing paid_ here means a payment made
// during an earlier lesson does not complete the board lesson.
void FirstMinuteHand::BeginLesson() {
  engine::Transform* player = FindPlayer();
  lessonStart_ = player ? player->position() : engine::Vector3(0);
  WorldManager* world = WorldManager::Instance.get();
  expAtStart_ = world ? world->GetExp() : 0;
  paid_ = false;
  startedAt_ = engine::Time::unscaledTime();
  started_ = true;
}

void FirstMinuteHand::ShowCaption() {
  // Done must be turned away before the lookup, as it has no entry among the three keys.
  if (!caption || lesson_ == Lesson::Done) return;
  const char* keys[] = {"hand.drag", "hand.circle", "hand.board"};
  // Every frame it shows: a language chosen meanwhile takes effect at once.
  caption->SetText(Tr(keys[static_cast<int>(lesson_)]));
  caption->gameObject().SetActive(true);
}

void FirstMinuteHand::Advance() {
  lesson_ = static_cast<Lesson>(static_cast<int>(lesson_) + 1);
  engine::KeyValueStore::Default().SetInt(kProgressKey, static_cast<int>(lesson_));
  // Makes the next Update take a new starting position, experience and time for the following
  // lesson.
  started_ = false;
}

void FirstMinuteHand::Update() {
  if (lesson_ == Lesson::Done) {
    Hide();
    return;
  }
  engine::Transform* player = FindPlayer();
  // Without a player the lesson neither begins nor advances.
  if (!player) return Hide();
  if (!started_) BeginLesson();
  const engine::Vector3 at = player->position();
  const double t = engine::Time::unscaledTime() - startedAt_;
  bool visible = false;
  switch (lesson_) {
    case Lesson::Drag:
      if (FlatDistance(at, lessonStart_) >= dragDistance) return Advance();
      visible = ShowDrag(t);
      break;
    case Lesson::Circle: {
      WorldManager* world = WorldManager::Instance.get();
      // Experience from any source completes this lesson, not only from the circle pointed at.
      if (world && world->GetExp() > expAtStart_) return Advance();
      engine::Transform* target = CircleTarget(at);
      // ShowAt runs only with a target farther off than arrivedDistance, so the hand disappears
      // once the player is there.
      visible =
          target && FlatDistance(at, target->position()) > arrivedDistance && ShowAt(target->position(), t);
      break;
    }
    case Lesson::Board: {
      if (paid_) return Advance();
      engine::Transform* target = BoardTarget(at);
      visible =
          target && FlatDistance(at, target->position()) > arrivedDistance && ShowAt(target->position(), t);
      break;
    }
    case Lesson::Done:
      break;
  }
  if (!visible) Hide();
}

void FirstMinuteHand::Hide() {
  // Update calls this on every frame with nothing to show, so objects already off are left alone.
  if (hand && hand->gameObject().activeSelf()) hand->gameObject().SetActive(false);
  if (caption && caption->gameObject().activeSelf()) caption->gameObject().SetActive(false);
}

// The drag: press low in the middle of the screen, push up, let go, again.
bool FirstMinuteHand::ShowDrag(double t) {
  if (!hand) return false;
  // Authored pixel distances are meant for a screen 960 high; at 1920 they double.
  const float scale = static_cast<float>(engine::Screen::height()) / 960.0f;
  const double phase = std::fmod(t, kDragPeriod) / kDragPeriod;
  // The push runs from phase 0.15 to 0.75, inside the pressed span of 0.1 to 0.8, so the hand
  // presses before it moves and lets go after it stops. At t 2.4 the phase is 0.5 and the push
  // about 0.58.
  const float push = static_cast<float>(std::clamp((phase - 0.15) / 0.6, 0.0, 1.0));
  const bool pressed = phase >= 0.1 && phase < 0.8;
  pointedAt_ = engine::Vector2(engine::Screen::width() * 0.5f,
                               engine::Screen::height() * 0.22f + push * dragPixels * scale);
  hand->sprite = pressed ? pressedHand : normalHand;
  hand->gameObject().SetActive(true);
  hand->transform().SetPosition(engine::Vector3(pointedAt_, 0));
  ShowCaption();
  return true;
}

// A tap on a place in the world, while it is on screen.
bool FirstMinuteHand::ShowAt(const engine::Vector3& world, double t) {
  engine::Camera* camera = engine::Camera::main();
  if (!hand || !camera) return false;
  const engine::Vector3 screen = camera->WorldToScreenPoint(world);
  // A z of zero or less is not in front of the camera, where x and y could still look like a point
  // on screen.
  if (screen.z <= 0 || screen.x < 0 || screen.y < 0 || screen.x > engine::Screen::width() ||
      screen.y > engine::Screen::height())
    return false;
  const double phase = std::fmod(t, kTapPeriod) / kTapPeriod;
  // Rises to 24 pixels at half the period and sinks back to 0; the pressed picture covers the last
  // fifth, as the hand comes down.
  const float lift = static_cast<float>(std::abs(std::sin(phase * engine::math::kPi))) * 24.0f;
  // Just below the place, so that the hand does not cover its price or label.
  pointedAt_ = engine::Vector2(screen.x, screen.y - kBelowTarget * engine::Screen::height() / 960.0f + lift);
  hand->sprite = phase > 0.8 ? pressedHand : normalHand;
  hand->gameObject().SetActive(true);
  hand->transform().SetPosition(engine::Vector3(pointedAt_, 0));
  ShowCaption();
  return true;
}

// Nearest unfinished, active circle by ground distance, or null. The circle's own object is tested
// too, since it can be hidden while its task is active.
engine::Transform* FirstMinuteHand::CircleTarget(const engine::Vector3& player) const {
  engine::Transform* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  const engine::Scene& scene = engine::Engine::Current().scene();
  for (FillCircleTask* task : engine::InstanceList<FillCircleTask>::All()) {
    engine::SpriteRenderer* circle = task->taskCircle.get();
    if (!InScene(*task, scene) || task->isComplete || !task->isActiveAndEnabled() || !circle ||
        !circle->gameObject().activeInHierarchy())
      continue;
    const float distance = FlatDistance(player, circle->transform().position());
    if (distance < bestDistance) {
      bestDistance = distance;
      best = &circle->transform();
    }
  }
  return best;
}

engine::Transform* FirstMinuteHand::BoardTarget(const engine::Vector3& player) const {
  InventoryManager* inventory = InventoryManager::Instance.get();
  if (!inventory) return nullptr;
  engine::Transform* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  const engine::Scene& scene = engine::Engine::Current().scene();
  for (Chunk* chunk : engine::InstanceList<Chunk>::All()) {
    engine::GameObject* board = chunk->lockedElements.get();
    // Only locked chunks whose visible board takes a resource the player holds qualify; with
    // nothing to pay with, the result is null and the hand stays hidden. The null test on `board`
    // must come before its use.
    if (!InScene(*chunk, scene) || !chunk->gameObject().activeInHierarchy() || chunk->IsUnlocked() ||
        !board || !board->activeInHierarchy() || inventory->GetResourcesAmount(chunk->cropType) <= 0)
      continue;
    const float distance = FlatDistance(player, board->transform().position());
    if (distance < bestDistance) {
      bestDistance = distance;
      best = &board->transform();
    }
  }
  return best;
}
