// A village played in a window through SDL's own mouse and keyboard events, captured, and replayed headless
// from the captured start ends with the same saves, key-value entries and player position. (Here among the
// window tests, which run without leak checks: the software GL driver leaks at exit.)
#include <gtest/gtest.h>
#include <stdlib.h>

#include <SDL.h>

#include <filesystem>
#include <map>
#include <string>

#include "backend/window_fixture.h"
#include "platform/input/capture/capture_recorder.h"
#include "platform/input/capture/capture_replay.h"
#include "platform/loop/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/transform.h"
#include "platform/storage/key_value_store.h"
#include "platform/ui/screen.h"
#include "support/temp_data_folder.h"
#include "village/player.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

std::string VillagePath() {
  return engine::Resources::AssetsDir() + "/scenes/village.json";
}

// What a run leaves behind that must come out the same: the two saves and the key-value entries, without the
// device's id and the wall-clock date of the retention check.
struct EndState {
  std::string world, inventory;
  std::map<std::string, std::string> keyValues;
  engine::Vector3 player{0};
};

EndState ReadEnd(engine::Engine& engine, const TempDataFolder& data) {
  EndState end{data.Read("worldData.txt"), data.Read("inventoryData.txt"), {}, {}};
  if (const Player* player = engine.scene().FindObjectOfType<Player>())
    end.player = player->transform().position();
  for (const engine::KeyValueStore::Entry& entry : engine::KeyValueStore::Default().Entries())
    if (entry.key != "engine.attribution.device_id" && entry.key != "rr-date")
      end.keyValues[entry.key] = entry.isInt ? std::to_string(entry.intValue) : entry.text;
  return end;
}

void PushMouse(Uint32 type, int x, int y) {
  SDL_Event event{};
  event.type = type;
  if (type == SDL_MOUSEMOTION) {
    event.motion.x = x;
    event.motion.y = y;
    event.motion.state = SDL_BUTTON_LMASK;
  } else {
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
  }
  SDL_PushEvent(&event);
}

void PushKey(Uint32 type, SDL_Scancode scancode) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.scancode = scancode;
  SDL_PushEvent(&event);
}

// The hand of the test: presses below the middle of the window (where the stick takes a finger), drags up and
// to the side over the next frames, lets go, and taps a key.
void PushInputOfFrame(int frame) {
  constexpr int kX = 270, kY = 720;
  if (frame == 30) PushMouse(SDL_MOUSEBUTTONDOWN, kX, kY);
  if (frame > 30 && frame <= 80) PushMouse(SDL_MOUSEMOTION, kX + (frame - 30) / 5, kY - 2 * (frame - 30));
  if (frame == 130) PushMouse(SDL_MOUSEBUTTONUP, kX + 10, kY - 100);
  if (frame == 150) PushKey(SDL_KEYDOWN, SDL_SCANCODE_C);
  if (frame == 152) PushKey(SDL_KEYUP, SDL_SCANCODE_C);
  if (frame == 170) PushMouse(SDL_MOUSEBUTTONDOWN, kX, kY);
  if (frame > 170 && frame <= 200) PushMouse(SDL_MOUSEMOTION, kX - 3 * (frame - 170), kY - (frame - 170));
  if (frame == 260) PushMouse(SDL_MOUSEBUTTONUP, kX - 90, kY - 30);
}

// A folder of the test's own for the capture, which outlives the data folders of both runs.
class CaptureFolder {
 public:
  CaptureFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "village-capture-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : std::string("village-capture");
  }
  ~CaptureFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

TEST(CaptureWindow, AWindowRunDrivenBySdlEventsReplaysHeadlessToTheSameSavesAndEntries) {
  CaptureFolder folder;
  const std::string capture = folder.File("window_capture.json");
  EndState played;
  {
    TempDataFolder data;
    data.Write("inventoryData.txt", R"({"items": [{"cropType": 0, "amount": 25}]})");
    engine::KeyValueStore::Default().SetInt("Guidance.firstMinute", 1);
    engine::Engine engine;
    std::string failure;
    auto window = backend::testing::OpenHiddenWindow(engine, 540, 960, &failure);
    if (!window) GTEST_SKIP() << "no GL window: " << failure;
    const engine::CaptureStart start = engine::CaptureStart::Now(VillagePath(), 12345);
    engine::SceneLoader::LoadScene(engine, VillagePath());
    engine::CaptureRecorder recorder(engine, capture, start);
    for (int frame = 0; frame < 360; ++frame) {
      PushInputOfFrame(frame);
      window->PumpEvents();
      recorder.BeforeFrame();
      window->Frame(kStep);
      recorder.AfterFrame();
    }
    ASSERT_TRUE(engine.StopApplication());
    ASSERT_TRUE(recorder.Close());
    played = ReadEnd(engine, data);
  }
  ASSERT_NE(played.world, "");
  EXPECT_EQ(played.inventory.find("\"amount\": 25"), std::string::npos)
      << "the drags walked the player into a board that took coins: " << played.inventory;

  engine::CaptureReplay replay = engine::CaptureReplay::Load(capture);
  EXPECT_EQ(replay.length(), 360u);
  EXPECT_FALSE(replay.recovered());
  TempDataFolder data;
  ASSERT_EQ(replay.start().RestoreInto(data.path()), "");
  engine::Engine engine(engine::EngineOptions{replay.start().seed});
  engine::Screen::SetResolution(replay.start().screenWidth, replay.start().screenHeight);
  engine::SceneLoader::LoadScene(engine, VillagePath());
  for (uint64_t frame = 0; frame < replay.length(); ++frame) {
    replay.FeedFrame(engine, frame);
    engine.Frame(kStep);
  }
  ASSERT_TRUE(engine.StopApplication());
  const EndState replayed = ReadEnd(engine, data);
  EXPECT_EQ(replayed.world, played.world);
  EXPECT_EQ(replayed.inventory, played.inventory);
  EXPECT_EQ(replayed.keyValues, played.keyValues);
  EXPECT_EQ(replayed.player, played.player) << "the player stands exactly where the window run left them";
  EXPECT_EQ(replayed.keyValues.count("Guidance.firstMinute"), 1u)
      << "the captured start's entries were restored";
}

}  // namespace
