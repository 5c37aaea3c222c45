// Components of the sample scene: a beacon that exercises both clocks, a repeating call and a file
// write, so that a run of the sample shows the frame loop at work.
#include <string>

#include "platform/log/log.h"
#include "platform/loop/time.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/file_io.h"
#include "platform/tween/tweens.h"

namespace app {

// Counts game-time waits, real-time waits and tween steps, and a repeating call writes the counts
// and the current yaw to a text file.
class SampleBeacon : public engine::Component {
 public:
  float blinkSeconds = 1.0f;
  float realSeconds = 2.0f;
  float spinDegreesPerSecond = 90.0f;
  std::string reportFile = "sample-beacon.txt";

  void Start() override {
    StartRoutine(BlinkOnGameTime());
    StartRoutine(PulseOnRealTime());
    InvokeRepeating("WriteReport", 1, 1, [this] { WriteReport(); });
    // The lamp breathes: an endless yoyo of its scale.
    if (engine::Transform* lamp = transform().Find("Lamp"))
      engine::Tweens::Scale(*lamp, lamp->localScale().x * 1.5f, 0.75f)
          .SetEase(engine::Ease::InOutSine)
          .SetLoops(-1, engine::LoopType::Yoyo)
          .OnStepComplete([this] { ++breaths_; });
  }
  // Scaling by the frame's delta keeps the turn rate independent of the frame rate: at 90 degrees
  // per second, a 0.1 s step turns 9 degrees.
  void Update() override { transform().Rotate({0, spinDegreesPerSecond * engine::Time::deltaTime(), 0}); }

 private:
  engine::Routine BlinkOnGameTime() {
    while (true) {
      // The field is read again on each pass, so a changed interval applies from the next wait.
      co_await engine::WaitForSeconds(blinkSeconds);
      ++blinks_;
    }
  }
  engine::Routine PulseOnRealTime() {
    while (true) {
      // With the defaults, blinks come twice as often as pulses (1 s against 2 s) as long as both
      // clocks run at the same rate.
      co_await engine::WaitForSecondsRealtime(realSeconds);
      ++pulses_;
    }
  }
  void WriteReport() {
    std::string text = "blinks " + std::to_string(blinks_) + "\npulses " + std::to_string(pulses_) +
                       "\nbreaths " + std::to_string(breaths_) + "\nyaw " +
                       std::to_string(transform().localEulerAngles().y) + "\n";
    // The && counts successful writes only, so the path is logged once, at the first write that
    // works.
    if (engine::FileIO::WriteAllText(engine::DataFolder::Path() + "/" + reportFile, text) && ++reports_ == 1)
      engine::Log::Info("sample beacon: reporting to " + engine::DataFolder::Path() + "/" + reportFile);
  }

  int blinks_ = 0;
  int pulses_ = 0;
  int reports_ = 0;
  // Raised by the tween's step callback, so it stays 0 when Start finds no Lamp.
  int breaths_ = 0;
};

VILLAGE_COMPONENT(SampleBeacon, fields) {
  fields.Field("blinkSeconds", &SampleBeacon::blinkSeconds)
      .Field("realSeconds", &SampleBeacon::realSeconds)
      .Field("spinDegreesPerSecond", &SampleBeacon::spinDegreesPerSecond)
      .Field("reportFile", &SampleBeacon::reportFile);
}

}  // namespace app
