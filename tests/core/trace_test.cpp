// The trace: a Chrome trace-event document with a span per frame, per phase and per system, written
// only while a trace is open.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "platform/loop/engine.h"
#include "platform/trace/trace.h"

using namespace engine;

namespace {

// Runs an engine for five frames with a trace open only during the middle three, then parses the
// file and counts its spans by name. Exactly three spans per name show that each traced frame was
// recorded and that the frames before Open and after Close were not. The counting system is there
// to give the trace a system span.
struct Ticking : EngineSystem {
  int frames = 0;
  void OnBeforeUpdate() override { ++frames; }
};

// The process id keeps test runs going on at the same time from sharing a file.
std::string TempFile(const std::string& name) {
  return (std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()) + ".json"))
      .string();
}

TEST(TraceTest, OpenTraceRecordsFramesPhasesAndSystemsAsCompleteEvents) {
  std::string path = TempFile("village-trace");
  std::string error;
  {
    Engine engine;
    engine.System<Ticking>();
    engine.RunFrames(1);  // not traced
    ASSERT_TRUE(Trace::Open(path, error)) << error;
    engine.RunFrames(3);
    { TraceSpan span("save", std::string("prefs \"quoted\"\n"), "save"); }
    Trace::Close();
    engine.RunFrames(1);  // not traced either
  }
  std::ifstream file(path);
  nlohmann::json document = nlohmann::json::parse(file);  // throws on anything but valid JSON
  std::filesystem::remove(path);
  ASSERT_TRUE(document["traceEvents"].is_array());
  std::multiset<std::string> names;
  for (const auto& event : document["traceEvents"]) {
    // X marks a complete event: one record carries both start and duration, so no end event has to
    // be matched to it.
    EXPECT_EQ(event["ph"], "X");
    EXPECT_TRUE(event["ts"].is_number() && event["dur"].is_number());
    EXPECT_GE(event["dur"].get<double>(), 0);
    names.insert(event["name"].get<std::string>());
  }
  EXPECT_EQ(names.count("frame"), 3u);
  EXPECT_EQ(names.count("Update"), 3u);
  EXPECT_EQ(names.count("systems: before Update"), 3u);
  // A lower bound, since one system may have spans in several phases of a frame.
  EXPECT_GE(names.count("(anonymous namespace)::Ticking"), 3u) << "a span per system and phase";
  // The span's detail follows its name after a space, and its quotes and newline survive the trip
  // through JSON.
  EXPECT_EQ(names.count("save prefs \"quoted\"\n"), 1u);
}

TEST(TraceTest, UnwritableTraceIsRefusedWithTheFileNamed) {
  std::string error;
  EXPECT_FALSE(Trace::Open("/nonexistent-folder/trace.json", error));
  EXPECT_NE(error.find("/nonexistent-folder/trace.json"), std::string::npos);
  EXPECT_EQ(Trace::active(), nullptr);
}

}  // namespace
