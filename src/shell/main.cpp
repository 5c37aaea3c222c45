/*
 * Start reads the stored index and starts an endless routine that plays one level per round. Each
 * round hides the picture, replaces the old level, waits for the outcome and stores the index,
 * which grows only after a win. LevelComplete and LevelReset merely set flags on the current
 * level; the waiting routine reacts to them.
 */
#include "shell/main.h"

#include <stdexcept>

#include "platform/log/log.h"
#include "platform/loop/time.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene.h"
#include "platform/storage/key_value_store.h"

VILLAGE_COMPONENT(Main, fields) {
  fields.Field("mainUi", &Main::mainUi)
      .Field("inputHandler", &Main::inputHandler)
      .Field("levelList", &Main::levelList);
}

void Main::Start() {
  levelIndex = engine::KeyValueStore::Default().GetInt(levelIndexKey, 0);
  StartRoutine(CoGameLoop());
}

void Main::LevelComplete() {
  if (Level* current = level.get()) current->Complete();
}

void Main::LevelReset() {
  if (Level* current = level.get()) current->Death();
}

engine::Routine Main::CoGameLoop() {
  while (true) {
    const uint64_t startFrame = engine::Time::frameCount();
    co_await CoLevel();
    // A level that ends in the frame it was loaded would otherwise spin the loop within one frame.
    if (engine::Time::frameCount() == startFrame) co_await engine::NextFrame();
  }
}

engine::Routine Main::CoLevel() {
  MainUi* ui = mainUi.get();
  if (ui && ui->LevelComplete()) ui->LevelComplete()->Hide();
  LoadLevel();
  // The reference shows after the wait whether the level still exists. A level destroyed from
  // outside ends the round with the index unchanged.
  const engine::Ref<Level> current = level;
  co_await current->CoLevel();
  if (!current) co_return;
  if (current->Completed()) {
    if (ui && ui->LevelComplete()) ui->LevelComplete()->Show();
    // The index advances only after the picture's time, so a game closed during the picture has
    // not stored the win.
    co_await engine::WaitForSeconds(kCompletePictureSeconds);
    ++levelIndex;
    engine::KeyValueStore::Default().SetInt(levelIndexKey, levelIndex);
  } else if (current->Dead()) {
    engine::KeyValueStore::Default().SetInt(levelIndexKey, levelIndex);
  }
}

void Main::LoadLevel() {
  // A level made from the list is a child of this object, so the old one is switched off and
  // destroyed before the child search below.
  if (Level* previous = level.get()) {
    previous->gameObject().SetActive(false);
    gameObject().scene().Destroy(previous->gameObject());
    level.Reset();
  }
  // A level placed under this object takes precedence over the list, whatever the index is.
  if (Level* child = gameObject().GetComponentInChildren<Level>()) {
    engine::Log::Warning(kChildLevelWarning);
    level.Reset(child);
  } else {
    level.Reset(&InstantiateFromList());
  }
  level->Init(inputHandler.get());
}

// Throws when the list is empty or the chosen entry is unset.
Level& Main::InstantiateFromList() {
  const int count = static_cast<int>(levelList.size());
  if (count == 0) throw std::runtime_error(kNoLevelMessage);
  // The stored index keeps growing and only the choice wraps: with 3 levels, 7 picks entry 1 and
  // -1 picks entry 2.
  int index = levelIndex % count;
  if (index < 0) index += count;  // a corrupt negative index still picks a level
  const Level* original = levelList[index].get();
  if (!original) throw std::runtime_error(kNoLevelMessage);
  engine::GameObject& copy = gameObject().scene().Instantiate(original->gameObject(), &transform());
  return *copy.GetComponent<Level>();
}
