/*
 * Shows a rising, fading label for each experience gain. Start subscribes to the world's gains and
 * hands them to Show, which takes an inactive label from floaters_ or creates one; Update moves
 * the active ones and switches them off when their time is up, which makes them free again. Both
 * use unscaled time, so a changed time scale neither slows nor freezes the text.
 */
#include "guidance/exp_floaters.h"

#include <string>

#include "guidance/level_progress.h"
#include "guidance/player_lookup.h"
#include "platform/loop/engine.h"
#include "platform/loop/time.h"
#include "platform/render/text_label.h"
#include "platform/scene/field_checks.h"
#include "platform/scene/registry.h"
#include "settings/text_table.h"
#include "world/world_manager.h"

VILLAGE_COMPONENT(ExpFloaters, fields) {
  // The lower limit on `seconds` also keeps Update from dividing by zero.
  fields.Field("fontSize", &ExpFloaters::fontSize, engine::fieldchecks::Between(0.1, 100))
      .Field("color", &ExpFloaters::color)
      .Field("startHeight", &ExpFloaters::startHeight)
      .Field("riseHeight", &ExpFloaters::riseHeight)
      .Field("seconds", &ExpFloaters::seconds, engine::fieldchecks::Between(0.1, 30));
}

void ExpFloaters::Start() {
  WorldManager* world = WorldManager::Instance.get();
  // Start does not try again, so without a world here no gain is ever announced.
  if (!world) return;
  // The callback holds a reference it can test instead of `this`, in case a gain arrives after the
  // component is gone.
  const engine::Ref<ExpFloaters> self(this);
  expAdded_ = world->OnAddExp.Subscribe([self](int amount, bool) {
    // At the last level, full, a gain changes nothing the player could see.
    if (ExpFloaters* floaters = self.get(); floaters && !LevelProgress::Now().MaxedBefore(amount))
      floaters->Show(amount);
  });
}

int ExpFloaters::shownCount() const {
  int shown = 0;
  for (const Floater& floater : floaters_)
    if (floater.object && floater.object->activeSelf()) ++shown;
  return shown;
}

void ExpFloaters::Show(int amount) {
  if (amount <= 0) return;
  engine::Transform* player = FindPlayer();
  if (!player) return;
  Floater* free = nullptr;
  for (Floater& floater : floaters_)
    if (floater.object && !floater.object->activeSelf()) free = &floater;
  // The list grows only when every label is in use. The pointer is taken after push_back, which
  // may move the elements.
  if (!free) {
    engine::GameObject& object =
        engine::Engine::Current().scene().CreateGameObject("ExpFloater", &transform());
    auto& label = object.AddComponent<engine::TextLabel>();
    label.fontSize = fontSize;
    floaters_.push_back({engine::Ref<engine::GameObject>(&object)});
    free = &floaters_.back();
  }
  free->object->SetActive(true);
  // Fixed at the moment of the gain, so the text does not follow a walking player.
  free->origin = player->position() + engine::Vector3(0, startHeight, 0);
  free->startedAt = engine::Time::unscaledTime();
  free->object->transform().SetPosition(free->origin);
  auto* label = free->object->GetComponent<engine::TextLabel>();
  label->SetText(TrFormat("celebrate.exp", {{"count", std::to_string(amount)}}));
  label->color = color;
}

void ExpFloaters::Update() {
  const double now = engine::Time::unscaledTime();
  for (Floater& floater : floaters_) {
    engine::GameObject* object = floater.object.get();
    if (!object || !object->activeSelf()) continue;
    const float t = static_cast<float>((now - floater.startedAt) / seconds);
    if (t >= 1.0f) {
      object->SetActive(false);
      continue;
    }
    object->transform().SetPosition(floater.origin + engine::Vector3(0, riseHeight * t, 0));
    if (auto* label = object->GetComponent<engine::TextLabel>()) {
      // Full strength for the first 60% of the time, then linear to nothing: at t 0.8 the alpha is
      // 0.2 / 0.4, half of the authored one. The outline must fade along, or it would outlast the
      // letters.
      label->color.a = color.a * (t < 0.6f ? 1.0f : (1.0f - t) / 0.4f);
      label->outlineColor.a = label->color.a;
    }
  }
}
